/*
 * Shows every ingredient name of the collection as a two-level tree, with general names and their
 * kinds below them, each with a check box that mirrors shelf_. The constructor reads the shelf and
 * then calls fill. fill rebuilds the items from the collection and ends with showTicks and
 * EditFiltreChange, so ticks and the typed filter survive every rebuild. Each tick the user makes
 * goes through itemChanged into shelf_, then showTicks redraws all boxes and shelfChanged is
 * emitted. The filling_ flag keeps itemChanged from acting while items are built or ticked by
 * code.
 */
#include "bar/MonBar.h"

#include "bar/BarButton.h"
#include "bar/BarModel.h"
#include "bar/CarteDuBar.h"
#include "bar/Collection.h"
#include "bar/ListeCourses.h"
#include "bar/Preparer.h"
#include "bar/ShelfSchema.h"
#include "bar/Toujours.h"
#include "controls/Forms.h"
#include "controls/MyButton.h"
#include "controls/MyPanel.h"
#include "data/DataModule.h"
#include "search/Folding.h"
#include "toolkit/ui/Anchors.h"
#include "toolkit/ui/Fonts.h"
#include "toolkit/ui/Ui.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>

using forms::place;
using ui::Anchor;

namespace {

const QColor kNavy(0, 0, 128);
const QColor kGrey(128, 128, 128);

// Column indexes of ListeIngredients: ColNom holds the check box and the name, and ColCocktails
// holds how many cocktails use that name.
enum Column { ColNom, ColCocktails };

// Item data role that holds the ingredient name, apart from the displayed text; showTicks,
// itemChanged and itemOf look names up on the shelf through it.
constexpr int kNameRole = Qt::UserRole + 1;

} // namespace

TFrmMonBar::TFrmMonBar(QWidget* owner, bool overCaller)
    : QDialog(owner), overCaller_(overCaller), shelf_(DM->IBDatabase)
{
    using W = TFrmMonBar;
    setObjectName(QStringLiteral("FrmMonBar"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    MyPanel1 = forms::setUpWindow(*this, QStringLiteral("Mon bar"), {720, 540}, false);
    setMinimumSize(520, 360);

    MyLabel1 = place(new TMyLabel(MyPanel1), "MyLabel1", {20, 20, 110, 24});
    MyLabel1->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 19, true, true));
    forms::setTextColor(MyLabel1, kNavy);
    MyLabel1->setCaption(QStringLiteral("Mon bar :"));

    EditFiltre = place(new QLineEdit(MyPanel1), "EditFiltre", {140, 22, 370, 21});
    forms::setHint(EditFiltre, QStringLiteral("Filtrer les ingrédients : le début de chaque mot "
                                              "suffit, sans tenir compte des accents"));
    EditFiltre->setClearButtonEnabled(true);
    connect(EditFiltre, &QLineEdit::textChanged, this, &W::EditFiltreChange);

    LblNombre = place(new TMyLabel(MyPanel1), "LblNombre", {140, 48, 370, 16});
    forms::setTextColor(LblNombre, kNavy);

    ListeIngredients = place(new QTreeWidget(MyPanel1), "ListeIngredients", {20, 70, 490, 450});
    ListeIngredients->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 11));
    ListeIngredients->setUniformRowHeights(true);
    ListeIngredients->setAlternatingRowColors(true);
    ListeIngredients->setHeaderLabels({QStringLiteral("Ingrédient"), QStringLiteral("Cocktails")});
    ListeIngredients->header()->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 11, true));
    ListeIngredients->header()->setStretchLastSection(false);
    ListeIngredients->header()->setSectionResizeMode(ColNom, QHeaderView::Stretch);
    ListeIngredients->setColumnWidth(ColCocktails, 80);
    {
        QPalette p = ListeIngredients->palette();
        p.setColor(QPalette::Base, QColor(249, 216, 153));
        p.setColor(QPalette::AlternateBase, QColor(251, 253, 187));
        p.setColor(QPalette::Text, kNavy);
        ListeIngredients->setPalette(p);
    }
    // This fires on every change to an item, including check states that showTicks sets itself;
    // itemChanged filters those out through filling_.
    connect(ListeIngredients, &QTreeWidget::itemChanged, this, &W::itemChanged);

    // Builds one right-hand TBarButton, 165 wide, at the given top, and wires its click to a
    // member handler of this window.
    auto button = [&](const char* name, int top, const QString& caption, const QString& hint,
                      void (W::*handler)()) {
        auto* b = place(new TBarButton(MyPanel1), name, {535, top, 165, 24});
        b->setCaption(caption);
        b->setToolTip(hint);
        connect(b, &TMyControl::clicked, this, handler);
        return b;
    };
    BtnPreparer = button("BtnPreparer", 70, QStringLiteral("Ce que je peux &préparer"),
                         QStringLiteral("Les cocktails que les ingrédients cochés permettent"),
                         &W::BtnPreparerClick);
    BtnCourses = button("BtnCourses", 102, QStringLiteral("&Liste de courses"),
                        QStringLiteral("Ce qu'il faut acheter pour les cocktails choisis"),
                        &W::BtnCoursesClick);
    BtnCarte = button("BtnCarte", 134, QStringLiteral("&Carte du bar"),
                      QStringLiteral("Imprimer la carte des cocktails que l'on peut préparer"),
                      &W::BtnCarteClick);
    BtnToujours = button("BtnToujours", 182, QStringLiteral("&Toujours là…"),
                         QStringLiteral("Les ingrédients comptés comme toujours là (eau, "
                                        "glaçons, sucre…)"),
                         &W::BtnToujoursClick);
    BtnFermer = button("BtnFermer", 496, QStringLiteral("&Fermer"),
                       QStringLiteral("Fermer la fenêtre"), &W::BtnFermerClick);

    ui::setAnchors(EditFiltre, Anchor::Left | Anchor::Top | Anchor::Right);
    // LblNombre sizes itself to its text: no anchors, which would keep the
    // size it had when they were set.
    ui::setAnchors(ListeIngredients, Anchor::Left | Anchor::Top | Anchor::Right | Anchor::Bottom);
    for (TMyButton* b : {BtnPreparer, BtnCourses, BtnCarte, BtnToujours})
        ui::setAnchors(b, Anchor::Top | Anchor::Right);
    ui::setAnchors(BtnFermer, Anchor::Bottom | Anchor::Right);

    // A collection still without a shelf gets one.
    bar::prepareCollection(DM->IBDatabase);
    // The shelf must be read before fill, because fill ends in showTicks, which asks shelf_ about
    // each name.
    shelf_.read();
    fill();
}

TFrmMonBar::~TFrmMonBar() = default;

void TFrmMonBar::openOver(QWidget* caller)
{
    // Modal and with overCaller true, so a cocktail chosen in TFrmPreparer accepts this window
    // instead of reloading the list.
    TFrmMonBar window(caller, true);
    ui::exec(window);
}

void TFrmMonBar::showEvent(QShowEvent* event)
{
    // Centred only on the first show, so a window the user has moved stays where it was; focus
    // goes to the filter on every show.
    if (!shown_) {
        shown_ = true;
        forms::centreOnScreen(*this);
    }
    QDialog::showEvent(event);
    EditFiltre->setFocus();
}

void TFrmMonBar::fill()
{
    bar::Collection& collection = bar::collectionOf(DM->IBDatabase);
    // Refreshed first so the names and counts match what other windows may have stored in the
    // collection.
    collection.refresh();
    const QList<bar::Group> groups = bar::groupNames(collection.recipes());
    // Blocks itemChanged while items are inserted; turning updates off avoids a repaint for each
    // item.
    filling_ = true;
    ListeIngredients->setUpdatesEnabled(false);
    ListeIngredients->clear();
    QList<QTreeWidgetItem*> items;
    for (const bar::Group& g : groups) {
        auto* top = new QTreeWidgetItem;
        top->setText(ColNom, g.general);
        top->setData(ColNom, kNameRole, g.general);
        top->setText(ColCocktails, QString::number(g.cocktails));
        top->setTextAlignment(ColCocktails, Qt::AlignRight | Qt::AlignVCenter);
        // A group of its own name only is one line.
        const bool alone =
            g.kinds.size() == 1 && bar::nameKey(g.kinds.first().name) == bar::nameKey(g.general);
        // For example, a group "vodka" whose only kind is "vodka" gets no child, while "rhum" with
        // "rhum blanc" and "rhum ambré" gets two. Names are compared through nameKey, not as
        // typed.
        if (!alone)
            for (const bar::Kind& k : g.kinds) {
                auto* kind = new QTreeWidgetItem(top);
                kind->setText(ColNom, k.name);
                kind->setData(ColNom, kNameRole, k.name);
                kind->setText(ColCocktails, QString::number(k.cocktails));
                kind->setTextAlignment(ColCocktails, Qt::AlignRight | Qt::AlignVCenter);
            }
        items << top;
    }
    ListeIngredients->addTopLevelItems(items);
    ListeIngredients->setUpdatesEnabled(true);
    filling_ = false;
    // clear() dropped both the ticks and the filter, so both are applied again after every
    // rebuild.
    showTicks();
    EditFiltreChange();
}

void TFrmMonBar::showTicks()
{
    // The coverage is rebuilt on every call, so a tick just stored in shelf_ is reflected on every
    // other line.
    const bar::Coverage coverage(shelf_);
    // showTicks sets check states itself; filling_ keeps itemChanged from writing them back to the
    // shelf.
    filling_ = true;
    int ticked = 0;
    const auto show = [&](QTreeWidgetItem* item) {
        const QString name = item->data(ColNom, kNameRole).toString();
        const bool own = shelf_.has(name);
        const bool covered = !own && coverage.covers(name);
        // Only names that are on the shelf are counted. Covered names show ticked but do not add
        // to the count.
        ticked += own;
        Qt::ItemFlags flags = item->flags() | Qt::ItemIsEnabled;
        // Covered by another name: ticked, and unticked only there.
        flags.setFlag(Qt::ItemIsUserCheckable, !covered);
        // ItemIsEnabled is forced, so a covered item that has lost its box still reads as a normal
        // row.
        item->setFlags(flags);
        item->setCheckState(ColNom, own || covered ? Qt::Checked : Qt::Unchecked);
        item->setForeground(ColNom, covered ? QBrush(kGrey) : QBrush());
        item->setToolTip(ColNom, covered ? QStringLiteral("Couvert par un autre ingrédient coché "
                                                          "ou toujours là")
                                         : QString());
    };
    int names = 0;
    for (int i = 0; i < ListeIngredients->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = ListeIngredients->topLevelItem(i);
        show(top);
        // A group counts by its kinds, or as one when it has none. "rhum" with two kinds counts 2
        // and "vodka" alone counts 1, so general names that head kinds are not counted.
        names += std::max(1, top->childCount());
        for (int j = 0; j < top->childCount(); ++j)
            show(top->child(j));
    }
    filling_ = false;
    // The singular covers 0 and 1: one tick gives "1 coché", three give "3 cochés".
    LblNombre->setCaption(
        QStringLiteral("%1 ingrédients, %2 %3")
            .arg(names)
            .arg(ticked)
            .arg(ticked > 1 ? QStringLiteral("cochés") : QStringLiteral("coché")));
}

void TFrmMonBar::itemChanged(QTreeWidgetItem* item, int column)
{
    // Ignored while code sets the boxes, for the count column, and for covered items, whose boxes
    // are not user-checkable.
    if (filling_ || column != ColNom || !(item->flags() & Qt::ItemIsUserCheckable)) return;
    const QString name = item->data(ColNom, kNameRole).toString();
    const bool on = item->checkState(ColNom) == Qt::Checked;
    // A click that leaves the state as the shelf already has it changes nothing and emits nothing.
    if (on == shelf_.has(name)) return;
    shelf_.setHas(name, on);
    // Every box is redrawn, because whether other names are covered depends on what the shelf now
    // holds.
    showTicks();
    // Lets an open TFrmPreparer call follow and rebuild its list.
    emit shelfChanged();
}

QTreeWidgetItem* TFrmMonBar::itemOf(const QString& name) const
{
    const QString key = bar::nameKey(name);
    // The iterator walks the tree in pre-order, so when a general name and one of its kinds share
    // a key, the general item is returned.
    for (QTreeWidgetItemIterator it(ListeIngredients); *it; ++it)
        if (bar::nameKey((*it)->data(ColNom, kNameRole).toString()) == key) return *it;
    return nullptr;
}

void TFrmMonBar::EditFiltreChange()
{
    // The typed text is split into words. A group that matches shows all its kinds, otherwise only
    // the kinds that match are shown, and a group with neither is hidden.
    const QStringList words = search::words(EditFiltre->text());
    for (int i = 0; i < ListeIngredients->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = ListeIngredients->topLevelItem(i);
        const bool groupMatches = search::matchesAll(top->text(ColNom), words);
        bool anyKind = false;
        for (int j = 0; j < top->childCount(); ++j) {
            QTreeWidgetItem* kind = top->child(j);
            const bool matches = groupMatches || search::matchesAll(kind->text(ColNom), words);
            kind->setHidden(!matches);
            anyKind = anyKind || matches;
        }
        top->setHidden(!groupMatches && !anyKind);
        // Groups are expanded only while a filter is typed and one of their kinds matched, so
        // clearing the field collapses the tree again.
        top->setExpanded(!words.isEmpty() && anyKind);
    }
}

void TFrmMonBar::BtnPreparerClick()
{
    TFrmPreparer window(this, overCaller_);
    // The window's follow runs on each shelfChanged while it lives; Qt drops the connection when
    // the window is destroyed.
    connect(this, &TFrmMonBar::shelfChanged, &window, &TFrmPreparer::follow);
    // Accepted over a caller means a cocktail was chosen, so this window closes too and no fill is
    // needed.
    if (ui::exec(window) == QDialog::Accepted && overCaller_) {
        accept(); // the caller stands on the cocktail chosen
        return;
    }
    fill(); // what the viewer or the card changed
}

void TFrmMonBar::BtnCoursesClick()
{
    TFrmListeCourses window(this);
    ui::exec(window);
}

void TFrmMonBar::BtnCarteClick()
{
    bar::Collection& collection = bar::collectionOf(DM->IBDatabase);
    collection.refresh();
    // The collection and the shelf are read again so the card matches what is stored, not only
    // what this window last read.
    shelf_.read();
    TFrmCarteDuBar report(this, collection.recipes(), bar::Coverage(shelf_));
    report.QuickRep1->preview();
}

void TFrmMonBar::BtnToujoursClick()
{
    // The names reach the shelf only when the dialog is accepted. The boxes are then redrawn,
    // because these names can cover others.
    TFrmToujours window(this, shelf_.alwaysThere());
    if (ui::exec(window) != QDialog::Accepted) return;
    shelf_.setAlwaysThere(window.names());
    showTicks();
    emit shelfChanged();
}

void TFrmMonBar::BtnFermerClick()
{
    close();
}
