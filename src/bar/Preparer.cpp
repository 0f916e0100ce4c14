/*
 * Lists the cocktails that the stored shelf allows, then, under a heading, those that lack one
 * ingredient, with that ingredient's name. follow rebuilds the list from a freshly read shelf and
 * collection and keeps the current cocktail selected. rows_ runs parallel to the top-level items,
 * holding each row's cocktail and family, with zeros for the heading. The list is rebuilt at
 * construction, on each return to the front, after the viewer closes, and when TFrmMonBar emits
 * shelfChanged. BtnVisualiserClick puts the viewer on the chosen cocktail, then either accepts or
 * opens the viewer modally.
 */
#include "bar/Preparer.h"

#include "bar/BarModel.h"
#include "bar/Collection.h"
#include "bar/Shelf.h"
#include "bar/ShelfSchema.h"
#include "bar/StandOn.h"
#include "controls/Forms.h"
#include "controls/MyButton.h"
#include "controls/MyPanel.h"
#include "data/DataModule.h"
#include "toolkit/ui/Anchors.h"
#include "toolkit/ui/Fonts.h"
#include "toolkit/ui/Ui.h"
#include "viewer/FicheVisualisation.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>

using forms::place;
using ui::Anchor;

namespace {

const QColor kNavy(0, 0, 128);

// Top-level item columns; ColManque holds the name of the missing ingredient and is empty for
// cocktails ready to make.
enum Column { ColNom, ColFamille, ColQualite, ColDifficulte, ColManque };

} // namespace

TFrmPreparer::TFrmPreparer(QWidget* owner, bool overCaller)
    : QDialog(owner), overCaller_(overCaller)
{
    using W = TFrmPreparer;
    setObjectName(QStringLiteral("FrmPreparer"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    MyPanel1 =
        forms::setUpWindow(*this, QStringLiteral("Ce que je peux préparer"), {860, 520}, false);
    setMinimumSize(560, 300);

    LblNombre = place(new TMyLabel(MyPanel1), "LblNombre", {20, 18, 700, 24});
    LblNombre->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 13, true));
    forms::setTextColor(LblNombre, kNavy);

    ListeCocktails = place(new QTreeWidget(MyPanel1), "ListeCocktails", {20, 50, 715, 450});
    ListeCocktails->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 11));
    ListeCocktails->setRootIsDecorated(false);
    ListeCocktails->setUniformRowHeights(true);
    ListeCocktails->setAllColumnsShowFocus(true);
    ListeCocktails->setSelectionMode(QAbstractItemView::SingleSelection);
    ListeCocktails->setHeaderLabels({QStringLiteral("Cocktail"), QStringLiteral("Famille"),
                                     QStringLiteral("Qualité"), QStringLiteral("Difficulté"),
                                     QStringLiteral("Il manque")});
    ListeCocktails->header()->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 11, true));
    ListeCocktails->header()->setStretchLastSection(true);
    for (auto [column, width] :
         {std::pair{ColNom, 190}, {ColFamille, 150}, {ColQualite, 80}, {ColDifficulte, 130}})
        ListeCocktails->setColumnWidth(column, width);
    {
        QPalette p = ListeCocktails->palette();
        p.setColor(QPalette::Base, QColor(249, 216, 153));
        p.setColor(QPalette::Text, kNavy);
        ListeCocktails->setPalette(p);
    }
    // Lets eventFilter turn Return and Enter in the list into Visualiser.
    ListeCocktails->installEventFilter(this);
    connect(ListeCocktails, &QTreeWidget::itemDoubleClicked, this, &W::BtnVisualiserClick);

    auto button = [&](const char* name, int top, const QString& caption, const QString& hint,
                      void (W::*handler)()) {
        auto* b = place(new TMyButton(MyPanel1), name, {760, top, 80, 24});
        b->setCaption(caption);
        b->setToolTip(hint);
        connect(b, &TMyControl::clicked, this, handler);
        return b;
    };
    BtnVisualiser = button("BtnVisualiser", 50, QStringLiteral("&Visualiser"),
                           QStringLiteral("Voir le cocktail sélectionné"), &W::BtnVisualiserClick);
    BtnFermer = button("BtnFermer", 476, QStringLiteral("&Fermer"),
                       QStringLiteral("Fermer la fenêtre"), &W::BtnFermerClick);

    // LblNombre sizes itself to its text: no anchors, which would keep the
    // size it had when they were set.
    ui::setAnchors(ListeCocktails, Anchor::Left | Anchor::Top | Anchor::Right | Anchor::Bottom);
    ui::setAnchors(BtnVisualiser, Anchor::Top | Anchor::Right);
    ui::setAnchors(BtnFermer, Anchor::Bottom | Anchor::Right);

    bar::prepareCollection(DM->IBDatabase);
    follow();
}

TFrmPreparer::~TFrmPreparer() = default;

void TFrmPreparer::showEvent(QShowEvent* event)
{
    if (!shown_) {
        shown_ = true;
        forms::centreOnScreen(*this);
    }
    QDialog::showEvent(event);
    ListeCocktails->setFocus();
}

void TFrmPreparer::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Back to the front: the shelf or the collection may have changed
    // meanwhile (another window, another copy on a shared collection).
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && shown_ && !inViewer_)
        follow();
}

bool TFrmPreparer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListeCocktails && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            BtnVisualiserClick();
            // The key is consumed, so the dialog does not also handle it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmPreparer::follow()
{
    // A local Shelf is read from the database on each call, so changes stored by other windows are
    // seen.
    bar::Shelf shelf(DM->IBDatabase);
    shelf.read();
    bar::Collection& collection = bar::collectionOf(DM->IBDatabase);
    collection.refresh();
    const std::vector<bar::Recipe>& recipes = collection.recipes();
    const bar::Makeable found = bar::whatCanBeMade(recipes, bar::Coverage(shelf));

    QTreeWidgetItem* current = ListeCocktails->currentItem();
    // The cocktail of the current row, kept so it can be selected again after the rebuild; 0 when
    // there is no current row or it is the heading.
    const double keep = current ? cocktailAt(ListeCocktails->indexOfTopLevelItem(current)) : 0;
    ListeCocktails->setUpdatesEnabled(false);
    ListeCocktails->clear();
    rows_.clear();
    QList<QTreeWidgetItem*> items;
    QTreeWidgetItem* again = nullptr;
    const auto add = [&](const bar::Recipe& r, const QString& missing) {
        auto* item = new QTreeWidgetItem;
        item->setText(ColNom, r.name);
        item->setText(ColFamille, r.familyName);
        item->setText(ColQualite, r.quality);
        item->setText(ColDifficulte, r.difficulty);
        item->setText(ColManque, missing);
        // One entry per top-level item, in the order the items are added, so an index from
        // indexOfTopLevelItem also indexes rows_.
        rows_.push_back({r.id, r.family});
        if (r.id == keep) again = item;
        items << item;
    };
    for (int i : found.ready)
        add(recipes[size_t(i)], QString());
    if (!found.missingOne.empty()) {
        auto* heading = new QTreeWidgetItem;
        heading->setText(ColNom, QStringLiteral("Il manque un seul ingrédient :"));
        heading->setFirstColumnSpanned(true);
        QFont bold = ListeCocktails->font();
        bold.setBold(true);
        heading->setFont(ColNom, bold);
        // Enabled only, so the heading cannot be selected; its exact flags are also how the loop
        // below finds it.
        heading->setFlags(Qt::ItemIsEnabled);
        // The heading takes a row in rows_ too, with cocktail 0, so the indexes stay aligned and
        // cocktailAt reports it as no cocktail.
        rows_.push_back({0, 0});
        items << heading;
    }
    for (const bar::Missing& m : found.missingOne)
        add(recipes[size_t(m.recipe)], m.name);
    ListeCocktails->addTopLevelItems(items);
    // Spanning is set again once the items are in the tree, where QTreeWidgetItem applies it; only
    // the heading has exactly ItemIsEnabled as its flags.
    for (QTreeWidgetItem* item : items)
        if (item->flags() == Qt::ItemIsEnabled) item->setFirstColumnSpanned(true);
    // The previous cocktail is selected again if it is still listed. Otherwise the first cocktail
    // is selected: index 0 when some are ready, else index 1, past the heading that then stands
    // first.
    if (again)
        ListeCocktails->setCurrentItem(again);
    else if (!found.ready.empty() || !found.missingOne.empty())
        ListeCocktails->setCurrentItem(found.ready.empty() ? items.at(1) : items.first());
    ListeCocktails->setUpdatesEnabled(true);

    // Only the ready count is put into words; the one-missing count stays a bare number, as in
    // "Aucun cocktail à préparer, 3 à un ingrédient près".
    const auto cocktails = [](size_t n) {
        return n == 0   ? QStringLiteral("Aucun cocktail")
               : n == 1 ? QStringLiteral("1 cocktail")
                        : QStringLiteral("%1 cocktails").arg(n);
    };
    LblNombre->setCaption(QStringLiteral("%1 à préparer, %2 à un ingrédient près")
                              .arg(cocktails(found.ready.size()))
                              .arg(found.missingOne.size()));
}

double TFrmPreparer::cocktailAt(int row) const
{
    // Bounds-checked, so -1 (no current item) or an index past the end gives 0, which callers take
    // as no cocktail.
    return row >= 0 && size_t(row) < rows_.size() ? rows_[size_t(row)].cocktail : 0;
}

void TFrmPreparer::BtnVisualiserClick()
{
    QTreeWidgetItem* item = ListeCocktails->currentItem();
    const int row = item ? ListeCocktails->indexOfTopLevelItem(item) : -1;
    // No current row, or the heading: a beep and nothing else.
    if (cocktailAt(row) == 0) {
        ui::beep();
        return;
    }
    // When standOnCocktail returns false, the list is rebuilt instead of opening anything.
    if (!bar::standOnCocktail(rows_[size_t(row)].family, rows_[size_t(row)].cocktail,
                              item->text(ColNom))) {
        follow();
        return;
    }
    // Over a caller, accepting here makes TFrmMonBar accept in turn.
    if (overCaller_) {
        accept();
        return;
    }
    {
        // Set around the modal viewer so changeEvent does not rebuild the list beneath it.
        inViewer_ = true;
        TFrmFicheVisualisation viewer(this);
        ui::exec(viewer);
        inViewer_ = false;
    }
    follow(); // what the viewer changed
}

void TFrmPreparer::BtnFermerClick()
{
    close();
}
