// The rows of a data source's dataset as a table for a view: one column per
// shown field, one row per row fetched so far. More rows are fetched only as
// the view asks for them, so a large dataset opens at once.
#pragma once

#include <memory>
#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <vector>

namespace ds {
class DataSet;
class DataSource;
class Field;
} // namespace ds

namespace dbctrls {

// A column given to a grid. Empty title: the field's display name; width 0:
// the field's display width.
struct DBGridColumn {
    QString fieldName;
    QString title;
    int width = 0; // characters
};

class DBGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kFetchBlock = 1000;

    explicit DBGridModel(QObject* parent = nullptr);
    ~DBGridModel() override;

    void setDataSource(ds::DataSource* source);
    ds::DataSource* dataSource() const;
    ds::DataSet* dataSet() const; // an open one, or none

    // The columns to show; none given: every visible field, in field order.
    void setColumns(const QList<DBGridColumn>& columns);
    const QList<DBGridColumn>& columns() const { return columns_; }
    ds::Field* fieldAt(int column) const;
    int widthAt(int column) const; // characters
    // The shown fields' names: the same list means the same columns.
    QStringList columnKey() const;

    // The dataset's current row, -1 when there is none.
    int currentRow() const;
    // Makes a row of the view the dataset's current row.
    void moveTo(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // The dataset moved, was re-read or changed state; the view follows.
    void currentRowChanged(int row);

private:
    class Link;
    friend class Link;

    struct Shown {
        ds::Field* field;
        QString title;
        int width;
    };

    void rebuild();
    void rowsChanged(bool contents);
    void fieldChanged(ds::Field* field);
    void stateChanged();

    std::unique_ptr<Link> link_;
    QList<DBGridColumn> columns_;
    std::vector<Shown> shown_;
    int rows_ = 0;
};

} // namespace dbctrls
