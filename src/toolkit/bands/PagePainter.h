// Paints one prepared page on any device: screen, printer, PDF or image.
#pragma once

#include "toolkit/bands/Page.h"

#include <QRectF>
#include <QSizeF>

class QPainter;

namespace bands {

// Paints `page`, whose paper is `paper` millimetres, scaled into `target`
// (the painter's coordinates). The paper itself is not filled.
void paintPage(QPainter& painter, const Page& page, const QSizeF& paper, const QRectF& target);

} // namespace bands
