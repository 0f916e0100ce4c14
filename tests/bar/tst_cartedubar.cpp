// "Carte du bar" on a real collection: the cocktails the shelf allows, by
// family, each with its main ingredients, read back from the PDF; and the
// button of "Mon bar" that previews it.
#include "BarFixture.h"
#include "BarPdf.h"

#include "bar/CarteDuBar.h"
#include "bar/Collection.h"
#include "bar/MonBar.h"
#include "controls/MyButton.h"
#include "support/FakeUi.h"
#include "toolkit/bands/Document.h"
#include "toolkit/ui/PreviewWindow.h"

#include <QTemporaryDir>
#include <QtTest/QtTest>

class TestCarteDuBar : public QObject {
    Q_OBJECT

private slots:
    void menuByFamily()
    {
        // FakeUi collects previews and messages, which the tests inspect; TestDataModule provides
        // the data module that the fixture uses.
        FakeUi fake;
        TestDataModule t;
        barfixture::fill();
        barfixture::tick({QStringLiteral("rhum"), QStringLiteral("citron vert"),
                          QStringLiteral("menthe"), QStringLiteral("gin"),
                          QStringLiteral("tonic")});
        // A fresh Shelf, read from the database, sees the ticks that tick wrote.
        bar::Shelf shelf(DM->IBDatabase);
        shelf.read();
        // collectionOf returns a collection by reference, and refresh reloads it after fill added
        // the cocktails.
        bar::Collection& collection = bar::collectionOf(DM->IBDatabase);
        collection.refresh();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("carte.pdf"));
        {
            TFrmCarteDuBar report(nullptr, collection.recipes(), bar::Coverage(shelf));
            ui::writePdf(*report.QuickRep1->prepare(), path);
        }
        const QStringList lines = linesOf(pdfText(path));
        // value(0) gives an empty string when there are no lines, so empty output fails this check
        // instead of crashing.
        QVERIFY(lines.value(0).startsWith(QStringLiteral("Carte du bar")));
        // Families come alphabetically, Classiques before Rhums, each followed by its cocktails
        // with their main ingredients.
        const QStringList body = lines.mid(lines.indexOf(QStringLiteral("Classiques")));
        QCOMPARE(body.mid(0, 5),
                 (QStringList{"Classiques", "Gin tonic gin, tonic, Glaçons", "Rhums",
                              "Mojito rhum blanc, citron vert, sucre, menthe",
                              "Ti-punch rhum agricole, citron vert"}));
        // neither the daïquiri (its syrup) nor the kir
        QVERIFY(!lines.join(u'\n').contains(QStringLiteral("Daïquiri")));
        QVERIFY(!lines.join(u'\n').contains(QStringLiteral("Kir")));
    }

    void previewFromMonBar()
    {
        FakeUi fake;
        TestDataModule t;
        barfixture::fill();
        TFrmMonBar w(nullptr);
        w.show();
        // The window's own shelf is ticked, and BtnCarte builds the menu from it.
        w.shelf().setHas(QStringLiteral("gin"), true);
        w.shelf().setHas(QStringLiteral("tonic"), true);
        QTest::mouseClick(w.BtnCarte, Qt::LeftButton);
        // The click must produce exactly one preview through FakeUi.
        QCOMPARE(fake.previews.size(), size_t(1));
        const auto* document = dynamic_cast<const bands::Document*>(fake.previews[0].get());
        QVERIFY(document);
        QStringList texts;
        for (const auto& page : document->pages())
            for (const auto* item : page.all<bands::TextItem>())
                texts << item->text;
        QVERIFY(texts.contains(QStringLiteral("Gin tonic")));
        // The Mojito lacks rum and mint, so it is left out.
        QVERIFY(!texts.contains(QStringLiteral("Mojito")));
    }
};

QTEST_MAIN(TestCarteDuBar)
#include "tst_cartedubar.moc"
