#include "manage/FicheFamille.h"

#include "controls/Forms.h"
#include "controls/MyButton.h"
#include "controls/MyPanel.h"
#include "data/DataModule.h"
#include "toolkit/dbctrls/DBEdit.h"
#include "toolkit/ui/Anchors.h"

using forms::place;

TFrmFicheFamille::TFrmFicheFamille(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmFicheFamille"));
    MyPanel1 = forms::setUpWindow(*this, QStringLiteral("Fiche Famille"), {632, 147});

    MyLabel2 = place(new TMyLabel(MyPanel1), "MyLabel2", {21, 54, 48, 13});
    MyLabel2->setCaption(QStringLiteral("Famille :"));

    DBEdit1 = place(new dbctrls::DBEdit(MyPanel1), "DBEdit1", {72, 50, 441, 21});
    DBEdit1->setDataSource(DM->DSFAMILLE);
    DBEdit1->setDataField(QStringLiteral("FAMILLE")); // at most 100 characters, as the field

    BtnOk = place(new TMyButton(MyPanel1), "BtnOk", {525, 30, 80, 24});
    BtnOk->setCaption(QStringLiteral("&Ok"));
    connect(BtnOk, &TMyButton::clicked, this, &TFrmFicheFamille::BtnOkClick);

    BtnAnnuler = place(new TMyButton(MyPanel1), "BtnAnnuler", {525, 62, 80, 24});
    BtnAnnuler->setCaption(QStringLiteral("&Annuler"));
    connect(BtnAnnuler, &TMyButton::clicked, this, &TFrmFicheFamille::BtnAnnulerClick);

    ui::setAnchors(BtnOk, ui::Anchor::Right | ui::Anchor::Bottom);
    ui::setAnchors(BtnAnnuler, ui::Anchor::Right | ui::Anchor::Bottom);
    DBEdit1->setFocus();
}

TFrmFicheFamille::~TFrmFicheFamille()
{
    try {
        FormDestroy();
    } catch (...) {
        // nothing may leave a destructor; a cancel touches no database
    }
}

void TFrmFicheFamille::showEvent(QShowEvent* event)
{
    forms::centreOnScreen(*this);
    QDialog::showEvent(event);
}

void TFrmFicheFamille::BtnOkClick()
{
    ds::Query& families = *DM->IBFAMILLE;
    if (families.editing()) {
        families.post(); // read back from the database at once
        const double key = families.fieldByName(QStringLiteral("IDFAMILLE")).asFloat();
        families.close();
        families.open(); // in name order again
        families.locate(QStringLiteral("IDFAMILLE"), key);
    }
    accept();
}

void TFrmFicheFamille::BtnAnnulerClick()
{
    reject();
}

void TFrmFicheFamille::FormDestroy()
{
    // Closed without a successful OK: an appended row is discarded, an
    // edited one gets its stored name back.
    if (DM && DM->IBFAMILLE->editing())
        DM->IBFAMILLE->cancel();
}
