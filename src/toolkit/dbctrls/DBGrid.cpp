// The grid's view side: look, column widths, and the two-way tie between the
// view's current row and the dataset's.
#include "toolkit/dbctrls/DBGrid.h"

#include "toolkit/dataset/DataSet.h"
#include "toolkit/dbctrls/RowIndicator.h"
#include "toolkit/dbctrls/TitleRow.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace dbctrls {

namespace {

// Room around a cell's or a title's text, pixels.
constexpr int kCellPadding = 4;
constexpr int kTitlePadding = 6;

} // namespace

DBGrid::DBGrid(QWidget* parent)
    : QTableView(parent), model_(new DBGridModel(this)), indicator_(new RowIndicator(this))
{
    setHorizontalHeader(new TitleRow(this));
    setVerticalHeader(indicator_);
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setShowGrid(true);
    setWordWrap(true);

    QHeaderView* titles = horizontalHeader();
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setStretchLastSection(false);
    connect(titles, &QHeaderView::sectionResized, this, &DBGrid::sectionResized);

    connect(model_, &DBGridModel::currentRowChanged, this, &DBGrid::followDataSet);
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, &DBGrid::beforeReset);
    connect(model_, &QAbstractItemModel::modelReset, this, &DBGrid::afterReset);

    updateRowHeight();
    updateTitleHeight();
}

DBGrid::~DBGrid()
{
    // No move back into the dataset while the view takes itself apart.
    syncing_ = true;
    disconnect(model_, nullptr, this, nullptr);
}

void DBGrid::setDataSource(ds::DataSource* source)
{
    model_->setDataSource(source);
}

void DBGrid::setColumns(const QList<DBGridColumn>& columns)
{
    model_->setColumns(columns);
}

void DBGrid::setTitleFont(const QFont& font)
{
    horizontalHeader()->setFont(font);
    updateTitleHeight();
}

QFont DBGrid::titleFont() const
{
    return horizontalHeader()->font();
}

void DBGrid::setTitleTextColor(const QColor& color)
{
    QPalette p = horizontalHeader()->palette();
    p.setColor(QPalette::ButtonText, color);
    p.setColor(QPalette::WindowText, color);
    horizontalHeader()->setPalette(p);
}

void DBGrid::setTitleColor(const QColor& color)
{
    QPalette p = horizontalHeader()->palette();
    p.setColor(QPalette::Button, color);
    p.setColor(QPalette::Window, color);
    horizontalHeader()->setPalette(p);
}

void DBGrid::setTitleAlignment(Qt::Alignment alignment)
{
    horizontalHeader()->setDefaultAlignment(alignment);
}

void DBGrid::setBackgroundColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

QColor DBGrid::backgroundColor() const
{
    return palette().color(QPalette::Base);
}

void DBGrid::setAlternateRowColor(const QColor& color)
{
    if (color.isValid()) {
        QPalette p = palette();
        p.setColor(QPalette::AlternateBase, color);
        setPalette(p);
    }
    setAlternatingRowColors(color.isValid());
}

void DBGrid::setRowIndicator(bool on)
{
    indicator_->setVisible(on);
}

bool DBGrid::rowIndicator() const
{
    return !indicator_->isHidden();
}

void DBGrid::setResizableColumns(bool on)
{
    horizontalHeader()->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
}

int DBGrid::columnWidthFor(int characters) const
{
    return characters * fontMetrics().horizontalAdvance(QLatin1Char('0')) + kCellPadding;
}

int DBGrid::rowHeight() const
{
    return indicator_->defaultSectionSize();
}

void DBGrid::updateRowHeight()
{
    // One line of text per row.
    indicator_->setDefaultSectionSize(fontMetrics().height() + kCellPadding);
}

void DBGrid::updateTitleHeight()
{
    // One line of the title font.
    const QHeaderView* titles = horizontalHeader();
    horizontalHeader()->setFixedHeight(titles->fontMetrics().height() + kTitlePadding);
}

void DBGrid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateRowHeight();
        widths_.clear(); // widths in characters of the new font
        applyWidths();
    }
}

void DBGrid::beforeReset()
{
    // Columns lose their widths in a reset; keep the ones the user set.
    settingWidths_ = true;
}

void DBGrid::afterReset()
{
    settingWidths_ = false;
    applyWidths();
    fillViewport();
}

void DBGrid::applyWidths()
{
    const QStringList key = model_->columnKey();
    if (key.isEmpty()) return; // a closed dataset: its columns come back with their widths
    if (key != columnKey_ || int(widths_.size()) != key.size()) {
        columnKey_ = key;
        widths_.clear();
        for (int c = 0; c < key.size(); ++c) {
            const int title =
                horizontalHeader()->fontMetrics().horizontalAdvance(
                    model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) +
                kTitlePadding;
            widths_.push_back(qMax(columnWidthFor(model_->widthAt(c)), title));
        }
    }
    settingWidths_ = true;
    for (int c = 0; c < int(widths_.size()); ++c)
        setColumnWidth(c, widths_[size_t(c)]);
    settingWidths_ = false;
}

void DBGrid::sectionResized(int column, int, int newSize)
{
    if (!settingWidths_ && column >= 0 && column < int(widths_.size()))
        widths_[size_t(column)] = newSize;
}

void DBGrid::fillViewport()
{
    // The view asks for more rows at the next turn of the event loop; the
    // rows it shows at once are fetched now, so the first paint has them.
    const int rows = viewport()->height() / qMax(1, rowHeight()) + 1;
    if (model_->rowCount() < rows && model_->canFetchMore({})) model_->fetchMore({});
}

void DBGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fillViewport();
}

void DBGrid::followDataSet(int row)
{
    if (syncing_) return;
    syncing_ = true;
    QItemSelectionModel* selection = selectionModel();
    if (row < 0) {
        selection->clear();
    } else {
        const QModelIndex index = model_->index(row, qMax(0, currentIndex().column()));
        if (index != currentIndex() || !selection->isRowSelected(row, {}))
            selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                  QItemSelectionModel::Rows);
        // Bring the row into sight without scrolling sideways.
        const int across = horizontalScrollBar()->value();
        scrollTo(index);
        horizontalScrollBar()->setValue(across);
    }
    syncing_ = false;
    indicator_->viewport()->update();
    // A re-read may leave fewer rows fetched than the grid shows.
    fillViewport();
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    indicator_->viewport()->update();
    if (syncing_ || !current.isValid()) return;
    // The dataset may refuse (a row that cannot be stored) or stop
    // elsewhere: the grid shows where it stands either way.
    try {
        model_->moveTo(current.row());
    } catch (...) {
        followDataSet(model_->currentRow());
        throw;
    }
    followDataSet(model_->currentRow());
}

void DBGrid::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+Home and Ctrl+End go to the dataset's first and last rows (the
    // last one read or not), as its first and last moves do.
    const bool home = event->key() == Qt::Key_Home, end = event->key() == Qt::Key_End;
    if ((home || end) && (event->modifiers() & Qt::ControlModifier)) {
        if (ds::DataSet* d = model_->dataSet(); d && !d->isEmpty()) {
            home ? d->first() : d->last();
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void DBGrid::keyboardSearch(const QString&)
{
    // Nothing: a letter that moved the dataset would make the next command
    // act on another row than the one the user chose.
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) emit gridDoubleClicked();
}

} // namespace dbctrls
