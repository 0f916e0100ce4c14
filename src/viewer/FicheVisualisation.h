// TFrmFicheVisualisation: the viewer, which shows one cocktail at a time,
// read-only, family by family, and from which a cocktail is modified, moved,
// copied or printed.
#pragma once

#include <QDialog>

class QAction;

class QFrame;
class QStatusBar;
class QTabWidget;
class TMyButton;
class TMyDBImage;
class TMyLabel;
class TMyPanel;
class TMyParcours1;
class TPourVerres;
namespace dbctrls {
class DBEdit;
class DBLookupComboBox;
class DBRichView;
} // namespace dbctrls

class TFrmFicheVisualisation : public QDialog {
    Q_OBJECT
public:
    explicit TFrmFicheVisualisation(QWidget* owner);
    ~TFrmFicheVisualisation() override;

    TMyPanel* MyPanel1;
    QAction* Actualiser;
    TMyLabel* MyLabel1;
    dbctrls::DBLookupComboBox* DBLookupComboBox1;
    TMyParcours1* BtnFirstFamille;
    TMyParcours1* BtnPriorFamille;
    TMyParcours1* BtnNextFamille;
    TMyParcours1* BtnLastFamille;
    TMyLabel* MyLabel2;
    dbctrls::DBEdit* DBEdit2;
    TMyParcours1* MyParcours11;
    TMyParcours1* MyParcours12;
    TMyParcours1* MyParcours13;
    TMyParcours1* MyParcours14;
    QTabWidget* PgeControl;
    QWidget* PgeIngredients;
    dbctrls::DBRichView* EditIngredients;
    QStatusBar* StatusBar1;
    QWidget* PgePreparation;
    QFrame* Panel1;
    dbctrls::DBRichView* EditPreparation;
    QStatusBar* StatusBar;
    QWidget* PgeIllustration;
    TMyDBImage* MyDBImage;
    TMyButton* BtnModification;
    TMyButton* BtnCopier;
    TMyButton* BtnDeplacer;
    TMyButton* BtnIllustration;
    TMyButton* BtnIngredients;
    TMyButton* BtnPreparation;
    TMyButton* BtnImprimer;
    TMyButton* BtnMonBar;
    TMyButton* BtnFermer;
    TPourVerres* PourVerres; // the ingredients for another number of glasses

    void FormCreate();
    void BtnFirstFamilleClick();
    void BtnPriorFamilleClick();
    void BtnNextFamilleClick();
    void BtnLastFamilleClick();
    void BtnFirstRecetteClick();
    void BtnPriorRecetteClick();
    void BtnNextRecetteClick();
    void BtnLastRecetteClick();
    void BtnModificationClick();
    void BtnCopierClick();
    void BtnDeplacerClick();
    void BtnIllustrationClick();
    void BtnIngredientsClick();
    void BtnPreparationClick();
    void BtnImprimerClick();
    void BtnMonBarClick();
    void BtnFermerClick();

signals:
    // Ctrl+F: whoever opened the window opens the search over it.
    void searchRequested();
    // "Mon bar": whoever opened the window opens it over it.
    void barRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TMyButton* button(const char* name, int top, const QString& caption, const QString& hint,
                      void (TFrmFicheVisualisation::*handler)());
    TMyParcours1* arrow(const char* name, QPoint at, const QString& caption, const QString& hint,
                        void (TFrmFicheVisualisation::*handler)());
};
