// Anchors keep a control's distances to chosen edges of its parent when the
// parent is resized. Anchored to both left and right the control stretches;
// anchored to neither it keeps its centre at the same proportion of the
// parent's width (likewise top and bottom for the height).
#pragma once

#include <QFlags>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

namespace ui {

enum class Anchor { Left = 0x1, Top = 0x2, Right = 0x4, Bottom = 0x8 };
using Anchors = QFlags<Anchor>;

// Takes the control's present geometry and its parent's present size as the
// reference, so set the anchors once the parent has its designed size and
// the control its place. Setting them again takes a new reference.
void setAnchors(QWidget* control, Anchors anchors);
Anchors anchors(const QWidget* control);

// The geometry an anchored control takes in a parent of `parentSize`, given
// its geometry `rect` in a parent of `referenceSize`.
QRect anchoredGeometry(const QRect& rect, const QSize& referenceSize, Anchors anchors,
                       const QSize& parentSize);

} // namespace ui

Q_DECLARE_OPERATORS_FOR_FLAGS(ui::Anchors)
