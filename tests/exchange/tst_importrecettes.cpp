// The window "Importer des recettes" offscreen on a real collection: what
// it lists, unticked recipes left out, a name already in its family
// imported as a copy or not at all, the family chosen for recipes whose
// category names none, French messages for what cannot be read.
#include "exchangeui/Exporter.h"
#include "exchangeui/ImportRecettes.h"
#include "support/FakeUi.h"
#include "support/TestDataModule.h"
#include "toolkit/db/Statement.h"
#include "toolkit/ui/Application.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Absolute path of a fixture under PAGES_DIR. The file's existence is not checked here.
QString page(const char* name)
{
    return QStringLiteral(PAGES_DIR "/") + QLatin1String(name);
}

// Every stored recipe as "family/description", sorted by family and then by description, so tests
// can compare whole collections. The inner join leaves out recipes whose IDFAMILLE matches no
// family.
QStringList stored(TestDataModule& db)
{
    QStringList out;
    db::Statement s(db.dm().IBDatabase,
                    QStringLiteral("select F.FAMILLE, R.DESCRIPTION from RECETTES R join FAMILLE F "
                                   "on F.IDFAMILLE = R.IDFAMILLE order by 1, 2"));
    s.execute(db.dm().IBTransaction);
    while (s.fetch())
        out << s.value(0).toString() + '/' + s.value(1).toString();
    return out;
}

} // namespace

// Each slot creates its own FakeUi and TestDataModule, so no stored state carries from one test to
// the next.
class TestImportRecettes : public QObject {
    Q_OBJECT
private slots:
    void listsWhatWasFound();
    void untickedAreLeftOut();
    void duplicate_data();
    void duplicate();
    void familyChosenForUnmatched();
    void exportFormats_data();
    void exportFormats();
};

void TestImportRecettes::listsWhatWasFound()
{
    // fake collects the messages and beeps that the tests inspect later.
    FakeUi fake;
    TestDataModule db;
    TFrmImportRecettes w(nullptr, db.dm().IBDatabase, db.dm().IBTransaction);
    // With nothing listed yet, Importer starts disabled.
    QVERIFY(!w.BtnImporter->isEnabled());
    // Of the four files, two yield one recipe each. The page without a recipe and the damaged JSON
    // become messages and do not stop the others.
    w.addFiles({page("single-object.html"), page("no-recipe.html"), page("graph-sections.html"),
                page("damaged.json")});
    QCOMPARE(w.LstRecettes->topLevelItemCount(), 2);
    const QTreeWidgetItem* mojito = w.LstRecettes->topLevelItem(0);
    QCOMPARE(mojito->text(TFrmImportRecettes::ColName), QStringLiteral("Mojito cubain"));
    QCOMPARE(mojito->checkState(TFrmImportRecettes::ColName), Qt::Checked);
    QCOMPARE(w.familyBox(0)->currentText(), QStringLiteral("Cocktails au rhum"));
    // Counts are shown as text, 5 ingredients and 3 steps. The picture column says "oui" or "non".
    QCOMPARE(mojito->text(TFrmImportRecettes::ColIngredients), QStringLiteral("5"));
    QCOMPARE(mojito->text(TFrmImportRecettes::ColSteps), QStringLiteral("3"));
    QCOMPARE(mojito->text(TFrmImportRecettes::ColPicture), QStringLiteral("oui"));
    QCOMPARE(w.LstRecettes->topLevelItem(1)->text(TFrmImportRecettes::ColPicture),
             QStringLiteral("non"));
    // No duplicate box appears in an empty collection. duplicateBox returns null when a row's name
    // does not clash.
    QVERIFY(!w.duplicateBox(0));
    const QString messages = w.MemMessages->toPlainText();
    QVERIFY2(
        messages.contains(QStringLiteral("no-recipe.html : La page ne contient aucune recette")),
        qPrintable(messages));
    QVERIFY(messages.contains(QStringLiteral("damaged.json : Le fichier JSON est endommagé")));
    // Negroni is still listed although its picture failed. This message starts with the recipe
    // name, while the reading errors start with the file name.
    QVERIFY(messages.contains(QStringLiteral("Negroni : L'image")));
    QVERIFY(w.BtnImporter->isEnabled());
    // nothing is stored before "Importer"
    QVERIFY(stored(db).isEmpty());
    QTest::mouseClick(w.BtnImporter, Qt::LeftButton);
    // Rows are stored only on the click. Sorted by family, the Negroni ends up in "Cocktail".
    QCOMPARE(stored(db), (QStringList{"Cocktail/Negroni", "Cocktails au rhum/Mojito cubain"}));
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // The summary counts the imported cocktails.
    QVERIFY(fake.messages.last().text.startsWith(QStringLiteral("2 cocktails importés.")));
}

void TestImportRecettes::untickedAreLeftOut()
{
    FakeUi fake;
    TestDataModule db;
    TFrmImportRecettes w(nullptr, db.dm().IBDatabase, db.dm().IBTransaction);
    w.addFiles({page("recipes.json")});
    QCOMPARE(w.LstRecettes->topLevelItemCount(), 2);
    // Unticking the first of the two JSON recipes leaves only Moscow mule to be stored.
    w.LstRecettes->topLevelItem(0)->setCheckState(TFrmImportRecettes::ColName, Qt::Unchecked);
    QTest::mouseClick(w.BtnImporter, Qt::LeftButton);
    QCOMPARE(stored(db), QStringList{"Cocktails à la vodka/Moscow mule"});
    // all unticked: a beep, nothing stored, the window stays
    TFrmImportRecettes again(nullptr, db.dm().IBDatabase, db.dm().IBTransaction);
    again.addFiles({page("microdata.html")});
    again.LstRecettes->topLevelItem(0)->setCheckState(TFrmImportRecettes::ColName, Qt::Unchecked);
    // With no row ticked, the click beeps once and leaves result at 0, so the dialog is neither
    // accepted nor rejected.
    QTest::mouseClick(again.BtnImporter, Qt::LeftButton);
    QCOMPARE(fake.beeps, 1);
    QCOMPARE(again.result(), 0);
    QCOMPARE(stored(db).size(), 1);
}

// choice is the index set in the duplicate box: 0 stores a copy with " (2)" appended, and 1 skips
// the recipe. The names keep the upper-case spelling of the family already stored.
void TestImportRecettes::duplicate_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("copy") << 0
                          << QStringList{"COCKTAILS AU RHUM/Mojito cubain",
                                         "COCKTAILS AU RHUM/Mojito cubain (2)"};
    QTest::newRow("skip") << 1 << QStringList{"COCKTAILS AU RHUM/Mojito cubain"};
}

void TestImportRecettes::duplicate()
{
    QFETCH(int, choice);
    FakeUi fake;
    TestDataModule db;
    // the family exists under another letter case
    db.addCocktail(db.addFamily(QStringLiteral("COCKTAILS AU RHUM")),
                   QStringLiteral("Mojito cubain"));
    TFrmImportRecettes w(nullptr, db.dm().IBDatabase, db.dm().IBTransaction);
    w.addFiles({page("single-object.html")});
    // The recipe's category matched the stored family despite the letter case, and the box shows
    // the stored spelling.
    QCOMPARE(w.familyBox(0)->currentText(), QStringLiteral("COCKTAILS AU RHUM"));
    QComboBox* duplicate = w.duplicateBox(0);
    QVERIFY(duplicate);
    duplicate->setCurrentIndex(choice);
    QTest::mouseClick(w.BtnImporter, Qt::LeftButton);
    // QTEST compares against the "names" column of the current row.
    QTEST(stored(db), "names");
    // another family frees the name: no choice to make
    TFrmImportRecettes other(nullptr, db.dm().IBDatabase, db.dm().IBTransaction);
    other.addFiles({page("single-object.html")});
    // At this point the name still clashes, since the first part of the test left at least one
    // Mojito cubain in that family.
    QVERIFY(other.duplicateBox(0));
    other.familyBox(0)->setCurrentText(QStringLiteral("Classiques"));
    // The box follows the chosen family. After switching to a family with no Mojito,
    // duplicateBox(0) becomes null.
    QVERIFY(!other.duplicateBox(0));
}

void TestImportRecettes::familyChosenForUnmatched()
{
    FakeUi fake;
    TestDataModule db;
    // Only the vodka family exists beforehand, so only categories naming it find a family.
    db.addFamily(QStringLiteral("Cocktails à la vodka"));
    TFrmImportRecettes w(nullptr, db.dm().IBDatabase, db.dm().IBTransaction);
    // "Mes essais" does not exist yet. It is set before addFiles, and the rows whose category
    // names no family pick it up.
    w.CbxFamille->setCurrentText(QStringLiteral("Mes essais"));
    w.addFiles({page("single-object.html"), page("recipes.json")});
    // a category naming a family goes there; the others to the chosen one
    QCOMPARE(w.familyBox(0)->currentText(), QStringLiteral("Mes essais"));
    // Row 1 is the first recipe of recipes.json, whose category names the vodka family that
    // already exists.
    QCOMPARE(w.familyBox(1)->currentText(), QStringLiteral("Cocktails à la vodka"));
    QTest::mouseClick(w.BtnImporter, Qt::LeftButton);
    QCOMPARE(stored(db),
             (QStringList{"Cocktails à la vodka/Cosmopolitan", "Cocktails à la vodka/Moscow mule",
                          "Mes essais/Mojito cubain"}));
    // report.families lists only "Mes essais", not the vodka family that was already there.
    QCOMPARE(w.report.families, QStringList{"Mes essais"});
}

// button is the object name of the format radio button to tick. oneCocktail exports Gimlet alone
// instead of the gin family. file is the expected path inside the temporary directory, and start
// gives its first bytes.
void TestImportRecettes::exportFormats_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("oneCocktail");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("family as JSON")
        << "RbJson" << false << "gin.json" << QByteArray("{\"format\":\"brimvale-recettes\"");
    QTest::newRow("family as pages")
        << "RbPages" << false << "pages/index.html" << QByteArray("<!DOCTYPE html>");
    QTest::newRow("cocktail, RTF of its ingredients")
        << "RbRtfIngredients" << true << "gimlet.rtf" << QByteArray("{\\rtf1");
}

void TestImportRecettes::exportFormats()
{
    QFETCH(QString, button);
    QFETCH(bool, oneCocktail);
    QFETCH(QString, file);
    FakeUi fake;
    TestDataModule db;
    const double gin = db.addFamily(QStringLiteral("Cocktails au gin"));
    const double gimlet = db.addCocktail(gin, QStringLiteral("Gimlet"));
    db.addCocktail(gin, QStringLiteral("Gin fizz"));
    QTemporaryDir dir;
    // For the pages format the save target is the "pages" directory, and index.html is expected
    // inside it. Other formats save to the file itself.
    const QString target =
        dir.filePath(file == QLatin1String("pages/index.html") ? QStringLiteral("pages") : file);
    bool rtfOffered = true;
    // Drives the exporter dialog while it is open. It records whether both RTF choices are
    // enabled, ticks the row's format and presses Exporter.
    fake.answerDialog([&](QDialog& d) {
        auto& w = static_cast<TFrmExporter&>(d);
        rtfOffered = w.RbRtfIngredients->isEnabled() && w.RbRtfPreparation->isEnabled();
        w.findChild<QRadioButton*>(button)->setChecked(true);
        QTest::mouseClick(w.BtnExporter, Qt::LeftButton);
    });
    fake.answerSaveFile(target);
    exchange::Selection selection;
    // The selection carries either the cocktail id or the family id, never both here.
    if (oneCocktail)
        selection.cocktail = gimlet;
    else
        selection.family = gin;
    exchangeui::exportSelection(nullptr, db.dm().IBDatabase, db.dm().IBTransaction, selection,
                                QStringLiteral("essai"), QStringLiteral("essai"));
    // The RTF choices are enabled only when a single cocktail is exported.
    QCOMPARE(rtfOffered, oneCocktail);
    QFile f(dir.filePath(file));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QFETCH(QByteArray, start);
    const QByteArray bytes = f.readAll();
    QVERIFY2(bytes.startsWith(start), bytes.left(60).constData());
    // The message counts what was exported, 1 for Gimlet and 2 for the gin family. It names the
    // chosen target, which is the directory for pages.
    QCOMPARE(fake.messages.last().text,
             oneCocktail ? QStringLiteral("1 cocktail exporté vers %1.").arg(target)
                         : QStringLiteral("2 cocktails exportés vers %1.").arg(target));
}

BRIMVALE_UI_TEST_MAIN(TestImportRecettes)
#include "tst_importrecettes.moc"
