/*
 * Builds the modal dialog that asks for a collection's password. It has two labels naming the
 * collection and the user, a masked field, and Ok and Annuler buttons. Ok, the Return key in the
 * field and Annuler end the dialog through accept or reject. The caller then reads password(),
 * which returns whatever the field holds at that moment. Focus goes to the field both at
 * construction and after each show, so the user can type at once.
 */
#include "app/MotDePasse.h"

#include "controls/Forms.h"
#include "controls/MyButton.h"
#include "controls/MyPanel.h"
#include "toolkit/ui/Fonts.h"

#include <QLineEdit>

using forms::place;

TFrmMotDePasse::TFrmMotDePasse(QWidget* owner, const QString& collection, const QString& user)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmMotDePasse"));
    MyPanel1 = forms::setUpWindow(*this, QStringLiteral("Connexion à la collection"), {440, 170});

    MyLabel1 = place(new TMyLabel(MyPanel1), "MyLabel1", {20, 16, 400, 40});
    MyLabel1->setAutoSize(false);
    MyLabel1->setWordWrap(true);
    MyLabel1->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 11, true));
    forms::setTextColor(MyLabel1, QColor(0, 0, 128));
    // The collection's path goes in through %1, so "srv:/data/C.GDB" gives the heading "Collection
    // srv:/data/C.GDB".
    MyLabel1->setCaption(QStringLiteral("Collection %1").arg(collection));

    MyLabel2 = place(new TMyLabel(MyPanel1), "MyLabel2", {20, 64, 400, 18});
    MyLabel2->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 11));
    MyLabel2->setCaption(QStringLiteral("Mot de passe de l'utilisateur « %1 » :").arg(user));

    EditMotDePasse = place(new QLineEdit(MyPanel1), "EditMotDePasse", {20, 86, 400, 22});
    EditMotDePasse->setEchoMode(QLineEdit::Password);
    // Nothing typed here may reach the clipboard or another program.
    EditMotDePasse->setContextMenuPolicy(Qt::NoContextMenu);
    EditMotDePasse->setFocus();

    BtnOk = place(new TMyButton(MyPanel1), "BtnOk", {120, 126, 80, 24});
    BtnOk->setCaption(QStringLiteral("&Ok"));
    connect(BtnOk, &TMyButton::clicked, this, &TFrmMotDePasse::BtnOkClick);
    // Return in the field counts as Ok, so the password can be entered without the mouse.
    connect(EditMotDePasse, &QLineEdit::returnPressed, this, &TFrmMotDePasse::BtnOkClick);

    BtnAnnuler = place(new TMyButton(MyPanel1), "BtnAnnuler", {240, 126, 80, 24});
    BtnAnnuler->setCaption(QStringLiteral("&Annuler"));
    connect(BtnAnnuler, &TMyButton::clicked, this, &TFrmMotDePasse::BtnAnnulerClick);
}

QString TFrmMotDePasse::password() const
{
    // Meant to be read after exec returns. After Annuler the field has been cleared, so this gives
    // an empty string.
    return EditMotDePasse->text();
}

void TFrmMotDePasse::showEvent(QShowEvent* event)
{
    forms::centreOnScreen(*this);
    QDialog::showEvent(event);
    // Set again after the base class has shown the window, so the field holds the focus each time
    // the dialog appears.
    EditMotDePasse->setFocus();
}

void TFrmMotDePasse::BtnOkClick()
{
    accept();
}

void TFrmMotDePasse::BtnAnnulerClick()
{
    // The typed text goes with the dialog, not kept any longer than needed.
    EditMotDePasse->clear();
    reject();
}
