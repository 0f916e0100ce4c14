// The paper and margins of a report, in millimetres.
#pragma once

#include <QMarginsF>
#include <QSizeF>

namespace bands {

struct PageSetup {
    QSizeF paper{210, 297}; // A4 portrait
    QMarginsF margins{10, 10, 10, 10};

    double printableWidth() const { return paper.width() - margins.left() - margins.right(); }
};

} // namespace bands
