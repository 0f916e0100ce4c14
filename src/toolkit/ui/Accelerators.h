// Alt + letter accelerators, resolved per window. Qt gives a key that two
// controls of a window claim to neither of them or to each in turn; here the
// control created first takes it, as on the platform the windows were
// designed on, so a key always runs the same command.
#pragma once

#include <functional>
#include <QString>

class QAbstractButton;
class QMenuBar;
class QObject;
class QWidget;

namespace ui {

// Makes Alt + the accelerator of `caption` run `activate` while `control`
// is shown and enabled in its window and `available` (when given) holds.
// `owner` and `slot` name the accelerator: registering the same pair again
// (a new caption) replaces it and keeps its place in the creation order.
// An empty caption, or one without accelerator, removes it. The
// registration ends with `owner`.
void setAccelerator(QObject* owner, int slot, QWidget* control, const QString& caption,
                    std::function<void()> activate, std::function<bool()> available = {});

// A Qt button's mnemonic under the same rule: a click, or its menu for a
// button that drops one down.
void registerAccelerator(QAbstractButton* button);

// The items of a menu bar, as they are now: an item with a submenu opens
// it, any other is triggered.
void registerAccelerators(QMenuBar* menuBar);

} // namespace ui
