/*
 * Builds and runs the confirmation dialog for deleting the cocktail the shared cocktail list is
 * on. The cocktail's DESCRIPTION is shown read-only and disabled under a red heading. Supprimer
 * deletes the current row of DM->IBRECETTES and accepts the dialog, while Annuler only rejects it.
 */
#include "manage/suppRecette.h"

#include "controls/Forms.h"
#include "controls/MyButton.h"
#include "controls/MyPanel.h"
#include "data/DataModule.h"
#include "toolkit/dbctrls/DBEdit.h"
#include "toolkit/ui/Fonts.h"

using forms::place;

TFrmSuppRecette::TFrmSuppRecette(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmSuppRecette"));
    MyPanel1 = forms::setUpWindow(*this, QStringLiteral("Supprimer une Recette "), {596, 128});
    // The panel, not a button, holds the focus, both here and again after showing.
    MyPanel1->setFocusPolicy(Qt::StrongFocus);

    MyLabel1 = place(new TMyLabel(MyPanel1), "MyLabel1", {16, 19, 238, 24});
    MyLabel1->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 19, true, true));
    forms::setTextColor(MyLabel1, Qt::red);
    MyLabel1->setCaption(QStringLiteral("Supression du Cocktail :"));

    DBEdit1 = place(new dbctrls::DBEdit(MyPanel1), "DBEdit1", {19, 48, 558, 21});
    DBEdit1->setDataSource(DM->DSRECETTES);
    DBEdit1->setDataField(QStringLiteral("DESCRIPTION"));
    DBEdit1->setReadOnly(true);
    DBEdit1->setEnabled(false);

    MyButton1 = place(new TMyButton(MyPanel1), "MyButton1", {168, 80, 80, 24});
    MyButton1->setCaption(QStringLiteral("&Supprimer"));
    connect(MyButton1, &TMyButton::clicked, this, &TFrmSuppRecette::MyButton1Click);

    MyButton2 = place(new TMyButton(MyPanel1), "MyButton2", {275, 80, 80, 24});
    MyButton2->setCaption(QStringLiteral("&Annuler"));
    connect(MyButton2, &TMyButton::clicked, this, &TFrmSuppRecette::MyButton2Click);

    MyPanel1->setFocus();
}

void TFrmSuppRecette::showEvent(QShowEvent* event)
{
    forms::centreOnScreen(*this);
    QDialog::showEvent(event);
    MyPanel1->setFocus();
}

void TFrmSuppRecette::MyButton1Click()
{
    // Deletes whichever row IBRECETTES is on when clicked, then accepts.
    DM->IBRECETTES->remove();
    accept();
}

void TFrmSuppRecette::MyButton2Click()
{
    reject();
}
