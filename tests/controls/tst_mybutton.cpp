// The bitmap buttons: the frame each state shows, checked on the real pixels
// against the strip, through clicks, drags, double-clicks, the disabled state
// and accelerators; the caption's place and the engraved disabled caption.
#include "controls/MyButton.h"
#include "controls/MyPanel.h"
#include "toolkit/ui/Fonts.h"

#include <QPainter>
#include <QtTest>

namespace {

QImage rgb(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

// The strip frame the control shows, found by comparing its left columns
// (where no caption reaches) with each frame of its strip; -1 when none
// matches.
int shownFrame(TMyControl* control)
{
    const QImage shown = rgb(control->grab());
    const QImage strip = rgb(control->strip());
    const int fw = control->frameWidth();
    for (int frame = 0; frame < 5; ++frame) {
        bool same = true;
        for (int y = 0; y < strip.height() && same; ++y)
            for (int x = 0; x < 6 && same; ++x)
                same = shown.pixel(x, y) == strip.pixel(frame * fw + x, y);
        if (same) return frame;
    }
    return -1;
}

// A window with the skinned panel and one control of each kind on it; the
// control's events are written into `events` as they come.
class Window : public QWidget {
public:
    Window()
    {
        resize(300, 120);
        panel = new TMyPanel(this);
        button = new TMyButton(panel);
        button->move(10, 10);
        button->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 11, true));
        button->setCaption(QStringLiteral("&Ok"));
        arrow = new TMyParcours1(panel);
        arrow->move(100, 10);
        arrow->setCaption(QStringLiteral(">"));
        for (TMyControl* control :
             {static_cast<TMyControl*>(button), static_cast<TMyControl*>(arrow)}) {
            const QString name = control == button ? QString() : QStringLiteral("arrow ");
            connect(control, &TMyControl::mouseDown, this,
                    [this, name] { events << name + "down"; });
            connect(control, &TMyControl::mouseUp, this, [this, name] { events << name + "up"; });
            connect(control, &TMyControl::clicked, this,
                    [this, name] { events << name + "click"; });
            connect(control, &TMyControl::doubleClicked, this,
                    [this, name] { events << name + "dbl"; });
        }
    }

    bool showActive()
    {
        show();
        activateWindow();
        if (!QTest::qWaitForWindowActive(this)) return false;
        // Start each test with the pointer on the panel, away from the
        // controls: a move to where the last test left it would not count.
        QTest::mouseMove(windowHandle(), QPoint(250, 100));
        return true;
    }

    // Mouse actions at a point of the button, through the window system.
    QPoint at(int x, int y) const { return button->mapTo(this, QPoint(x, y)); }
    void move(int x, int y) { QTest::mouseMove(windowHandle(), at(x, y)); }
    void press(int x, int y) { QTest::mousePress(windowHandle(), Qt::LeftButton, {}, at(x, y)); }
    void release(int x, int y)
    {
        QTest::mouseRelease(windowHandle(), Qt::LeftButton, {}, at(x, y));
    }

    TMyPanel* panel;
    TMyButton* button;
    TMyParcours1* arrow;
    QStringList events;
};

} // namespace

class TestMyButton : public QObject {
    Q_OBJECT
private slots:
    void defaults_data();
    void defaults();
    void click();
    void dragOutAndBack();
    void releaseOutside();
    void doubleClick();
    void disabled();
    void accelerator();
    void captionPlace();
    void engravedDisabledCaption();
    void panelShowsBeyondTheFrame();
};

void TestMyButton::defaults_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("frameWidth");
    QTest::newRow("TMyButton") << "TMyButton" << QSize(80, 24) << 80;
    QTest::newRow("TMyParcours") << "TMyParcours" << QSize(20, 24) << 20;
    QTest::newRow("TMyParcours1") << "TMyParcours1" << QSize(20, 24) << 20;
}

void TestMyButton::defaults()
{
    QFETCH(QString, kind);
    QFETCH(QSize, size);
    QFETCH(int, frameWidth);
    QWidget owner;
    std::unique_ptr<TMyControl> control;
    if (kind == "TMyButton")
        control = std::make_unique<TMyButton>(&owner);
    else if (kind == "TMyParcours")
        control = std::make_unique<TMyParcours>(&owner);
    else
        control = std::make_unique<TMyParcours1>(&owner);
    QCOMPARE(control->geometry(), QRect(QPoint(0, 0), size));
    QCOMPARE(control->frameWidth(), frameWidth);
    QCOMPARE(control->focusPolicy(), Qt::NoFocus);
    QVERIFY(control->font().bold());
    QCOMPARE(control->palette().color(QPalette::ButtonText), QColor(255, 251, 240));
    // It does not follow its parent's font.
    owner.setFont(QFont(QStringLiteral("Liberation Serif"), 20, QFont::Normal, true));
    QVERIFY(!control->font().italic());
    QCOMPARE(shownFrame(control.get()), int(TMyControl::Normal));
}

void TestMyButton::click()
{
    Window window;
    QVERIFY(window.showActive());
    window.move(40, 12);
    QCOMPARE(shownFrame(window.button), int(TMyControl::Hover));
    window.press(40, 12);
    QCOMPARE(shownFrame(window.button), int(TMyControl::Pressed));
    window.release(40, 12);
    QCOMPARE(window.events, QStringList({"down", "up", "click"}));
    QCOMPARE(shownFrame(window.button), int(TMyControl::Normal));
    window.move(41, 12);
    QCOMPARE(shownFrame(window.button), int(TMyControl::Hover));
}

void TestMyButton::dragOutAndBack()
{
    Window window;
    QVERIFY(window.showActive());
    window.move(40, 12);
    window.press(40, 12);
    window.move(40, 60); // below the button, the mouse held
    QCOMPARE(shownFrame(window.button), int(TMyControl::Pressed));
    window.move(40, 12);
    window.release(40, 12);
    QCOMPARE(window.events, QStringList({"down", "up", "click"}));
    QCOMPARE(shownFrame(window.button), int(TMyControl::Normal));
}

void TestMyButton::releaseOutside()
{
    Window window;
    QVERIFY(window.showActive());
    window.move(40, 12);
    window.press(40, 12);
    window.move(150, 60);
    window.release(150, 60);
    QCOMPARE(window.events, QStringList({"down", "up"}));
    // Released outside: no click, and the button is not left looking pressed.
    QVERIFY(!window.button->pressed());
    QVERIFY(!window.button->hover());
    QCOMPARE(shownFrame(window.button), int(TMyControl::Normal));

    // The row just below the button still counts as inside.
    window.move(40, 12);
    window.press(40, 12);
    window.release(40, 24);
    QCOMPARE(window.events, QStringList({"down", "up", "down", "up", "click"}));
}

void TestMyButton::doubleClick()
{
    Window window;
    QVERIFY(window.showActive());
    window.move(40, 12);
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, window.at(40, 12));
    QCOMPARE(window.events, QStringList({"down", "up", "click", "down", "dbl", "up", "click"}));
    QCOMPARE(shownFrame(window.button), int(TMyControl::Normal));
}

void TestMyButton::disabled()
{
    Window window;
    QVERIFY(window.showActive());
    window.move(40, 12); // hover is set
    window.button->setEnabled(false);
    // Redrawn at once, without waiting for the event loop.
    QCOMPARE(window.button->frameIndex(), int(TMyControl::Disabled));
    QCOMPARE(shownFrame(window.button), int(TMyControl::Disabled));

    window.press(40, 12);
    window.release(40, 12);
    QTest::keyClick(&window, Qt::Key_O, Qt::AltModifier);
    QVERIFY(window.events.isEmpty());

    // Enabled again while the pointer never left: the hover frame.
    window.button->setEnabled(true);
    QCOMPARE(window.button->frameIndex(), int(TMyControl::Hover));
    window.move(150, 60);
    window.button->setEnabled(false);
    window.button->setEnabled(true);
    QCOMPARE(window.button->frameIndex(), int(TMyControl::Normal));
}

void TestMyButton::accelerator()
{
    Window window;
    QVERIFY(window.showActive());
    QTest::keyClick(&window, Qt::Key_O, Qt::AltModifier);
    QCOMPARE(window.events, QStringList({"click"}));

    // Any letter case; other letters do nothing.
    QTest::keyClick(&window, Qt::Key_O, Qt::AltModifier);
    QTest::keyClick(&window, Qt::Key_K, Qt::AltModifier);
    QCOMPARE(window.events, QStringList({"click", "click"}));

    // A new caption brings a new accelerator; a doubled ampersand none.
    window.button->setCaption(QStringLiteral("&Annuler"));
    QTest::keyClick(&window, Qt::Key_O, Qt::AltModifier);
    QTest::keyClick(&window, Qt::Key_A, Qt::AltModifier);
    QCOMPARE(window.events, QStringList({"click", "click", "click"}));
    window.button->setCaption(QStringLiteral("&&Annuler"));
    QTest::keyClick(&window, Qt::Key_A, Qt::AltModifier);
    QCOMPARE(window.events.size(), 3);

    // Hidden, it is not reached.
    window.button->setCaption(QStringLiteral("&Ok"));
    window.button->hide();
    QTest::keyClick(&window, Qt::Key_O, Qt::AltModifier);
    QCOMPARE(window.events.size(), 3);
}

void TestMyButton::captionPlace()
{
    // The caption of a 24-pixel strip with an 8-point font starts at y = 4
    // (12 - 8), centred across the 80-pixel frame: compare with that text
    // drawn there on the normal frame.
    Window window;
    const QFont font = window.button->font();
    QImage expected = rgb(window.button->strip()).copy(0, 0, 80, 24);
    {
        QPainter painter(&expected);
        painter.setFont(font);
        painter.setPen(QColor(255, 251, 240));
        painter.drawText(QRect(0, 4, 80, 20),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic,
                         QStringLiteral("&Ok"));
    }
    QCOMPARE(rgb(window.button->grab()), expected);

    // The 20-pixel arrows centre in their own frame.
    QImage arrow = rgb(window.arrow->strip()).copy(0, 0, 20, 24);
    {
        QPainter painter(&arrow);
        painter.setFont(window.arrow->font());
        painter.setPen(QColor(255, 251, 240));
        painter.drawText(QRect(0, 4, 20, 20), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral(">"));
    }
    QCOMPARE(rgb(window.arrow->grab()), arrow);
}

void TestMyButton::engravedDisabledCaption()
{
    Window window;
    window.button->setEnabled(false);
    const QImage shown = rgb(window.button->grab());
    const QImage frame = rgb(window.button->strip()).copy(2 * 80, 0, 80, 24);
    const QPalette palette = window.button->palette();
    const QRgb light = palette.color(QPalette::Active, QPalette::Light).rgb();
    const QRgb dark = palette.color(QPalette::Active, QPalette::Dark).rgb();
    int lightPixels = 0, darkPixels = 0, creamPixels = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 80; ++x) {
            const QRgb pixel = shown.pixel(x, y);
            if (pixel == frame.pixel(x, y)) continue;
            if (pixel == light) ++lightPixels;
            if (pixel == dark) ++darkPixels;
            if (pixel == QColor(255, 251, 240).rgb()) ++creamPixels;
        }
    QVERIFY(lightPixels > 5);
    QVERIFY(darkPixels > 5);
    QCOMPARE(creamPixels, 0);
    // The light copy lies one pixel right and down of the dark one: the
    // lowest dark row has light below it.
    int lowestDark = -1, lowestLight = -1;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 80; ++x) {
            if (shown.pixel(x, y) == dark) lowestDark = y;
            if (shown.pixel(x, y) == light && shown.pixel(x, y) != frame.pixel(x, y))
                lowestLight = y;
        }
    QCOMPARE(lowestLight, lowestDark + 1);
}

void TestMyButton::panelShowsBeyondTheFrame()
{
    // 80 x 26 and 81 wide: the frame stays 80 x 24, the panel shows in the
    // two bottom rows and in the last column.
    Window window;
    window.button->setGeometry(10, 10, 81, 26);
    window.button->setCaption(QString());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage with = rgb(window.panel->grab());
    window.button->hide();
    const QImage without = rgb(window.panel->grab());
    for (int x = 10; x < 91; ++x) {
        QCOMPARE(with.pixel(x, 34), without.pixel(x, 34));
        QCOMPARE(with.pixel(x, 35), without.pixel(x, 35));
    }
    for (int y = 10; y < 36; ++y)
        QCOMPARE(with.pixel(90, y), without.pixel(90, y));
    // And the frame itself is there.
    QCOMPARE(with.copy(10, 10, 80, 24), rgb(window.button->strip()).copy(0, 0, 80, 24));
}

QTEST_MAIN(TestMyButton)
#include "tst_mybutton.moc"
