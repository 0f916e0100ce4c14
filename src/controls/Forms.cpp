#include "controls/Forms.h"

#include "controls/MyPanel.h"
#include "toolkit/ui/Fonts.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

namespace forms {
namespace {

// Takes the Escape that no control of the window wanted, which a Qt dialog
// would turn into a close: the windows close by their buttons and close box
// only (closing the management window commits its work).
class EscapeKeepsOpen : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != parent() || event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape) return false;
        key->accept();
        return true;
    }
};

} // namespace

TMyPanel* setUpWindow(QWidget& window, const QString& caption, QSize client, bool fixed)
{
    window.setWindowTitle(caption);
    window.setFont(ui::defaultFont());
    window.installEventFilter(new EscapeKeepsOpen(&window));
    if (fixed) {
        window.setFixedSize(client);
        window.setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    } else {
        window.resize(client);
    }
    auto* panel = new TMyPanel(&window);
    panel->setObjectName(QStringLiteral("MyPanel1"));
    panel->resize(client); // the designed size: anchors are taken against it
    return panel;
}

void setHint(QWidget* control, const QString& hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    control->setToolTip(bar < 0 ? hint : hint.left(bar));
    control->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

void setTextColor(QWidget* control, const QColor& color)
{
    QPalette p = control->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::ButtonText, color);
    control->setPalette(p);
}

void centreOnScreen(QWidget& window)
{
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

} // namespace forms
