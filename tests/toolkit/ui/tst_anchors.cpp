// Anchors: a control keeps its distances to the edges it is anchored to when
// its parent is resized.
#include "toolkit/ui/Anchors.h"

#include <QtTest>

using ui::Anchor;

class TestAnchors : public QObject {
    Q_OBJECT
private slots:
    void geometry_data();
    void geometry();
    void followsParentResize();
    void settingAgainTakesNewReference();
};

void TestAnchors::geometry_data()
{
    // A control at 12, 84, 669 x 20 in a 688 x 443 parent, which becomes 800 x 500.
    QTest::addColumn<int>("anchors");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("left top stays") << int(Anchor::Left | Anchor::Top) << QRect(12, 84, 669, 20);
    // With both left and right anchored, the 12 left margin and the 7 right margin (688 − 12 −
    // 669) are kept, so the width becomes 800 − 12 − 7 = 781.
    QTest::newRow("left right stretches")
        << int(Anchor::Left | Anchor::Top | Anchor::Right) << QRect(12, 84, 781, 20);
    // With only the right side anchored, the 7 right margin is kept: x = 800 − 7 − 669 = 124.
    QTest::newRow("right moves") << int(Anchor::Right | Anchor::Top) << QRect(124, 84, 669, 20);
    // The bottom margin is 443 − 84 − 20 = 339, so y = 500 − 339 − 20 = 141.
    QTest::newRow("bottom moves") << int(Anchor::Left | Anchor::Bottom) << QRect(12, 141, 669, 20);
    // Keeping the 84 top margin and the 339 bottom margin leaves a height of 500 − 84 − 339 = 77.
    QTest::newRow("top bottom stretches")
        << int(Anchor::Left | Anchor::Top | Anchor::Bottom) << QRect(12, 84, 669, 77);
    // Neither left nor right: the centre keeps its proportion of the width,
    // (12 + 334.5) / 688 * 800 - 334.5 = 68.4.
    QTest::newRow("centre keeps proportion") << int(Anchor::Top) << QRect(68, 84, 669, 20);
}

void TestAnchors::geometry()
{
    QFETCH(int, anchors);
    QFETCH(QRect, expected);
    // anchoredGeometry works only from the old rectangle, the old parent size, the anchors and the
    // new parent size. The int column is turned back into flags with fromInt.
    QCOMPARE(ui::anchoredGeometry(QRect(12, 84, 669, 20), QSize(688, 443),
                                  ui::Anchors::fromInt(anchors), QSize(800, 500)),
             expected);
}

// The corner control starts with margins of 688 − 600 − 80 = 8 on the right and 443 − 400 − 24 =
// 19 at the bottom. At 900 x 600 this puts it at 900 − 8 − 80 = 812 and 600 − 19 − 24 = 557, and
// the line's width becomes 900 − 12 − 7 = 881.
void TestAnchors::followsParentResize()
{
    QWidget parent;
    parent.resize(688, 443);
    auto* line = new QWidget(&parent);
    line->setGeometry(12, 84, 669, 1);
    ui::setAnchors(line, Anchor::Left | Anchor::Top | Anchor::Right);
    auto* corner = new QWidget(&parent);
    corner->setGeometry(600, 400, 80, 24);
    ui::setAnchors(corner, Anchor::Right | Anchor::Bottom);
    QCOMPARE(ui::anchors(corner), Anchor::Right | Anchor::Bottom);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    parent.resize(900, 600);
    // QTRY_COMPARE waits until the resize has reached the children.
    QTRY_COMPARE(line->geometry(), QRect(12, 84, 881, 1));
    QCOMPARE(corner->geometry(), QRect(812, 557, 80, 24));

    // Back to the first size: no drift.
    parent.resize(688, 443);
    // Getting the exact first rectangles back shows that each layout is worked out from the
    // reference taken by setAnchors, with no rounding carried from one resize to the next.
    QTRY_COMPARE(line->geometry(), QRect(12, 84, 669, 1));
    QCOMPARE(corner->geometry(), QRect(600, 400, 80, 24));
}

// A second setAnchors replaces both the anchors and the reference. As a Left|Top control, the
// button stays at 300, 250 while the parent grows by 100 x 100. A widget that was never given
// anchors reports Left|Top.
void TestAnchors::settingAgainTakesNewReference()
{
    QWidget parent;
    parent.resize(400, 300);
    auto* button = new QWidget(&parent);
    button->setGeometry(300, 250, 80, 24);
    ui::setAnchors(button, Anchor::Right | Anchor::Bottom);
    ui::setAnchors(button, Anchor::Left | Anchor::Top);
    QCOMPARE(ui::anchors(button), Anchor::Left | Anchor::Top);
    parent.show();
    parent.resize(500, 400);
    QTRY_COMPARE(parent.size(), QSize(500, 400));
    QCOMPARE(button->geometry(), QRect(300, 250, 80, 24));
    QCOMPARE(ui::anchors(new QWidget(&parent)), Anchor::Left | Anchor::Top);
}

QTEST_MAIN(TestAnchors)
#include "tst_anchors.moc"
