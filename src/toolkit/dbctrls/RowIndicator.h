// The grid's narrow column left of the rows: a small triangle marks the
// dataset's current row, as on the classic data grid.
#pragma once

#include <QHeaderView>

namespace dbctrls {

class RowIndicator : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int kWidth = 12; // pixels

    explicit RowIndicator(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

} // namespace dbctrls
