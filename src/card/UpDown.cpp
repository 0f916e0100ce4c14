/*
 * Stacks two auto-repeating arrow buttons, and each click calls stepBy with +1 or -1. A step
 * starts from the number shown in the associated edit if that text parses, and from the stored
 * position if it does not. The result is clamped to the range and written back through
 * setPosition.
 */
#include "card/UpDown.h"

#include <algorithm>
#include <QLineEdit>
#include <QToolButton>

namespace card {

namespace {

QToolButton* arrow(QWidget* parent, Qt::ArrowType type)
{
    auto* b = new QToolButton(parent);
    b->setArrowType(type);
    // While a button is held it repeats its clicked signal, and each repeat steps by one.
    b->setAutoRepeat(true);
    // With no focus, a press leaves the caret in the associated edit box.
    b->setFocusPolicy(Qt::NoFocus);
    b->setIconSize(QSize(7, 7));
    return b;
}

} // namespace

UpDown::UpDown(QWidget* parent)
    : QWidget(parent), up_(arrow(this, Qt::UpArrow)), down_(arrow(this, Qt::DownArrow))
{
    up_->setObjectName(QStringLiteral("up"));
    down_->setObjectName(QStringLiteral("down"));
    connect(up_, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(down_, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

void UpDown::setRange(int minimum, int maximum)
{
    min_ = minimum;
    // A maximum below the minimum is raised to it, which keeps the clamp valid. For example,
    // setRange(10, 5) gives the range 10..10.
    max_ = std::max(minimum, maximum);
}

void UpDown::setPosition(int position)
{
    position_ = position;
    if (associate_) associate_->setText(QString::number(position));
}

void UpDown::stepBy(int steps)
{
    int base = position_;
    if (associate_) {
        bool ok = false;
        // For example, with a range of 0..100, a box showing " 42 " steps up to 43. A box showing
        // "abc" fails to parse, so the step starts from position_.
        const int shown = associate_->text().trimmed().toInt(&ok);
        if (ok) base = shown;
    }
    setPosition(std::clamp(base + steps, min_, max_));
}

void UpDown::resizeEvent(QResizeEvent*)
{
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    // An odd height gives the extra pixel to the lower arrow. For example, a height of 21 gives
    // the up arrow 10 and the down arrow 11.
    down_->setGeometry(0, half, width(), height() - half);
}

} // namespace card
