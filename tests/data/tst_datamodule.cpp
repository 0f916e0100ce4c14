// The shared data module on real database files: cursor flags, locate,
// delete, the master and detail link, keys from generators, required fields,
// refresh, the transaction's life.
#include "support/TestDataModule.h"
#include "toolkit/dataset/Error.h"
#include "toolkit/db/Attachment.h"
#include "toolkit/db/Error.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"

#include <QtTest>

namespace {

// Runs fn and returns the what() text of any std::exception it throws, read as UTF-8, or an empty
// string when fn returns normally. An empty result therefore means success, and tests compare
// messages as plain strings. Exceptions not derived from std::exception pass straight through to
// the test.
QString errorOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// The name is read as Latin-1. fieldByName throws on an unknown name (fieldNamesIgnoreCase relies
// on this), so a misspelt field fails the test through an exception rather than returning an empty
// value.
QString current(ds::DataSet& d, const char* field)
{
    return d.fieldByName(QString::fromLatin1(field)).asString();
}

// Runs a script of moves: f first, l last, n next, p prior, e edit + post,
// c edit + cancel, a append + cancel.
void run(ds::DataSet& d, const QString& script)
{
    // Each character is one step, applied left to right on the same cursor. For example, "lp" runs
    // last() and then prior(), and "" leaves the list as it opened.
    for (QChar op : script) {
        switch (op.toLatin1()) {
        case 'f': d.first(); break;
        case 'l': d.last(); break;
        case 'n': d.next(); break;
        case 'p': d.prior(); break;
        // Edit followed by post, with no field changed. The "post clears both" row shows that this
        // still clears atFirst and atLast.
        case 'e':
            d.edit();
            d.post();
            break;
        case 'c':
            d.edit();
            d.cancel();
            break;
        // Append followed by cancel. The "abandoned append comes back" row expects the cursor back
        // on the row it left.
        case 'a':
            d.append();
            d.cancel();
            break;
        // QFAIL records the failure and returns from run only. The calling test then goes on to
        // its comparisons, already marked as failed.
        default: QFAIL("unknown step");
        }
    }
}

} // namespace

// Every slot builds its own module, so no test depends on another's rows. Each name_data slot
// fills the table of rows for the slot of the same name.
class TestDataModule_ : public QObject {
    Q_OBJECT
private slots:
    void emptyCollection()
    {
        TestDataModule t;
        TDM& dm = t.dm();
        // Both lists are open even when the database holds no rows.
        QVERIFY(dm.IBFAMILLE->active() && dm.IBFAMILLE->isEmpty());
        QVERIFY(dm.IBRECETTES->active() && dm.IBRECETTES->isEmpty());
        QCOMPARE(dm.IBQUALITE->fieldByName("NUMERO").asInteger(), 1);
        // The quality list already shows a row (NUMERO 1), but it refuses changes.
        QVERIFY(!dm.IBQUALITE->canModify());
        // This one starts in Insert state rather than browsing, and its IDFamille reads 0.
        QCOMPARE(dm.dxMemData->state(), ds::State::Insert);
        QCOMPARE(dm.dxMemData->fieldByName("IDFamille").asFloat(), 0.0);
        // with no family the key reads as 0 and the cocktail list is empty
        QCOMPARE(dm.IBFAMILLE->fieldByName("IDFAMILLE").asFloat(), 0.0);
    }

    // Each row gives a step script for run, the FAMILLE expected afterwards, and both flags. The
    // families are added as Vodka, Gin, Rhum but read back as Gin, Rhum, Vodka, so the list is in
    // name order.
    void flags_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("atFirst");
        QTest::addColumn<bool>("atLast");
        QTest::newRow("open") << "" << "Gin" << true << false;
        QTest::newRow("step") << "n" << "Rhum" << false << false;
        // Two nexts reach Vodka, the last row, yet atLast stays false: the flag needs a step that
        // finds no row.
        QTest::newRow("to the end") << "nn" << "Vodka" << false << false;
        // The third next finds nothing after Vodka. It stays there and sets atLast.
        QTest::newRow("past the end") << "nnn" << "Vodka" << false << true;
        QTest::newRow("no further step once at-last") << "nnnnn" << "Vodka" << false << true;
        // last() sets atLast directly, with no extra step needed.
        QTest::newRow("last") << "l" << "Vodka" << false << true;
        QTest::newRow("last then back") << "lp" << "Rhum" << false << false;
        QTest::newRow("back to the first row") << "np" << "Gin" << false << false;
        // "np" lands on Gin with atFirst false. The second prior finds no row before Gin and only
        // then sets atFirst.
        QTest::newRow("silent first press") << "npp" << "Gin" << true << false;
        QTest::newRow("prior at open does nothing") << "p" << "Gin" << true << false;
        QTest::newRow("first") << "nnf" << "Gin" << true << false;
        // From the opening state, where atFirst was true, an edit and post leaves neither flag
        // set.
        QTest::newRow("post clears both") << "e" << "Gin" << false << false;
        // The atLast set by last() is cleared by the edit and cancel.
        QTest::newRow("cancel clears both") << "lc" << "Vodka" << false << false;
        QTest::newRow("abandoned append comes back") << "na" << "Rhum" << false << false;
    }
    void flags()
    {
        QFETCH(QString, script);
        TestDataModule t;
        // The insertion order differs from name order, so each expected name also checks the
        // sorting.
        for (const char* n : {"Vodka", "Gin", "Rhum"})
            t.addFamily(QString::fromLatin1(n));
        ds::DataSet& d = *t.dm().IBFAMILLE;
        run(d, script);
        QTEST(current(d, "FAMILLE"), "name");
        QTEST(d.atFirst(), "atFirst");
        QTEST(d.atLast(), "atLast");
    }

    void locate()
    {
        TestDataModule t;
        const double gin = t.addFamily("Gin");
        const double rhum = t.addFamily("Rhum");
        t.addFamily("Vodka");
        ds::DataSet& d = *t.dm().IBFAMILLE;

        // locate moves to the matching row and returns true. Rhum is the middle of three rows, so
        // neither flag is set.
        QVERIFY(d.locate("IDFAMILLE", rhum));
        QCOMPARE(current(d, "FAMILLE"), "Rhum");
        QVERIFY(!d.atFirst() && !d.atLast());

        // The field name is matched whatever its case. Landing on Gin, the first row, sets
        // atFirst, unlike the step back in the "np" script.
        QVERIFY(d.locate("idfamille", gin));
        QVERIFY(d.atFirst());

        // no match: back on the row it was on, flags as the last step left them
        d.next();
        // Key 999 matches no family, so locate returns false. The cursor stays on Rhum, but atLast
        // ends up set even though the next from Gin had left both flags clear.
        QVERIFY(!d.locate("IDFAMILLE", 999.0));
        QCOMPARE(current(d, "FAMILLE"), "Rhum");
        QVERIFY(!d.atFirst());
        QVERIFY(d.atLast());
    }

    // steps counts moves from the first row in name order (Gin, Rhum, Vodka). after is the name
    // shown once that row is removed: Gin gives Rhum, Rhum gives Vodka, and Vodka, having no row
    // after it, gives Rhum.
    void deletePositions_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("after");
        QTest::newRow("first") << 0 << "Rhum";
        QTest::newRow("middle") << 1 << "Vodka";
        QTest::newRow("last") << 2 << "Rhum";
    }
    void deletePositions()
    {
        QFETCH(int, steps);
        TestDataModule t;
        for (const char* n : {"Gin", "Rhum", "Vodka"})
            t.addFamily(QString::fromLatin1(n));
        ds::DataSet& d = *t.dm().IBFAMILLE;
        // moveBy(0) stays on Gin, and moveBy(2) reaches Vodka.
        d.moveBy(steps);
        d.remove();
        QTEST(current(d, "FAMILLE"), "after");
        // Neither flag is set after a removal, even when the removed row was at either end.
        QVERIFY(!d.atFirst() && !d.atLast());
        // The removal already shows in the database count, 2 of the 3 rows.
        QCOMPARE(t.scalar("select count(*) from FAMILLE").toInt(), 2);
    }

    void deleteTheOnlyRowAndCascade()
    {
        TestDataModule t;
        const double rhum = t.addFamily("Rhum");
        t.addCocktail(rhum, "Mojito");
        t.addCocktail(rhum, "Daïquiri");
        TDM& dm = t.dm();
        // Cocktail rows arrive as they are needed, so fetchMore pulls them all before rowCount is
        // compared.
        dm.IBRECETTES->fetchMore(1000);
        QCOMPARE(dm.IBRECETTES->rowCount(), 2);
        // Removing the only family empties both lists. The database count of cocktails then drops
        // to 0 as well.
        dm.IBFAMILLE->remove();
        QVERIFY(dm.IBFAMILLE->isEmpty());
        QVERIFY(dm.IBRECETTES->isEmpty());
        QCOMPARE(t.scalar("select count(*) from RECETTES").toInt(), 0);
    }

    void detailFollowsMaster()
    {
        TestDataModule t;
        const double gin = t.addFamily("Gin");
        const double rhum = t.addFamily("Rhum");
        t.addCocktail(gin, "Gin fizz");
        t.addCocktail(rhum, "Mojito");
        t.addCocktail(rhum, "Daïquiri");
        t.addCocktail(rhum, "Cuba libre");
        TDM& dm = t.dm();
        ds::DataSet& fam = *dm.IBFAMILLE;
        ds::DataSet& rec = *dm.IBRECETTES;
        // On opening, the cocktail list already shows the first family's cocktails, here Gin's.
        QCOMPARE(current(rec, "DESCRIPTION"), "Gin fizz");

        fam.next();
        // Rhum has three cocktails but only two more arrive, so one was read when the list
        // followed the family.
        QCOMPARE(rec.fetchMore(1000), 2); // rows come as they are needed
        // Cuba libre comes before Daïquiri and Mojito in name order.
        QCOMPARE(current(rec, "DESCRIPTION"), "Cuba libre"); // name order
        QVERIFY(rec.atFirst());

        // a step that finds no row still re-reads the cocktails
        rec.next();
        QCOMPARE(current(rec, "DESCRIPTION"), "Daïquiri");
        // Rhum is the last of two families, so this next finds no row and sets atLast. The
        // cocktails are still re-read and back on their first row.
        fam.next();
        QVERIFY(fam.atLast());
        QCOMPARE(current(rec, "DESCRIPTION"), "Cuba libre");
        QVERIFY(rec.atFirst());

        // the row changing state re-reads them; one field changing does not
        rec.next();
        // The cocktail cursor had moved to Daïquiri. Entering edit re-reads the list, which brings
        // it back to Cuba libre.
        fam.edit();
        QCOMPARE(current(rec, "DESCRIPTION"), "Cuba libre");
        rec.next();
        // Changing a field during the edit leaves the cocktail cursor where the preceding next put
        // it.
        fam.fieldByName("FAMILLE").setAsString("Rhums");
        QCOMPARE(current(rec, "DESCRIPTION"), "Daïquiri");
        // Leaving edit is again a change of state, so the list is re-read from Cuba libre.
        fam.cancel();
        QCOMPARE(current(rec, "DESCRIPTION"), "Cuba libre");

        // a family being appended has no cocktails yet
        fam.append();
        QVERIFY(rec.isEmpty());
        fam.cancel();
        // After the cancel the family cursor is back on Rhum, and its cocktails are shown again.
        QCOMPARE(current(fam, "FAMILLE"), "Rhum");
        QCOMPARE(current(rec, "DESCRIPTION"), "Cuba libre");

        // A successful locate also re-reads the cocktails, this time Gin's.
        QVERIFY(fam.locate("IDFAMILLE", gin));
        QCOMPARE(current(rec, "DESCRIPTION"), "Gin fizz");
    }

    void keysFromGenerators()
    {
        TestDataModule t;
        TDM& dm = t.dm();
        // GEN_ID with an increment of 0 reads the generator's value without advancing it.
        const qint64 before =
            t.scalar("SELECT GEN_ID(GEN_FAMILLE, 0) FROM RDB$DATABASE").toInt();
        // append draws the next key at once. For example, if the generator reads 5, the new row
        // shows 6.
        dm.IBFAMILLE->append();
        QCOMPARE(dm.IBFAMILLE->fieldByName("IDFAMILLE").asFloat(), double(before + 1));
        // The key filled in by append does not mark the row as modified.
        QVERIFY(!dm.IBFAMILLE->modified());
        // The generator is not stepped back, so the second append shows before + 2, and that key
        // is the one stored.
        dm.IBFAMILLE->cancel(); // abandoned: its number is lost
        dm.IBFAMILLE->append();
        QCOMPARE(dm.IBFAMILLE->fieldByName("IDFAMILLE").asFloat(), double(before + 2));
        dm.IBFAMILLE->fieldByName("FAMILLE").setAsString("Rhum");
        dm.IBFAMILLE->post();
        QCOMPARE(t.scalar("select IDFAMILLE from FAMILLE").toDouble(), double(before + 2));

        // Cocktail keys come from a generator of their own and follow the same rule: an abandoned
        // key is skipped, and the next append shows first + 1.
        dm.IBRECETTES->append();
        const double first = dm.IBRECETTES->fieldByName("IDRECETTE").asFloat();
        dm.IBRECETTES->cancel();
        dm.IBRECETTES->append();
        QCOMPARE(dm.IBRECETTES->fieldByName("IDRECETTE").asFloat(), first + 1);
    }

    void requiredFieldsAndRefusedRows()
    {
        TestDataModule t;
        TDM& dm = t.dm();
        dm.IBFAMILLE->append();
        // Posting with FAMILLE never set throws this message, and the row stays in Insert to be
        // completed.
        QCOMPARE(errorOf([&] { dm.IBFAMILLE->post(); }),
                 "Le champ 'FAMILLE' doit avoir une valeur");
        QCOMPARE(dm.IBFAMILLE->state(), ds::State::Insert);
        // An empty string counts as no value, so the post still fails.
        dm.IBFAMILLE->fieldByName("FAMILLE").setAsString(""); // empty text is no value
        QVERIFY(!errorOf([&] { dm.IBFAMILLE->post(); }).isEmpty());
        dm.IBFAMILLE->fieldByName("FAMILLE").setAsString("Rhum");
        dm.IBFAMILLE->post();

        dm.IBRECETTES->append();
        dm.IBRECETTES->fieldByName("PERSONNES").setAsString("Pour 2");
        // The cocktail's message names the field 'Cocktails', not its column DESCRIPTION.
        QCOMPARE(errorOf([&] { dm.IBRECETTES->post(); }),
                 "Le champ 'Cocktails' doit avoir une valeur");
        QCOMPARE(dm.IBRECETTES->state(), ds::State::Insert);
        // The value typed into another field survives the refused post, and nothing reaches the
        // table.
        QCOMPARE(current(*dm.IBRECETTES, "PERSONNES"), "Pour 2");
        QCOMPARE(t.scalar("select count(*) from RECETTES").toInt(), 0);

        // a row the database refuses stays in insert with the user's values
        dm.IBRECETTES->fieldByName("DESCRIPTION").setAsString("Mojito");
        // No family has key 999, so the database itself refuses the insert. The error text is
        // passed on, and the row keeps Insert state and its values.
        dm.IBRECETTES->fieldByName("IDFAMILLE").setAsFloat(999);
        const QString err = errorOf([&] { dm.IBRECETTES->post(); });
        QVERIFY2(err.contains("FOREIGN KEY"), qPrintable(err));
        QCOMPARE(dm.IBRECETTES->state(), ds::State::Insert);
        QCOMPARE(current(*dm.IBRECETTES, "DESCRIPTION"), "Mojito");

        // a character Windows-1252 cannot hold is refused before it is stored
        QVERIFY(errorOf([&] { dm.IBRECETTES->fieldByName("DESCRIPTION").setAsString("Rhum → x"); })
                    .contains("Windows-1252"));
        // The refused text never replaces the field's earlier value.
        QCOMPARE(current(*dm.IBRECETTES, "DESCRIPTION"), "Mojito");
    }

    // A name of blanks alone is refused as an empty one, new or renamed;
    // the row stays as typed, and nothing is stored.
    void blankNamesAreNoValue_data()
    {
        // family picks the list and its name column, renamed picks edit of the existing row over
        // append, and an empty error means the post must succeed.
        QTest::addColumn<bool>("family");
        QTest::addColumn<bool>("renamed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error"); // empty: stored
        const QString family = QStringLiteral("Le champ 'FAMILLE' doit avoir une valeur");
        const QString cocktail = QStringLiteral("Le champ 'Cocktails' doit avoir une valeur");
        QTest::newRow("new family of spaces") << true << false << "    " << family;
        QTest::newRow("family renamed to spaces") << true << true << "    " << family;
        QTest::newRow("new family of a tab and spaces") << true << false << " \t " << family;
        QTest::newRow("new cocktail of spaces") << false << false << "   " << cocktail;
        QTest::newRow("cocktail renamed to spaces") << false << true << "   " << cocktail;
        // Spaces around a real name are accepted: the post succeeds and one row matches the name.
        QTest::newRow("family with spaces around its name")
            << true << false << "  Gin  " << QString();
        QTest::newRow("cocktail with spaces around its name")
            << false << true << " Mojito royal " << QString();
    }
    void blankNamesAreNoValue()
    {
        QFETCH(bool, family);
        QFETCH(bool, renamed);
        QFETCH(QString, name);
        QFETCH(QString, error);
        TestDataModule t;
        TDM& dm = t.dm();
        // Every run starts from one family, Rhum, and one cocktail, Mojito. edit therefore acts on
        // those rows.
        const double rhum = t.addFamily("Rhum");
        t.addCocktail(rhum, "Mojito");
        ds::Query& d = family ? *dm.IBFAMILLE : *dm.IBRECETTES;
        const char* column = family ? "FAMILLE" : "DESCRIPTION";
        const QString table = family ? QStringLiteral("FAMILLE") : QStringLiteral("RECETTES");
        if (renamed) {
            d.edit();
        } else {
            d.append();
            // A new cocktail gets a valid family key, so only the name can cause the refusal.
            if (!family) d.fieldByName("IDFAMILLE").setAsFloat(rhum);
        }
        d.fieldByName(column).setAsString(name);

        QCOMPARE(errorOf([&] { d.post(); }), error);
        // The name is bound as the parameter N, so blanks and tabs are compared as typed rather
        // than pasted into the SQL.
        const int stored = int(t.scalar(QStringLiteral("select count(*) from %1 where %2 = :N")
                                            .arg(table, QString::fromLatin1(column)),
                                        {{"N", name}})
                                   .toInt());
        if (error.isEmpty()) {
            QCOMPARE(stored, 1);
            return;
        }
        // A refused post leaves the row in the state it was in, Edit or Insert.
        QCOMPARE(d.state(), renamed ? ds::State::Edit : ds::State::Insert);
        QCOMPARE(current(d, column), name); // as typed, to be corrected
        // Cancel drops the typed name. The table still holds its single row, and the cursor shows
        // its old name again, Rhum or Mojito.
        d.cancel();
        QCOMPARE(stored, 0);
        QCOMPARE(t.scalar("select count(*) from " + table).toInt(), 1);
        QCOMPARE(current(d, column), family ? QStringLiteral("Rhum") : QStringLiteral("Mojito"));
    }

    void textsBlobsAndDatesComeBack()
    {
        TestDataModule t;
        TDM& dm = t.dm();
        // 99 'x' characters plus one euro sign make 100 characters, and the euro sign is a
        // character that Windows-1252 holds.
        const QString hundred = QString(99, QChar(u'x')) + QStringLiteral("€");
        dm.IBFAMILLE->append();
        dm.IBFAMILLE->fieldByName("FAMILLE").setAsString(hundred);
        dm.IBFAMILLE->post();
        // Four given bytes followed by 5000 zero bytes, 5004 in all, compared byte for byte after
        // the read-back.
        const QByteArray picture = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(5000, '\0');
        dm.IBRECETTES->append();
        ds::DataSet& r = *dm.IBRECETTES;
        r.fieldByName("DESCRIPTION").setAsString("Crème de cassis, œuf, 5 €");
        // The cocktail is tied to the key of the family posted just before.
        r.fieldByName("IDFAMILLE").setAsFloat(dm.IBFAMILLE->fieldByName("IDFAMILLE").asFloat());
        r.fieldByName("DATE_DERN_MODIF").setAsDateTime(QDateTime(QDate(2026, 12, 16), QTime(18, 5)));
        r.fieldByName("QUALITE").setAsInteger(2);
        r.fieldByName("INGREDIENTS").setAsBytes("{\\rtf1 Cr\\'e8me}");
        // "Image" resolves to the same field as "IMAGE", which is read back below.
        r.fieldByName("Image").setAsBytes(picture);
        r.post();
        // After the commit the two lists are closed and must be reopened before reading, while
        // dxMemData stays active.
        t.dm().IBTransaction.commit(); // closes every query
        QVERIFY(!dm.IBFAMILLE->active() && !dm.IBRECETTES->active());
        QVERIFY(dm.dxMemData->active());
        dm.IBFAMILLE->open();
        dm.IBRECETTES->open();
        QCOMPARE(current(*dm.IBFAMILLE, "FAMILLE"), hundred);
        QCOMPARE(current(r, "DESCRIPTION"), "Crème de cassis, œuf, 5 €");
        QCOMPARE(r.fieldByName("DATE_DERN_MODIF").asDate(), QDate(2026, 12, 16));
        QCOMPARE(r.fieldByName("QUALITE").asInteger(), 2);
        // DIFFICULTE was never set and reads 0, while PREPARATION, also never set, is null.
        QCOMPARE(r.fieldByName("DIFFICULTE").asInteger(), 0);
        QCOMPARE(r.fieldByName("INGREDIENTS").asBytes(), QByteArray("{\\rtf1 Cr\\'e8me}"));
        QCOMPARE(r.fieldByName("IMAGE").asBytes(), picture);
        QVERIFY(r.fieldByName("PREPARATION").isNull());
    }

    void fieldNamesIgnoreCase()
    {
        TestDataModule t;
        TDM& dm = t.dm();
        // Both spellings return the very same field object, compared by address.
        QCOMPARE(&dm.dxMemData->fieldByName("IDModifFamille"),
                 &dm.dxMemData->fieldByName("IdModifFamille"));
        // name() gives the field's own upper-case spelling, not the spelling asked for.
        QCOMPARE(dm.IBRECETTES->fieldByName("Txt_CUISSON").name(), "TXT_CUISSON");
        // An unknown name throws, and its message quotes the name that was asked for.
        QVERIFY(errorOf([&] { dm.IBRECETTES->fieldByName("TXT_NULLEPART"); }).contains("TXT_NULLEPART"));
    }

    void refreshKeepsUnlistedColumns()
    {
        TestDataModule t;
        const double rhum = t.addFamily("Rhum");
        TDM& dm = t.dm();
        ds::DataSet& r = *dm.IBRECETTES;
        r.append();
        r.fieldByName("IDFAMILLE").setAsFloat(rhum);
        r.fieldByName("DESCRIPTION").setAsString("Mojito");
        r.fieldByName("CALORIES").setAsString("160 kcal");
        r.fieldByName("Txt_PREPARATION").setAsString("5 minutes");
        r.fieldByName("TXT_CUISSON").setAsString("aucune");
        r.fieldByName("TXT_ACCOMPAGNEMENT").setAsString("Menthe");
        r.post();
        // The extra text columns are stored by the post, as the direct read of CALORIES shows.
        QCOMPARE(t.scalar("select CALORIES from RECETTES").toString(), "160 kcal");

        // someone else changes the row: refresh takes the listed columns only
        t.exec("update RECETTES set DESCRIPTION = 'Mojito cubain', CALORIES = '170 kcal', "
               "TXT_ACCOMPAGNEMENT = 'Citron'");
        // The update changed three columns, but refresh takes only DESCRIPTION. CALORIES and
        // TXT_ACCOMPAGNEMENT keep the values the row already held.
        r.refresh();
        QCOMPARE(current(r, "DESCRIPTION"), "Mojito cubain");
        QCOMPARE(current(r, "CALORIES"), "160 kcal");
        QCOMPARE(current(r, "TXT_PREPARATION"), "5 minutes");
        QCOMPARE(current(r, "TXT_CUISSON"), "aucune");
        QCOMPARE(current(r, "TXT_ACCOMPAGNEMENT"), "Menthe");
    }

    void cocktailNotReadBackAfterStoring()
    {
        // The trigger is created and committed over a separate connection before the module
        // connects, so the module sees it when it posts.
        TempDatabase tmp;
        {
            // the database itself changes what it stores
            db::Attachment a;
            a.connect(tmp.path(), TempDatabase::user(), TempDatabase::password());
            db::Transaction tr;
            tr.start(a);
            db::Statement s(a, "create trigger RECETTES_UP for RECETTES before insert as begin "
                               "new.DESCRIPTION = upper(new.DESCRIPTION); end");
            s.execute(tr);
            tr.commit();
        }
        // Here the module is connected and its two lists opened by hand, on the database that
        // carries the trigger.
        TDM dm;
        dm.IBDatabase.connect(tmp.path(), TempDatabase::user(), TempDatabase::password());
        dm.IBTransaction.start(dm.IBDatabase);
        dm.IBFAMILLE->open();
        dm.IBRECETTES->open();
        dm.IBFAMILLE->append();
        dm.IBFAMILLE->fieldByName("FAMILLE").setAsString("rhum");
        dm.IBFAMILLE->post();
        dm.IBRECETTES->append();
        dm.IBRECETTES->fieldByName("IDFAMILLE").setAsFloat(
            dm.IBFAMILLE->fieldByName("IDFAMILLE").asFloat());
        dm.IBRECETTES->fieldByName("DESCRIPTION").setAsString("mojito");
        dm.IBRECETTES->post();
        // After post the row still shows the value as typed, even though the trigger stored it in
        // upper case.
        QCOMPARE(current(*dm.IBRECETTES, "DESCRIPTION"), "mojito");
        dm.IBRECETTES->refresh();
        // Only refresh reads back what the database actually stored.
        QCOMPARE(current(*dm.IBRECETTES, "DESCRIPTION"), "MOJITO");
    }

    // What another connection sees, in a transaction of its own.
    static QString seen(const QString& path, const QString& sql)
    {
        // The second attachment runs the query and returns the first column of each row, joined by
        // commas. A query with no rows yields an empty string.
        db::Attachment other;
        other.connect(path, TempDatabase::user(), TempDatabase::password());
        db::Transaction tr;
        tr.start(other);
        db::Statement s(other, sql);
        s.execute(tr);
        QStringList rows;
        while (s.fetch())
            rows << s.value(0).toString();
        return rows.join(u',');
    }

    // A confirmed change is made permanent at once: a crash right after it
    // loses nothing. The transaction goes on, with its cursors where they were.
    void everyStoredChangeIsCommittedAtOnce_data()
    {
        // change names the edit to make, query is what the other connection runs, and expected is
        // its comma-joined result. Gin and Vodka receive keys 1 and 2, so "Gin fizz/2" means the
        // cocktail now belongs to Vodka.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        const QString families = "select FAMILLE from FAMILLE order by FAMILLE";
        const QString cocktails =
            "select DESCRIPTION || '/' || cast(IDFAMILLE as integer) from RECETTES "
            "order by DESCRIPTION";
        QTest::newRow("family added") << "addFamily" << families << "Gin,Rhum,Vodka";
        QTest::newRow("family renamed") << "renameFamily" << families << "Genièvre,Vodka";
        // Deleting Gin also removes its two cocktails, so only Vodka tonic is left.
        QTest::newRow("family deleted") << "deleteFamily" << cocktails << "Vodka tonic/2";
        QTest::newRow("cocktail added")
            << "addCocktail" << cocktails << "Gimlet/1,Gin fizz/1,Negroni/1,Vodka tonic/2";
        QTest::newRow("cocktail changed")
            << "changeCocktail" << cocktails << "Gin fizz royal/1,Negroni/1,Vodka tonic/2";
        QTest::newRow("cocktail moved")
            << "moveCocktail" << cocktails << "Gin fizz/2,Negroni/1,Vodka tonic/2";
        QTest::newRow("cocktail deleted")
            << "deleteCocktail" << cocktails << "Negroni/1,Vodka tonic/2";
    }
    void everyStoredChangeIsCommittedAtOnce()
    {
        QFETCH(QString, change);
        QFETCH(QString, query);
        QFETCH(QString, expected);
        TestDataModule t;
        const double gin = t.addFamily("Gin");
        const double vodka = t.addFamily("Vodka");
        t.addCocktail(gin, "Gin fizz");
        t.addCocktail(gin, "Negroni");
        t.addCocktail(vodka, "Vodka tonic");
        // The setup rows are committed first and the module reopened, so the change under test is
        // the only thing left to reach the other connection.
        t.dm().IBTransaction.commit();
        t.reopen();
        ds::Query& families = *t.dm().IBFAMILLE;
        ds::Query& cocktails = *t.dm().IBRECETTES;
        // Every change starts with the family cursor on Gin, so the cocktail list holds Gin fizz
        // and Negroni.
        QVERIFY(families.locate("IDFAMILLE", gin));
        if (change == "addFamily") {
            families.append();
            families.fieldByName("FAMILLE").setAsString("Rhum");
            families.post();
        } else if (change == "renameFamily") {
            families.edit();
            families.fieldByName("FAMILLE").setAsString("Genièvre");
            families.post();
        } else if (change == "deleteFamily") {
            families.remove();
        } else if (change == "addCocktail") {
            cocktails.append();
            cocktails.fieldByName("DESCRIPTION").setAsString("Gimlet");
            cocktails.fieldByName("IDFAMILLE").setAsFloat(gin);
            cocktails.post();
        } else {
            QVERIFY(cocktails.locate("DESCRIPTION", QString("Gin fizz")));
            if (change == "deleteCocktail") {
                cocktails.remove();
            } else {
                cocktails.edit();
                if (change == "moveCocktail")
                    cocktails.fieldByName("IDFAMILLE").setAsFloat(vodka);
                else
                    cocktails.fieldByName("DESCRIPTION").setAsString("Gin fizz royal");
                cocktails.post();
            }
        }
        // The other connection, in its own transaction, sees the change, so it was committed by
        // the post or remove itself.
        QCOMPARE(seen(t.path(), query), expected);
        // still in the same transaction, with the lists where they were
        QVERIFY(t.dm().IBTransaction.active());
        QVERIFY(families.active() && cocktails.active());
    }

    void destroyingTheModuleCommits()
    {
        TestDataModule t;
        // This insert runs in the module's transaction and is not committed yet, so the other
        // connection counts 0.
        t.exec("insert into FAMILLE (IDFAMILLE, FAMILLE) values (99, 'Rhum')");
        QCOMPARE(seen(t.path(), "select count(*) from FAMILLE"), "0");
        // After restart the other connection counts the row, so it was committed on the way.
        t.restart();
        QCOMPARE(seen(t.path(), "select count(*) from FAMILLE"), "1");
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication with no GUI and runs every private slot. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestDataModule_)
#include "tst_datamodule.moc"
