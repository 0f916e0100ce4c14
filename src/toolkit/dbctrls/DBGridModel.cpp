// The grid's table over a dataset, kept in step with the dataset's
// notifications.
#include "toolkit/dbctrls/DBGridModel.h"

#include "toolkit/dataset/DataLink.h"
#include "toolkit/dataset/DataSet.h"
#include "toolkit/dataset/DataSource.h"
#include "toolkit/dataset/Field.h"

namespace dbctrls {

class DBGridModel::Link : public ds::DataLink {
public:
    explicit Link(DBGridModel& model) : model_(model) {}

protected:
    void activeChanged() override { model_.rebuild(); }
    void dataSetChanged() override { model_.rowsChanged(true); }
    void dataSetScrolled() override { model_.rowsChanged(false); }
    void recordChanged(ds::Field* field) override { model_.fieldChanged(field); }
    void editingChanged() override { model_.stateChanged(); }

private:
    DBGridModel& model_;
};

DBGridModel::DBGridModel(QObject* parent)
    : QAbstractTableModel(parent), link_(std::make_unique<Link>(*this))
{
}

// Defined here, where Link is complete, because the unique_ptr must see the full type to delete
// it.
DBGridModel::~DBGridModel() = default;

void DBGridModel::setDataSource(ds::DataSource* source)
{
    link_->setDataSource(source); // rebuilds
}

ds::DataSource* DBGridModel::dataSource() const
{
    return link_->dataSource();
}

ds::DataSet* DBGridModel::dataSet() const
{
    ds::DataSet* d = link_->dataSet();
    // An inactive dataset counts as none, so every method below treats a closed dataset as having
    // no rows or columns.
    return d && d->active() ? d : nullptr;
}

void DBGridModel::setColumns(const QList<DBGridColumn>& columns)
{
    columns_ = columns;
    rebuild();
}

ds::Field* DBGridModel::fieldAt(int column) const
{
    return column >= 0 && column < int(shown_.size()) ? shown_[size_t(column)].field : nullptr;
}

int DBGridModel::widthAt(int column) const
{
    return column >= 0 && column < int(shown_.size()) ? shown_[size_t(column)].width : 0;
}

// Empty when no dataset is active or no requested column matched a field; the grid reads that as
// having no columns.
QStringList DBGridModel::columnKey() const
{
    QStringList key;
    for (const Shown& s : shown_)
        key.append(s.field->name());
    return key;
}

int DBGridModel::currentRow() const
{
    ds::DataSet* d = dataSet();
    // A dataset row beyond the rows the table has counted reads as -1. For example, the dataset at
    // row 120 while the table knows 100 rows gives -1.
    return d && d->currentRow() < rows_ ? d->currentRow() : -1;
}

void DBGridModel::moveTo(int row)
{
    ds::DataSet* d = dataSet();
    if (!d || row < 0 || row >= d->rowCount() || row == d->currentRow()) return;
    // A step is refused in the direction of a flag that is set; after a
    // locate that found nothing the flag may be set away from the ends.
    const bool refused =
        (row > d->currentRow() && d->atLast()) || (row < d->currentRow() && d->atFirst());
    if (refused) d->first();
    d->moveTo(row);
}

void DBGridModel::rebuild()
{
    // The reset spans the whole rebuild, so the view drops every index into the old columns before
    // shown_ and rows_ change.
    beginResetModel();
    shown_.clear();
    rows_ = 0;
    if (ds::DataSet* d = dataSet()) {
        if (columns_.isEmpty()) {
            // With no columns given, each visible field is shown in field order with its own
            // display name and width.
            for (const auto& f : d->fields())
                if (f->visible()) shown_.push_back({f.get(), f->displayName(), f->displayWidth()});
        } else {
            // A column whose field is not found is left out, so model column c need not be
            // columns_[c]. An empty title or a width of 0 or less falls back to the field's own.
            for (const DBGridColumn& c : columns_)
                if (ds::Field* f = d->findField(c.fieldName))
                    shown_.push_back({f, c.title.isEmpty() ? f->displayName() : c.title,
                                      c.width > 0 ? c.width : f->displayWidth()});
        }
        // Only the rows the dataset holds now; the rest arrive through fetchMore.
        rows_ = d->rowCount();
    }
    endResetModel();
    // Sent after the reset so the grid selects the dataset's row in the new table.
    emit currentRowChanged(currentRow());
}

void DBGridModel::rowsChanged(bool contents)
{
    ds::DataSet* d = dataSet();
    const int now = d ? d->rowCount() : 0;
    // With 100 rows known, 80 now resets the table, while 130 inserts rows 100 to 129.
    if (now < rows_) {
        // Rows went (a delete, a re-read): start again; the view's current
        // row and selection go without a signal, and the dataset's are set.
        beginResetModel();
        rows_ = now;
        endResetModel();
    } else {
        if (now > rows_) {
            // Rows fetched by a move, or a row begun: the table grows at its
            // end, and every row is read again from the dataset below.
            beginInsertRows({}, rows_, now - 1);
            rows_ = now;
            endInsertRows();
        }
        // A scroll (contents false) adds rows but repaints none; a data change repaints every
        // counted row and column.
        if (contents && rows_ > 0 && !shown_.empty())
            emit dataChanged(index(0, 0), index(rows_ - 1, int(shown_.size()) - 1));
    }
    emit currentRowChanged(currentRow());
}

void DBGridModel::fieldChanged(ds::Field* field)
{
    const int row = currentRow();
    // Nothing to repaint when the current row lies outside the table or no columns are shown.
    if (row < 0 || shown_.empty()) return;
    for (size_t c = 0; c < shown_.size(); ++c)
        if (!field || shown_[c].field == field)
            emit dataChanged(index(row, int(c)), index(row, int(c)));
}

void DBGridModel::stateChanged()
{
    emit currentRowChanged(currentRow());
}

int DBGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int DBGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shown_.size());
}

QVariant DBGridModel::data(const QModelIndex& index, int role) const
{
    ds::DataSet* d = dataSet();
    const ds::Field* f = fieldAt(index.column());
    // An index past the counted rows or shown columns, or no active dataset, gives an empty
    // QVariant.
    if (!d || !f || index.row() < 0 || index.row() >= rows_) return {};
    switch (role) {
    case Qt::DisplayRole: {
        const db::Value v = d->valueAt(index.row(), *f);
        // Memo and blob columns show a marker instead of their contents, in lower case for a null
        // value and upper case when one is held.
        if (f->type() == ds::FieldType::Memo)
            return v.isNull() ? QStringLiteral("(memo)") : QStringLiteral("(MEMO)");
        if (f->type() == ds::FieldType::Blob)
            return v.isNull() ? QStringLiteral("(blob)") : QStringLiteral("(BLOB)");
        return f->format(v);
    }
    case Qt::TextAlignmentRole:
        // Only the three numeric types align right; dates, text and all other types align left.
        switch (f->type()) {
        case ds::FieldType::SmallInt:
        case ds::FieldType::Integer:
        case ds::FieldType::Double:
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        }
    default:
        return {};
    }
}

QVariant DBGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < int(shown_.size()))
        return shown_[size_t(section)].title;
    return {};
}

Qt::ItemFlags DBGridModel::flags(const QModelIndex& index) const
{
    // Shown, never edited here.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool DBGridModel::canFetchMore(const QModelIndex& parent) const
{
    const ds::DataSet* d = dataSet();
    // More can be fetched while the dataset has unread rows, or when it already holds rows beyond
    // rows_ (for example rows read by a move).
    return !parent.isValid() && d && (!d->allFetched() || d->rowCount() > rows_);
}

void DBGridModel::fetchMore(const QModelIndex& parent)
{
    ds::DataSet* d = dataSet();
    if (parent.isValid() || !d) return;
    d->fetchMore(kFetchBlock);
    // The table grows by however many rows the dataset now holds beyond rows_. This may be none,
    // and it includes rows read before this call.
    if (d->rowCount() > rows_) {
        beginInsertRows({}, rows_, d->rowCount() - 1);
        rows_ = d->rowCount();
        endInsertRows();
    }
}

} // namespace dbctrls
