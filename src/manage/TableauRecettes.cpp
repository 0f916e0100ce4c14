/*
 * The cocktail management window: a family selector bound to the selection record, a grid of the
 * current family's cocktails, and buttons for the family and cocktail commands. Stepping, modify,
 * move, copy and print-card are handed to browsing. The family card, the delete dialogs, the
 * reports and the booklet options are opened here. The constructor builds the controls, wires F5
 * and family-choice reading through followOtherCopies, and adds the export commands. FormCreate
 * then reads the collection again and maximises the window. "Mon bar" and Find only emit signals
 * for the owner to act on.
 */
#include "manage/TableauRecettes.h"

#include "card/FicheRecettes.h"
#include "controls/Forms.h"
#include "controls/MyButton.h"
#include "controls/MyPanel.h"
#include "data/DataModule.h"
#include "exchangeui/Exporter.h"
#include "manage/Browsing.h"
#include "manage/FicheFamille.h"
#include "manage/suppFamille.h"
#include "manage/suppRecette.h"
#include "reports/EditFamille.h"
#include "reports/EditRecette.h"
#include "reports/OptionsLivret.h"
#include "toolkit/dbctrls/DBGrid.h"
#include "toolkit/dbctrls/DBLookupComboBox.h"
#include "toolkit/ui/Anchors.h"
#include "toolkit/ui/Fonts.h"
#include "toolkit/ui/Ui.h"

#include <QAction>
#include <QGroupBox>
#include <QShortcut>

using browsing::Move;
using forms::place;
using ui::Anchor;

namespace {

// Navy is used for the title label, the group captions and the grid titles. The group box style
// sheet repeats it as #000080.
const QColor kNavy(0, 0, 128);

// Builds a named, placed group box with the bold caption font and navy text. The style sheet draws
// a thin rounded border and lifts the title into the frame's top margin.
QGroupBox* groupBox(QWidget* parent, const char* name, QRect geometry, const QString& title)
{
    auto* g = place(new QGroupBox(title, parent), name, geometry);
    g->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 11, true));
    forms::setTextColor(g, kNavy);
    // The caption sits in the frame's top line, as on the classic group box.
    g->setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid #8d9c9d; border-radius: 2px; margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
        "  left: 6px; padding: 0px 1px; color: #000080; }"));
    return g;
}

} // namespace

// Creates a Button on parent, names and places it, and sets its caption and tooltip. It then
// connects TMyControl::clicked to handler, so Button must be a TMyControl type.
template <class Button>
Button* TFrmTableauRecettes::button(QWidget* parent, const char* name, QRect geometry,
                                    const QString& caption, const QString& hint,
                                    void (TFrmTableauRecettes::*handler)())
{
    auto* b = place(new Button(parent), name, geometry);
    b->setCaption(caption);
    b->setToolTip(hint);
    connect(b, &TMyControl::clicked, this, handler);
    return b;
}

TFrmTableauRecettes::TFrmTableauRecettes(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmTableauRecettes"));
    // Qt::Window makes this dialog a top-level window with minimise, maximise and close buttons,
    // which FormCreate's maximising needs.
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    MyPanel1 =
        forms::setUpWindow(*this, QStringLiteral("Gestion des cocktails"), {778, 496}, false);

    MyLabel3 = place(new TMyLabel(MyPanel1), "MyLabel3", {22, 19, 211, 24});
    MyLabel3->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 19, true, true));
    forms::setTextColor(MyLabel3, kNavy);
    MyLabel3->setCaption(QStringLiteral("Famille de Cocktails :"));

    // Created with the window: it places the family list on the family the
    // selection record names (the one shown last in this run).
    DBLookupComboBox2 =
        place(new dbctrls::DBLookupComboBox(MyPanel1), "DBLookupComboBox2", {24, 49, 468, 21});
    // The combo lists FAMILLE names from DSFAMILLE and stores the chosen IDFAMILLE into the
    // selection record's IDFamille, the same field browsing::showCurrentFamily writes.
    DBLookupComboBox2->setDataSource(DM->DSMemData);
    DBLookupComboBox2->setDataField(QStringLiteral("IDFamille"));
    DBLookupComboBox2->setListSource(DM->DSFAMILLE);
    DBLookupComboBox2->setKeyField(QStringLiteral("IDFAMILLE"));
    DBLookupComboBox2->setListField(QStringLiteral("FAMILLE"));
    DBLookupComboBox2->setDropDownRows(20);

    using W = TFrmTableauRecettes;
    BtnFirstFamille =
        button<TMyParcours1>(MyPanel1, "BtnFirstFamille", {502, 47, 20, 24}, QStringLiteral("<<"),
                             QStringLiteral("Premier enregistrement de la table des familles"),
                             &W::BtnFirstFamilleClick);
    BtnPriorFamille =
        button<TMyParcours1>(MyPanel1, "BtnPriorFamille", {526, 47, 20, 24}, QStringLiteral("<"),
                             QStringLiteral("Enregistrement précédent de la  table des familles"),
                             &W::BtnPriorFamilleClick);
    BtnNextFamille = button<TMyParcours1>(
        MyPanel1, "BtnNextFamille", {549, 47, 20, 24}, QStringLiteral(">"),
        QStringLiteral("Enregistrement suivant de la table des familles"), &W::BtnNextFamilleClick);
    BtnLastFamille = button<TMyParcours1>(
        MyPanel1, "BtnLastFamille", {571, 47, 20, 24}, QStringLiteral(">>"),
        QStringLiteral("Dernier enregistrement de la table des familles"), &W::BtnLastFamilleClick);
    // It sits in the family navigation row but adds a family rather than moving.
    MyParcours11 = button<TMyParcours1>(
        MyPanel1, "MyParcours11", {594, 47, 20, 24}, QStringLiteral("+"),
        QStringLiteral("Ajout d'une nouvelle famille de cocktails"), &W::BtnNouveauThemeClick);

    wwDBGrid1 = place(new dbctrls::DBGrid(MyPanel1), "wwDBGrid1", {13, 80, 630, 357});
    wwDBGrid1->setDataSource(DM->DSRECETTES);
    // There is a single column: DESCRIPTION, titled "Cocktails", width 100.
    wwDBGrid1->setColumns({{QStringLiteral("DESCRIPTION"), QStringLiteral("Cocktails"), 100}});
    wwDBGrid1->setTitleFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 11, true));
    wwDBGrid1->setTitleTextColor(kNavy);
    wwDBGrid1->setTitleColor(palette().color(QPalette::Button));
    wwDBGrid1->setTitleAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    wwDBGrid1->setBackgroundColor(QColor(249, 216, 153));
    wwDBGrid1->setAlternateRowColor(QColor(251, 253, 187));
    wwDBGrid1->setRowIndicator(true);
    wwDBGrid1->setResizableColumns(true);
    // A double-click on the grid does the same as "Modifier".
    connect(wwDBGrid1, &dbctrls::DBGrid::gridDoubleClicked, this, &W::BtnModifierRecetteClick);

    GroupBox2 = groupBox(MyPanel1, "GroupBox2", {648, 8, 113, 105}, QStringLiteral(" Famille "));
    BtnModiiferTheme = button<TMyButton>(
        GroupBox2, "BtnModiiferTheme", {18, 18, 80, 26}, QStringLiteral("&Modifier"),
        QStringLiteral("Modification de la famille affichée"), &W::BtnModiiferThemeClick);
    BtnSupprimerTheme = button<TMyButton>(
        GroupBox2, "BtnSupprimerTheme", {18, 45, 80, 26}, QStringLiteral("&Supprimer"),
        QStringLiteral("Suppression de la famille affichée"), &W::BtnSupprimerThemeClick);
    BtnImprimerTheme = button<TMyButton>(
        GroupBox2, "BtnImprimerTheme", {18, 72, 80, 26}, QStringLiteral("&Liste"),
        QStringLiteral("Visulisation et Impression de toutes les familles enregistrées"),
        &W::BtnImprimerThemeClick);

    GroupBox1 =
        groupBox(MyPanel1, "GroupBox1", {648, 112, 113, 249}, QStringLiteral("  Cocktails  "));
    // Without auto-fill, the Window colour set just below would not be painted behind the cocktail
    // buttons.
    GroupBox1->setAutoFillBackground(true);
    {
        QPalette p = GroupBox1->palette();
        p.setColor(QPalette::Window, QColor(187, 204, 205));
        GroupBox1->setPalette(p);
    }
    BtnNouvelleRecette = button<TMyButton>(
        GroupBox1, "BtnNouvelleRecette", {18, 25, 80, 24}, QStringLiteral("N&ouvelle"),
        QStringLiteral("Ajout d'un nouveau cocktail dans la famille sélectionnée"),
        &W::BtnNouvelleRecetteClick);
    BtnModifierRecette = button<TMyButton>(
        GroupBox1, "BtnModifierRecette", {18, 56, 80, 24}, QStringLiteral("Mo&difier"),
        QStringLiteral("Modification du cocktail sélectionné"), &W::BtnModifierRecetteClick);
    BtnSupprimerRecette = button<TMyButton>(
        GroupBox1, "BtnSupprimerRecette", {18, 88, 80, 24}, QStringLiteral("Su&pprimer"),
        QStringLiteral("Suppression du cocktail sélectionné"), &W::BtnSupprimerRecetteClick);
    // Its hint is kept but never shown.
    BtnDeplacer = button<TMyButton>(GroupBox1, "BtnDeplacer", {18, 119, 80, 24},
                                    QStringLiteral("&Déplacer"), QString(), &W::BtnDeplacerClick);
    // The text is kept only as the accessible description, because the tooltip passed to button is
    // empty.
    BtnDeplacer->setAccessibleDescription(
        QStringLiteral("Déplacer le Cocktail sélectionné dans une autre Famille de Cocktails"));
    BtnCopier = button<TMyButton>(
        GroupBox1, "BtnCopier", {17, 149, 80, 24}, QStringLiteral("&Copîer"),
        QStringLiteral("Copier le Cocktail sélectionné dans une autre Famille de Cocktails"),
        &W::BtnCopierClick);
    BtnImprimerRecette = button<TMyButton>(
        GroupBox1, "BtnImprimerRecette", {18, 181, 80, 25}, QStringLiteral("L&iste"),
        QStringLiteral(
            "Visulisation et Impression de la liste des cocktails pour la famille affichée"),
        &W::BtnImprimerRecetteClick);
    MyButton1 = button<TMyButton>(
        GroupBox1, "MyButton1", {18, 213, 80, 25}, QStringLiteral("&Imprimer"),
        QStringLiteral("Visulisation et Impression du cocktail sélectionné"), &W::MyButton1Click);

    BtnFermer = button<TMyButton>(MyPanel1, "BtnFermer", {668, 378, 80, 24},
                                  QStringLiteral("&Fermer"), QStringLiteral("Fermer la fenêtre"),
                                  &W::BtnFermerClick);
    // The booklet, in the free strip under the grid.
    BtnLivret = button<TMyButton>(
        MyPanel1, "BtnLivret", {13, 449, 80, 24}, QStringLiteral("Li&vret"),
        QStringLiteral("Visualisation et impression d'un livret de la famille affichée ou de toute "
                       "la collection"),
        &W::BtnLivretClick);
    BtnMonBar = button<TMyButton>(
        MyPanel1, "BtnMonBar", {668, 403, 80, 24}, QStringLiteral("Mon &bar"),
        QStringLiteral("Les ingrédients que j'ai, ce que je peux préparer"), &W::BtnMonBarClick);
    BtnFirstRecette = button<TMyParcours>(
        MyPanel1, "BtnFirstRecette", {664, 429, 20, 24}, QStringLiteral("<<"),
        QStringLiteral("Première recette de la famille sélectionnée"), &W::BtnFirstRecetteClick);
    BtnPriorRecette = button<TMyParcours>(
        MyPanel1, "BtnPriorRecette", {687, 429, 20, 24}, QStringLiteral("<"),
        QStringLiteral("Recette précédente de la famille sélectionnée"), &W::BtnPriorRecetteClick);
    BtnNextRecette = button<TMyParcours>(
        MyPanel1, "BtnNextRecette", {710, 429, 20, 24}, QStringLiteral(">"),
        QStringLiteral("Recette suivante de la famille sélectionnée"), &W::BtnNextRecetteClick);
    BtnLastRecette = button<TMyParcours>(
        MyPanel1, "BtnLastRecette", {733, 429, 20, 24}, QStringLiteral(">>"),
        QStringLiteral("Dernière recette de la famille sélectionnée"), &W::BtnLastRecetteClick);

    // The grid grows with the window. The group boxes follow the right edge, the booklet button
    // stays bottom-left, and the close, bar and cocktail-stepping buttons stay bottom-right.
    ui::setAnchors(wwDBGrid1, Anchor::Left | Anchor::Top | Anchor::Right | Anchor::Bottom);
    ui::setAnchors(GroupBox2, Anchor::Top | Anchor::Right);
    ui::setAnchors(BtnLivret, Anchor::Left | Anchor::Bottom);
    ui::setAnchors(GroupBox1, Anchor::Top | Anchor::Right);
    for (QWidget* w :
         std::initializer_list<QWidget*>{BtnFermer, BtnMonBar, BtnFirstRecette, BtnPriorRecette,
                                         BtnNextRecette, BtnLastRecette})
        ui::setAnchors(w, Anchor::Right | Anchor::Bottom);
    // The platform Find key only emits searchRequested; this window does no searching itself.
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this,
            &W::searchRequested);

    // Keeps the returned F5 action and turns on reading again whenever a family is chosen, until
    // the destructor turns it off.
    Actualiser = browsing::followOtherCopies(this);
    exchangeui::addExportCommands(this);

    // Runs last, once every control and the family-choice reading are in place.
    FormCreate();
}

TFrmTableauRecettes::~TFrmTableauRecettes()
{
    // The reset is skipped when the data module pointer is null.
    if (DM) DM->setReadAgainOnFamilyChoice(false);
}

void TFrmTableauRecettes::FormCreate()
{
    browsing::readAgain(); // as it stands now, with what others stored
    // Every new window opens maximised, whatever state it had before.
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TFrmTableauRecettes::showEvent(QShowEvent* event)
{
    // Only the first show centres the window, so its normal geometry is set once and later shows
    // keep it where it was.
    if (!shown_) {
        shown_ = true;
        forms::centreOnScreen(*this); // its normal place, once restored
    }
    QDialog::showEvent(event);
}

void TFrmTableauRecettes::BtnFirstFamilleClick()
{
    browsing::moveFamilies(Move::First);
}

void TFrmTableauRecettes::BtnPriorFamilleClick()
{
    browsing::moveFamilies(Move::Prior);
}

void TFrmTableauRecettes::BtnNextFamilleClick()
{
    browsing::moveFamilies(Move::Next);
}

void TFrmTableauRecettes::BtnLastFamilleClick()
{
    browsing::moveFamilies(Move::Last);
}

void TFrmTableauRecettes::BtnFirstRecetteClick()
{
    browsing::moveCocktails(Move::First);
}

void TFrmTableauRecettes::BtnPriorRecetteClick()
{
    browsing::moveCocktails(Move::Prior);
}

void TFrmTableauRecettes::BtnNextRecetteClick()
{
    browsing::moveCocktails(Move::Next);
}

void TFrmTableauRecettes::BtnLastRecetteClick()
{
    browsing::moveCocktails(Move::Last);
}

void TFrmTableauRecettes::BtnNouveauThemeClick()
{
    TFrmFicheFamille card(this);
    // The card is built before the append and then edits the new row. If it is rejected, the
    // card's destructor cancels the appended row. If it is accepted, the new family's key goes
    // into the selection record so the selector shows it.
    DM->IBFAMILLE->append(); // its key is drawn now; the cocktail list empties
    if (ui::exec(card) == QDialog::Accepted) browsing::showCurrentFamily();
}

void TFrmTableauRecettes::BtnModiiferThemeClick()
{
    // Editing needs a current family; an empty list only beeps.
    if (DM->IBFAMILLE->isEmpty()) {
        ui::beep();
        return;
    }
    TFrmFicheFamille card(this);
    // The card's OK posts and finds the family again after reopening the list. Any other close
    // cancels the edit and restores the stored name.
    DM->IBFAMILLE->edit();
    ui::exec(card);
}

void TFrmTableauRecettes::BtnSupprimerThemeClick()
{
    if (DM->IBFAMILLE->isEmpty()) {
        ui::beep();
        return;
    }
    TFrmSuppFamille dialog(this);
    // A deletion changes the current family, so the selection record is brought up to date. A
    // refused dialog leaves it as it was.
    if (ui::exec(dialog) == QDialog::Accepted) browsing::showCurrentFamily();
}

void TFrmTableauRecettes::BtnImprimerThemeClick()
{
    if (DM->IBFAMILLE->isEmpty()) {
        ui::beep();
        return;
    }
    // The report walks the whole family list; the family shown is found
    // again afterwards, also when the preview failed.
    const double family = DM->IBFAMILLE->fieldByName(QStringLiteral("IDFAMILLE")).asFloat();
    // Whether the preview ends normally or throws, the saved key is located again, so the grid and
    // selector return to the family shown before.
    try {
        TFrmEditFamille report(this);
        report.QuickRep1->preview();
    } catch (...) {
        DM->IBFAMILLE->locate(QStringLiteral("IDFAMILLE"), family);
        throw;
    }
    DM->IBFAMILLE->locate(QStringLiteral("IDFAMILLE"), family);
}

void TFrmTableauRecettes::BtnNouvelleRecetteClick()
{
    // A new cocktail needs a family to belong to; with none, the command only beeps.
    if (DM->IBFAMILLE->isEmpty()) {
        ui::beep();
        return;
    }
    TFrmFicheRecettes card(this);
    ds::Query& cocktails = *DM->IBRECETTES;
    cocktails.append(); // its key is drawn now
    const QDate today = QDate::currentDate();
    cocktails.fieldByName(QStringLiteral("DATE_CREATION")).setAsDate(today);
    cocktails.fieldByName(QStringLiteral("DATE_DERN_MODIF")).setAsDate(today);
    // The new cocktail belongs to the family shown. It has both dates set to today, and quality
    // and difficulty 1.
    cocktails.fieldByName(QStringLiteral("IDFAMILLE"))
        .setAsFloat(DM->IBFAMILLE->fieldByName(QStringLiteral("IDFAMILLE")).asFloat());
    cocktails.fieldByName(QStringLiteral("QUALITE")).setAsInteger(1);
    cocktails.fieldByName(QStringLiteral("DIFFICULTE")).setAsInteger(1);
    ui::exec(card); // posts and positions, or discards the row
}

void TFrmTableauRecettes::BtnModifierRecetteClick()
{
    browsing::modifyCocktail(this);
}

void TFrmTableauRecettes::BtnSupprimerRecetteClick()
{
    // Deletion needs both a current family and a current cocktail.
    if (DM->IBFAMILLE->isEmpty() || DM->IBRECETTES->isEmpty()) {
        ui::beep();
        return;
    }
    TFrmSuppRecette dialog(this);
    ui::exec(dialog);
}

void TFrmTableauRecettes::BtnDeplacerClick()
{
    browsing::moveCocktail(this);
}

void TFrmTableauRecettes::BtnCopierClick()
{
    browsing::copyCocktail(this);
}

void TFrmTableauRecettes::BtnImprimerRecetteClick()
{
    if (DM->IBFAMILLE->isEmpty() || DM->IBRECETTES->isEmpty()) {
        ui::beep();
        return;
    }
    // The key is saved so the current cocktail can be found again after the report walks the list,
    // on success or failure alike.
    const double cocktail = DM->IBRECETTES->fieldByName(QStringLiteral("IDRECETTE")).asFloat();
    try {
        TFrmEditRecette report(this);
        report.QuickRep1->preview();
    } catch (...) {
        DM->IBRECETTES->locate(QStringLiteral("IDRECETTE"), cocktail);
        throw;
    }
    DM->IBRECETTES->locate(QStringLiteral("IDRECETTE"), cocktail);
}

void TFrmTableauRecettes::MyButton1Click()
{
    // Only the cocktail list is checked here; the card report is for the current cocktail.
    if (DM->IBRECETTES->isEmpty()) {
        ui::beep();
        return;
    }
    browsing::printCard(this);
}

void TFrmTableauRecettes::BtnFermerClick()
{
    close();
}

void TFrmTableauRecettes::BtnLivretClick()
{
    // The family shown, or the whole collection, as the dialog offers.
    std::optional<double> family;
    QString name;
    // With no family, family stays empty and name stays "", so the options dialog gets only the
    // whole collection to offer.
    if (!DM->IBFAMILLE->isEmpty()) {
        family = DM->IBFAMILLE->fieldByName(QStringLiteral("IDFAMILLE")).asFloat();
        name = DM->IBFAMILLE->fieldByName(QStringLiteral("FAMILLE")).asString();
    }
    TFrmOptionsLivret::run(this, family, name);
}

void TFrmTableauRecettes::BtnMonBarClick()
{
    // The window opens nothing itself; whatever is connected to barRequested shows the bar.
    emit barRequested();
}
