/*
 * A dialog where the user picks cocktails from a filterable list, sets a glass count for each, and
 * sees what must be bought. The shelf coverage is read once when the window is built. The chosen
 * cocktails are kept as ids in chosen_, index for index with ListeChoix's rows, and are looked up
 * in the collection each time. Every change of choice, glass count or unit reruns sum(), which
 * rebuilds needs_ and the purchase tree. Printing hands needs_ to the report.
 */
#include "bar/ListeCourses.h"

#include "bar/BarButton.h"
#include "bar/Collection.h"
#include "bar/EditCourses.h"
#include "bar/Shelf.h"
#include "controls/Forms.h"
#include "controls/MyButton.h"
#include "controls/MyPanel.h"
#include "data/DataModule.h"
#include "search/Folding.h"
#include "toolkit/ui/Anchors.h"
#include "toolkit/ui/Fonts.h"
#include "toolkit/ui/Ui.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>

using forms::place;
using ui::Anchor;

namespace {

const QColor kNavy(0, 0, 128);
// The role under which each list item stores its cocktail's id.
constexpr int kIdRole = Qt::UserRole + 1;

// The purchase tree's column indices.
enum Column { ColQuantite, ColNom, ColPour };

TMyLabel* title(QWidget* parent, const char* name, QRect geometry, const QString& caption)
{
    auto* l = place(new TMyLabel(parent), name, geometry);
    l->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 13, true));
    forms::setTextColor(l, kNavy);
    l->setCaption(caption);
    return l;
}

} // namespace

TFrmListeCourses::TFrmListeCourses(QWidget* owner) : QDialog(owner)
{
    using W = TFrmListeCourses;
    setObjectName(QStringLiteral("FrmListeCourses"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    MyPanel1 = forms::setUpWindow(*this, QStringLiteral("Liste de courses"), {860, 580}, false);
    setMinimumSize(700, 460);

    // Makes a skin button on the panel with its caption and hint and connects its click to the
    // given handler.
    auto button = [&](const char* name, QRect geometry, const QString& caption, const QString& hint,
                      void (W::*handler)()) {
        auto* b = place(new TBarButton(MyPanel1), name, geometry);
        b->setCaption(caption);
        b->setToolTip(hint);
        connect(b, &TMyControl::clicked, this, handler);
        return b;
    };

    MyLabel1 = title(MyPanel1, "MyLabel1", {20, 14, 300, 20}, QStringLiteral("Cocktails :"));
    EditFiltre = place(new QLineEdit(MyPanel1), "EditFiltre", {20, 38, 300, 21});
    forms::setHint(EditFiltre, QStringLiteral("Le début des mots du nom suffit"));
    EditFiltre->setClearButtonEnabled(true);
    connect(EditFiltre, &QLineEdit::textChanged, this, &W::EditFiltreChange);
    ListeCocktails = place(new QListWidget(MyPanel1), "ListeCocktails", {20, 64, 300, 216});
    connect(ListeCocktails, &QListWidget::itemDoubleClicked, this, &W::BtnAjouterClick);

    BtnAjouter =
        button("BtnAjouter", {336, 120, 90, 24}, QStringLiteral("&Ajouter >"),
               QStringLiteral("Ajouter le cocktail sélectionné à la liste"), &W::BtnAjouterClick);
    BtnRetirer =
        button("BtnRetirer", {336, 152, 90, 24}, QStringLiteral("< &Retirer"),
               QStringLiteral("Retirer le cocktail choisi de la liste"), &W::BtnRetirerClick);

    MyLabel2 = title(MyPanel1, "MyLabel2", {440, 14, 400, 20},
                     QStringLiteral("Cocktails choisis et nombre de verres :"));
    ListeChoix = place(new QTableWidget(0, 2, MyPanel1), "ListeChoix", {440, 38, 400, 242});
    ListeChoix->setHorizontalHeaderLabels({QStringLiteral("Cocktail"), QStringLiteral("Verres")});
    ListeChoix->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    ListeChoix->setColumnWidth(1, 80);
    ListeChoix->verticalHeader()->hide();
    ListeChoix->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListeChoix->setSelectionMode(QAbstractItemView::SingleSelection);
    ListeChoix->setEditTriggers(QAbstractItemView::NoEditTriggers);

    MyLabel3 = title(MyPanel1, "MyLabel3", {20, 292, 400, 20},
                     QStringLiteral("À acheter (ce qui n'est pas dans mon bar) :"));
    ComboUnite = place(new QComboBox(MyPanel1), "ComboUnite", {440, 290, 60, 22});
    ComboUnite->addItems({QStringLiteral("cl"), QStringLiteral("oz")});
    ComboUnite->setToolTip(QStringLiteral("Quantités en centilitres ou en onces"));
    // A change of unit only reformats the quantities, yet it reruns the whole sum.
    connect(ComboUnite, &QComboBox::currentIndexChanged, this, &W::sum);

    ListeAchats = place(new QTreeWidget(MyPanel1), "ListeAchats", {20, 318, 820, 210});
    ListeAchats->setRootIsDecorated(false);
    ListeAchats->setHeaderLabels(
        {QStringLiteral("Quantité"), QStringLiteral("Ingrédient"), QStringLiteral("Pour")});
    ListeAchats->setColumnWidth(ColQuantite, 120);
    ListeAchats->setColumnWidth(ColNom, 260);
    {
        QPalette p = ListeAchats->palette();
        p.setColor(QPalette::Base, QColor(251, 253, 187));
        p.setColor(QPalette::Text, kNavy);
        ListeAchats->setPalette(p);
    }

    BtnImprimer = button("BtnImprimer", {660, 540, 80, 24}, QStringLiteral("&Imprimer"),
                         QStringLiteral("Visualisation et impression de la liste de courses"),
                         &W::BtnImprimerClick);
    BtnFermer = button("BtnFermer", {760, 540, 80, 24}, QStringLiteral("&Fermer"),
                       QStringLiteral("Fermer la fenêtre"), &W::BtnFermerClick);

    ui::setAnchors(ListeChoix, Anchor::Left | Anchor::Top | Anchor::Right);
    ui::setAnchors(ListeAchats, Anchor::Left | Anchor::Top | Anchor::Right | Anchor::Bottom);
    ui::setAnchors(BtnImprimer, Anchor::Right | Anchor::Bottom);
    ui::setAnchors(BtnFermer, Anchor::Right | Anchor::Bottom);

    bar::Shelf shelf(DM->IBDatabase);
    shelf.read();
    // The coverage is fixed from here on, so changes to the shelf made while the window is open
    // are not seen.
    coverage_ = bar::Coverage(shelf);
    bar::Collection& collection = bar::collectionOf(DM->IBDatabase);
    collection.refresh();
    for (const bar::Recipe& r : collection.recipes()) {
        // Showing the family after the name lets the filter match on it too.
        auto* item = new QListWidgetItem(QStringLiteral("%1 (%2)").arg(r.name, r.familyName),
                                         ListeCocktails);
        item->setData(kIdRole, r.id);
    }
    if (ListeCocktails->count() > 0) ListeCocktails->setCurrentRow(0);
}

TFrmListeCourses::~TFrmListeCourses() = default;

void TFrmListeCourses::showEvent(QShowEvent* event)
{
    // The dialog is centred on its first showing only, so later showings keep where the user moved
    // it.
    if (!shown_) {
        shown_ = true;
        forms::centreOnScreen(*this);
    }
    QDialog::showEvent(event);
    EditFiltre->setFocus();
}

void TFrmListeCourses::EditFiltreChange()
{
    const QStringList words = search::words(EditFiltre->text());
    QListWidgetItem* first = nullptr;
    for (int i = 0; i < ListeCocktails->count(); ++i) {
        QListWidgetItem* item = ListeCocktails->item(i);
        const bool shown = search::matchesAll(item->text(), words);
        item->setHidden(!shown);
        if (shown && !first) first = item;
    }
    // The current item is kept unless there is none or it was hidden. In that case the first shown
    // item becomes current.
    if (first && (!ListeCocktails->currentItem() || ListeCocktails->currentItem()->isHidden()))
        ListeCocktails->setCurrentItem(first);
}

void TFrmListeCourses::BtnAjouterClick()
{
    QListWidgetItem* item = ListeCocktails->currentItem();
    // Beeps when nothing visible is selected, so a hidden current item cannot be added.
    if (!item || item->isHidden()) {
        ui::beep();
        return;
    }
    const bar::Recipe* r = bar::collectionOf(DM->IBDatabase).recipe(item->data(kIdRole).toDouble());
    if (!r) {
        ui::beep();
        return;
    }
    // The cocktail's own glass count is the default. For example, "Pour 6 flûtes" starts at 6.
    choose(r->id, bar::glassesOf(r->glassesText));
}

void TFrmListeCourses::choose(double cocktail, int glasses)
{
    const bar::Recipe* r = bar::collectionOf(DM->IBDatabase).recipe(cocktail);
    if (!r) return;
    const auto at = std::find(chosen_.begin(), chosen_.end(), cocktail);
    // chosen_ and the table's rows stay index for index, so the id's position is its row. A new id
    // gets the position just past the end.
    int row = int(at - chosen_.begin());
    if (at == chosen_.end()) {
        chosen_.push_back(cocktail);
        ListeChoix->insertRow(row);
        ListeChoix->setItem(row, 0, new QTableWidgetItem(r->name));
        auto* spin = new QSpinBox;
        // The glass count is kept between 1 and 500. Each change reruns the sum.
        spin->setRange(1, 500);
        spin->setValue(glasses);
        connect(spin, &QSpinBox::valueChanged, this, &TFrmListeCourses::sum);
        ListeChoix->setCellWidget(row, 1, spin);
    } else {
        // Adding a cocktail already chosen resets its glass count to the recipe's default rather
        // than adding a row.
        static_cast<QSpinBox*>(ListeChoix->cellWidget(row, 1))->setValue(glasses);
    }
    ListeChoix->selectRow(row);
    sum();
}

void TFrmListeCourses::BtnRetirerClick()
{
    const int row = ListeChoix->currentRow();
    if (row < 0 || size_t(row) >= chosen_.size()) {
        ui::beep();
        return;
    }
    ListeChoix->removeRow(row);
    // The same index is erased from chosen_ to keep it in step with the table's rows.
    chosen_.erase(chosen_.begin() + row);
    sum();
}

QList<bar::Choice> TFrmListeCourses::choices() const
{
    QList<bar::Choice> out;
    const bar::Collection& collection = bar::collectionOf(DM->IBDatabase);
    // Ids whose cocktail is no longer in the collection are skipped; the row index still selects
    // their spin box.
    for (size_t row = 0; row < chosen_.size(); ++row)
        if (const bar::Recipe* r = collection.recipe(chosen_[row]))
            out.append({r, static_cast<QSpinBox*>(ListeChoix->cellWidget(int(row), 1))->value()});
    return out;
}

void TFrmListeCourses::sum()
{
    // Index 1 of the unit box is "oz"; any other index means cl.
    const auto system =
        ComboUnite->currentIndex() == 1 ? ingredients::UnitSystem::Oz : ingredients::UnitSystem::Cl;
    needs_ = bar::shoppingList(choices(), coverage_);
    // The tree is cleared and rebuilt from the new needs_ each time.
    ListeAchats->clear();
    for (const bar::Need& need : needs_) {
        auto* item = new QTreeWidgetItem(ListeAchats);
        item->setText(ColQuantite, bar::needQuantity(need, system));
        item->setText(ColNom, need.name);
        item->setText(ColPour, need.cocktails.join(QStringLiteral(", ")));
    }
}

void TFrmListeCourses::BtnImprimerClick()
{
    if (needs_.isEmpty()) {
        ui::showMessage(QStringLiteral("Il n'y a rien à acheter pour les cocktails choisis."));
        return;
    }
    // The report is built from the current needs_ and unit and lives only for this call.
    TFrmEditCourses report(this, needs_,
                           ComboUnite->currentIndex() == 1 ? ingredients::UnitSystem::Oz
                                                           : ingredients::UnitSystem::Cl);
    report.QuickRep1->preview();
}

void TFrmListeCourses::BtnFermerClick()
{
    close();
}
