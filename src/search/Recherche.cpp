/*
 * Implements the search window over the cocktails. Each key restarts a short pause. When the pause
 * ends, the index is brought up to date and searched for the typed words, and the list is refilled
 * with name, family, grades and a context line with the matches in bold. A second timer polls the
 * index while its thread still reads, showing how far it got and refilling the list as more
 * cocktails become searchable. rows_ holds each row's cocktail and family ids in list order. The
 * buttons use these ids to stand the data module's family and cocktail queries on the chosen
 * cocktail, then open the viewer or the card, or close the window when it was opened over a
 * caller.
 */
#include "search/Recherche.h"

#include "controls/Forms.h"
#include "controls/MyButton.h"
#include "controls/MyPanel.h"
#include "data/DataModule.h"
#include "manage/Browsing.h"
#include "search/Folding.h"
#include "search/Index.h"
#include "search/Progression.h"
#include "toolkit/ui/Anchors.h"
#include "toolkit/ui/Fonts.h"
#include "toolkit/ui/Ui.h"
#include "viewer/FicheVisualisation.h"

#include <memory>
#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>

using forms::place;
using ui::Anchor;

namespace {

const QColor kNavy(0, 0, 128);

// The order of the header labels set in the constructor.
enum Column { ColNom, ColFamille, ColQualite, ColDifficulte, ColContexte };

// The context column holds rich text (the matched words in bold); its
// plain text stays the item's text.
constexpr int kRichRole = Qt::UserRole + 1;

class RichTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Paints the context cell as rich text: the style draws the background and selection, then a
    // QTextDocument draws the HTML over them.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const QString html = index.data(kRichRole).toString();
        // Rows without rich text, and every other column, are painted the default way.
        if (html.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // The text is cleared so the style draws only the cell's background, selection and focus,
        // not the plain text that the document draws below.
        opt.text.clear();
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        QTextDocument doc;
        doc.setDefaultFont(opt.font);
        doc.setDocumentMargin(1);
        doc.setHtml(html);
        // No wrapping: the context stays on one line and is cut at the cell's edge by the clip
        // below.
        doc.setTextWidth(-1);
        painter->save();
        const QRect r = opt.rect.adjusted(2, 0, -2, 0);
        painter->setClipRect(r);
        // Centres the line in the cell: a cell 20 pixels high with a document 16 high is drawn 2
        // pixels down.
        painter->translate(r.left(), r.top() + (r.height() - doc.size().height()) / 2);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.palette = opt.palette;
        // Selected rows take the highlighted text colour, so the context reads like the other
        // columns of the row.
        ctx.palette.setColor(QPalette::Text, (opt.state & QStyle::State_Selected)
                                                 ? opt.palette.color(QPalette::HighlightedText)
                                                 : opt.palette.color(QPalette::Text));
        doc.documentLayout()->draw(painter, ctx);
        painter->restore();
    }
};

// The text of the context line without its marks (the context holds only
// spans, bold and the escaped characters).
QString plainOf(const QString& html)
{
    QString out;
    out.reserve(html.size());
    // Characters between '<' and '>' are skipped, then the four escapes are undone. &amp; comes
    // last so that "&amp;lt;" becomes "&lt;" and not "<".
    bool inTag = false;
    for (QChar c : html) {
        if (c == u'<')
            inTag = true;
        else if (c == u'>')
            inTag = false;
        else if (!inTag)
            out += c;
    }
    out.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    out.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    out.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    out.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return out;
}

QStringList typedWords(const QString& text)
{
    // Each word is kept once, so typing "rhum rhum" searches as "rhum".
    QStringList w = search::words(text);
    w.removeDuplicates();
    return w;
}

} // namespace

TFrmRecherche::TFrmRecherche(QWidget* owner, bool overCaller)
    : QDialog(owner), overCaller_(overCaller)
{
    using W = TFrmRecherche;
    setObjectName(QStringLiteral("FrmRecherche"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    MyPanel1 = forms::setUpWindow(*this, QStringLiteral("Rechercher"), {960, 520}, false);
    setMinimumSize(560, 300);

    MyLabel1 = place(new TMyLabel(MyPanel1), "MyLabel1", {20, 20, 130, 24});
    MyLabel1->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 19, true, true));
    forms::setTextColor(MyLabel1, kNavy);
    MyLabel1->setCaption(QStringLiteral("Rechercher :"));

    EditRecherche = place(new QLineEdit(MyPanel1), "EditRecherche", {160, 22, 645, 21});
    forms::setHint(EditRecherche,
                   QStringLiteral("Un ou plusieurs mots : le début de chaque mot suffit, sans "
                                  "tenir compte des accents ni des majuscules"));
    EditRecherche->setClearButtonEnabled(true);
    // The filter lets Return open the current cocktail and lets the arrow and page keys move the
    // list while the field keeps the focus.
    EditRecherche->installEventFilter(this);
    connect(EditRecherche, &QLineEdit::textChanged, this, &W::EditRechercheChange);

    LblNombre = place(new TMyLabel(MyPanel1), "LblNombre", {160, 50, 645, 16});
    forms::setTextColor(LblNombre, kNavy);

    ListeResultats = place(new QTreeWidget(MyPanel1), "ListeResultats", {20, 72, 785, 406});
    // Regular weight, so that the matched words in bold stand out.
    ListeResultats->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 11));
    ListeResultats->setRootIsDecorated(false);
    ListeResultats->setUniformRowHeights(true);
    ListeResultats->setAllColumnsShowFocus(true);
    ListeResultats->setAlternatingRowColors(true);
    ListeResultats->setSelectionMode(QAbstractItemView::SingleSelection);
    ListeResultats->setHeaderLabels({QStringLiteral("Cocktail"), QStringLiteral("Famille"),
                                     QStringLiteral("Qualité"), QStringLiteral("Difficulté"),
                                     QStringLiteral("Contexte")});
    ListeResultats->header()->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 11, true));
    ListeResultats->header()->setStretchLastSection(true);
    for (auto [column, width] :
         {std::pair{ColNom, 170}, {ColFamille, 140}, {ColQualite, 70}, {ColDifficulte, 110}})
        ListeResultats->setColumnWidth(column, width);
    {
        // The colours of the management window's cocktail list.
        QPalette p = ListeResultats->palette();
        p.setColor(QPalette::Base, QColor(249, 216, 153));
        p.setColor(QPalette::AlternateBase, QColor(251, 253, 187));
        p.setColor(QPalette::Text, kNavy);
        ListeResultats->setPalette(p);
    }
    // Only the context column paints rich text; the delegate belongs to the list and is deleted
    // with it.
    ListeResultats->setItemDelegateForColumn(ColContexte, new RichTextDelegate(ListeResultats));
    ListeResultats->installEventFilter(this);
    // A double click does what the Visualiser button does.
    connect(ListeResultats, &QTreeWidget::itemDoubleClicked, this, &W::BtnVisualiserClick);

    LblIndex = place(new TMyLabel(MyPanel1), "LblIndex", {20, 484, 785, 16});
    forms::setTextColor(LblIndex, kNavy);

    auto button = [&](const char* name, int top, const QString& caption, const QString& hint,
                      void (W::*handler)()) {
        auto* b = place(new TMyButton(MyPanel1), name, {840, top, 80, 24});
        b->setCaption(caption);
        b->setToolTip(hint);
        connect(b, &TMyControl::clicked, this, handler);
        return b;
    };
    BtnVisualiser = button("BtnVisualiser", 72, QStringLiteral("&Visualiser"),
                           QStringLiteral("Voir le cocktail sélectionné"), &W::BtnVisualiserClick);
    BtnModifier =
        button("BtnModifier", 104, QStringLiteral("&Modifier"),
               QStringLiteral("Modification du cocktail sélectionné"), &W::BtnModifierClick);
    BtnReindexer = button("BtnReindexer", 444, QStringLiteral("&Réindexer"),
                          QStringLiteral("Relire tous les cocktails pour la recherche"),
                          &W::BtnReindexerClick);
    BtnFermer = button("BtnFermer", 476, QStringLiteral("&Fermer"),
                       QStringLiteral("Fermer la fenêtre"), &W::BtnFermerClick);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Single-shot and restarted at every key, so the search runs once, kPause after the last key.
    Timer1->setSingleShot(true);
    Timer1->setInterval(kPause);
    connect(Timer1, &QTimer::timeout, this, &W::Timer1Timer);
    TimerIndex = new QTimer(this);
    TimerIndex->setObjectName(QStringLiteral("TimerIndex"));
    // Repeating: it polls the index while its reading thread runs and is stopped once that is
    // done.
    TimerIndex->setInterval(kIndexPoll);
    connect(TimerIndex, &QTimer::timeout, this, &W::TimerIndexTimer);

    ui::setAnchors(EditRecherche, Anchor::Left | Anchor::Top | Anchor::Right);
    ui::setAnchors(LblNombre, Anchor::Left | Anchor::Top | Anchor::Right);
    ui::setAnchors(ListeResultats, Anchor::Left | Anchor::Top | Anchor::Right | Anchor::Bottom);
    ui::setAnchors(LblIndex, Anchor::Left | Anchor::Bottom | Anchor::Right);
    ui::setAnchors(BtnVisualiser, Anchor::Top | Anchor::Right);
    ui::setAnchors(BtnModifier, Anchor::Top | Anchor::Right);
    ui::setAnchors(BtnReindexer, Anchor::Bottom | Anchor::Right);
    ui::setAnchors(BtnFermer, Anchor::Bottom | Anchor::Right);

    // The index is read now (all of it the first time in this run, unless
    // it is being read since the start); a collection still without one gets
    // it.
    search::prepareCollection(this, DM->IBDatabase);
    // If prepareCollection() has just created the tables, it has already read everything and this
    // refresh finds little new; otherwise this refresh takes in the changes since the last one.
    search::refreshShowingProgress(this, search::indexOf(DM->IBDatabase));
    // The poll runs only while the index is still being read.
    if (showIndexState()) TimerIndex->start();
    EditRecherche->setFocus();
}

TFrmRecherche::~TFrmRecherche() = default;

void TFrmRecherche::openOver(QWidget* caller)
{
    // Modal; overCaller makes Visualiser close the window instead of opening the viewer.
    TFrmRecherche window(caller, true);
    ui::exec(window);
}

void TFrmRecherche::showEvent(QShowEvent* event)
{
    // Centred only on the first showing, so a window the user moved stays where it was put.
    if (!shown_) {
        shown_ = true;
        forms::centreOnScreen(*this);
    }
    QDialog::showEvent(event);
    EditRecherche->setFocus();
}

bool TFrmRecherche::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Keys with Alt or Ctrl go on to their normal handling, such as the buttons' Alt shortcuts.
    if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) return false;
    // Return in the field or in the list opens the current cocktail.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // a search still waiting for its pause runs first
        if (Timer1->isActive()) {
            Timer1->stop();
            Timer1Timer();
        }
        BtnVisualiserClick();
        return true;
    }
    if (watched == EditRecherche &&
        (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_PageUp ||
         key->key() == Qt::Key_PageDown)) {
        // The field keeps the focus; the keys move the list.
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
        QCoreApplication::sendEvent(ListeResultats, &copy);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmRecherche::EditRechercheChange()
{
    Timer1->start(); // again from the start at every key
}

void TFrmRecherche::Timer1Timer()
{
    // Refreshing before each search lets cocktails stored since, here or by another copy of the
    // program, show in the results.
    search::Index& index = search::indexOf(DM->IBDatabase);
    search::refreshShowingProgress(this, index);
    showIndexState();
    fill(typedWords(EditRecherche->text()));
}

void TFrmRecherche::TimerIndexTimer()
{
    search::Index& index = search::indexOf(DM->IBDatabase);
    // Takes in what was read since; once everything is, the changes since
    // (or, if the reading failed, everything, here and with its progress).
    search::refreshShowingProgress(this, index);
    // The label is updated in the same step as the poll's end: once the thread is done,
    // showIndexState() clears it and returns false.
    const bool reading = showIndexState();
    if (!reading) TimerIndex->stop();
    // The list follows the cocktails read since it was filled.
    if ((indexed_ != index.count() || !reading) && !Timer1->isActive() &&
        !EditRecherche->text().isEmpty())
        fill(typedWords(EditRecherche->text()));
}

bool TFrmRecherche::showIndexState()
{
    search::Index& index = search::indexOf(DM->IBDatabase);
    // The label is blank once the thread is done.
    if (!index.loading()) {
        LblIndex->setCaption(QString());
        return false;
    }
    const QLocale french(QLocale::French, QLocale::France);
    // loadTotal() is 0 until the thread knows the total; until then the label gives only the count
    // read so far.
    const int total = index.loadTotal();
    LblIndex->setCaption(
        total > 0 ? QStringLiteral("Index en cours de construction : %1 cocktails sur %2")
                        .arg(french.toString(index.loadedCount()), french.toString(total))
                  : QStringLiteral("Index en cours de construction : %1 cocktails")
                        .arg(french.toString(index.loadedCount())));
    return true;
}

void TFrmRecherche::fill(const QStringList& words)
{
    search::Index& index = search::indexOf(DM->IBDatabase);
    // The current row is remembered by its cocktail id; the same cocktail is selected again if it
    // is still among the results.
    const int current = ListeResultats->currentItem()
                            ? ListeResultats->indexOfTopLevelItem(ListeResultats->currentItem())
                            : -1;
    const double keep = current >= 0 ? cocktailAt(current) : 0;

    int total = 0;
    // At most kShown slots come back; total counts every match and feeds the caption below.
    const std::vector<int> found = index.search(words, kShown, &total);
    // indexed_ lets the poll see whether the index has grown since this fill.
    indexed_ = index.count();
    // the texts of the rows shown are read from the collection, all at once
    const QStringList contexts = index.contexts(found, words);
    qsizetype row = 0;
    // Painting is held off while the list is emptied and refilled, then turned back on.
    ListeResultats->setUpdatesEnabled(false);
    ListeResultats->clear();
    rows_.clear();
    QList<QTreeWidgetItem*> items;
    QTreeWidgetItem* again = nullptr;
    for (int slot : found) {
        auto* item = new QTreeWidgetItem;
        item->setText(ColNom, index.name(slot));
        item->setText(ColFamille, index.familyName(index.familyId(slot)));
        item->setText(ColQualite, index.qualityText(index.quality(slot)));
        item->setText(ColDifficulte, index.difficultyText(index.difficulty(slot)));
        const QString& html = contexts[row++];
        item->setData(ColContexte, kRichRole, html);
        item->setText(ColContexte, plainOf(html));
        // rows_ is filled in the order of the items, so a row's index in the list is its index in
        // rows_.
        rows_.push_back({index.cocktailId(slot), index.familyId(slot)});
        if (keep != 0 && index.cocktailId(slot) == keep) again = item;
        items << item;
    }
    ListeResultats->addTopLevelItems(items);
    // The remembered cocktail if it was found again, else the first row; an empty result leaves no
    // current item.
    if (!items.isEmpty()) ListeResultats->setCurrentItem(again ? again : items.first());
    ListeResultats->setUpdatesEnabled(true);

    // An empty search clears the caption. Above kShown matches, the caption gives the full count
    // and says that only the first kShown are shown.
    if (words.isEmpty())
        LblNombre->setCaption(QString());
    else if (total == 0)
        LblNombre->setCaption(QStringLiteral("Aucun cocktail trouvé"));
    else if (total == 1)
        LblNombre->setCaption(QStringLiteral("1 cocktail trouvé"));
    else if (total <= kShown)
        LblNombre->setCaption(QStringLiteral("%1 cocktails trouvés").arg(total));
    else
        LblNombre->setCaption(QStringLiteral("%1 cocktails trouvés, les %2 premiers sont affichés")
                                  .arg(total)
                                  .arg(kShown));
}

double TFrmRecherche::cocktailAt(int row) const
{
    // at() throws for a row outside rows_ instead of reading past it.
    return rows_.at(size_t(row)).cocktail;
}

double TFrmRecherche::familyAt(int row) const
{
    return rows_.at(size_t(row)).family;
}

bool TFrmRecherche::standOnCurrent()
{
    QTreeWidgetItem* item = ListeResultats->currentItem();
    // Nothing selected: a beep, and the caller does nothing.
    if (!item) {
        ui::beep();
        return false;
    }
    const int row = ListeResultats->indexOfTopLevelItem(item);
    ds::Query& families = *DM->IBFAMILLE;
    ds::Query& cocktails = *DM->IBRECETTES;
    families.checkBrowseMode();
    // The cocktail is located only after its family is found and browsing::showCurrentFamily() has
    // run; the comma expression makes that call part of the chain without its result counting.
    const auto standOn = [&] {
        return families.locate(QStringLiteral("IDFAMILLE"), familyAt(row)) &&
               (browsing::showCurrentFamily(), true) &&
               cocktails.locate(QStringLiteral("IDRECETTE"), cocktailAt(row));
    };
    bool found = standOn();
    // Stored by another copy of the program after the lists were read (a
    // shared collection): the index sees it, the lists once read again.
    if (!found && DM->readAgain()) found = standOn();
    // Still not found after reading again: the user is told, and the search runs again so the
    // stale row leaves the list.
    if (!found) {
        ui::showMessage(QStringLiteral("Le cocktail « %1 » n'est plus dans la collection.")
                            .arg(item->text(ColNom)));
        Timer1Timer();
    }
    return found;
}

void TFrmRecherche::BtnVisualiserClick()
{
    if (!standOnCurrent()) return;
    // Opened over a caller: the window closes with accept(), leaving the data module's queries on
    // the chosen cocktail for that caller.
    if (overCaller_) {
        accept();
        return;
    }
    {
        // The viewer lives only in this block, so it is gone before the list is refilled.
        TFrmFicheVisualisation viewer(this);
        // Ctrl+F in the viewer comes back here.
        connect(&viewer, &TFrmFicheVisualisation::searchRequested, &viewer, &QDialog::close);
        ui::exec(viewer);
    }
    Timer1Timer(); // what the viewer changed
}

void TFrmRecherche::BtnModifierClick()
{
    if (!standOnCurrent()) return;
    browsing::modifyCocktail(this);
    Timer1Timer(); // the list follows what the card stored
}

void TFrmRecherche::BtnReindexerClick()
{
    // The window appears only if rebuild() reports progress; reset() closes it before the list is
    // refilled with the new index.
    std::unique_ptr<TFrmProgression> progress;
    search::indexOf(DM->IBDatabase).rebuild([&](int done, int total) {
        if (!progress) progress = std::make_unique<TFrmProgression>(this);
        progress->step(done, total);
    });
    progress.reset();
    // Runs the current search again at once, without waiting for a pause.
    fill(typedWords(EditRecherche->text()));
}

void TFrmRecherche::BtnFermerClick()
{
    // Closes like any window.
    close();
}
