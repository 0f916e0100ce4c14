// The printed reports at scale: the family list of 10,000 families (239
// pages), a cocktail card whose preparation runs over three pages, and the
// booklet of a family of 1,000 cocktails with pictures (one a page, or two;
// its own database, /tmp/brimvale-bench-livret.gdb, or BRIMVALE_BENCH_LIVRET_DB).
// Measured: preparing the pages, writing them to PDF, painting them as the
// preview does, per page; the heap a prepared page holds, the heap that
// painting adds per page already painted, and the peak resident size.
// The database is written once into /tmp/brimvale-bench-reports.gdb and
// reused (delete it to rebuild); PDFs go to /tmp/brimvale-bench-*.pdf.
#include "data/DataModule.h"
#include "mkdb/Schema.h"
#include "reports/EditFamille.h"
#include "reports/EditFicheRecette.h"
#include "reports/EditLivret.h"
#include "support/TestDataModule.h"
#include "toolkit/db/Statement.h"
#include "toolkit/picture/Jpeg.h"
#include "toolkit/ui/Fonts.h"
#include "toolkit/ui/PreviewWindow.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <sys/resource.h>

namespace {

const QString kPath = QStringLiteral("/tmp/brimvale-bench-reports.gdb");
constexpr int kFamilies = 10000;
constexpr double kCardFamily = kFamilies + 1;
constexpr double kCardCocktail = 1;

QByteArray preparationRtf()
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times New "
                     "Roman;}}{\\colortbl;\\red0\\green0\\blue128;}\\pard ";
    for (int i = 1; i <= 170; ++i) {
        rtf += "\\b " + QByteArray::number(i) +
               ".\\b0  M\\'e9langer \\i d\\'e9licatement\\i0  "
               "le sirop, le jus de citron vert et le rhum ambr\\'e9";
        if (i % 10 == 0) rtf += " \\cf1\\fs24 puis go\\'fbter\\cf0\\fs16";
        rtf += "\\par ";
    }
    return rtf + "}";
}

QByteArray ingredientsRtf()
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\pard ";
    for (int i = 1; i <= 12; ++i)
        rtf += "\\b " + QByteArray::number(i) + " cl\\b0  d'ingr\\'e9dient\\par ";
    return rtf + "}";
}

QByteArray photo()
{
    QImage image(800, 1200, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 800, 1200);
    gradient.setColorAt(0, QColor(250, 230, 200));
    gradient.setColorAt(1, QColor(180, 40, 60));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    return picture::jpeg::encode(image, 85);
}

void buildDatabase()
{
    if (QFile::exists(kPath)) return;
    mkdb::createDatabase(kPath, "sysdba", "vermouths");
    db::Attachment a;
    a.connect(kPath, "sysdba", "vermouths");
    db::Transaction t;
    t.start(a);
    {
        db::Statement fam(a, "insert into FAMILLE (IDFAMILLE, FAMILLE) values (:K, :N)");
        for (int i = 1; i <= kFamilies + 1; ++i) {
            fam.setParam("K", double(i));
            fam.setParam(
                "N",
                i <= kFamilies
                    ? QStringLiteral("Famille de cocktails n\u00b0%1").arg(i, 5, 10, QChar(u'0'))
                    : QStringLiteral("Zz planteurs"));
            fam.execute(t);
        }
        db::Statement rec(a, "insert into RECETTES (IDRECETTE, IDFAMILLE, DESCRIPTION, "
                             "PERSONNES, TXT_ACCOMPAGNEMENT, DATE_CREATION, QUALITE, DIFFICULTE, "
                             "INGREDIENTS, PREPARATION, IMAGE) values (:K, :F, :D, :P, :A, :DC, "
                             "5, 3, :I, :PR, :IMG)");
        rec.setParam("K", kCardCocktail);
        rec.setParam("F", kCardFamily);
        rec.setParam("D", QStringLiteral("Planteur des îles"));
        rec.setParam("P", QStringLiteral("Pour 6 personnes"));
        rec.setParam("A", QStringLiteral("Rondelles d'orange"));
        rec.setParam("DC", QDate(2004, 7, 14));
        rec.setParam("I", ingredientsRtf());
        rec.setParam("PR", preparationRtf());
        rec.setParam("IMG", photo());
        rec.execute(t);
        db::Statement gens(a, "SET GENERATOR GEN_FAMILLE TO 20000");
        gens.execute(t);
    }
    t.commit();
}

long heapInUse()
{
    return long(mallinfo2().uordblks);
}

struct Module {
    TDM dm;
    Module()
    {
        buildDatabase();
        openAsAtStartUp(dm, kPath);
        dm.IBFAMILLE->last(); // every family fetched once, outside the timings
    }
};

Module& module()
{
    static Module m;
    return m;
}

// Puts the lists on the card's cocktail, unless they are there already:
// locating among 10,000 families is no part of printing a card.
void showCard()
{
    TDM& dm = module().dm;
    if (dm.IBFAMILLE->fieldByName("IDFAMILLE").asFloat() == kCardFamily &&
        dm.IBRECETTES->fieldByName("IDRECETTE").asFloat() == kCardCocktail)
        return;
    if (!dm.IBFAMILLE->locate("IDFAMILLE", kCardFamily) ||
        !dm.IBRECETTES->locate("IDRECETTE", kCardCocktail))
        throw std::runtime_error("card not found");
}

// Per-page figures shared by the benchmarks below.
void countPages(benchmark::State& state, int pages)
{
    state.counters["pages"] = pages;
    state.counters["pages_per_s"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
}

std::unique_ptr<bands::Document> prepare(int report)
{
    module();
    if (report == 0) {
        TFrmEditFamille layout(nullptr);
        return layout.QuickRep1->prepare();
    }
    showCard();
    TFrmEditFicheRecette layout(nullptr);
    return layout.QuickRep1->prepare();
}

const char* label(int report)
{
    return report == 0 ? "10,000 families" : "three-page card";
}

QString pdfPath(int report)
{
    return report == 0 ? QStringLiteral("/tmp/brimvale-bench-familles.pdf")
                       : QStringLiteral("/tmp/brimvale-bench-fiche.pdf");
}

int expectedPages(int report)
{
    return report == 0 ? 239 : 3;
}

void BM_Prepare(benchmark::State& state)
{
    const int report = int(state.range(0));
    module();
    int pages = 0;
    for (auto _ : state)
        pages = prepare(report)->pageCount();
    if (pages != expectedPages(report)) state.SkipWithError("unexpected page count");
    countPages(state, pages);
    state.SetLabel(label(report));
}
BENCHMARK(BM_Prepare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WritePdf(benchmark::State& state)
{
    const int report = int(state.range(0));
    const auto document = prepare(report);
    for (auto _ : state)
        ui::writePdf(*document, pdfPath(report));
    countPages(state, document->pageCount());
    state.counters["pdf_bytes"] = double(QFile(pdfPath(report)).size());
    state.SetLabel(label(report));
}
BENCHMARK(BM_WritePdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The card's three pages written ten times over into one PDF: what a page
// costs once the document's one-time work (embedding its fonts, compressing
// its picture) is done, compared with BM_WritePdf/1.
void BM_WritePdfCardPagesRepeated(benchmark::State& state)
{
    const auto card = prepare(1);
    bands::Document repeated(card->setup(), card->title());
    for (int copy = 0; copy < 10; ++copy)
        for (const bands::Page& page : card->pages())
            repeated.pages().push_back(page);
    for (auto _ : state)
        ui::writePdf(repeated, QStringLiteral("/tmp/brimvale-bench-fiche-x10.pdf"));
    countPages(state, repeated.pageCount());
    state.SetLabel("three-page card, ten times");
}
BENCHMARK(BM_WritePdfCardPagesRepeated)->Unit(benchmark::kMillisecond);

// The whole road of a report to PDF: the target is under 5 ms per page.
void BM_PrepareAndWritePdf(benchmark::State& state)
{
    const int report = int(state.range(0));
    module();
    int pages = 0;
    for (auto _ : state) {
        const auto document = prepare(report);
        ui::writePdf(*document, pdfPath(report));
        pages = document->pageCount();
    }
    countPages(state, pages);
    state.SetLabel(label(report));
}
BENCHMARK(BM_PrepareAndWritePdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A page as the preview paints it: the whole page on a screen of 96 dpi.
void BM_PaintPreviewPage(benchmark::State& state)
{
    const int report = int(state.range(0));
    const auto document = prepare(report);
    QImage screen(794, 1123, QImage::Format_ARGB32_Premultiplied); // A4 at 96 dpi
    int page = 0;
    for (auto _ : state) {
        screen.fill(Qt::white);
        QPainter painter(&screen);
        document->paintPage(painter, page, QRectF(screen.rect()));
        page = (page + 1) % document->pageCount();
    }
    countPages(state, 1);
    state.SetLabel(label(report));
}
BENCHMARK(BM_PaintPreviewPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Heap: what a prepared page holds, and what painting to PDF adds per page
// once it is under way (it should not grow with the pages already painted).
// The card's pages are painted forty times over, to have pages enough; the
// first thirty pages bring in the fonts' glyphs and the picture.
void BM_Memory(benchmark::State& state)
{
    const int report = int(state.range(0));
    module();
    double perPreparedPage = 0;
    double perPaintedPage = 0;
    for (auto _ : state) {
        const long before = heapInUse();
        const auto document = prepare(report);
        perPreparedPage = double(heapInUse() - before) / document->pageCount();

        std::vector<int> order;
        for (int copy = 0; copy < (report == 1 ? 40 : 1); ++copy)
            for (int i = 0; i < document->pageCount(); ++i)
                order.push_back(i);
        QPdfWriter writer(pdfPath(report));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        const QRectF paper(0, 0, writer.width(), writer.height());
        constexpr size_t kSettled = 29;
        long atSettled = 0;
        for (size_t n = 0; n < order.size(); ++n) {
            if (n > 0) writer.newPage();
            document->paintPage(painter, order[n], paper);
            if (n == kSettled) atSettled = heapInUse();
        }
        perPaintedPage = double(heapInUse() - atSettled) / double(order.size() - 1 - kSettled);
        painter.end();
    }
    state.counters["heap_per_prepared_page"] = perPreparedPage;
    state.counters["heap_per_painted_page"] = perPaintedPage;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
    state.SetLabel(label(report));
}
BENCHMARK(BM_Memory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// The booklet: a family of 1,000 cocktails, each with six ingredients, eight
// steps and a picture of 240 x 360 pixels, in a database of its own.
constexpr int kBookletCocktails = 1000;

QString bookletPath()
{
    const QString set = qEnvironmentVariable("BRIMVALE_BENCH_LIVRET_DB");
    return set.isEmpty() ? QStringLiteral("/tmp/brimvale-bench-livret.gdb") : set;
}

void buildBookletDatabase()
{
    if (QFile::exists(bookletPath())) return;
    mkdb::createDatabase(bookletPath(), "sysdba", "vermouths");
    db::Attachment a;
    a.connect(bookletPath(), "sysdba", "vermouths");
    db::Transaction t;
    t.start(a);
    {
        db::Statement fam(a, "insert into FAMILLE (IDFAMILLE, FAMILLE) values (1, 'Planteurs')");
        fam.execute(t);
        QImage small = QImage::fromData(photo()).scaled(240, 360);
        const QByteArray picture = picture::jpeg::encode(small, 85);
        QByteArray preparation = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\pard ";
        for (int i = 1; i <= 8; ++i)
            preparation += "\\b " + QByteArray::number(i) +
                           ".\\b0  M\\'e9langer le sirop, le jus de citron vert et le rhum\\par ";
        preparation += "}";
        // Six ingredients: a cocktail fits in half a page.
        QByteArray ingredients = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\pard ";
        for (int i = 1; i <= 6; ++i)
            ingredients += "\\b " + QByteArray::number(i) + " cl\\b0  d'ingr\\'e9dient\\par ";
        ingredients += "}";
        db::Statement rec(a, "insert into RECETTES (IDRECETTE, IDFAMILLE, DESCRIPTION, "
                             "PERSONNES, TXT_ACCOMPAGNEMENT, DATE_CREATION, QUALITE, DIFFICULTE, "
                             "INGREDIENTS, PREPARATION, IMAGE) values (:K, 1, :D, :P, :A, :DC, "
                             "5, 3, :I, :PR, :IMG)");
        for (int i = 1; i <= kBookletCocktails; ++i) {
            rec.setParam("K", double(i));
            rec.setParam("D", QStringLiteral("Planteur n\u00b0%1").arg(i, 5, 10, QChar(u'0')));
            rec.setParam("P", QStringLiteral("Pour 6 personnes"));
            rec.setParam("A", QStringLiteral("Rondelles d'orange"));
            rec.setParam("DC", QDate(2004, 7, 14));
            rec.setParam("I", ingredients);
            rec.setParam("PR", preparation);
            rec.setParam("IMG", picture);
            rec.execute(t);
        }
        db::Statement gens(a, "SET GENERATOR GEN_RECETTES TO 2000");
        gens.execute(t);
    }
    t.commit();
}

// The booklet database's own data module, opened once; DM names it only
// while a booklet benchmark runs.
TDM* bookletModule()
{
    static TDM* module = [] {
        buildBookletDatabase();
        TDM* previous = DM;
        auto* dm = new TDM; // becomes DM
        openAsAtStartUp(*dm, bookletPath());
        DM = previous;
        return dm;
    }();
    return module;
}

// Prepares the booklet (range 0: one cocktail a page; 1: two), writes it to
// PDF once, and gives pages per second of each step, the heap per prepared
// page and the peak resident size.
void BM_Livret(benchmark::State& state)
{
    const auto layout = state.range(0) == 0 ? TFrmEditLivret::Layout::OneCocktailPerPage
                                            : TFrmEditLivret::Layout::TwoCocktailsPerPage;
    TDM* previous = DM;
    DM = bookletModule();
    int pages = 0;
    double prepareSeconds = 0, pdfSeconds = 0, heapPerPage = 0;
    for (auto _ : state) {
        const long before = heapInUse();
        QElapsedTimer clock;
        clock.start();
        TFrmEditLivret booklet(nullptr, 1.0, layout);
        const auto document = booklet.prepare();
        prepareSeconds = clock.nsecsElapsed() / 1e9;
        heapPerPage = double(heapInUse() - before) / document->pageCount();
        clock.restart();
        ui::writePdf(*document, QStringLiteral("/tmp/brimvale-bench-livret.pdf"));
        pdfSeconds = clock.nsecsElapsed() / 1e9;
        pages = document->pageCount();
    }
    DM = previous;
    state.counters["pages"] = pages;
    state.counters["prepare_pages_per_s"] = pages / prepareSeconds;
    state.counters["pdf_pages_per_s"] = pages / pdfSeconds;
    state.counters["heap_per_prepared_page_kb"] = heapPerPage / 1024;
    state.counters["pdf_mb"] =
        double(QFile(QStringLiteral("/tmp/brimvale-bench-livret.pdf")).size()) / 1e6;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
    state.SetLabel(state.range(0) == 0 ? "booklet, 1,000 cocktails, one a page"
                                       : "booklet, 1,000 cocktails, two a page");
}
BENCHMARK(BM_Livret)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::registerFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
