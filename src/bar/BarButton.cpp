/*
 * Paints a skin button whose frame strip holds one frame per state side by side. It copies the
 * chosen frame's two ends unchanged and stretches the frame's middle to the widget's width. It
 * then draws the caption over it, engraved when disabled.
 */
#include "bar/BarButton.h"

#include "toolkit/ui/Caption.h"

#include <QPainter>

TBarButton::TBarButton(QWidget* owner) : TMyButton(owner) {}

void TBarButton::paintEvent(QPaintEvent* event)
{
    // A widget no wider than one frame needs no stretching, so the base button paints it.
    if (width() <= frameWidth()) {
        TMyButton::paintEvent(event);
        return;
    }
    // The state index picks the frame's column in the strip. With a frame 80 wide, end is min(12,
    // 26) = 12, and index 2 starts at x 160.
    const int frame = !isEnabled() ? Disabled : pressed() ? Pressed : hover() ? Hover : Normal;
    const int fw = frameWidth();
    const int h = strip().height();
    const int end = std::min(12, fw / 3); // the rounded ends, kept as drawn
    const int x0 = frame * fw;
    QPainter painter(this);
    painter.drawPixmap(QRect(0, 0, end, h), strip(), QRect(x0, 0, end, h));
    painter.drawPixmap(QRect(end, 0, width() - 2 * end, h), strip(),
                       QRect(x0 + end, 0, fw - 2 * end, h));
    painter.drawPixmap(QRect(width() - end, 0, end, h), strip(), QRect(x0 + fw - end, 0, end, h));

    painter.setFont(font());
    const QFont f = font();
    // The size is converted to points so the caption's top sits that many pixels above the middle.
    // For example, 16 px at 96 dpi gives 12 points, so with h 24, top is 0.
    const int points =
        f.pixelSize() > 0 ? qRound(f.pixelSize() * 72.0 / logicalDpiY()) : f.pointSize();
    const int top = h / 2 - points;
    const QRect captionRect(0, top, width(), h - top);
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic;
    if (frame == Disabled)
        ui::drawEngravedCaption(painter, captionRect, flags, caption(), palette());
    else
        ui::drawCaption(painter, captionRect, flags, caption(),
                        palette().color(QPalette::ButtonText));
}
