// The shopping list, offscreen, on a real collection: cocktails chosen with
// their glasses, what the shelf lacks summed by ingredient and unit, the
// list following the glasses and the choices, cl or oz, and the printed
// list read back from its PDF.
#include "BarFixture.h"
#include "BarPdf.h"

#include "bar/EditCourses.h"
#include "bar/ListeCourses.h"
#include "controls/MyButton.h"
#include "support/FakeUi.h"
#include "toolkit/bands/Document.h"
#include "toolkit/ui/PreviewWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest/QtTest>

namespace {

// Reads the purchase tree's top-level rows as quantity|name|for strings, the form the checks
// compare.
QStringList shown(TFrmListeCourses& w)
{
    QStringList out;
    for (int i = 0; i < w.ListeAchats->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = w.ListeAchats->topLevelItem(i);
        out << QStringLiteral("%1|%2|%3").arg(item->text(0), item->text(1), item->text(2));
    }
    return out;
}

// Member order matters: fake and t are built before keys, because fill needs the data module. The
// shelf is ticked only after the cocktails exist.
struct Scene {
    FakeUi fake;
    TestDataModule t;
    barfixture::Keys keys = barfixture::fill();
    Scene()
    {
        // This is the same shelf as in the shopping list test of the bar model, so the same items
        // drop out.
        barfixture::tick({QStringLiteral("citron vert"), QStringLiteral("menthe"),
                          QStringLiteral("rhum ambré")});
    }
};

} // namespace

class TestListeCourses : public QObject {
    Q_OBJECT

private slots:
    void sumsWhatIsMissing()
    {
        Scene s;
        TFrmListeCourses w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Liste de courses"));
        // chosen through the filter and the button: its own glasses first
        QTest::keyClicks(w.EditFiltre, QStringLiteral("daiq"));
        QTest::mouseClick(w.BtnAjouter, Qt::LeftButton);
        QCOMPARE(w.ListeChoix->rowCount(), 1);
        QCOMPARE(shown(w), QStringList{"1 cl|sirop de sucre de canne|Daïquiri"});
        // The glasses column holds a spin box, and changing it re-sums the list at once: 3 glasses
        // at 1 cl each make 3 cl.
        static_cast<QSpinBox*>(w.ListeChoix->cellWidget(0, 1))->setValue(3);
        QCOMPARE(shown(w), QStringList{"3 cl|sirop de sucre de canne|Daïquiri"});
        w.choose(s.keys.mojito, 2);
        w.choose(s.keys.gintonic, 4);
        // Rows are sorted by name. Four gin tonics from a 2-glass recipe double it, giving 16 cl
        // of gin and 40 cl of tonic, and two mojitos give 8 cl of rum.
        QCOMPARE(shown(w),
                 (QStringList{"16 cl|gin|Gin tonic", "8 cl|rhum blanc|Mojito",
                              "3 cl|sirop de sucre de canne|Daïquiri", "40 cl|tonic|Gin tonic"}));
        // a cocktail chosen again takes the new number
        w.choose(s.keys.gintonic, 2);
        // Choosing again replaces the glass count and adds no row; two gin tonics need 8 cl of
        // gin.
        QCOMPARE(w.ListeChoix->rowCount(), 3);
        QCOMPARE(shown(w).value(0), QStringLiteral("8 cl|gin|Gin tonic"));
        // Row 1 is the Mojito, in choice order, so removing it takes the rhum blanc off the list.
        w.ListeChoix->selectRow(1);
        QTest::mouseClick(w.BtnRetirer, Qt::LeftButton);
        QCOMPARE(shown(w),
                 (QStringList{"8 cl|gin|Gin tonic", "3 cl|sirop de sucre de canne|Daïquiri",
                              "20 cl|tonic|Gin tonic"}));
        // Index 1 of the unit box selects ounces. The expected text comes from the same formatter,
        // so only the conversion path is checked.
        w.ComboUnite->setCurrentIndex(1);
        QCOMPARE(w.ListeAchats->topLevelItem(0)->text(0),
                 ingredients::formatQuantity({8, 8, true}, QStringLiteral("cl"), 1,
                                             ingredients::UnitSystem::Oz));
        QVERIFY(w.ListeAchats->topLevelItem(0)->text(0).endsWith(QStringLiteral("oz")));
    }

    void printed()
    {
        Scene s;
        TFrmListeCourses w(nullptr);
        w.show();
        // With nothing chosen, printing gives one message and no preview.
        QTest::mouseClick(w.BtnImprimer, Qt::LeftButton);
        QCOMPARE(s.fake.messages.size(), 1);
        QVERIFY(s.fake.previews.empty());
        w.choose(s.keys.mojito, 2);
        // Twelve flûtes from a 6-flûte Kir recipe double it: 12 cl of cassis and 108 cl of wine.
        w.choose(s.keys.kir, 12);
        QTest::mouseClick(w.BtnImprimer, Qt::LeftButton);
        QCOMPARE(s.fake.previews.size(), size_t(1));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("courses.pdf"));
        {
            // The report is built from the window's current needs in cl and written straight to a
            // PDF.
            TFrmEditCourses report(nullptr, w.needs(), ingredients::UnitSystem::Cl);
            ui::writePdf(*report.QuickRep1->prepare(), path);
        }
        // After the title the lines are sorted by name, and the wine's 108 cl is printed in litres
        // with a decimal comma, as 1,1 l.
        const QStringList lines = linesOf(pdfText(path));
        // On failure QVERIFY2 prints the whole extracted text.
        QVERIFY2(lines.value(0).startsWith(QStringLiteral("Liste de courses")),
                 qPrintable(lines.join(u'\n')));
        // 108 cl of wine, as a bottle is bought
        QCOMPARE(lines.mid(1, 3),
                 (QStringList{"12 cl crème de cassis pour Kir", "8 cl rhum blanc pour Mojito",
                              "1,1 l vin blanc sec pour Kir"}));
    }
};

QTEST_MAIN(TestListeCourses)
#include "tst_listecourses.moc"
