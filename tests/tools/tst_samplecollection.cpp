// The collection brimvale-mkdb --sample writes: it must fit the columns, hold
// only Windows-1252 text, bodies the rich edit reads as RTF and JPEG pictures,
// and come back unchanged from a real database file.
#include "mkdb/SampleCollection.h"
#include "mkdb/SampleRtf.h"
#include "mkdb/SampleWriter.h"
#include "mkdb/Schema.h"
#include "support/FirebirdServer.h"
#include "support/TempDatabase.h"
#include "toolkit/db/Attachment.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"
#include "toolkit/text/Codepage.h"

#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using mkdb::RtfBuilder;

namespace {

bool fits(const QString& text, int width)
{
    // toCp1252 reports through bad where the text cannot be encoded; the text fits only when
    // nothing is reported and its length, in UTF-16 units, is at most the width.
    qsizetype bad = -1;
    text::toCp1252(text, &bad);
    return bad < 0 && text.size() <= width;
}

// Braces balance once escaped characters are skipped, and the outer group
// closes at the very end.
bool groupsBalance(const QByteArray& rtf)
{
    // Returns true for empty input, since the depth stays at zero and nothing follows.
    int depth = 0;
    qsizetype closedAt = -1;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '\\') {
            ++i;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            // A closing brace with no group open fails at once.
            if (--depth < 0) return false;
            if (depth == 0) closedAt = i;
        }
    }
    // closedAt is the last brace that brought the depth back to zero; only whitespace may follow
    // it, so "{\rtf1 x}\r\n" passes and "{a}b" fails.
    return depth == 0 && rtf.mid(closedAt + 1).trimmed().isEmpty();
}

QList<int> numbers(const QList<mkdb::Grade>& grades)
{
    QList<int> out;
    for (const mkdb::Grade& g : grades)
        out << g.number;
    return out;
}

} // namespace

// The sample collection is built once in initTestCase and shared by every check.
class TestSampleCollection : public QObject {
    Q_OBJECT

    QList<mkdb::SampleFamily> families_;

    // Pointers into families_, valid only while families_ is not reassigned.
    QList<const mkdb::SampleCocktail*> cocktails() const
    {
        QList<const mkdb::SampleCocktail*> out;
        for (const mkdb::SampleFamily& f : families_)
            for (const mkdb::SampleCocktail& c : f.cocktails)
                out << &c;
        return out;
    }

private slots:
    void initTestCase() { families_ = mkdb::sampleCollection(); }

    void sizeAndNames()
    {
        // Lower bounds only; the failure message prints the count found.
        QVERIFY2(families_.size() >= 6, qPrintable(QString::number(families_.size())));
        QVERIFY2(cocktails().size() >= 40, qPrintable(QString::number(cocktails().size())));
        QSet<QString> familyNames;
        for (const mkdb::SampleFamily& f : families_) {
            QVERIFY2(!familyNames.contains(f.name), qPrintable(f.name));
            familyNames << f.name;
            QVERIFY2(!f.cocktails.isEmpty(), qPrintable(f.name));
            // the copy command refuses a name already in the family
            QSet<QString> names;
            for (const mkdb::SampleCocktail& c : f.cocktails) {
                QVERIFY2(!names.contains(c.name), qPrintable(c.name));
                names << c.name;
            }
        }
    }

    void textsFitTheirColumns()
    {
        for (const mkdb::SampleFamily& f : families_) {
            // Names must also be non-empty; the widths are the limits each text is checked
            // against.
            QVERIFY2(!f.name.isEmpty() && fits(f.name, 100), qPrintable(f.name));
            for (const mkdb::SampleCocktail& c : f.cocktails) {
                QVERIFY2(!c.name.isEmpty() && fits(c.name, 100), qPrintable(c.name));
                QVERIFY2(fits(c.persons, 50), qPrintable(c.name + ": " + c.persons));
                QVERIFY2(fits(c.garnish, 50), qPrintable(c.name + ": " + c.garnish));
                QVERIFY2(fits(c.calories, 30), qPrintable(c.name + ": " + c.calories));
            }
        }
    }

    void gradesAndDates()
    {
        // Each cocktail's quality and difficulty must be the number of one of the listed grades.
        const QList<int> quality = numbers(mkdb::qualityGrades());
        const QList<int> difficulty = numbers(mkdb::difficultyGrades());
        for (const mkdb::SampleCocktail* c : cocktails()) {
            QVERIFY2(quality.contains(c->quality), qPrintable(c->name));
            QVERIFY2(difficulty.contains(c->difficulty), qPrintable(c->name));
            QVERIFY2(c->created >= QDate(2003, 1, 1) && c->created <= QDate(2006, 12, 31),
                     qPrintable(c->name));
            QVERIFY2(c->modified >= c->created, qPrintable(c->name));
        }
    }

    void bodiesAreRichEditRtf()
    {
        static const QRegularExpression unicodeEscape(QStringLiteral(R"(\\u-?\d)"));
        for (const mkdb::SampleCocktail* c : cocktails()) {
            for (const QByteArray& body : {c->ingredientsRtf, c->preparationRtf}) {
                QVERIFY2(body.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"), qPrintable(c->name));
                QVERIFY2(groupsBalance(body), qPrintable(c->name));
                // every accented letter is a \'hh escape, never a raw byte or \uN
                for (char b : body)
                    QVERIFY2(uchar(b) < 0x80, qPrintable(c->name));
                QVERIFY2(!unicodeEscape.match(QString::fromLatin1(body)).hasMatch(),
                         qPrintable(c->name));
                // the markup of the recipe table is consumed, never written out
                QByteArray text = body;
                // Removing each "{\*" opening takes out the asterisk of the ignorable-group
                // marker; any '*' or '_' left over is recipe markup written out as text.
                text.replace("{\\*", "");
                QVERIFY2(!text.contains('*') && !text.contains('_'), qPrintable(c->name));
                // Every body carries some bold and some colour.
                QVERIFY2(body.contains("\\b") && body.contains("\\cf"), qPrintable(c->name));
            }
            // The ingredients use the bullet list group, its bullet written as an escaped byte.
            QVERIFY2(
                c->ingredientsRtf.contains("{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}"),
                qPrintable(c->name));
            QVERIFY2(c->ingredientsRtf.contains("Ingr\\'e9dients"), qPrintable(c->name));
            QVERIFY2(c->preparationRtf.contains("Pr\\'e9paration"), qPrintable(c->name));
            QVERIFY2(c->preparationRtf.contains("1. "), qPrintable(c->name));
        }
    }

    void picturesAreJpegFiles()
    {
        int pictured = 0;
        for (const mkdb::SampleCocktail* c : cocktails()) {
            const QByteArray& jpeg = c->pictureJpeg;
            if (jpeg.isEmpty()) continue;
            ++pictured;
            // A JPEG starts with the FF D8 marker and ends with FF D9.
            QVERIFY2(jpeg.startsWith("\xFF\xD8") && jpeg.endsWith("\xFF\xD9"), qPrintable(c->name));
            const QImage image = QImage::fromData(jpeg, "JPG");
            QVERIFY2(!image.isNull(), qPrintable(c->name));
            QCOMPARE(image.size(), QSize(320, 400));
            // a drawing, not a blank: the glass stands out from the backdrop
            QSet<QRgb> colours;
            for (int y = 0; y < image.height(); y += 8)
                for (int x = 0; x < image.width(); x += 8)
                    colours << (image.pixel(x, y) & 0xf0f0f0);
            QVERIFY2(colours.size() > 20, qPrintable(c->name));
        }
        const int total = int(cocktails().size());
        // At least three quarters have a picture: with 40 cocktails, 30 or more.
        QVERIFY2(pictured * 4 >= total * 3, "most cocktails have a picture");
        QVERIFY2(pictured < total, "a few cocktails show the card without a picture");
    }

    void escape_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("rtf");
        QTest::newRow("plain") << QStringLiteral("4 cl de gin") << QByteArray("4 cl de gin");
        QTest::newRow("group and escape characters")
            << QStringLiteral("a\\b{c}") << QByteArray("a\\\\b\\{c\\}");
        QTest::newRow("accents") << QStringLiteral("Daïquiri glacé")
                                 << QByteArray("Da\\'efquiri glac\\'e9");
        QTest::newRow("1252 row 80-9F")
            << QStringLiteral("20 € d'œuf") << QByteArray("20 \\'80 d'\\'9cuf");
        QTest::newRow("half and guillemets")
            << QStringLiteral("½ « dry »") << QByteArray("\\'bd \\'ab dry \\'bb");
        // A tab becomes the \tab control word followed by the space that ends it.
        QTest::newRow("tab") << QStringLiteral("a\tb") << QByteArray("a\\tab b");
    }
    void escape()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, rtf);
        QCOMPARE(RtfBuilder::escape(text), rtf);
    }

    void escapeRefuses_data()
    {
        QTest::addColumn<QString>("text");
        // Anything outside Windows-1252, and a line break, makes escape throw SampleError.
        QTest::newRow("greek") << QStringLiteral("Ω");
        QTest::newRow("arrow") << QStringLiteral("a → b");
        QTest::newRow("outside the BMP") << QString::fromUtf8("\xF0\x9F\x8D\xB8");
        QTest::newRow("line break") << QStringLiteral("a\nb");
    }
    void escapeRefuses()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(mkdb::SampleError, RtfBuilder::escape(text));
    }

    // The rich edit's own form: the bullet group once, then only the bullet
    // text; control words delimited; formatting written only when it changes.
    void builderWritesTheRichEditForm()
    {
        // The colour table starts with an empty automatic entry, so colour 1 is the first colour
        // given.
        RtfBuilder rtf({QColor(128, 0, 0)});
        rtf.beginParagraph();
        rtf.addText(QStringLiteral("Préparation"), {.bold = true, .colour = 1, .size = 24});
        rtf.beginParagraph(RtfBuilder::Paragraph::Bullet);
        // Bold is still on from the heading, so no \b is written; the size falls back to \fs20.
        // The \b0 before " de rhum" gives two spaces: the word's delimiter and the text's own.
        rtf.addText(QStringLiteral("4 cl"), {.bold = true});
        rtf.addText(QStringLiteral(" de rhum"), {});
        rtf.beginParagraph(RtfBuilder::Paragraph::Bullet);
        // A second bullet in a row writes only its \pntext group, with no new \pard or \pn group.
        rtf.addText(QStringLiteral("Glaçons"), {});
        rtf.beginParagraph();
        rtf.addText(QStringLiteral("1. Verser"), {.italic = true});
        QCOMPARE(rtf.document(),
                 QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0\\fswiss"
                            "\\fcharset0 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}\r\n"
                            "{\\colortbl ;\\red128\\green0\\blue0;}\r\n"
                            "\\viewkind4\\uc1\\pard\\cf1\\b\\f0\\fs24 Pr\\'e9paration\\par\r\n"
                            "\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0"
                            "{\\pntxtb\\'b7}}\\fi-200\\li200\\cf0\\fs20 4 cl\\b0  de rhum\\par\r\n"
                            "{\\pntext\\f1\\'b7\\tab}Gla\\'e7ons\\par\r\n"
                            "\\pard\\i 1. Verser\\par\r\n"
                            "}\r\n"));
    }

    void builderRefusesAColourOutsideItsTable()
    {
        // With one colour given, the valid indices are 0 and 1, so 2 is out of the table.
        RtfBuilder rtf({QColor(0, 0, 128)});
        QVERIFY_THROWS_EXCEPTION(mkdb::SampleError,
                                 rtf.addText(QStringLiteral("x"), {.colour = 2}));
    }

    // Written by the tool's own writer into a real file, every value reads back
    // as it was given: accents through Windows-1252, bodies and pictures byte
    // for byte, no value cut by a column width.
    void storedInADatabaseFile()
    {
        TempDatabase db;
        mkdb::writeCollection(db.path(), TempDatabase::user(), TempDatabase::password(), families_);

        db::Attachment attachment;
        attachment.connect(db.path(), TempDatabase::user(), TempDatabase::password());
        db::Transaction tra;
        tra.start(attachment);
        db::Statement select(
            attachment,
            QStringLiteral("select f.FAMILLE, r.DESCRIPTION, r.PERSONNES, r.TXT_ACCOMPAGNEMENT, "
                           "r.CALORIES, r.QUALITE, r.DIFFICULTE, r.DATE_CREATION, "
                           "r.DATE_DERN_MODIF, r.INGREDIENTS, r.PREPARATION, r.IMAGE "
                           "from RECETTES r join FAMILLE f on f.IDFAMILLE = r.IDFAMILLE"));
        select.execute(tra);
        // A column without a blob reads as an empty array, which is what a cocktail without a
        // picture holds.
        auto blob = [&](int column) {
            const db::Value& v = select.value(column);
            return v.isBlobId() ? select.readBlob(v.blobId()) : QByteArray();
        };
        // Family and cocktail name together are unique, since sizeAndNames checks both levels for
        // duplicates.
        QHash<QString, const mkdb::SampleCocktail*> expected;
        for (const mkdb::SampleFamily& f : families_)
            for (const mkdb::SampleCocktail& c : f.cocktails)
                expected.insert(f.name + QLatin1Char('/') + c.name, &c);
        int rows = 0;
        while (select.fetch()) {
            ++rows;
            const QString key =
                select.value(0).toString() + QLatin1Char('/') + select.value(1).toString();
            const mkdb::SampleCocktail* c = expected.value(key);
            QVERIFY2(c, qPrintable(key));
            QCOMPARE(select.value(2).toString(), c->persons);
            QCOMPARE(select.value(3).toString(), c->garnish);
            QCOMPARE(select.value(4).toString(), c->calories);
            QCOMPARE(select.value(5).toInt(), c->quality);
            QCOMPARE(select.value(6).toInt(), c->difficulty);
            QCOMPARE(select.value(7).toDate(), c->created);
            QCOMPARE(select.value(8).toDate(), c->modified);
            QCOMPARE(blob(9), c->ingredientsRtf);
            QCOMPARE(blob(10), c->preparationRtf);
            QCOMPARE(blob(11), c->pictureJpeg);
        }
        // With every row matched to a cocktail, equal counts mean the file holds as many rows as
        // the collection has cocktails.
        QCOMPARE(rows, int(expected.size()));
    }

    // Writing a new collection where one already is replaces nothing and
    // says that the collection exists, for a file as on a server.
    void existingCollectionIsKept_data()
    {
        QTest::addColumn<bool>("onServer");
        QTest::addColumn<QString>("message"); // %1: the path as given
        // %1 is filled with the path exactly as passed to createDatabase.
        QTest::newRow("file") << false << "Le fichier %1 existe déjà : il n'est pas remplacé.";
        QTest::newRow("server") << true
                                << "La collection %1 existe déjà : elle n'est pas remplacée.";
    }
    void existingCollectionIsKept()
    {
        QFETCH(bool, onServer);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString file = dir.filePath("COCKTAILS.GDB");
        // On a server the path is the server's form for the same file, so the bytes are still read
        // straight from the folder.
        const QString path = onServer ? FirebirdServer::shared().pathOf(file) : file;
        mkdb::createDatabase(path, "sysdba", "vermouths");
        mkdb::writeCollection(path, "sysdba", "vermouths", families_);
        // A snapshot of the file's bytes, empty if it cannot be read.
        const QByteArray before = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QString error;
        try {
            // The second creation must throw; if it does not, error stays empty and the comparison
            // fails.
            mkdb::createDatabase(path, "sysdba", "vermouths");
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        QCOMPARE(error, message.arg(path));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file is byte for byte what it was before the refused creation.
        QVERIFY(f.readAll() == before);
    }
};

QTEST_MAIN(TestSampleCollection)
#include "tst_samplecollection.moc"
