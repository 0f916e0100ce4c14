// TFrmPreparer: "Ce que je peux préparer". The cocktails whose every
// ingredient (optional ones aside) is on the shelf, with their family and
// grades, then, under a heading, those that miss exactly one ingredient,
// named. The counts show at the top. Enter or a double click opens the
// cocktail in the viewer. The list follows the shelf and the collection:
// it is read again when the shelf changes, when the window comes back to
// the front and after the viewer closes.
#pragma once

#include <QDialog>
#include <vector>

class QTreeWidget;
class TMyButton;
class TMyLabel;
class TMyPanel;

class TFrmPreparer : public QDialog {
    Q_OBJECT
public:
    // Opened over the viewer or the management window (`overCaller`), a
    // cocktail chosen puts that window on it and closes this one (accepted);
    // otherwise it opens the viewer over this window.
    explicit TFrmPreparer(QWidget* owner, bool overCaller = false);
    ~TFrmPreparer() override;

    TMyPanel* MyPanel1;
    TMyLabel* LblNombre;
    QTreeWidget* ListeCocktails;
    TMyButton* BtnVisualiser;
    TMyButton* BtnFermer;

    void BtnVisualiserClick();
    void BtnFermerClick();
    // Reads the shelf and the collection again and shows what they allow.
    void follow();

    // The cocktail of a row; 0 for the heading.
    double cocktailAt(int row) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Row {
        double cocktail;
        double family;
    };
    std::vector<Row> rows_;
    bool overCaller_;
    bool shown_ = false;
    bool inViewer_ = false;
};
