// The toolkit's label.
#include "toolkit/ui/Label.h"

#include "toolkit/ui/Accelerators.h"
#include "toolkit/ui/Caption.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

Label::Label(QWidget* parent) : QWidget(parent)
{
    // The label never takes the keyboard focus itself; its accelerator hands the focus to
    // `focusControl_`.
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setFocusPolicy(Qt::NoFocus);
    // With `autoSize_` on by default, a new label takes the height of one line even before it has
    // a caption.
    adjustBounds();
}

Label::~Label() = default;

void Label::setCaption(const QString& caption)
{
    // Setting the same caption again skips re-registering the accelerator and re-measuring.
    if (caption == caption_) return;
    caption_ = caption;
    updateShortcut();
    adjustBounds();
    update();
}

void Label::setAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    adjustBounds();
    update();
}

void Label::setAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    adjustBounds();
}

void Label::setTransparent(bool transparent)
{
    transparent_ = transparent;
    update();
}

void Label::setWordWrap(bool wordWrap)
{
    wordWrap_ = wordWrap;
    adjustBounds();
    update();
}

void Label::setShowAccelChar(bool show)
{
    showAccelChar_ = show;
    updateShortcut();
    adjustBounds();
    update();
}

void Label::setFocusControl(QWidget* control)
{
    focusControl_ = control;
    updateShortcut();
}

int Label::textFlags() const
{
    // The same flags serve painting and `sizeHint()`, so the measured size matches what
    // `paintEvent()` draws.
    int flags = int(alignment_);
    if (wordWrap_) flags |= Qt::TextWordWrap;
    if (showAccelChar_) flags |= Qt::TextShowMnemonic;
    return flags;
}

QSize Label::sizeHint() const
{
    // An empty caption still measures one line, so the label keeps a height.
    const QString text = caption_.isEmpty() ? QStringLiteral(" ") : caption_;
    // Wrapped text is measured against the current width, at least 1 so a zero-width label still
    // measures. Unwrapped text gets unlimited width, so it measures as one line.
    const int width = wordWrap_ ? std::max(1, this->width()) : QWIDGETSIZE_MAX;
    const QRect bounds = fontMetrics().boundingRect(
        QRect(0, 0, width, QWIDGETSIZE_MAX),
        textFlags() & ~Qt::AlignVertical_Mask & ~Qt::AlignHorizontal_Mask, text);
    // A wrapped label keeps the width it was given and only its height follows the text.
    return QSize(wordWrap_ ? this->width() : bounds.width(), bounds.height());
}

void Label::adjustBounds()
{
    // With auto size off, the geometry is left entirely to whoever placed the label.
    if (!autoSize_) return;
    const QSize size = sizeHint();
    QRect bounds = geometry();
    // A right-aligned label grows to the left, keeping its right edge.
    if (alignment_ & Qt::AlignRight)
        bounds.setLeft(bounds.right() + 1 - size.width());
    else
        bounds.setWidth(size.width());
    bounds.setHeight(size.height());
    setGeometry(bounds);
}

void Label::updateShortcut()
{
    // Alt + the accelerator gives the focus to the label's control.
    setAccelerator(
        this, 0, this, showAccelChar_ && focusControl_ ? caption_ : QString(),
        [this] {
            // `focusControl_` is a `QPointer`, so a deleted control reads as null here.
            if (focusControl_) focusControl_->setFocus(Qt::ShortcutFocusReason);
        },
        [this] {
            // Reports whether the control can take the focus now: it exists, is enabled and is
            // visible.
            return focusControl_ && focusControl_->isEnabled() && focusControl_->isVisible();
        });
}

void Label::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!transparent_) painter.fillRect(rect(), palette().brush(QPalette::Window));
    painter.setFont(font());
    // A disabled label is drawn engraved from its palette instead of in the window text colour.
    if (isEnabled())
        drawCaption(painter, rect(), textFlags(), caption_, palette().color(QPalette::WindowText));
    else
        drawEngravedCaption(painter, rect(), textFlags(), caption_, palette());
}

void Label::changeEvent(QEvent* event)
{
    // Only a font change alters the size; palette and enabled changes just need a repaint.
    if (event->type() == QEvent::FontChange) adjustBounds();
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

void Label::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) pressed_ = true;
    QWidget::mousePressEvent(event);
}

void Label::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs a left press on the label and a release inside its rectangle, so dragging off
    // before releasing cancels it.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) pressed_ = false;
    if (click) emit clicked();
}

void Label::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Setting `pressed_` here makes the release after a double click emit `clicked()` as well.
        pressed_ = true;
        emit doubleClicked();
    }
}

} // namespace ui
