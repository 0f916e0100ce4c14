// Captions with accelerators.
#include "toolkit/ui/Caption.h"

#include <QPainter>
#include <QPalette>

namespace ui {

QChar acceleratorOf(const QString& caption)
{
    QChar found;
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        ++i; // the marked character, or the second '&' of a shown one
        if (caption[i] != QLatin1Char('&')) found = caption[i];
    }
    return found;
}

bool isAccelerator(QChar key, const QString& caption)
{
    const QChar accelerator = acceleratorOf(caption);
    return !accelerator.isNull() && !key.isNull() &&
           accelerator.toCaseFolded() == key.toCaseFolded();
}

QKeySequence acceleratorKey(const QString& caption)
{
    const QChar accelerator = acceleratorOf(caption);
    if (accelerator.isNull() || accelerator.isSpace()) return {};
    return QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(accelerator.toUpper().unicode())));
}

void drawCaption(QPainter& painter, const QRect& rect, int flags, const QString& caption,
                 const QColor& color)
{
    painter.setPen(color);
    painter.drawText(rect, flags, caption);
}

void drawEngravedCaption(QPainter& painter, const QRect& rect, int flags, const QString& caption,
                         const QPalette& palette)
{
    // The system's colours, as for an enabled control: the disabled group of
    // some styles greys the shadow out until the caption can hardly be read.
    drawCaption(painter, rect.translated(1, 1), flags, caption,
                palette.color(QPalette::Active, QPalette::Light));
    drawCaption(painter, rect, flags, caption, palette.color(QPalette::Active, QPalette::Dark));
}

} // namespace ui
