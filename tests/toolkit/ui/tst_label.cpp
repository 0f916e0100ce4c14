// The toolkit's label: sizes itself to its caption, draws the accelerator,
// gives the focus to its focus control on Alt+letter, and is transparent or
// opaque on demand.
#include "support/FakeUi.h"
#include "toolkit/ui/Caption.h"
#include "toolkit/ui/Fonts.h"
#include "toolkit/ui/Label.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

class TestLabel : public QObject {
    Q_OBJECT
private slots:
    void accelerator_data();
    void accelerator();
    void autoSizeFollowsCaptionAndFont();
    void rightAlignedGrowsLeftward();
    void transparentShowsParent();
    void acceleratorFocusesFocusControl();
    void clicks();
};

void TestLabel::accelerator_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("accelerator");
    // These rows set the rules for acceleratorOf. "&&" is a shown ampersand and marks nothing, a
    // trailing '&' has no letter to mark, the last marked letter wins, and the letter keeps the
    // case and accent it is written with.
    QTest::newRow("first letter") << "&Ok"
                                  << "O";
    QTest::newRow("inside") << "Mo&difier"
                            << "d";
    QTest::newRow("accented") << "&Déplacer"
                              << "D";
    QTest::newRow("double ampersand shows one") << "Vin && &Cocktails"
                                                << "C";
    QTest::newRow("only a shown ampersand") << "Gin && Tonic"
                                            << "";
    QTest::newRow("trailing ampersand") << "Rhum&"
                                        << "";
    QTest::newRow("the last one counts") << "&Aide &Bis"
                                         << "B";
    QTest::newRow("none") << "Annuler"
                          << "";
}

void TestLabel::accelerator()
{
    QFETCH(QString, caption);
    QFETCH(QString, accelerator);
    const QChar found = ui::acceleratorOf(caption);
    // A null QChar means no accelerator and is compared as an empty string.
    QCOMPARE(found.isNull() ? QString() : QString(found), accelerator);
    if (!accelerator.isEmpty()) {
        // isAccelerator accepts either case of the letter. acceleratorKey is Alt plus the
        // upper-case letter, so "Mo&difier" gives Alt+D. With no accelerator the key sequence is
        // empty.
        QVERIFY(ui::isAccelerator(accelerator[0].toLower(), caption));
        QVERIFY(ui::isAccelerator(accelerator[0].toUpper(), caption));
        QCOMPARE(ui::acceleratorKey(caption),
                 QKeySequence(QStringLiteral("Alt+") + accelerator.toUpper()));
    } else {
        QVERIFY(ui::acceleratorKey(caption).isEmpty());
    }
}

void TestLabel::autoSizeFollowsCaptionAndFont()
{
    QWidget parent;
    parent.setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 11));
    ui::Label label(&parent);
    label.move(10, 20);
    label.setCaption(QStringLiteral("Famille"));
    // With auto size on, setCaption resizes the label to fit the caption in the font it inherits
    // from its parent, at least one font line high.
    const QSize plain = label.size();
    QVERIFY(label.height() >= QFontMetrics(label.font()).height());
    // The accelerator mark takes no room; a shown ampersand does.
    label.setCaption(QStringLiteral("&Famille"));
    // "&Famille" draws as "Famille" with one letter underlined, so the size is unchanged.
    // "&&Famille" draws an extra "&", so the label is wider. In both cases the top-left corner
    // stays at 10, 20.
    QCOMPARE(label.size(), plain);
    label.setCaption(QStringLiteral("&&Famille"));
    QVERIFY(label.width() > plain.width());
    QCOMPARE(label.pos(), QPoint(10, 20));

    const int small = label.width();
    // Changing to a larger font also resizes an auto-sized label.
    label.setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 19, true));
    QVERIFY(label.width() > small);

    // Once auto size is off, the size set by resize survives a longer caption.
    label.setAutoSize(false);
    label.resize(300, 40);
    label.setCaption(QStringLiteral("Un libellé plus long"));
    QCOMPARE(label.size(), QSize(300, 40));
}

void TestLabel::rightAlignedGrowsLeftward()
{
    QWidget parent;
    ui::Label label(&parent);
    // Right alignment makes auto size keep the right edge fixed, so a longer caption grows the
    // label to the left and x drops below 100.
    label.setAlignment(Qt::AlignRight | Qt::AlignTop);
    label.setCaption(QStringLiteral("1"));
    label.move(100, 5);
    const int right = label.geometry().right();
    label.setCaption(QStringLiteral("1 234 567"));
    QCOMPARE(label.geometry().right(), right);
    QVERIFY(label.x() < 100);
}

void TestLabel::transparentShowsParent()
{
    QWidget parent;
    parent.resize(200, 50);
    QPalette colours = parent.palette();
    colours.setColor(QPalette::Window, QColor(187, 204, 205));
    parent.setPalette(colours);
    parent.setAutoFillBackground(true);
    auto* label = new ui::Label(&parent);
    label->setAutoSize(false);
    label->setGeometry(0, 0, 200, 50);
    label->setCaption(QStringLiteral("I"));
    QPalette own = label->palette();
    own.setColor(QPalette::Window, QColor(255, 0, 0));
    label->setPalette(own);

    label->setTransparent(true);
    // The point 150, 40 lies well past the single "I". It shows the parent's colour while the
    // label is transparent and the label's own red once it is opaque.
    QImage image = parent.grab().toImage();
    QCOMPARE(image.pixelColor(150, 40), QColor(187, 204, 205));
    label->setTransparent(false);
    image = parent.grab().toImage();
    QCOMPARE(image.pixelColor(150, 40), QColor(255, 0, 0));
}

void TestLabel::acceleratorFocusesFocusControl()
{
    QWidget window;
    auto* label = new ui::Label(&window);
    label->setCaption(QStringLiteral("&Nom :"));
    // other is created right after the label, so it comes next in the default focus chain. Alt+N
    // must still reach edit, the control named by setFocusControl.
    auto* other = new QLineEdit(&window);
    other->move(0, 60);
    auto* edit = new QLineEdit(&window);
    edit->move(0, 30);
    label->setFocusControl(edit);
    window.show();
    window.activateWindow();
    // Alt+letter shortcuts are only delivered to an active window, so the test waits for
    // activation before pressing keys.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();

    QTest::keyClick(&window, Qt::Key_N, Qt::AltModifier);
    QTRY_VERIFY(edit->hasFocus());

    // Disabled, the focus control is not reached.
    other->setFocus();
    edit->setEnabled(false);
    // With edit disabled, Alt+N leaves the focus on other, and this is checked without waiting.
    QTest::keyClick(&window, Qt::Key_N, Qt::AltModifier);
    QVERIFY(other->hasFocus());
}

void TestLabel::clicks()
{
    QWidget window;
    auto* label = new ui::Label(&window);
    label->setCaption(QStringLiteral("Cliquez ici"));
    QSignalSpy clicked(label, &ui::Label::clicked);
    QSignalSpy doubleClicked(label, &ui::Label::doubleClicked);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // A press and release at the same point inside the label emit clicked once. A double click
    // emits doubleClicked once.
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(clicked.size(), 1);
    QTest::mouseDClick(label, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(doubleClicked.size(), 1);
    // Pressed on the label, released away from it: no click.
    const qsizetype before = clicked.size();
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(3, 3));
    // The release point 3, 300 lies below the label's one-line height, so the click is cancelled
    // and clicked must not grow.
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(3, 300));
    QCOMPARE(clicked.size(), before);
}

BRIMVALE_UI_TEST_MAIN(TestLabel)
#include "tst_label.moc"
