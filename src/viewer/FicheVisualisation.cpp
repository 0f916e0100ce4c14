/*
 * Builds the read-only cocktail viewer in code: a panel with a family lookup list, the cocktail's
 * description, a three-page tab control for ingredients, preparation and the picture, and a column
 * of command buttons. Its data-aware controls are bound to the data module's recipe, family and
 * selection sources, so they show whatever record those sources sit on, and the window keeps no
 * cocktail state of its own. Navigation and editing buttons hand their work to the browsing
 * functions, while "Mon bar" and the find key only emit signals for the window's opener. The
 * constructor ends with FormCreate(), which selects the ingredients page and rereads the data.
 */
#include "viewer/FicheVisualisation.h"

#include "bar/PourVerres.h"
#include "controls/Forms.h"
#include "controls/MyButton.h"
#include "controls/MyDBImage.h"
#include "controls/MyPanel.h"
#include "controls/PageControl.h"
#include "data/DataModule.h"
#include "exchangeui/Exporter.h"
#include "manage/Browsing.h"
#include "toolkit/dbctrls/DBEdit.h"
#include "toolkit/dbctrls/DBLookupComboBox.h"
#include "toolkit/dbctrls/DBRichView.h"
#include "toolkit/ui/Fonts.h"
#include "toolkit/ui/Ui.h"

#include <QAction>
#include <QLabel>
#include <QShortcut>
#include <QStatusBar>
#include <QVBoxLayout>

using browsing::Move;
using forms::place;

namespace {

// Text colour shared by the two caption labels and both rich-text views.
const QColor kNavy(0, 0, 128);

// Places a caption label at `geometry` on `parent`, with the font ownFont builds from these
// arguments and navy text; used for the family and cocktail captions.
TMyLabel* title(QWidget* parent, const char* name, QRect geometry, const QString& caption)
{
    auto* l = place(new TMyLabel(parent), name, geometry);
    l->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 19, true, true));
    forms::setTextColor(l, kNavy);
    l->setCaption(caption);
    return l;
}

// Binds the view to `field` of the recipes source, so it always shows that field of the current
// recipe. Both scroll bars stay on, so the text area keeps one size whether the text overflows or
// not. No geometry is set: the page's layout sizes the view.
dbctrls::DBRichView* richView(QWidget* parent, const char* name, const QString& field)
{
    auto* v = new dbctrls::DBRichView(parent);
    v->setObjectName(QString::fromLatin1(name));
    v->setDataSource(DM->DSRECETTES);
    v->setDataField(field);
    v->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 11, true));
    forms::setTextColor(v, kNavy);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return v;
}

// Three panels, 120, 60 (centred) and 50 pixels wide, that stay empty.
QStatusBar* statusBar(QWidget* parent, const char* name)
{
    auto* bar = new QStatusBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setSizeGripEnabled(false);
    // The width alone picks the alignment: only the 60-pixel middle panel is centred, so changing
    // a width here also changes which panel is centred.
    for (int width : {120, 60, 50}) {
        auto* panel = new QLabel(bar);
        panel->setFixedWidth(width);
        panel->setAlignment(width == 60 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->addWidget(panel);
    }
    return bar;
}

} // namespace

// Every command button goes on MyPanel1 at x 700, 80 by 24 pixels, so only `top` differs between
// them; the click is connected to the member function `handler` of this window.
TMyButton* TFrmFicheVisualisation::button(const char* name, int top, const QString& caption,
                                          const QString& hint,
                                          void (TFrmFicheVisualisation::*handler)())
{
    auto* b = place(new TMyButton(MyPanel1), name, {700, top, 80, 24});
    b->setCaption(caption);
    b->setToolTip(hint);
    connect(b, &TMyControl::clicked, this, handler);
    return b;
}

// Navigation arrows are 20 by 24 at `at`; the callers step x by 23 (685, 708, 731, 754), except
// MyParcours14, which sits at 755.
TMyParcours1* TFrmFicheVisualisation::arrow(const char* name, QPoint at, const QString& caption,
                                            const QString& hint,
                                            void (TFrmFicheVisualisation::*handler)())
{
    auto* b = place(new TMyParcours1(MyPanel1), name, {at, QSize(20, 24)});
    b->setCaption(caption);
    b->setToolTip(hint);
    connect(b, &TMyControl::clicked, this, handler);
    return b;
}

TFrmFicheVisualisation::TFrmFicheVisualisation(QWidget* owner) : QDialog(owner)
{
    using W = TFrmFicheVisualisation;
    setObjectName(QStringLiteral("FrmFicheVisualisation"));
    // setUpWindow returns the panel that every later control is given as parent, so it has to run
    // before any of them.
    MyPanel1 = forms::setUpWindow(*this, QStringLiteral("Visualisation"), {800, 551});
    // StrongFocus lets the panel itself take focus, which showEvent relies on when it focuses the
    // panel.
    MyPanel1->setFocusPolicy(Qt::StrongFocus);

    MyLabel1 = title(MyPanel1, "MyLabel1", {24, 24, 98, 24}, QStringLiteral("Famille  :"));
    // Created with the window: it places the family list on the family the
    // selection record names (the one shown last in this run).
    DBLookupComboBox1 =
        place(new dbctrls::DBLookupComboBox(MyPanel1), "DBLookupComboBox1", {144, 27, 521, 21});
    // The list comes from DSFAMILLE, showing FAMILLE; the chosen row's IDFAMILLE is tied to the
    // IDFamille field of the selection source DSMemData.
    DBLookupComboBox1->setDataSource(DM->DSMemData);
    DBLookupComboBox1->setDataField(QStringLiteral("IDFamille"));
    DBLookupComboBox1->setListSource(DM->DSFAMILLE);
    DBLookupComboBox1->setKeyField(QStringLiteral("IDFAMILLE"));
    DBLookupComboBox1->setListField(QStringLiteral("FAMILLE"));
    // Twenty rows show when the list drops down; longer lists scroll.
    DBLookupComboBox1->setDropDownRows(20);

    // The four family arrows and the four cocktail arrows differ only in the browsing call they
    // reach: moveFamilies or moveCocktails, with First, Prior, Next or Last.
    BtnFirstFamille = arrow("BtnFirstFamille", {685, 22}, QStringLiteral("<<"),
                            QStringLiteral("Premier enregistrement de la table des familles"),
                            &W::BtnFirstFamilleClick);
    BtnPriorFamille = arrow("BtnPriorFamille", {708, 22}, QStringLiteral("<"),
                            QStringLiteral("Enregistrement précédent de la  table des familles"),
                            &W::BtnPriorFamilleClick);
    BtnNextFamille = arrow("BtnNextFamille", {731, 22}, QStringLiteral(">"),
                           QStringLiteral("Enregistrement suivant de la table des familles"),
                           &W::BtnNextFamilleClick);
    BtnLastFamille = arrow("BtnLastFamille", {754, 22}, QStringLiteral(">>"),
                           QStringLiteral("Dernier enregistrement de la table des familles"),
                           &W::BtnLastFamilleClick);

    MyLabel2 = title(MyPanel1, "MyLabel2", {24, 55, 97, 24}, QStringLiteral("Cocktail :"));
    DBEdit2 = place(new dbctrls::DBEdit(MyPanel1), "DBEdit2", {144, 56, 521, 21});
    DBEdit2->setDataSource(DM->DSRECETTES);
    DBEdit2->setDataField(QStringLiteral("DESCRIPTION"));
    // Read-only like the rest of the window: changes go through the Modification command.
    DBEdit2->setReadOnly(true);

    MyParcours11 = arrow("MyParcours11", {685, 55}, QStringLiteral("<<"),
                         QStringLiteral("Premier cocktail de la famille sélectionnée"),
                         &W::BtnFirstRecetteClick);
    MyParcours12 = arrow("MyParcours12", {708, 55}, QStringLiteral("<"),
                         QStringLiteral("Cocktail précédent de la famille sélectionnée"),
                         &W::BtnPriorRecetteClick);
    MyParcours13 = arrow("MyParcours13", {731, 55}, QStringLiteral(">"),
                         QStringLiteral("Cocktail suivant de la famille sélectionnée"),
                         &W::BtnNextRecetteClick);
    MyParcours14 = arrow("MyParcours14", {755, 55}, QStringLiteral(">>"),
                         QStringLiteral("Dernier cocktail de la famille sélectionnée"),
                         &W::BtnLastRecetteClick);

    // Kept as a QTabWidget*, the type the page buttons and FormCreate call setCurrentWidget on;
    // addPage returns each page widget.
    auto* pages = place(new TPageControl(MyPanel1), "PgeControl", {20, 104, 669, 401});
    PgeControl = pages;

    PgeIngredients = pages->addPage("PgeIngredients", QStringLiteral("&Ingredients"));
    EditIngredients = richView(PgeIngredients, "EditIngredients", QStringLiteral("INGREDIENTS"));
    StatusBar1 = statusBar(PgeIngredients, "StatusBar1");
    {
        // Zero margins and spacing make the view fill the page, with its status bar flush beneath
        // it.
        auto* layout = new QVBoxLayout(PgeIngredients);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(EditIngredients);
        layout->addWidget(StatusBar1);
    }

    PgePreparation = pages->addPage("PgePreparation", QStringLiteral("&Préparation"));
    // Unlike the ingredients page, the view and its bar sit in Panel1, and a second layout makes
    // Panel1 fill the page.
    Panel1 = new QFrame(PgePreparation);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    EditPreparation = richView(Panel1, "EditPreparation", QStringLiteral("PREPARATION"));
    StatusBar = statusBar(Panel1, "StatusBar");
    {
        auto* layout = new QVBoxLayout(Panel1);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(EditPreparation);
        layout->addWidget(StatusBar);
        auto* page = new QVBoxLayout(PgePreparation);
        page->setContentsMargins(0, 0, 0, 0);
        page->addWidget(Panel1);
    }

    PgeIllustration = pages->addPage("PgeIllustration", QStringLiteral("&Illustration"));
    // Shows the IMAGE field of the current recipe, read-only and centred, with a 2-pixel margin
    // inside the page.
    MyDBImage = new TMyDBImage(PgeIllustration);
    MyDBImage->setObjectName(QStringLiteral("MyDBImage"));
    MyDBImage->setDataSource(DM->DSRECETTES);
    MyDBImage->setDataField(QStringLiteral("IMAGE"));
    MyDBImage->setReadOnly(true);
    MyDBImage->setCenter(true);
    {
        auto* layout = new QVBoxLayout(PgeIllustration);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addWidget(MyDBImage);
    }

    // The tops group the buttons: editing commands at 128 to 192, page switches at 248 to 312,
    // each 32 pixels apart, then print, bar and close at 392 to 464, 36 pixels apart.
    BtnModification = button("BtnModification", 128, QStringLiteral("&Modification"),
                             QStringLiteral("Modification de la fiche du cocktail sélectionné"),
                             &W::BtnModificationClick);
    BtnCopier =
        button("BtnCopier", 160, QStringLiteral("&Copîer"),
               QStringLiteral("Copier le Cocktail sélectionné dans une autre Famille de Cocktails"),
               &W::BtnCopierClick);
    // Its hint is kept but never shown.
    BtnDeplacer =
        button("BtnDeplacer", 192, QStringLiteral("&Déplacer"), QString(), &W::BtnDeplacerClick);
    // The text is set as the accessible description, so assistive tools can still read it while
    // hovering shows no tooltip.
    BtnDeplacer->setAccessibleDescription(
        QStringLiteral("Déplacer le Cocktail sélectionné dans une autre Famille de Cocktails"));
    BtnIllustration = button("BtnIllustration", 248, QStringLiteral("I&llustration"),
                             QStringLiteral("Voir la page Illustration"), &W::BtnIllustrationClick);
    BtnIngredients = button("BtnIngredients", 280, QStringLiteral("I&ngrédients"),
                            QStringLiteral("Voir la page Ingrédients"), &W::BtnIngredientsClick);
    BtnPreparation = button("BtnPreparation", 312, QStringLiteral("&Préparation"),
                            QStringLiteral("Voir la page Préparation"), &W::BtnPreparationClick);
    BtnImprimer = button("BtnImprimer", 392, QStringLiteral("&Imprimer"),
                         QStringLiteral("Visulisation et Impression de ce cocktail"),
                         &W::BtnImprimerClick);
    BtnMonBar = button("BtnMonBar", 428, QStringLiteral("Mon &bar"),
                       QStringLiteral("Les ingrédients que j'ai, ce que je peux préparer"),
                       &W::BtnMonBarClick);
    BtnFermer = button("BtnFermer", 464, QStringLiteral("&Fermer"),
                       QStringLiteral("Fermer la fenêtre"), &W::BtnFermerClick);
    // Gets the recipes source and the ingredients view; it spans x 470 to 685 and y 80 to 102,
    // just above the tab control, which starts at y 104.
    PourVerres = place(new TPourVerres(MyPanel1, DM->DSRECETTES, EditIngredients), "PourVerres",
                       {470, 80, 215, 22});
    // A QShortcut's default context is the whole window, so the find key works whichever child has
    // focus.
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this,
            &W::searchRequested);

    Actualiser = browsing::followOtherCopies(this);
    exchangeui::addExportCommands(this);

    // Runs last, once every page exists, because it selects PgeIngredients and rereads the data
    // that the bound controls show.
    FormCreate();
}

TFrmFicheVisualisation::~TFrmFicheVisualisation()
{
    // Turns off the data module's rereading on a family choice when the viewer goes; the check
    // skips this when DM is null.
    if (DM) DM->setReadAgainOnFamilyChoice(false);
}

void TFrmFicheVisualisation::FormCreate()
{
    // The viewer always opens on the ingredients page.
    PgeControl->setCurrentWidget(PgeIngredients);
    browsing::readAgain(); // as it stands now, with what others stored
}

void TFrmFicheVisualisation::showEvent(QShowEvent* event)
{
    // Centring comes before the base showEvent, so the window appears already in place. Focus goes
    // to the panel afterwards, so no single control starts with the focus.
    forms::centreOnScreen(*this);
    QDialog::showEvent(event);
    MyPanel1->setFocus();
}

void TFrmFicheVisualisation::BtnFirstFamilleClick()
{
    browsing::moveFamilies(Move::First);
}

void TFrmFicheVisualisation::BtnPriorFamilleClick()
{
    browsing::moveFamilies(Move::Prior);
}

void TFrmFicheVisualisation::BtnNextFamilleClick()
{
    browsing::moveFamilies(Move::Next);
}

void TFrmFicheVisualisation::BtnLastFamilleClick()
{
    browsing::moveFamilies(Move::Last);
}

void TFrmFicheVisualisation::BtnFirstRecetteClick()
{
    browsing::moveCocktails(Move::First);
}

void TFrmFicheVisualisation::BtnPriorRecetteClick()
{
    browsing::moveCocktails(Move::Prior);
}

void TFrmFicheVisualisation::BtnNextRecetteClick()
{
    browsing::moveCocktails(Move::Next);
}

void TFrmFicheVisualisation::BtnLastRecetteClick()
{
    browsing::moveCocktails(Move::Last);
}

void TFrmFicheVisualisation::BtnModificationClick()
{
    // Each of the three editing commands passes this window to browsing as the parent for whatever
    // it opens.
    browsing::modifyCocktail(this);
}

void TFrmFicheVisualisation::BtnCopierClick()
{
    browsing::copyCocktail(this);
}

void TFrmFicheVisualisation::BtnDeplacerClick()
{
    browsing::moveCocktail(this);
}

void TFrmFicheVisualisation::BtnIllustrationClick()
{
    // The three page buttons only switch tabs; the bound views already follow the current recipe.
    PgeControl->setCurrentWidget(PgeIllustration);
}

void TFrmFicheVisualisation::BtnIngredientsClick()
{
    PgeControl->setCurrentWidget(PgeIngredients);
}

void TFrmFicheVisualisation::BtnPreparationClick()
{
    PgeControl->setCurrentWidget(PgePreparation);
}

void TFrmFicheVisualisation::BtnImprimerClick()
{
    // no test here: with no cocktail the card prints without cocktail data
    browsing::printCard(this);
}

void TFrmFicheVisualisation::BtnMonBarClick()
{
    // Nothing else happens here, so the button has no effect unless the opener has connected
    // barRequested.
    emit barRequested();
}

void TFrmFicheVisualisation::BtnFermerClick()
{
    // Closing a QDialog rejects it, so an exec() on this window returns QDialog::Rejected.
    close();
}
