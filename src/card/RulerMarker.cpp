/*
 * Draws one indent marker and turns the mouse over it into signals carrying the x position; it
 * never moves itself. The constructor sizes the widget from its kind. Painting uses the marker's
 * glyph in the symbol font when that font is installed, and otherwise draws an outlined polygon
 * that fills the same box. Moves are only reported while a button is held, so a press, drags and a
 * release reach the listener in that order.
 */
#include "card/RulerMarker.h"

#include "toolkit/ui/Fonts.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace card {

namespace {

const QString kSymbolFont = QStringLiteral("Wingdings");

QSize markerSize(RulerMarker::Kind kind)
{
    // Right ends the switch and returns through the final statement, so it gets 9 x 12.
    switch (kind) {
    case RulerMarker::Kind::FirstLine:
        return {10, 9};
    case RulerMarker::Kind::Left:
        return {10, 11};
    case RulerMarker::Kind::Right:
        break;
    }
    return {9, 12};
}

} // namespace

RulerMarker::RulerMarker(Kind kind, QWidget* ruler) : QWidget(ruler), kind_(kind)
{
    resize(markerSize(kind));
    setCursor(Qt::SizeHorCursor);
    setAttribute(Qt::WA_NoSystemBackground);
}

QChar RulerMarker::glyph() const
{
    switch (kind_) {
    case Kind::FirstLine:
        return QChar(234);
    case Kind::Left:
        return QChar(233);
    case Kind::Right:
        break;
    }
    return QChar(241);
}

bool RulerMarker::hasSymbolFont()
{
    // This is a function-local static, so the font list is queried on the first call only; a font
    // installed later is not seen until the program restarts.
    static const bool has = QFontDatabase::families().contains(kSymbolFont, Qt::CaseInsensitive);
    return has;
}

void RulerMarker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (hasSymbolFont()) {
        p.setFont(ui::ownFont(kSymbolFont, 11));
        p.setPen(Qt::black);
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, QString(glyph()));
        return;
    }
    // Without the symbol font: arrows of the same size, grey with a dark
    // outline, as word processors draw their indent markers.
    p.setRenderHint(QPainter::Antialiasing, false);
    // The outline is inset by one pixel so that its right and bottom edges fall inside the widget.
    // For example, a 10 x 9 marker gives w 9 and h 8.
    const int w = width() - 1;
    const int h = height() - 1;
    QPolygon shape;
    switch (kind_) {
    // With w 9 and h 8 the points are (0,0), (9,0), (9,3), (5,8), (4,8) and (0,3), which gives a
    // tip two pixels wide at the bottom.
    case Kind::FirstLine: // a triangle pointing down onto the ruler line
        shape << QPoint(0, 0) << QPoint(w, 0) << QPoint(w, 3) << QPoint(w / 2 + 1, h)
              << QPoint(w / 2, h) << QPoint(0, 3);
        break;
    case Kind::Left: // a house: the point up, a block below it
    case Kind::Right:
        shape << QPoint(w / 2, 0) << QPoint(w, h / 2) << QPoint(w, h) << QPoint(0, h)
              << QPoint(0, h / 2);
        break;
    }
    p.setPen(QColor(64, 64, 64));
    p.setBrush(QColor(226, 226, 226));
    p.drawPolygon(shape);
}

void RulerMarker::mousePressEvent(QMouseEvent* event)
{
    emit mouseDown(event->position().toPoint().x());
}

void RulerMarker::mouseMoveEvent(QMouseEvent* event)
{
    // A move with no button held emits nothing, so hovering never reads as a drag.
    if (event->buttons() != Qt::NoButton) emit mouseMove(event->position().toPoint().x());
}

void RulerMarker::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseUp(event->position().toPoint().x());
}

} // namespace card
