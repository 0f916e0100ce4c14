// The grid's title row, drawn flat in its own colours whatever the style:
// the palette's button colour behind, its button-text colour and the header's
// font for the titles, one line each.
#pragma once

#include <QHeaderView>

namespace dbctrls {

class TitleRow : public QHeaderView {
    Q_OBJECT
public:
    explicit TitleRow(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

} // namespace dbctrls
