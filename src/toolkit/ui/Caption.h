// Captions with accelerators: an ampersand marks the next character as the
// accelerator (drawn underlined), a double ampersand shows one ampersand.
#pragma once

#include <QChar>
#include <QKeySequence>
#include <QString>

class QColor;
class QPainter;
class QPalette;
class QRect;

namespace ui {

// The accelerator character of a caption, or a null character. When a
// caption marks several, the last one counts.
QChar acceleratorOf(const QString& caption);
// Whether `key` is the caption's accelerator, without regard to letter case.
bool isAccelerator(QChar key, const QString& caption);
// Alt + the accelerator, or an empty sequence.
QKeySequence acceleratorKey(const QString& caption);

// Draws the caption in `rect` with the alignment, wrapping and accelerator
// handling of `flags` (Qt::TextShowMnemonic underlines the accelerator),
// clipped to the rectangle, in `color`.
void drawCaption(QPainter& painter, const QRect& rect, int flags, const QString& caption,
                 const QColor& color);
// The disabled look: the caption in the palette's light colour one pixel
// right and down, then in its dark colour at its place, which engraves it.
// Both are the active group's, whatever the control's state.
void drawEngravedCaption(QPainter& painter, const QRect& rect, int flags, const QString& caption,
                         const QPalette& palette);

} // namespace ui
