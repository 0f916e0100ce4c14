// TMyLabel on the skinned panel: transparent, with the panel's navy bold
// font unless it has one of its own.
#include "controls/MyCtrls.h"
#include "controls/MyPanel.h"
#include "toolkit/ui/Fonts.h"

#include <QtTest>

namespace {

// How much of `ink` is mixed into `background` to give `shown`, or -1 when
// `shown` is no such mix (another colour than the ink).
double inkShare(const QColor& shown, const QColor& background, const QColor& ink)
{
    const double share =
        double(background.red() - shown.red()) / double(background.red() - ink.red());
    const auto mix = [share](int from, int to) { return from + share * (to - from); };
    if (share < -0.02 || share > 1.02) return -1;
    if (std::abs(mix(background.green(), ink.green()) - shown.green()) > 12 ||
        std::abs(mix(background.blue(), ink.blue()) - shown.blue()) > 12)
        return -1;
    return share;
}

} // namespace

class TestMyLabel : public QObject {
    Q_OBJECT
private slots:
    void takesThePanelsFont();
    void skinShowsBetweenTheLetters();
    void ownFontWins();
};

void TestMyLabel::takesThePanelsFont()
{
    QWidget window;
    window.resize(300, 100);
    auto* panel = new TMyPanel(&window);
    auto* label = new TMyLabel(panel);
    QVERIFY(label->transparent());
    QVERIFY(label->autoSize());
    QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(label->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(label->font().pixelSize(), 11);
    QVERIFY(label->font().bold());
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 128));
}

void TestMyLabel::skinShowsBetweenTheLetters()
{
    QWidget window;
    window.resize(300, 100);
    auto* panel = new TMyPanel(&window);
    auto* label = new TMyLabel(panel);
    label->move(40, 40);
    label->setCaption(QStringLiteral("Famille de cocktails"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QImage with = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    label->hide();
    const QImage without = window.grab().toImage().convertToFormat(QImage::Format_RGB32);

    int skinPixels = 0, navyPixels = 0, otherPixels = 0;
    const QRect area = label->geometry();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor shown = with.pixelColor(x, y);
            const QColor skin = without.pixelColor(x, y);
            const double share = inkShare(shown, skin, QColor(0, 0, 128));
            if (shown == skin)
                ++skinPixels;
            else if (share > 0.6)
                ++navyPixels;
            else if (share < 0)
                ++otherPixels;
        }
    QVERIFY2(skinPixels > area.width() * area.height() / 2, "the skin shows around the text");
    QVERIFY2(navyPixels > 30, "the text is navy");
    QCOMPARE(otherPixels, 0); // nothing but the skin and the navy text, blended at its edges
}

void TestMyLabel::ownFontWins()
{
    QWidget window;
    auto* panel = new TMyPanel(&window);
    auto* label = new TMyLabel(panel);
    label->setFont(ui::ownFont(QStringLiteral("Comic Sans MS"), 64, true, true));
    QCOMPARE(label->font().pixelSize(), 64);
    QVERIFY(label->font().italic());
    // Comic Sans MS is shown in its look-alike.
    QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("Comic Neue"));
}

QTEST_MAIN(TestMyLabel)
#include "tst_mylabel.moc"
