// Cards in and out of real collection files: the sample collection through
// Brimvale's own file into a fresh collection, card by card; duplicates as
// copies or skipped; an import that fails stores nothing; the web pages'
// JSON-LD property by property, read back by the import.
#include "exchange/BrimvaleJson.h"
#include "exchange/Cards.h"
#include "exchange/Collection.h"
#include "exchange/Sources.h"
#include "exchange/WebPages.h"
#include "mkdb/SampleCollection.h"
#include "mkdb/SampleWriter.h"
#include "support/TempDatabase.h"
#include "toolkit/db/Attachment.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace exchange;

namespace {

// Exercises the exchange code on real collection files: cards read from one collection are written
// out, read back by the import and stored into another, then compared. Open attaches to a
// collection and starts a transaction, and the helpers below run on that pair, so all reads and
// stores in one test share one transaction until it is committed. cardsOf gathers what forEachCard
// hands over, and count reads a single number from a query. Each test makes its own TempDatabase,
// so no test sees rows from another.
struct Open {
    db::Attachment attachment;
    // Declared after the attachment so it is started after the connection exists and, as members
    // are destroyed in reverse order, let go before it.
    db::Transaction transaction;
    explicit Open(const QString& path)
    {
        attachment.connect(path, TempDatabase::user(), TempDatabase::password());
        transaction.start(attachment);
    }
};

// Gathers the cards in the order forEachCard gives them; the round trip below pairs cards by this
// order, so it must be the same in both collections.
QList<Card> cardsOf(Open& db, const Selection& selection = {})
{
    QList<Card> out;
    forEachCard(db.attachment, db.transaction, selection, [&](const Card& c) { out << c; });
    return out;
}

// Only the first column of the first row is read, so the query must yield one row; the value is
// read with toInt and then widened. The statement is closed before returning so the same
// attachment can run the next one.
qint64 count(Open& db, const QString& sql)
{
    db::Statement s(db.attachment, sql);
    s.execute(db.transaction);
    s.fetch();
    const qint64 n = s.value(0).toInt();
    s.close();
    return n;
}

// A file that cannot be opened gives empty bytes, so a later comparison fails instead of the test
// stopping.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A minimal card of one ingredient line and one step, built through the same recipe conversion the
// import uses.
Card simpleCard(const QString& name, const QString& family)
{
    Recipe r;
    r.name = name;
    r.category = family;
    r.ingredients = {QStringLiteral("4 cl de gin")};
    r.steps = {QStringLiteral("Remuer.")};
    return cardFromRecipe(r);
}

} // namespace

class TestExchangeCollection : public QObject {
    Q_OBJECT
private slots:
    void sampleRoundTrip();
    void duplicates_data();
    void duplicates();
    void failedImportStoresNothing();
    void webPageJsonLd();
    void webPagesEscapeEverything();
    void rtfOfPlainText();
};

void TestExchangeCollection::sampleRoundTrip()
{
    TempDatabase source;
    mkdb::writeCollection(source.path(), TempDatabase::user(), TempDatabase::password(),
                          mkdb::sampleCollection());
    // The export is written into memory through a QBuffer; the source connection closes when the
    // block ends, before the target is opened.
    QByteArray file;
    QList<Card> before;
    {
        Open db(source.path());
        before = cardsOf(db);
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        JsonWriter writer(buffer, qualityTexts(db.attachment, db.transaction),
                          difficultyTexts(db.attachment, db.transaction));
        // A second pass over the cards, separate from the one that filled before, feeds the
        // writer.
        forEachCard(db.attachment, db.transaction, {}, [&](const Card& c) { writer.add(c); });
        writer.finish();
    }
    QVERIFY(before.size() > 20);
    // the ingredients as read, for programs that do not read RTF
    const QJsonArray all = QJsonDocument::fromJson(file).object().value("cocktails").toArray();
    QJsonObject mojito;
    for (const QJsonValue& v : all)
        if (v.toObject().value("nom").toString() == QLatin1String("Mojito")) mojito = v.toObject();
    // The first parsed ingredient of the Mojito, a structured object of text, kind, unit, name and
    // quantity, exported alongside the stored RTF.
    const QJsonObject rum = mojito.value("ingredientsLus").toArray().first().toObject();
    QCOMPARE(rum.value("texte").toString(), QStringLiteral("4 cl de rhum blanc cubain"));
    QCOMPARE(rum.value("genre").toString(), QStringLiteral("ingredient"));
    QCOMPARE(rum.value("unite").toString(), QStringLiteral("cl"));
    QCOMPARE(rum.value("nom").toString(), QStringLiteral("rhum blanc cubain"));
    QCOMPARE(rum.value("quantite").toObject().value("min").toDouble(), 4.0);
    QCOMPARE(mojito.value("qualiteTexte").toString().isEmpty(), false);

    TempDatabase target;
    // The URL only has to end in .json; no file is read from it, the bytes come from the buffer.
    const QList<Found> found =
        readBytes(file, QUrl::fromLocalFile(QStringLiteral("/tmp/x.json")), true, false);
    QCOMPARE(found.size(), before.size());
    QList<ToStore> plan;
    for (const Found& f : found) {
        // The cards come from a Brimvale file, not from a recipe converted on reading.
        QVERIFY(!f.fromRecipe);
        plan << ToStore{f.card};
    }
    {
        Open db(target.path());
        const StoreReport report = storeCards(db.attachment, db.transaction, plan);
        QCOMPARE(report.stored, before.size());
        QVERIFY(report.skipped.isEmpty());
        QVERIFY(report.renamed.isEmpty());
        // Committed so that the new Open below, with a fresh transaction, reads what was stored.
        db.transaction.commit();
    }
    Open db(target.path());
    const QList<Card> after = cardsOf(db);
    QCOMPARE(after.size(), before.size());
    int pictures = 0;
    // Each field is checked on its own so a failure names the field and, through row, the
    // cocktail; the final a == b catches any field not listed.
    for (int i = 0; i < before.size(); ++i) {
        const Card& a = before[i];
        const Card& b = after[i];
        const QByteArray row = a.name.toUtf8();
        QVERIFY2(a.name == b.name, row);
        QVERIFY2(a.family == b.family, row);
        QVERIFY2(a.persons == b.persons, row);
        QVERIFY2(a.garnish == b.garnish, row);
        QVERIFY2(a.calories == b.calories, row);
        QVERIFY2(a.txtPreparation == b.txtPreparation, row);
        QVERIFY2(a.txtCuisson == b.txtCuisson, row);
        QVERIFY2(a.quality == b.quality, row);
        QVERIFY2(a.difficulty == b.difficulty, row);
        QVERIFY2(a.created == b.created, row);
        QVERIFY2(a.modified == b.modified, row);
        QVERIFY2(a.ingredients == b.ingredients, row);
        QVERIFY2(a.preparation == b.preparation, row);
        QVERIFY2(a.picture == b.picture, row);
        QVERIFY(a == b);
        if (!a.picture.isEmpty()) ++pictures;
    }
    // At least one sample card carries a picture, so pictures are shown to cross the file too.
    QVERIFY(pictures > 0);
}

void TestExchangeCollection::duplicates_data()
{
    QTest::addColumn<int>("policy");
    QTest::addColumn<QStringList>("names");
    // Copy numbers each further copy from 2: the two imported Gimlets become Gimlet (2) and Gimlet
    // (3).
    QTest::newRow("copy") << int(Duplicate::Copy)
                          << QStringList{"Gimlet", "Gimlet (2)", "Gimlet (3)"};
    QTest::newRow("skip") << int(Duplicate::Skip) << QStringList{"Gimlet"};
}

void TestExchangeCollection::duplicates()
{
    QFETCH(int, policy);
    TempDatabase tmp;
    Open db(tmp.path());
    // The first Gimlet is stored outside the import under test; its report is not looked at.
    storeCards(db.attachment, db.transaction, {ToStore{simpleCard("Gimlet", "Cocktails au gin")}});
    // the family is matched whatever the case; two copies in one import
    const Card again = simpleCard("Gimlet", "COCKTAILS AU GIN");
    const StoreReport report =
        storeCards(db.attachment, db.transaction,
                   {ToStore{again, Duplicate(policy)}, ToStore{again, Duplicate(policy)}});
    QStringList names;
    for (const Card& c : cardsOf(db)) {
        names << c.name;
        // The family keeps the spelling it was first stored with, though the import spelled it in
        // capitals.
        QCOMPARE(c.family, QStringLiteral("Cocktails au gin"));
    }
    QTEST(names, "names");
    QCOMPARE(count(db, "select count(*) from FAMILLE"), 1);
    // Each of the two imported cards is either stored or skipped: Copy gives 2 + 0, Skip gives 0 +
    // 2.
    QCOMPARE(report.stored + report.skipped.size(), 2);
}

void TestExchangeCollection::failedImportStoresNothing()
{
    TempDatabase tmp;
    Open db(tmp.path());
    storeCards(db.attachment, db.transaction, {ToStore{simpleCard("Gimlet", "Cocktails au gin")}});
    Card bad = simpleCard("Gin fizz", "Cocktails au gin");
    bad.quality = 70000; // no small integer holds it: the database refuses the row
    QVERIFY_THROWS_EXCEPTION(
        std::exception,
        storeCards(db.attachment, db.transaction,
                   {ToStore{simpleCard("Negroni", "Apéritifs")},
                    ToStore{simpleCard("Tom Collins", "Cocktails au gin")}, ToStore{bad}}));
    // Negroni and Tom Collins came before the bad card in the same call, yet no row of theirs is
    // left, nor the new family Apéritifs.
    QCOMPARE(count(db, "select count(*) from RECETTES"), 1);
    QCOMPARE(count(db, "select count(*) from FAMILLE"), 1);
    // what was stored before stays, and the transaction goes on
    db.transaction.commit();
    // A fresh connection still finds Gimlet, so the commit after the failed call kept the earlier
    // store.
    Open again(tmp.path());
    QCOMPARE(cardsOf(again).first().name, QStringLiteral("Gimlet"));
}

void TestExchangeCollection::webPageJsonLd()
{
    TempDatabase source;
    mkdb::writeCollection(source.path(), TempDatabase::user(), TempDatabase::password(),
                          mkdb::sampleCollection());
    Open db(source.path());
    // The key is tested as a flag before use, then passed as the second member of a Selection to
    // read only that cocktail.
    const auto mojitoKey = cocktailKey(db.attachment, db.transaction, QStringLiteral("Mojito"));
    QVERIFY(mojitoKey);
    const Card mojito = cardsOf(db, Selection{{}, mojitoKey}).first();
    QTemporaryDir dir;
    {
        WebPagesWriter writer(dir.path(), qualityTexts(db.attachment, db.transaction),
                              difficultyTexts(db.attachment, db.transaction));
        forEachCard(db.attachment, db.transaction, {}, [&](const Card& c) { writer.add(c); });
        writer.finish();
    }
    const QString html = QString::fromUtf8(readAll(dir.filePath("mojito.html")));
    // The lazy capture with dot matching newlines takes the JSON across lines and stops at the
    // first closing script tag.
    static const QRegularExpression script(
        QStringLiteral("<script type=\"application/ld\\+json\">(.*?)</script>"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = script.match(html);
    QVERIFY(m.hasMatch());
    const QJsonObject o = QJsonDocument::fromJson(m.captured(1).toUtf8()).object();
    QCOMPARE(o.value("@context").toString(), QStringLiteral("https://schema.org"));
    QCOMPARE(o.value("@type").toString(), QStringLiteral("Recipe"));
    QCOMPARE(o.value("name").toString(), QStringLiteral("Mojito"));
    QCOMPARE(o.value("recipeCategory").toString(), QStringLiteral("Cocktails au rhum"));
    QCOMPARE(o.value("recipeYield").toString(), QStringLiteral("1 verre"));
    const QJsonArray ingredients = o.value("recipeIngredient").toArray();
    QCOMPARE(ingredients.size(), 6); // the list's items, not the serving line after it
    QCOMPARE(ingredients.first().toString(), QStringLiteral("4 cl de rhum blanc cubain"));
    const QJsonArray steps = o.value("recipeInstructions").toArray();
    // Steps are numbered from 1 in the order given, whatever their count.
    QVERIFY(steps.size() >= 4);
    for (int i = 0; i < steps.size(); ++i) {
        QCOMPARE(steps[i].toObject().value("@type").toString(), QStringLiteral("HowToStep"));
        QCOMPARE(steps[i].toObject().value("position").toInt(), i + 1);
    }
    QVERIFY2(steps[0].toObject().value("text").toString().startsWith(
                 QStringLiteral("Dans un verre highball")),
             qPrintable(steps[0].toObject().value("text").toString()));
    QCOMPARE(o.value("image").toString(), QStringLiteral("mojito.jpg"));
    // The picture file written beside the page holds exactly the stored picture bytes.
    QCOMPARE(readAll(dir.filePath("mojito.jpg")), mojito.picture);
    QCOMPARE(o.value("dateCreated").toString(), QStringLiteral("2003-06-14"));
    QCOMPARE(o.value("dateModified").toString(), mojito.modified.toString(Qt::ISODate));

    // the index lists the families, each with its cocktails
    const QString index = QString::fromUtf8(readAll(dir.filePath("index.html")));
    QVERIFY(index.contains(QStringLiteral("<h2>Cocktails au rhum</h2>")));
    QVERIFY(index.contains(QStringLiteral("<a href=\"mojito.html\">Mojito</a>")));

    // and the import reads the page back
    const Found back = readFile(dir.filePath("mojito.html")).first();
    QCOMPARE(back.card.name, QStringLiteral("Mojito"));
    QCOMPARE(back.card.family, QStringLiteral("Cocktails au rhum"));
    QCOMPARE(back.card.persons, QStringLiteral("Pour 1 verre"));
    QCOMPARE(back.card.picture, mojito.picture);
    QCOMPARE(back.card.created, mojito.created);
    // Ingredients are compared as lines, not as raw RTF bytes, since the page carries them as
    // text.
    QCOMPARE(bodyLines(back.card.ingredients), bodyLines(mojito.ingredients));
}

void TestExchangeCollection::webPagesEscapeEverything()
{
    Card c = simpleCard(QStringLiteral("<b>Tom & \"Jerry\"</script></b>"),
                        QStringLiteral("L'<i>été</i>"));
    QTemporaryDir dir;
    // No quality or difficulty texts are given here; the page is still written.
    WebPagesWriter writer(dir.path());
    writer.add(c);
    writer.finish();
    const QStringList pages = QDir(dir.path()).entryList({"*.html"}, QDir::Files, QDir::Name);
    // The page name comes from the card name, lowercased, with each run of other characters turned
    // into one dash: "<b>Tom & "Jerry"</script></b>" gives b-tom-jerry-script-b.
    QCOMPARE(pages, (QStringList{"b-tom-jerry-script-b.html", "index.html"}));
    const QString html = QString::fromUtf8(readAll(dir.filePath(pages.first())));
    // A single closing script tag means the one in the name was escaped everywhere, the JSON-LD
    // included.
    QCOMPARE(html.count(QStringLiteral("</script>")), 1);
    // outside the JSON-LD (where the name is JSON text) no tag of the name is left
    const QString shown = html.mid(html.indexOf(QStringLiteral("</script>")));
    QVERIFY(!shown.contains(QStringLiteral("<b>Tom")));
    QVERIFY(!shown.contains(QStringLiteral("<i>été")));
    QVERIFY(html.contains(
        QStringLiteral("<h1>&lt;b&gt;Tom &amp; &quot;Jerry&quot;&lt;/script&gt;&lt;/b&gt;</h1>")));
    const QString index = QString::fromUtf8(readAll(dir.filePath("index.html")));
    // The apostrophe is escaped as a numeric reference, and the tags as entities.
    QVERIFY(index.contains(QStringLiteral("<h2>L&#39;&lt;i&gt;été&lt;/i&gt;</h2>")));
    // the JSON-LD still reads back whole; markup in recipe data is dropped
    // on reading, as sites put tags there
    const Found back = readFile(dir.filePath(pages.first())).first();
    QCOMPARE(back.card.name, QStringLiteral("Tom & \"Jerry\""));
    QCOMPARE(back.card.family, QStringLiteral("L'été"));
}

void TestExchangeCollection::rtfOfPlainText()
{
    // Plain text with a CRLF and one byte that reads back as é is wrapped in RTF; bodyLines splits
    // it again at the line break.
    const QByteArray rtf = bodyRtf(QByteArray("Une ligne\r\nDeux \xe9tapes"));
    QVERIFY(rtf.startsWith("{\\rtf1"));
    QCOMPARE(bodyLines(rtf), (QStringList{"Une ligne", "Deux étapes"}));
    const QByteArray stored = "{\\rtf1\\ansi Bonjour\\par}";
    // Text that already starts as RTF comes back byte for byte.
    QCOMPARE(bodyRtf(stored), stored);
}

QTEST_MAIN(TestExchangeCollection)
#include "tst_exchangecollection.moc"
