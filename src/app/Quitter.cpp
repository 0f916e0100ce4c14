/*
 * Builds the confirmation shown before the program ends: a centred question and two buttons. Ok
 * accepts and Annuler rejects, so the caller quits only when exec returns Accepted. Closing the
 * window rejects too, as QDialog does by default.
 */
#include "app/Quitter.h"

#include "controls/Forms.h"
#include "controls/MyButton.h"
#include "controls/MyPanel.h"
#include "toolkit/ui/Fonts.h"

using forms::place;

TFrmQuitter::TFrmQuitter(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmQuitter"));
    MyPanel1 = forms::setUpWindow(*this, QStringLiteral("Quitter l'application"), {382, 127});

    MyLabel1 = place(new TMyLabel(MyPanel1), "MyLabel1", {32, 33, 315, 24});
    MyLabel1->setAutoSize(false);
    MyLabel1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    MyLabel1->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 19, true));
    forms::setTextColor(MyLabel1, QColor(0, 0, 128));
    MyLabel1->setCaption(QStringLiteral("Voulez-vous quitter l'application ?"));

    BtnQuitter = place(new TMyButton(MyPanel1), "BtnQuitter", {48, 81, 80, 24});
    BtnQuitter->setCaption(QStringLiteral("&Ok"));
    connect(BtnQuitter, &TMyButton::clicked, this, &TFrmQuitter::BtnQuitterClick);

    BtnAnnuler = place(new TMyButton(MyPanel1), "BtnAnnuler", {152, 81, 80, 24});
    BtnAnnuler->setCaption(QStringLiteral("&Annuler"));
    connect(BtnAnnuler, &TMyButton::clicked, this, &TFrmQuitter::BtnAnnulerClick);
}

void TFrmQuitter::showEvent(QShowEvent* event)
{
    // Centres the window on every show, before the base class handles the event.
    forms::centreOnScreen(*this);
    QDialog::showEvent(event);
}

void TFrmQuitter::BtnQuitterClick()
{
    accept();
}

void TFrmQuitter::BtnAnnulerClick()
{
    reject();
}
