// Pages ready to be shown, printed or exported, whatever made them: the
// preview window, the printer and PDF export know them only through this.
#pragma once

#include <memory>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace ui {

class PageSource {
public:
    virtual ~PageSource() = default;

    virtual int pageCount() const = 0;
    // The paper of a page, in millimetres.
    virtual QSizeF pageSize(int index) const = 0;
    // Paints the whole page `index` (from 0) into `target`, a rectangle in
    // the painter's current coordinates that stands for the paper: the page
    // is scaled to it. Text keeps its point size relative to the paper
    // whatever the resolution of the painter's device.
    virtual void paintPage(QPainter& painter, int index, const QRectF& target) const = 0;
    // The document's name, as print queues and PDF readers show it.
    virtual QString title() const = 0;
    // A copy of the pages that stands on its own, whatever made them.
    virtual std::unique_ptr<PageSource> clone() const = 0;
};

} // namespace ui
