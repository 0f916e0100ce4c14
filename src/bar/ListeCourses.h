// TFrmListeCourses: the shopping list. Cocktails are chosen from the
// collection (the field keeps those whose name holds the typed words), each
// with a number of glasses; the list below adds up, by ingredient and unit,
// what the shelf does not have, in cl or oz. "Imprimer" previews it (print
// and PDF from there).
#pragma once

#include "bar/BarModel.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QTableWidget;
class QTreeWidget;
class TMyButton;
class TMyLabel;
class TMyPanel;

class TFrmListeCourses : public QDialog {
    Q_OBJECT
public:
    explicit TFrmListeCourses(QWidget* owner);
    ~TFrmListeCourses() override;

    TMyPanel* MyPanel1;
    TMyLabel* MyLabel1;
    QLineEdit* EditFiltre;
    QListWidget* ListeCocktails;
    TMyButton* BtnAjouter;
    TMyLabel* MyLabel2;
    QTableWidget* ListeChoix; // cocktail, glasses
    TMyButton* BtnRetirer;
    TMyLabel* MyLabel3;
    QComboBox* ComboUnite;
    QTreeWidget* ListeAchats;
    TMyButton* BtnImprimer;
    TMyButton* BtnFermer;

    void EditFiltreChange();
    void BtnAjouterClick();
    void BtnRetirerClick();
    void BtnImprimerClick();
    void BtnFermerClick();

    // Adds a cocktail (or sets its glasses when it is chosen already).
    void choose(double cocktail, int glasses);
    // What the list shows now.
    const QList<bar::Need>& needs() const { return needs_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sum(); // the list of what to buy from the choices
    QList<bar::Choice> choices() const;

    std::vector<double> chosen_; // the cocktail of each row of ListeChoix
    QList<bar::Need> needs_;
    bar::Coverage coverage_;
    bool shown_ = false;
};
