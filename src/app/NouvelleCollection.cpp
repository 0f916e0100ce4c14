/*
 * Builds the first-start dialog that offers to create a cocktail collection at the given path. Two
 * labels greet the user and name the path. Vide and Exemples end the dialog with done and the
 * Choice values Empty or WithSamples; Annuler rejects. The caller tells the outcomes apart by the
 * value exec returns.
 */
#include "app/NouvelleCollection.h"

#include "controls/Forms.h"
#include "controls/MyButton.h"
#include "controls/MyPanel.h"
#include "toolkit/ui/Fonts.h"

using forms::place;

TFrmNouvelleCollection::TFrmNouvelleCollection(QWidget* owner, const QString& path) : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmNouvelleCollection"));
    MyPanel1 = forms::setUpWindow(*this, QStringLiteral("Nouvelle collection"), {460, 170});

    MyLabel1 = place(new TMyLabel(MyPanel1), "MyLabel1", {24, 22, 412, 24});
    MyLabel1->setAutoSize(false);
    MyLabel1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    MyLabel1->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 19, true));
    forms::setTextColor(MyLabel1, QColor(0, 0, 128));
    MyLabel1->setCaption(QStringLiteral("Bienvenue dans Brimvale !"));

    MyLabel2 = place(new TMyLabel(MyPanel1), "MyLabel2", {24, 56, 412, 56});
    MyLabel2->setAutoSize(false);
    MyLabel2->setWordWrap(true);
    MyLabel2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    MyLabel2->setCaption(
        QStringLiteral("Vous n'avez pas encore de collection de cocktails. Brimvale peut la créer "
                       "dans %1 : vide, ou avec des cocktails d'exemple.")
            .arg(path));

    BtnVide = place(new TMyButton(MyPanel1), "BtnVide", {60, 124, 80, 24});
    BtnVide->setCaption(QStringLiteral("&Vide"));
    // done with a value of its own, not accept, so exec returns 10 here and 11 for Exemples. Both
    // differ from Rejected (0) and Accepted (1).
    connect(BtnVide, &TMyButton::clicked, this, [this] { done(Empty); });

    BtnExemples = place(new TMyButton(MyPanel1), "BtnExemples", {190, 124, 80, 24});
    BtnExemples->setCaption(QStringLiteral("&Exemples"));
    connect(BtnExemples, &TMyButton::clicked, this, [this] { done(WithSamples); });

    BtnAnnuler = place(new TMyButton(MyPanel1), "BtnAnnuler", {320, 124, 80, 24});
    BtnAnnuler->setCaption(QStringLiteral("&Annuler"));
    connect(BtnAnnuler, &TMyButton::clicked, this, &QDialog::reject);
}

void TFrmNouvelleCollection::showEvent(QShowEvent* event)
{
    forms::centreOnScreen(*this);
    QDialog::showEvent(event);
}
