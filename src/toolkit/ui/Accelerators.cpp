// Alt + letter accelerators, resolved per window: the control created first
// among those that claim the letter and can take it now.
#include "toolkit/ui/Accelerators.h"

#include "toolkit/ui/Caption.h"

#include <algorithm>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QToolButton>
#include <QWindow>
#include <vector>

namespace ui {
namespace {

struct Entry {
    QPointer<QObject> owner;
    int slot = 0;
    QPointer<QWidget> control;
    QChar letter; // upper case
    std::function<void()> activate;
    std::function<bool()> available;
    quint64 order = 0; // creation order: the first registration of owner and slot
};

// Sits in front of Qt's shortcut map: a key that a registered accelerator of
// the window claims never reaches the map, whose mnemonics would make it
// ambiguous, and runs the winner's command when it is pressed.
class Dispatcher : public QObject {
public:
    std::vector<Entry> entries;
    quint64 lastOrder = 0;

    void purge()
    {
        std::erase_if(entries,
                      [](const Entry& e) { return e.owner.isNull() || e.control.isNull(); });
    }

    const Entry* winner(const QWidget* window, int key)
    {
        purge();
        const Entry* best = nullptr;
        for (const Entry& e : entries) {
            if (e.letter.unicode() != key || e.control->window() != window) continue;
            if (!e.control->isVisible() || !e.control->isEnabled()) continue;
            if (e.available && !e.available()) continue;
            if (!best || e.order < best->order) best = &e;
        }
        return best;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Shift is allowed: the platform matched accelerators without regard to case.
        if ((key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != Qt::AltModifier)
            return false;
        QWidget* widget = qobject_cast<QWidget*>(watched);
        if (!widget) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (!window) return false;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->windowHandle() == window) widget = top;
            if (!widget) return false;
        }
        QWidget* window = widget->window();
        // A menu or a list dropped down keeps its own keys.
        if (window->windowType() == Qt::Popup) return false;
        const Entry* e = winner(window, key->key());
        if (!e) return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // Taken here: the key comes back as a key press.
            event->accept();
            return true;
        }
        // The command may open windows that register accelerators of their own.
        const std::function<void()> activate = e->activate;
        activate();
        return true;
    }
};

Dispatcher& dispatcher()
{
    static Dispatcher* d = [] {
        auto* d = new Dispatcher;
        d->setParent(qApp);
        qApp->installEventFilter(d);
        return d;
    }();
    return *d;
}

} // namespace

void setAccelerator(QObject* owner, int slot, QWidget* control, const QString& caption,
                    std::function<void()> activate, std::function<bool()> available)
{
    Dispatcher& d = dispatcher();
    d.purge();
    const QChar letter = acceleratorOf(caption).toUpper();
    auto it = std::find_if(d.entries.begin(), d.entries.end(),
                           [&](const Entry& e) { return e.owner == owner && e.slot == slot; });
    const quint64 order = it != d.entries.end() ? it->order : ++d.lastOrder;
    if (it != d.entries.end()) d.entries.erase(it);
    if (letter.isNull() || letter.isSpace()) return;
    d.entries.push_back(
        {owner, slot, control, letter, std::move(activate), std::move(available), order});
}

void registerAccelerator(QAbstractButton* button)
{
    setAccelerator(button, 0, button, button->text(), [button] {
        auto* tool = qobject_cast<QToolButton*>(button);
        if (tool && tool->menu())
            tool->showMenu();
        else
            button->click();
    });
}

void registerAccelerators(QMenuBar* menuBar)
{
    for (QAction* action : menuBar->actions()) {
        if (action->isSeparator()) continue;
        setAccelerator(
            action, 0, menuBar, action->text(),
            [menuBar, action] {
                if (action->menu())
                    menuBar->setActiveAction(action);
                else
                    action->trigger();
            },
            [action] { return action->isVisible() && action->isEnabled(); });
    }
}

} // namespace ui
