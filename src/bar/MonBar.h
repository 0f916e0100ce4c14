// TFrmMonBar: "Mon bar", the shelf. Every ingredient name of the collection
// with how many cocktails use it, grouped under its general name ("rhum
// blanc" and "rhum ambré" under "rhum"); a check box says "I have it".
// Ticking a general name covers every kind under it; a kind covered by
// another name (or by the always-there list) shows ticked and greyed. The
// field above the list keeps the names whose words begin with what is typed.
#pragma once

#include "bar/Shelf.h"

#include <memory>
#include <QDialog>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TMyButton;
class TMyLabel;
class TMyPanel;

class TFrmMonBar : public QDialog {
    Q_OBJECT
public:
    // Opened over the viewer or the management window (`overCaller`), a
    // cocktail chosen in "Ce que je peux préparer" puts that window on it and
    // closes both; from the main window it opens the viewer.
    explicit TFrmMonBar(QWidget* owner, bool overCaller = false);
    ~TFrmMonBar() override;

    static void openOver(QWidget* caller);

    TMyPanel* MyPanel1;
    TMyLabel* MyLabel1;
    QLineEdit* EditFiltre;
    TMyLabel* LblNombre;
    QTreeWidget* ListeIngredients;
    TMyButton* BtnPreparer;
    TMyButton* BtnCourses;
    TMyButton* BtnCarte;
    TMyButton* BtnToujours;
    TMyButton* BtnFermer;

    void EditFiltreChange();
    void BtnPreparerClick();
    void BtnCoursesClick();
    void BtnCarteClick();
    void BtnToujoursClick();
    void BtnFermerClick();

    bar::Shelf& shelf() { return shelf_; }
    // The item of a name (general or kind) in the list, nullptr when none.
    QTreeWidgetItem* itemOf(const QString& name) const;

signals:
    void shelfChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill();      // the list from the collection
    void showTicks(); // the check boxes from the shelf
    void itemChanged(QTreeWidgetItem* item, int column);

    bool overCaller_;
    bool shown_ = false;
    bool filling_ = false;
    bar::Shelf shelf_;
};
