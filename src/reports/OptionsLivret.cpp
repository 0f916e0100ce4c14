/*
 * A dialog asks what to print and how, with two radio groups whose answers wholeCollection() and
 * layout() read back. run() shows the dialog modally and stops if it is cancelled. Otherwise it
 * reads the choices, lets the dialog be destroyed, and then builds and previews the booklet. An
 * empty family name hides the family choice, so only the whole collection can be chosen.
 */
#include "reports/OptionsLivret.h"

#include "controls/Forms.h"
#include "controls/MyButton.h"
#include "controls/MyPanel.h"
#include "toolkit/ui/Fonts.h"
#include "toolkit/ui/Ui.h"

#include <QButtonGroup>
#include <QRadioButton>

using forms::place;

namespace {

const QColor kNavy(0, 0, 128);

// Each choice is placed on the panel in bold 11-point navy type.
QRadioButton* choice(QWidget* parent, const char* name, QRect geometry, const QString& caption)
{
    auto* b = place(new QRadioButton(caption, parent), name, geometry);
    b->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 11, true));
    forms::setTextColor(b, kNavy);
    return b;
}

} // namespace

TFrmOptionsLivret::TFrmOptionsLivret(QWidget* owner, const QString& familyName) : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmOptionsLivret"));
    MyPanel1 = forms::setUpWindow(*this, QStringLiteral("Livret"), {420, 214});

    MyLabel1 = place(new TMyLabel(MyPanel1), "MyLabel1", {16, 12, 388, 24});
    MyLabel1->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 19, true, true));
    forms::setTextColor(MyLabel1, kNavy);
    MyLabel1->setCaption(QStringLiteral("Imprimer un livret de cocktails"));

    // What: the family shown, or everything.
    auto* what = new QButtonGroup(this);
    RbFamille = choice(MyPanel1, "RbFamille", {28, 48, 380, 20},
                       QStringLiteral("La famille « %1 »").arg(familyName));
    RbCollection =
        choice(MyPanel1, "RbCollection", {28, 70, 380, 20}, QStringLiteral("Toute la collection"));
    what->addButton(RbFamille);
    what->addButton(RbCollection);
    // Without a family, the collection button moves up into the hidden family button's slot, so no
    // gap is left, and it starts out checked.
    const bool hasFamily = !familyName.isEmpty();
    RbFamille->setVisible(hasFamily);
    if (!hasFamily) RbCollection->move(RbFamille->pos());
    (hasFamily ? RbFamille : RbCollection)->setChecked(true);

    // How: a page or half a page for each cocktail.
    auto* how = new QButtonGroup(this);
    RbUnParPage =
        choice(MyPanel1, "RbUnParPage", {28, 104, 380, 20}, QStringLiteral("Un cocktail par page"));
    RbDeuxParPage = choice(MyPanel1, "RbDeuxParPage", {28, 126, 380, 20},
                           QStringLiteral("Deux cocktails par page"));
    how->addButton(RbUnParPage);
    how->addButton(RbDeuxParPage);
    RbUnParPage->setChecked(true);

    BtnOk = place(new TMyButton(MyPanel1), "BtnOk", {118, 170, 80, 24});
    BtnOk->setCaption(QStringLiteral("&Ok"));
    BtnOk->setToolTip(QStringLiteral("Aperçu et impression du livret"));
    connect(BtnOk, &TMyButton::clicked, this, &TFrmOptionsLivret::BtnOkClick);
    BtnAnnuler = place(new TMyButton(MyPanel1), "BtnAnnuler", {222, 170, 80, 24});
    BtnAnnuler->setCaption(QStringLiteral("&Annuler"));
    connect(BtnAnnuler, &TMyButton::clicked, this, &TFrmOptionsLivret::BtnAnnulerClick);
}

bool TFrmOptionsLivret::wholeCollection() const
{
    return RbCollection->isChecked();
}

TFrmEditLivret::Layout TFrmOptionsLivret::layout() const
{
    return RbDeuxParPage->isChecked() ? TFrmEditLivret::Layout::TwoCocktailsPerPage
                                      : TFrmEditLivret::Layout::OneCocktailPerPage;
}

void TFrmOptionsLivret::BtnOkClick()
{
    accept();
}

void TFrmOptionsLivret::BtnAnnulerClick()
{
    reject();
}

// The dialog lives in its own block, so it is closed and destroyed before the booklet is built and
// the preview is shown.
void TFrmOptionsLivret::run(QWidget* owner, std::optional<double> family, const QString& familyName)
{
    std::optional<double> printed;
    TFrmEditLivret::Layout layout;
    {
        // When no family key is given, the empty name passed here leaves only the collection
        // offered.
        TFrmOptionsLivret dialog(owner, family ? familyName : QString());
        if (ui::exec(dialog) != QDialog::Accepted) return;
        // Choosing the whole collection leaves printed empty, so the booklet drops its family
        // filter.
        if (!dialog.wholeCollection()) printed = family;
        layout = dialog.layout();
    }
    TFrmEditLivret booklet(owner, printed, layout);
    booklet.preview();
}
