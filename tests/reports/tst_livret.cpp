// The booklet on the sample collection: the cover, the contents and their
// page numbers, one or two cocktails a page, the footers, a family without
// cocktails, a cocktail whose preparation runs over three pages, the dialog
// that starts it, and the PDF read back page by page.
#include "controls/MyButton.h"
#include "mkdb/SampleCollection.h"
#include "mkdb/SampleWriter.h"
#include "reports/EditLivret.h"
#include "reports/OptionsLivret.h"
#include "support/FakeUi.h"
#include "support/TestDataModule.h"
#include "toolkit/bands/Units.h"
#include "toolkit/rtf/Rtf.h"
#include "toolkit/ui/PreviewWindow.h"

#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

using bands::Document;
using bands::Page;
using bands::PictureItem;
using bands::RichTextItem;
using bands::TextItem;
using Layout = TFrmEditLivret::Layout;

// Lets QTest data columns and QFETCH hold the layout enum.
Q_DECLARE_METATYPE(TFrmEditLivret::Layout)

namespace {

// Collects the texts of every item named `element`, in the page's item order.
QStringList textsOf(const Page& page, const QString& element)
{
    QStringList texts;
    for (const TextItem* t : page.all<TextItem>())
        if (t->element == element) texts << t->text;
    return texts;
}

QString textOf(const Page& page, const QString& element)
{
    // Returns an empty string when the page has no such item, so a missing item fails as a text
    // mismatch.
    const TextItem* t = page.find<TextItem>(element);
    return t ? t->text : QString();
}

// Runs pdftotext with -layout, sending the text to standard output. It waits at most 60 seconds.
// On a timeout or a non-zero exit it returns a message instead, so the caller's contains checks
// fail and print it.
QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("pdftotext failed: ") +
               QString::fromLocal8Bit(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Builds an RTF text of `count` paragraphs "prefix 1" to "prefix count", each ended by \par, in a
// single Arial font table.
QByteArray rtfLines(int count, const char* prefix)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\pard ";
    for (int i = 1; i <= count; ++i)
        rtf += QByteArray(prefix) + ' ' + QByteArray::number(i) + "\\par ";
    return rtf + "}";
}

// The sample collection in a fresh collection file, opened as at start-up.
struct SampleCollection {
    // Declared before families, so the data module exists when the constructor writes the
    // collection into its file.
    TestDataModule t;
    QList<mkdb::SampleFamily> families = mkdb::sampleCollection();

    SampleCollection()
    {
        // Writes the sample families into the module's file, then restarts the module so it opens
        // the file as at start-up.
        mkdb::writeCollection(t.path(), TempDatabase::user(), TempDatabase::password(), families);
        t.restart();
    }

    double keyOf(const QString& family)
    {
        // Looks the family up by name and returns its key as a double, the form the booklet and
        // data module take.
        return t
            .scalar(QStringLiteral("select IDFAMILLE from FAMILLE where FAMILLE = :N"),
                    {{QStringLiteral("N"), family}})
            .toDouble();
    }

    // The family with the most cocktails.
    const mkdb::SampleFamily& largest() const
    {
        // std::max_element keeps the first of equal sizes, so ties pick the earliest family. The
        // reference points into `families` and lives as long as this object.
        return *std::max_element(
            families.begin(), families.end(),
            [](const auto& a, const auto& b) { return a.cocktails.size() < b.cocktails.size(); });
    }
};

// What a booklet shows, read off its pages.
struct Reading {
    // Contents lines in order: the cocktail's name and the page printed.
    QList<std::pair<QString, QString>> contents;
    // Family headings of the contents, only present when the booklet spans several families.
    QStringList contentsFamilies;
    // The cocktails in the order of their pages, and the page (from 1) each
    // begins on.
    QStringList cocktails;
    // Page numbers count from 1, as printed. QHash::insert replaces, so a name met twice keeps its
    // later page.
    QHash<QString, int> startsOn;
    // Stays 0 when no page shows a cocktail.
    int firstCocktailPage = 0;

    explicit Reading(const Document& document)
    {
        for (int p = 0; p < document.pageCount(); ++p) {
            const Page& page = document.page(p);
            const auto texts = page.all<TextItem>();
            // Depends on each page number item coming right after its name item in the page's
            // order.
            for (size_t i = 0; i < texts.size(); ++i) {
                if (texts[i]->element == QStringLiteral("LivSommaireFamille"))
                    contentsFamilies << texts[i]->text;
                if (texts[i]->element != QStringLiteral("LivSommairePage")) continue;
                // The line's name comes just before its page number.
                contents.append({texts[i - 1]->text, texts[i]->text});
            }
            for (const QString& name : textsOf(page, QStringLiteral("LivCocktail"))) {
                cocktails << name;
                startsOn.insert(name, p + 1);
                // Only the first page showing a cocktail sets this.
                if (!firstCocktailPage) firstCocktailPage = p + 1;
            }
        }
    }
};

// Contents lines name the cocktails in the order of their pages, with the
// page each begins on.
void checkContents(const Reading& r)
{
    // One contents line per cocktail page entry, in the same order; page numbers are compared as
    // the printed strings.
    QCOMPARE(r.contents.size(), r.cocktails.size());
    for (qsizetype i = 0; i < r.contents.size(); ++i) {
        QCOMPARE(r.contents[i].first, r.cocktails[i]);
        QCOMPARE(r.contents[i].second, QString::number(r.startsOn.value(r.cocktails[i])));
    }
}

// Every page after the cover is numbered, and its footer names the family of
// the cocktails on it (the booklet's name on the contents).
void checkFooters(const Document& document, const QString& bookName)
{
    // The cover, page index 0, carries no page number.
    QVERIFY(!document.page(0).find<TextItem>(QStringLiteral("QRExpr1")));
    // Contents pages come before any family heading, so their footer shows the booklet's own name.
    QString family = bookName;
    for (int p = 1; p < document.pageCount(); ++p) {
        const Page& page = document.page(p);
        // Page index p prints as "Page p+1": the third page (index 2) shows "Page 3".
        QCOMPARE(textOf(page, QStringLiteral("QRExpr1")), QStringLiteral("Page %1").arg(p + 1));
        const QStringList families = textsOf(page, QStringLiteral("LivFamille"));
        // A page without a heading keeps the previous family, so continuation pages carry it on. A
        // page mixing two families fails, since every heading must equal the last one.
        if (!families.isEmpty()) family = families.last(); // continuation pages keep the last
        for (const QString& f : families)
            QCOMPARE(f, family);
        QCOMPARE(textOf(page, QStringLiteral("LivPiedFamille")), family);
    }
}

// Takes the list by value and sorts that copy, for order-free comparisons.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

QStringList namesOf(const mkdb::SampleFamily& family)
{
    QStringList names;
    for (const mkdb::SampleCocktail& c : family.cocktails)
        names << c.name;
    return names;
}

} // namespace

class TestLivret : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void familyBooklet_data();
    void familyBooklet();
    void wholeCollection_data();
    void wholeCollection();
    void familyWithoutCocktails();
    void preparationOverThreePages_data();
    void preparationOverThreePages();
    void dialogStartsThePreview_data();
    void dialogStartsThePreview();
    void pdfReadsBackPageByPage();
};

void TestLivret::initTestCase()
{
    // Sets the default locale to French for every test of this class.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TestLivret::familyBooklet_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<int>("perPage");
    QTest::newRow("one cocktail a page") << Layout::OneCocktailPerPage << 1;
    QTest::newRow("two cocktails a page") << Layout::TwoCocktailsPerPage << 2;
}

void TestLivret::familyBooklet()
{
    QFETCH(Layout, layout);
    QFETCH(int, perPage);
    SampleCollection s;
    const mkdb::SampleFamily& family = s.largest();
    QVERIFY(family.cocktails.size() >= 3);

    // A family key makes a one-family booklet named after the family.
    TFrmEditLivret booklet(nullptr, s.keyOf(family.name), layout);
    QCOMPARE(booklet.bookName(), family.name);
    const auto document = booklet.prepare();
    QCOMPARE(document->title(), QStringLiteral("Livret - %1").arg(family.name));

    // The cover.
    const Page& cover = document->page(0);
    QCOMPARE(textOf(cover, QStringLiteral("LivTitre")), QStringLiteral("Livret de cocktails"));
    QCOMPARE(textOf(cover, QStringLiteral("LivNom")), family.name);
    QCOMPARE(textOf(cover, QStringLiteral("LivNombre")),
             QStringLiteral("%1 cocktails").arg(family.cocktails.size()));
    const TextItem* name = cover.find<TextItem>(QStringLiteral("LivNom"));
    // Centre at 105 mm: half the page width of 210 mm.
    QVERIFY(std::abs(name->rect.center().x() - 105) < 0.01); // centred on the paper
    // The contents follow the cover, on page index 1.
    QCOMPARE(textOf(document->page(1), QStringLiteral("LivSommaire")), QStringLiteral("Sommaire"));

    const Reading r(*document);
    QCOMPARE(sorted(r.cocktails), sorted(namesOf(family)));
    checkContents(r);
    // A one-family booklet has no family headings in its contents.
    QVERIFY(r.contentsFamilies.isEmpty()); // one family: no family headings
    checkFooters(*document, family.name);

    // One or two cocktails on every page; two share a page when they fit.
    int shared = 0;
    // Counts, from the first cocktail page on, the pages holding two cocktails. None may exceed
    // perPage.
    for (int p = r.firstCocktailPage - 1; p < document->pageCount(); ++p) {
        const int on = int(textsOf(document->page(p), QStringLiteral("LivCocktail")).size());
        QVERIFY(on <= perPage);
        shared += on == 2;
    }
    // The half-page layout must share at least one page; the full-page layout never does.
    QCOMPARE(shared > 0, perPage == 2);
    if (perPage == 1)
        QCOMPARE(document->pageCount(), r.firstCocktailPage - 1 + int(family.cocktails.size()));

    // One cocktail's page: what the card shows.
    for (const mkdb::SampleCocktail& c : family.cocktails) {
        const Page& page = document->page(r.startsOn.value(c.name) - 1);
        // Its items: those after its name on the page.
        const auto texts = page.all<TextItem>();
        // Items are searched from this cocktail's name onward. On a shared page the first match is
        // then its own and not the other cocktail's: the second cocktail's items come after its
        // own name.
        const auto start = std::find_if(texts.begin(), texts.end(), [&](const TextItem* t) {
            return t->element == QStringLiteral("LivCocktail") && t->text == c.name;
        });
        QVERIFY(start != texts.end());
        const auto after = [&](const char* element) {
            for (auto it = start; it != texts.end(); ++it)
                if ((*it)->element == QLatin1String(element)) return (*it)->text;
            return QString();
        };
        // The grade texts are those of the QUALITE and DIFFICULTE rows whose NUMERO is the
        // cocktail's grade.
        QCOMPARE(after("LivQualite"),
                 s.t.scalar(QStringLiteral("select CRITERE from QUALITE where NUMERO = :N"),
                            {{QStringLiteral("N"), c.quality}})
                     .toString());
        QCOMPARE(after("LivDifficulte"),
                 s.t.scalar(QStringLiteral("select VALEUR from DIFFICULTE where NUMERO = :N"),
                            {{QStringLiteral("N"), c.difficulty}})
                     .toString());
        QCOMPARE(after("LivAccompagnement"), c.garnish);
        QCOMPARE(after("LivPersonnes"), c.persons);
        QCOMPARE(after("LivQualiteTitre"), QStringLiteral("Qualité :"));
        QCOMPARE(after("LivIngredientsTitre"), QStringLiteral("Ingrédients"));
        QCOMPARE(after("LivPreparationTitre"), QStringLiteral("Préparation"));
    }
    // Rich texts and pictures, in page order, one of each per cocktail.
    QStringList ingredients, preparations;
    int pictures = 0;
    // Collects rich texts and pictures in page order, so index i belongs to the i-th cocktail of
    // `r.cocktails`.
    for (const Page& page : document->pages()) {
        for (const RichTextItem* rich : page.all<RichTextItem>()) {
            if (rich->element == QStringLiteral("LivIngredients")) ingredients << rich->text();
            if (rich->element == QStringLiteral("LivPreparation")) preparations << rich->text();
        }
        for (const PictureItem* picture : page.all<PictureItem>()) {
            QCOMPARE(picture->element, QStringLiteral("LivImage"));
            QVERIFY(!picture->picture().isNull());
            ++pictures;
        }
    }
    QCOMPARE(ingredients.size(), family.cocktails.size());
    int pictured = 0;
    for (const mkdb::SampleCocktail& c : family.cocktails) {
        pictured += !c.pictureJpeg.isEmpty();
        // The cocktail's position in page order picks its ingredients and preparation. Each is
        // compared with the plain text of its stored RTF read through rtf::read.
        const qsizetype at = r.cocktails.indexOf(c.name);
        QTextDocument expected;
        rtf::read(c.ingredientsRtf, expected);
        QCOMPARE(ingredients.at(at), expected.toPlainText());
        rtf::read(c.preparationRtf, expected);
        QCOMPARE(preparations.at(at), expected.toPlainText());
    }
    // One picture per cocktail with a JPEG, none for the others.
    QCOMPARE(pictures, pictured);
}

void TestLivret::wholeCollection_data()
{
    // Same rows as familyBooklet: both layouts.
    familyBooklet_data();
}

void TestLivret::wholeCollection()
{
    QFETCH(Layout, layout);
    QFETCH(int, perPage);
    SampleCollection s;
    // No family key: the whole collection, named COCKTAILS.
    TFrmEditLivret booklet(nullptr, std::nullopt, layout);
    QCOMPARE(booklet.bookName(), QStringLiteral("COCKTAILS"));
    const auto document = booklet.prepare();

    QStringList all, withCocktails;
    for (const mkdb::SampleFamily& f : s.families) {
        all << namesOf(f);
        // Empty families count on the cover's family total but get no contents heading.
        if (!f.cocktails.isEmpty()) withCocktails << f.name;
    }
    const Page& cover = document->page(0);
    QCOMPARE(textOf(cover, QStringLiteral("LivNom")), QStringLiteral("COCKTAILS"));
    QCOMPARE(textOf(cover, QStringLiteral("LivSousTitre")),
             QStringLiteral("%1 familles").arg(s.families.size()));
    QCOMPARE(textOf(cover, QStringLiteral("LivNombre")),
             QStringLiteral("%1 cocktails").arg(all.size()));

    const Reading r(*document);
    QCOMPARE(sorted(r.cocktails), sorted(all));
    checkContents(r);
    // The contents are headed family by family, each once.
    QCOMPARE(sorted(r.contentsFamilies), sorted(withCocktails));
    checkFooters(*document, QStringLiteral("COCKTAILS"));

    // Every family begins a page: the first cocktail of a family is at the
    // top of its page.
    QString previous;
    // A heading whose family differs from the one before must be the page's first heading and sit
    // at 10 mm, the top margin. A continuation heading with the same family may sit anywhere.
    for (int p = r.firstCocktailPage - 1; p < document->pageCount(); ++p) {
        const Page& page = document->page(p);
        const auto families = page.all<TextItem>();
        bool first = true;
        for (const TextItem* t : families) {
            if (t->element != QStringLiteral("LivFamille")) continue;
            if (t->text != previous) {
                QVERIFY2(first && std::abs(t->rect.top() - 10) < 1e-6, qPrintable(t->text));
                previous = t->text;
            }
            first = false;
        }
        QVERIFY(textsOf(page, QStringLiteral("LivCocktail")).size() <= perPage);
    }
}

void TestLivret::familyWithoutCocktails()
{
    // A plain data module, not the sample collection: one empty family and one other family with a
    // cocktail.
    TestDataModule t;
    const double empty = t.addFamily(QStringLiteral("Vide"));
    t.addCocktail(t.addFamily(QStringLiteral("Rhum")), QStringLiteral("Mojito"));
    TFrmEditLivret booklet(nullptr, empty, Layout::OneCocktailPerPage);
    const auto document = booklet.prepare();
    // The cover alone: no contents, no cocktail page.
    QCOMPARE(document->pageCount(), 1);
    QCOMPARE(textOf(document->page(0), QStringLiteral("LivNom")), QStringLiteral("Vide"));
    QCOMPARE(textOf(document->page(0), QStringLiteral("LivNombre")),
             QStringLiteral("Aucun cocktail"));
}

void TestLivret::preparationOverThreePages_data()
{
    familyBooklet_data();
}

void TestLivret::preparationOverThreePages()
{
    QFETCH(Layout, layout);
    SampleCollection s;
    const mkdb::SampleFamily& family = s.largest();
    const double key = s.keyOf(family.name);
    // Named to come before most of the family, so that the pages of those
    // after it move.
    const double longOne = s.t.addCocktail(key, QStringLiteral("B long"));
    // 200 paragraphs of preparation, far more than one page holds.
    s.t.exec(QStringLiteral("update RECETTES set PREPARATION = :P where IDRECETTE = :K"),
             {{QStringLiteral("P"), rtfLines(200, "\\'c9tape")}, {QStringLiteral("K"), longOne}});

    TFrmEditLivret booklet(nullptr, key, layout);
    const auto document = booklet.prepare();
    const Reading r(*document);
    checkContents(r);
    checkFooters(*document, family.name);
    const qsizetype at = r.cocktails.indexOf(QStringLiteral("B long"));
    // The long cocktail must be found and must have a cocktail after it, whose start page bounds
    // its pages.
    QVERIFY(at >= 0 && at + 1 < r.cocktails.size());
    // The preparation runs over three pages (the last shared in the half-page
    // layout with the next cocktail, when there is room).
    const int first = r.startsOn.value(QStringLiteral("B long"));
    const int next = r.startsOn.value(r.cocktails.at(at + 1));
    // One a page: pages first, first+1 and first+2 before the next cocktail, so at least 3 apart.
    // Half-page: the third page may be shared with the next cocktail, so at least 2.
    QVERIFY2(next - first >= (layout == Layout::OneCocktailPerPage ? 3 : 2),
             qPrintable(QStringLiteral("%1 then %2").arg(first).arg(next)));
    QStringList steps;
    // Runs from the long cocktail's first page up to and including the next cocktail's start page.
    // Only slices starting with "Étape" count, leaving out the next cocktail's preparation.
    for (int p = first - 1; p < next; ++p)
        for (const RichTextItem* rich : document->page(p).all<RichTextItem>())
            if (rich->element == QStringLiteral("LivPreparation") &&
                rich->text().startsWith(QStringLiteral("Étape")))
                steps << rich->text().split(u'\n');
    // Each step appears once, in order, across the slices.
    QCOMPARE(steps.size(), 200);
    QCOMPARE(steps.first(), QStringLiteral("Étape 1"));
    QCOMPARE(steps.last(), QStringLiteral("Étape 200"));
}

void TestLivret::dialogStartsThePreview_data()
{
    QTest::addColumn<bool>("withFamily");
    QTest::addColumn<QString>("chosen"); // the radio buttons clicked
    QTest::addColumn<bool>("confirm");
    // An empty string marks the cancelled row, where no preview may appear.
    QTest::addColumn<QString>("printed"); // the cover's name; empty: no preview
    QTest::addColumn<int>("maxPerPage");
    QTest::newRow("the family") << true << "" << true << "Rhum" << 1;
    QTest::newRow("the family, two a page") << true << "RbDeuxParPage" << true << "Rhum" << 2;
    QTest::newRow("the collection") << true << "RbCollection" << true << "COCKTAILS" << 1;
    QTest::newRow("from the main window") << false << "RbDeuxParPage" << true << "COCKTAILS" << 2;
    // maxPerPage is unused here, since the test returns before reading it.
    QTest::newRow("cancelled") << true << "RbCollection" << false << "" << 0;
}

void TestLivret::dialogStartsThePreview()
{
    QFETCH(bool, withFamily);
    QFETCH(QString, chosen);
    QFETCH(bool, confirm);
    QFETCH(QString, printed);
    QFETCH(int, maxPerPage);
    TestDataModule t;
    const double rhum = t.addFamily(QStringLiteral("Rhum"));
    const double gin = t.addFamily(QStringLiteral("Gin"));
    for (const char* name : {"Mojito", "Daïquiri", "Zombie"})
        t.addCocktail(rhum, QString::fromUtf8(name));
    t.addCocktail(gin, QStringLiteral("Martini"));

    FakeUi fake;
    QWidget owner;
    fake.answerDialog([&](QDialog& d) {
        auto& dialog = static_cast<TFrmOptionsLivret&>(d);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Livret"));
        // The family choice is shown only when a family key is passed, and is then checked by
        // default; otherwise the collection is. One cocktail a page is the default.
        QCOMPARE(dialog.RbFamille->isVisibleTo(&dialog), withFamily);
        if (withFamily) QCOMPARE(dialog.RbFamille->text(), QStringLiteral("La famille « Rhum »"));
        QVERIFY((withFamily ? dialog.RbFamille : dialog.RbCollection)->isChecked());
        QVERIFY(dialog.RbUnParPage->isChecked());
        if (!chosen.isEmpty()) {
            auto* button = dialog.findChild<QRadioButton*>(chosen);
            // Clicks 8 pixels from the left, at mid-height, on the radio button's left side.
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        }
        // OK or Cancel, as the row says.
        QWidget* close = confirm ? static_cast<QWidget*>(dialog.BtnOk) : dialog.BtnAnnuler;
        QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    });
    // The family name is passed even when no key is given; the family choice is then hidden, as
    // checked in the answer.
    TFrmOptionsLivret::run(&owner, withFamily ? std::optional<double>(rhum) : std::nullopt,
                           QStringLiteral("Rhum"));
    QCOMPARE(fake.dialogs, QStringList{QStringLiteral("FrmOptionsLivret")});
    QVERIFY(fake.unexpected.isEmpty());
    // Everything the command created under the owner was gone when run returned.
    QVERIFY(owner.children().isEmpty()); // dialog and booklet went with the command
    if (printed.isEmpty()) {
        QVERIFY(fake.previews.empty());
        return;
    }
    QCOMPARE(fake.previews.size(), size_t(1));
    const auto* document = dynamic_cast<const Document*>(fake.previews[0].get());
    QVERIFY(document);
    QCOMPARE(textOf(document->page(0), QStringLiteral("LivNom")), printed);
    const Reading r(*document);
    // Rhum has 3 cocktails; the collection adds Gin's Martini for 4.
    QCOMPARE(r.cocktails.size(), printed == QStringLiteral("Rhum") ? 3 : 4);
    int most = 0;
    for (const Page& page : document->pages())
        most = std::max(most, int(textsOf(page, QStringLiteral("LivCocktail")).size()));
    QCOMPARE(most, maxPerPage);
}

void TestLivret::pdfReadsBackPageByPage()
{
    SampleCollection s;
    const mkdb::SampleFamily& family = s.largest();
    TFrmEditLivret booklet(nullptr, s.keyOf(family.name), Layout::OneCocktailPerPage);
    const auto document = booklet.prepare();
    const Reading r(*document);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("livret.pdf"));
    ui::writePdf(*document, path);
    // Every page ends in a form feed, so splitting gives pageCount + 1 parts, the last after the
    // final feed.
    const QStringList pages = pdfText(path).split(u'\f');
    // pdftotext ends every page with a form feed.
    QCOMPARE(pages.size() - 1, document->pageCount());
    QVERIFY2(pages[0].contains(QStringLiteral("Livret de cocktails")), qPrintable(pages[0]));
    QVERIFY(pages[0].contains(family.name));
    QVERIFY(pages[1].contains(QStringLiteral("Sommaire")));
    for (int p = 1; p < document->pageCount(); ++p)
        QVERIFY2(pages[p].contains(QStringLiteral("Page %1").arg(p + 1)), qPrintable(pages[p]));
    // Each contents line, as printed, names the page that shows the cocktail.
    for (const auto& [name, number] : r.contents) {
        // The contents line as printed: the escaped name, spaces, the page number, and nothing
        // else on the line.
        const QRegularExpression line(
            QStringLiteral("^\\s*%1\\s+%2\\s*$").arg(QRegularExpression::escape(name), number),
            QRegularExpression::MultilineOption);
        QVERIFY2(pages[1].contains(line), qPrintable(name + u' ' + number + u'\n' + pages[1]));
        // The page the line points to, counted from 1, must show the cocktail's name and its
        // preparation heading.
        const QString& shown = pages[number.toInt() - 1];
        QVERIFY2(shown.contains(name) && shown.contains(QStringLiteral("Préparation")),
                 qPrintable(name));
    }
}

BRIMVALE_UI_TEST_MAIN(TestLivret)
#include "tst_livret.moc"
