// A read-only table over a data source: one row per row of the dataset, the
// current row marked and kept in step with the dataset both ways (moving in
// the grid moves the dataset, moving the dataset moves the grid). Rows are
// fetched as the grid shows them.
#pragma once

#include "toolkit/dbctrls/DBGridModel.h"

#include <QTableView>

namespace dbctrls {

class RowIndicator;

class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);
    ~DBGrid() override;

    void setDataSource(ds::DataSource* source);
    ds::DataSource* dataSource() const { return model_->dataSource(); }

    // The columns shown; none: the dataset's visible fields.
    void setColumns(const QList<DBGridColumn>& columns);
    const QList<DBGridColumn>& columns() const { return model_->columns(); }
    DBGridModel* gridModel() const { return model_; }

    // The title row: its font, its text colour, its background, the
    // alignment of the titles. It is one line of the font high.
    void setTitleFont(const QFont& font);
    QFont titleFont() const;
    void setTitleTextColor(const QColor& color);
    void setTitleColor(const QColor& color);
    void setTitleAlignment(Qt::Alignment alignment);

    // The colour behind the rows, and the colour of every other row (an
    // invalid colour: no alternation).
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const;
    void setAlternateRowColor(const QColor& color);

    // The column left of the rows that marks the current row.
    void setRowIndicator(bool on);
    bool rowIndicator() const;

    // Whether the user may drag the columns' widths.
    void setResizableColumns(bool on);

    // Pixels of a column as wide as `characters` digits of the grid's font.
    int columnWidthFor(int characters) const;
    int rowHeight() const;

    // Typed letters do not look for a row: the grid moves with the mouse and
    // the arrow keys only.
    void keyboardSearch(const QString& search) override;

signals:
    // A double click anywhere on the rows or the empty space below them.
    void gridDoubleClicked();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followDataSet(int row);
    void fillViewport();
    void updateRowHeight();
    void updateTitleHeight();
    void beforeReset();
    void afterReset();
    void applyWidths();
    void sectionResized(int column, int oldSize, int newSize);

    DBGridModel* model_;
    RowIndicator* indicator_;
    QStringList columnKey_;   // the columns the widths below belong to
    std::vector<int> widths_; // pixels, as last set by the user or the grid
    bool syncing_ = false;    // the grid follows the dataset: no move back
    bool settingWidths_ = false;
};

} // namespace dbctrls
