// Keeps anchored controls at their distances from their parent's edges.
#include "toolkit/ui/Anchors.h"

#include <cmath>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace ui {

namespace {

// One follower per anchored control, a child of it, watching its parent.
class AnchorFollower : public QObject {
public:
    // The follower is a child of the control, so Qt deletes it with the control; control_ can
    // therefore stay a plain pointer.
    AnchorFollower(QWidget* control, Anchors anchors)
        : QObject(control), control_(control), anchors_(anchors)
    {
        takeReference();
    }

    Anchors anchors() const { return anchors_; }

    void reset(Anchors anchors)
    {
        anchors_ = anchors;
        takeReference();
    }

protected:
    // Every resize recomputes from the stored reference geometry, never from the control's current
    // one, so rounding in the proportional case does not build up over many resizes. Returning
    // false lets the parent handle its resize as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent_ && event->type() == QEvent::Resize && control_)
            control_->setGeometry(
                anchoredGeometry(rect_, referenceSize_, anchors_, parent_->size()));
        return false;
    }

private:
    void takeReference()
    {
        // Moves the filter when the control has been reparented since the last reference. parent_
        // is a QPointer, so a deleted parent reads as null. Without a parent, referenceSize_ is an
        // invalid QSize.
        if (parent_) parent_->removeEventFilter(this);
        parent_ = control_->parentWidget();
        rect_ = control_->geometry();
        referenceSize_ = parent_ ? parent_->size() : QSize();
        if (parent_) parent_->installEventFilter(this);
    }

    QWidget* control_;
    QPointer<QWidget> parent_;
    Anchors anchors_;
    QRect rect_;
    QSize referenceSize_;
};

AnchorFollower* followerOf(const QWidget* control)
{
    for (QObject* child : control->children())
        if (auto* follower = dynamic_cast<AnchorFollower*>(child)) return follower;
    return nullptr;
}

// One axis: position and length of the control, length of the parent then
// and now.
void follow(bool nearEdge, bool farEdge, int& position, int& length, int referenceLength,
            int parentLength)
{
    // Example: reference width 400, control at x 300 with width 80, so farDistance is 20. For a
    // parent now 500 wide: right only gives position 500 - 20 - 80 = 400. Both edges give length
    // max(0, 500 - 300 - 20) = 180. Neither edge puts the centre 340 at 340 × 500 / 400 = 425, so
    // position 385. Left only changes nothing.
    const int farDistance = referenceLength - (position + length);
    if (nearEdge && farEdge) {
        length = std::max(0, parentLength - position - farDistance);
    } else if (farEdge) {
        position = parentLength - farDistance - length;
    } else if (!nearEdge && referenceLength > 0) {
        const double centre = position + length / 2.0;
        position =
            static_cast<int>(std::lround(centre * parentLength / referenceLength - length / 2.0));
    }
}

} // namespace

QRect anchoredGeometry(const QRect& rect, const QSize& referenceSize, Anchors anchors,
                       const QSize& parentSize)
{
    int x = rect.x(), y = rect.y(), width = rect.width(), height = rect.height();
    follow(anchors.testFlag(Anchor::Left), anchors.testFlag(Anchor::Right), x, width,
           referenceSize.width(), parentSize.width());
    follow(anchors.testFlag(Anchor::Top), anchors.testFlag(Anchor::Bottom), y, height,
           referenceSize.height(), parentSize.height());
    return QRect(x, y, width, height);
}

void setAnchors(QWidget* control, Anchors anchors)
{
    // Reusing the existing follower keeps a control from gaining a second filter when its anchors
    // are set again.
    if (AnchorFollower* follower = followerOf(control))
        follower->reset(anchors);
    else
        new AnchorFollower(control, anchors);
}

Anchors anchors(const QWidget* control)
{
    const AnchorFollower* follower = followerOf(control);
    // A control never anchored reports Left | Top, which follow() treats as keeping its position
    // and size.
    return follower ? follower->anchors() : Anchors(Anchor::Left | Anchor::Top);
}

} // namespace ui
