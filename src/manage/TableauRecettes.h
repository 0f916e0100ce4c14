// TFrmTableauRecettes: the management window, where the families and the
// cocktails of one family are browsed, and every change to them starts.
#pragma once

#include <QDialog>

class QAction;
class QGroupBox;
class TMyButton;
class TMyLabel;
class TMyPanel;
class TMyParcours;
class TMyParcours1;
namespace dbctrls {
class DBGrid;
class DBLookupComboBox;
} // namespace dbctrls

// The family navigation buttons are TMyParcours1, while the cocktail navigation buttons further
// down are TMyParcours; MyParcours11 is a fifth button of the family kind.
class TFrmTableauRecettes : public QDialog {
    Q_OBJECT
public:
    explicit TFrmTableauRecettes(QWidget* owner);
    ~TFrmTableauRecettes() override;

    TMyPanel* MyPanel1;
    QAction* Actualiser;
    TMyLabel* MyLabel3;
    dbctrls::DBLookupComboBox* DBLookupComboBox2;
    TMyParcours1* BtnFirstFamille;
    TMyParcours1* BtnPriorFamille;
    TMyParcours1* BtnNextFamille;
    TMyParcours1* BtnLastFamille;
    TMyParcours1* MyParcours11;
    // wwDBGrid1 is the only grid the window declares, and it sits between the family controls and
    // the two button groups.
    dbctrls::DBGrid* wwDBGrid1;
    QGroupBox* GroupBox2;
    TMyButton* BtnModiiferTheme;
    TMyButton* BtnSupprimerTheme;
    TMyButton* BtnImprimerTheme;
    QGroupBox* GroupBox1;
    TMyButton* BtnNouvelleRecette;
    TMyButton* BtnModifierRecette;
    TMyButton* BtnSupprimerRecette;
    TMyButton* BtnDeplacer;
    TMyButton* BtnCopier;
    TMyButton* BtnImprimerRecette;
    TMyButton* MyButton1;
    TMyButton* BtnFermer;
    TMyButton* BtnLivret;
    TMyButton* BtnMonBar;
    // These four buttons step through the cocktails of the family selected by the family controls
    // above.
    TMyParcours* BtnFirstRecette;
    TMyParcours* BtnPriorRecette;
    TMyParcours* BtnNextRecette;
    TMyParcours* BtnLastRecette;

    // Each handler below takes no argument and returns nothing, so any of them fits the handler
    // parameter of button().
    void FormCreate();
    void BtnFirstFamilleClick();
    void BtnPriorFamilleClick();
    void BtnNextFamilleClick();
    void BtnLastFamilleClick();
    void BtnFirstRecetteClick();
    void BtnPriorRecetteClick();
    void BtnNextRecetteClick();
    void BtnLastRecetteClick();
    void BtnNouveauThemeClick();
    void BtnModiiferThemeClick();
    void BtnSupprimerThemeClick();
    void BtnImprimerThemeClick();
    void BtnNouvelleRecetteClick();
    void BtnModifierRecetteClick();
    void BtnSupprimerRecetteClick();
    void BtnDeplacerClick();
    void BtnCopierClick();
    void BtnImprimerRecetteClick();
    void MyButton1Click();
    void BtnFermerClick();
    void BtnLivretClick();
    void BtnMonBarClick();

signals:
    // Ctrl+F: whoever opened the window opens the search over it.
    void searchRequested();
    // "Mon bar": whoever opened the window opens it over it.
    void barRequested();

protected:
    // Overridden so the window can act when it is shown; shown_ is the state kept across calls.
    void showEvent(QShowEvent* event) override;

private:
    // Creates a button of the given type under parent, with its object name, geometry, caption and
    // hint. The handler must be a parameterless member of this window, such as one of the Click
    // methods.
    template <class Button>
    Button* button(QWidget* parent, const char* name, QRect geometry, const QString& caption,
                   const QString& hint, void (TFrmTableauRecettes::*handler)());
    // Starts false for each new window and is private, so only the window's own code can change
    // it.
    bool shown_ = false;
};
