// TMyLabel and TMyControl, the base of the bitmap buttons.
#include "controls/MyCtrls.h"

#include "toolkit/ui/Accelerators.h"
#include "toolkit/ui/Caption.h"
#include "toolkit/ui/Fonts.h"
#include "toolkit/ui/Resources.h"

#include <QMouseEvent>
#include <QPainter>

TMyLabel::TMyLabel(QWidget* owner) : ui::Label(owner)
{
    setTransparent(true);
}

TMyControl::TMyControl(QWidget* owner) : QWidget(owner)
{
    ui::registerFonts();
    // Never takes the keyboard focus; hover needs moves without a button held.
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    // Cream bold text in the toolkit's default typeface, whatever the parent's font.
    setFont(ui::ownFont(ui::defaultFont().family(), ui::defaultFont().pixelSize(), true));
    QPalette colours;
    colours.setColor(QPalette::ButtonText, QColor(255, 251, 240));
    setPalette(colours);
}

TMyControl::~TMyControl() = default;

void TMyControl::loadStrip(const QString& resourceName)
{
    strip_ = ui::resourceBitmap(resourceName);
    fw_ = strip_.width() / 5;
    update();
}

void TMyControl::setCaption(const QString& caption)
{
    if (caption == caption_) return;
    caption_ = caption;
    // Window-wide: Alt+letter reaches the control while its window is active
    // and the control visible and enabled; otherwise the key goes its usual way.
    ui::setAccelerator(
        this, 0, this, caption_, [this] { emit clicked(); },
        [this] { return !parentWidget() || parentWidget()->isVisible(); });
    update();
}

int TMyControl::fontPointSize() const
{
    const QFont f = font();
    if (f.pointSize() > 0) return f.pointSize();
    // A size given in pixels, in points on this screen, rounded as the
    // platform the layout was written for rounds it (11 px at 96 dpi: 8).
    return qRound(f.pixelSize() * 72.0 / logicalDpiY());
}

void TMyControl::paintEvent(QPaintEvent*)
{
    if (!isEnabled())
        frameIndex_ = Disabled;
    else if (pressed_)
        frameIndex_ = Pressed;
    else if (hover_)
        frameIndex_ = Hover;
    else
        frameIndex_ = Normal;

    QPainter painter(this);
    // Only the frame is painted: beyond it, the parent shows through.
    painter.drawPixmap(QPoint(0, 0), strip_, QRect(frameIndex_ * fw_, 0, fw_, strip_.height()));

    painter.setFont(font());
    painter.setBackgroundMode(Qt::TransparentMode);
    const int top = strip_.height() / 2 - fontPointSize();
    const QRect captionRect(0, top, fw_, strip_.height() - top);
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic;
    // The caption stays in place when the button is pressed.
    if (frameIndex_ == Disabled)
        ui::drawEngravedCaption(painter, captionRect, flags, caption_, palette());
    else
        ui::drawCaption(painter, captionRect, flags, caption_,
                        palette().color(QPalette::ButtonText));
}

bool TMyControl::inside(const QPoint& position) const
{
    return position.x() >= 0 && position.x() < width() && position.y() >= 0 &&
           position.y() <= height();
}

void TMyControl::leftButtonDown()
{
    if (isEnabled() && !pressed_) {
        pressed_ = true;
        update();
    }
}

void TMyControl::mousePressEvent(QMouseEvent* event)
{
    emit mouseDown(event->button(), event->modifiers(), event->position().toPoint());
    if (event->button() == Qt::LeftButton) leftButtonDown();
}

void TMyControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double-click is a press first, then, when it
    // pressed the control, the double-click.
    emit mouseDown(event->button(), event->modifiers(), event->position().toPoint());
    if (event->button() != Qt::LeftButton) return;
    leftButtonDown();
    if (pressed_) emit doubleClicked();
}

void TMyControl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    emit mouseMove(event->modifiers(), position);
    if (inside(position)) {
        hover_ = true;
        update();
    }
}

void TMyControl::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    emit mouseUp(event->button(), event->modifiers(), position);
    hover_ = false;
    if (!pressed_) return;
    if (inside(position)) {
        pressed_ = false;
        update();
        emit clicked();
    } else if (event->button() == Qt::LeftButton) {
        // Released outside after a press: no click, and the button does not
        // stay drawn pressed until some later release inside it.
        pressed_ = false;
        update();
    }
}

void TMyControl::enterEvent(QEnterEvent*)
{
    if (!hover_ && isEnabled()) {
        hover_ = true;
        repaint();
    }
}

void TMyControl::leaveEvent(QEvent*)
{
    if (hover_ && isEnabled()) {
        hover_ = false;
        repaint();
    }
}

void TMyControl::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::EnabledChange:
        repaint();
        break;
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}
