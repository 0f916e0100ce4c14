/*
 * Builds and runs the confirmation dialog for deleting the family the shared family list is on. It
 * shows a red heading, a disabled read-only field with that family's FAMILLE, and a red warning
 * that its cocktails go with it. Supprimer deletes the current row of DM->IBFAMILLE and accepts
 * the dialog. Annuler only rejects it, so the caller learns what happened from the dialog result.
 */
#include "manage/suppFamille.h"

#include "controls/Forms.h"
#include "controls/MyButton.h"
#include "controls/MyPanel.h"
#include "data/DataModule.h"
#include "toolkit/dbctrls/DBEdit.h"
#include "toolkit/ui/Fonts.h"

using forms::place;

TFrmSuppFamille::TFrmSuppFamille(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmSuppFamille"));
    MyPanel1 = forms::setUpWindow(*this, QStringLiteral("Supprimer une famille"), {390, 167});
    // The panel takes keyboard focus instead of a button, so no button starts focused.
    MyPanel1->setFocusPolicy(Qt::StrongFocus);

    MyLabel1 = place(new TMyLabel(MyPanel1), "MyLabel1", {15, 11, 272, 24});
    MyLabel1->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 19, true, true));
    forms::setTextColor(MyLabel1, Qt::red);
    MyLabel1->setCaption(QStringLiteral("La supression de la famille :"));

    DBEdit1 = place(new dbctrls::DBEdit(MyPanel1), "DBEdit1", {16, 40, 353, 21});
    DBEdit1->setDataSource(DM->DSFAMILLE);
    DBEdit1->setDataField(QStringLiteral("FAMILLE"));
    DBEdit1->setReadOnly(true);
    DBEdit1->setEnabled(false);

    Label1 = place(new ui::Label(MyPanel1), "Label1", {16, 72, 353, 41});
    Label1->setAutoSize(false);
    Label1->setWordWrap(true);
    Label1->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 13, true));
    forms::setTextColor(Label1, Qt::red);
    Label1->setCaption(QStringLiteral("détruira tous les cocktails référencés par cette famille."));

    MyButton1 = place(new TMyButton(MyPanel1), "MyButton1", {40, 120, 80, 24});
    MyButton1->setCaption(QStringLiteral("&Supprimer"));
    connect(MyButton1, &TMyButton::clicked, this, &TFrmSuppFamille::MyButton1Click);

    MyButton2 = place(new TMyButton(MyPanel1), "MyButton2", {152, 120, 80, 24});
    MyButton2->setCaption(QStringLiteral("&Annuler"));
    connect(MyButton2, &TMyButton::clicked, this, &TFrmSuppFamille::MyButton2Click);

    MyPanel1->setFocus();
}

void TFrmSuppFamille::showEvent(QShowEvent* event)
{
    forms::centreOnScreen(*this);
    QDialog::showEvent(event);
    // Focus is given to the panel again once the window is shown, as in the constructor.
    MyPanel1->setFocus();
}

void TFrmSuppFamille::MyButton1Click()
{
    // Deletes whichever row IBFAMILLE is on at the moment of the click. Accept is called only
    // after remove() returns.
    DM->IBFAMILLE->remove();
    accept();
}

void TFrmSuppFamille::MyButton2Click()
{
    reject();
}
