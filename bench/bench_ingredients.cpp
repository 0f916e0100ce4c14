// The ingredient reader and catalogue on bench_dataset's collection (121,000
// cocktails, 100,000 in one family, bodies in RTF): the reader in lines per
// second over every Ingrédients line of the collection; the catalogue of a
// program that starts (every stored text read), with the memory it adds;
// a refresh after one cocktail is stored; the names counted over the whole.
// Before the benchmarks it prints how many lines of the reader's table
// (tests/ingredients/lines.tsv) it reads right.
//
// Works on the collection named by BRIMVALE_BENCH_DB, else on
// /tmp/brimvale-bench-dataset.gdb. When its search tables hold no text yet
// (a collection never opened in the program), it first measures the
// catalogue read from the cards themselves (every body's RTF), then the
// search index build that stores the texts, once each: later runs start
// from the stored texts.
#include "ingredients/Catalogue.h"
#include "ingredients/LineTable.h"
#include "ingredients/Reader.h"
#include "search/CocktailText.h"
#include "search/Index.h"
#include "search/IndexSchema.h"
#include "support/TempDatabase.h"
#include "toolkit/db/Attachment.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"
#include "toolkit/text/Codepage.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <QElapsedTimer>
#include <QGuiApplication>

namespace {

QString databasePath()
{
    const QString env = qEnvironmentVariable("BRIMVALE_BENCH_DB");
    return env.isEmpty() ? QStringLiteral("/tmp/brimvale-bench-dataset.gdb") : env;
}

db::Attachment& attachment()
{
    static db::Attachment a;
    if (!a.connected()) a.connect(databasePath(), TempDatabase::user(), TempDatabase::password());
    return a;
}

size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Every line of every cocktail's Ingrédients text, from the stored texts.
const QStringList& collectionLines()
{
    static const QStringList lines = [] {
        QStringList out;
        db::Transaction t;
        t.start(attachment());
        db::Statement s(attachment(), QStringLiteral("select TEXTE, SUITE from RECHERCHE"));
        s.execute(t);
        while (s.fetch()) {
            QString text = s.value(0).toString();
            if (s.value(1).isBlobId()) text += text::fromCp1252(s.readBlob(s.value(1).blobId()));
            const QString part = search::splitParts(text)[int(search::Part::Ingredients)];
            for (const QString& line : part.split(u'\n'))
                if (!line.trimmed().isEmpty()) out << line;
        }
        s.close();
        t.commit();
        return out;
    }();
    return lines;
}

void BM_ReadLines(benchmark::State& state)
{
    const QStringList& lines = collectionLines();
    for (auto _ : state) {
        int ingredients = 0;
        for (const QString& line : lines)
            ingredients += ingredients::readLine(line).kind == ingredients::LineKind::Ingredient;
        benchmark::DoNotOptimize(ingredients);
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
    state.counters["lines"] = double(lines.size());
}
BENCHMARK(BM_ReadLines)->Iterations(2)->Unit(benchmark::kMillisecond);

// A program that starts: the catalogue read from the stored texts.
void BM_LoadCatalogue(benchmark::State& state)
{
    int count = 0;
    double added = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        ingredients::Catalogue c(attachment());
        c.refresh();
        count = c.count();
        added = double(heapInUse() - before);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["cocktails"] = count;
    state.counters["MB_added"] = added / 1e6;
}
BENCHMARK(BM_LoadCatalogue)->Iterations(2)->Unit(benchmark::kMillisecond);

// One cocktail stored by another connection, then the refresh that reads it.
void BM_RefreshAfterOneStore(benchmark::State& state)
{
    ingredients::Catalogue c(attachment());
    c.refresh();
    db::Attachment other;
    other.connect(databasePath(), TempDatabase::user(), TempDatabase::password());
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            db::Transaction t;
            t.start(other);
            db::Statement u(other, QStringLiteral("update RECETTES set INGREDIENTS = :I "
                                                  "where IDRECETTE = 1"));
            u.setParam(QStringLiteral("I"),
                       QStringLiteral("{\\rtf1\\ansi 4 cl de gin n\\'b0%1\\par}").arg(++n));
            u.execute(t);
            t.commit();
        }
        state.ResumeTiming();
        c.refresh();
    }
}
BENCHMARK(BM_RefreshAfterOneStore)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_Names(benchmark::State& state)
{
    ingredients::Catalogue c(attachment());
    c.refresh();
    qsizetype names = 0;
    for (auto _ : state) {
        c.refresh();
        // a change makes the names counted anew
        state.PauseTiming();
        ingredients::Catalogue fresh(attachment());
        fresh.refresh();
        state.ResumeTiming();
        names = fresh.names().size();
    }
    state.counters["names"] = double(names);
}
BENCHMARK(BM_Names)->Iterations(2)->Unit(benchmark::kMillisecond);

// How many lines of the table the reader reads right.
void printTable()
{
    const QList<linetable::Row> rows = linetable::load(QStringLiteral(INGREDIENT_LINES));
    int right = 0, must = 0, mustRight = 0;
    for (const linetable::Row& r : rows) {
        const QString wrong = linetable::differences(r, ingredients::readLine(r.line));
        right += wrong.isEmpty();
        must += r.must;
        mustRight += r.must && wrong.isEmpty();
        if (!wrong.isEmpty())
            std::printf("  not right: %s (%s)\n", qPrintable(r.line), qPrintable(wrong));
    }
    std::printf("Lines read right: %d of %lld (of those the test requires: %d of %d)\n", right,
                static_cast<long long>(rows.size()), mustRight, must);
}

qint64 storedTexts()
{
    db::Transaction t;
    t.start(attachment());
    db::Statement s(attachment(), QStringLiteral("select count(*) from RECHERCHE"));
    s.execute(t);
    const qint64 n = s.fetch() ? s.value(0).toInt() : 0;
    s.close();
    t.commit();
    return n;
}

// A collection whose texts were never stored: the catalogue reads the
// cards, then the search stores their texts for the next start.
void fromTheCards()
{
    if (!search::hasSchema(attachment())) search::createSchema(attachment());
    if (storedTexts() > 0) return;
    QElapsedTimer timer;
    timer.start();
    const size_t before = heapInUse();
    int count = 0;
    {
        ingredients::Catalogue c(attachment());
        c.refresh();
        count = c.count();
        std::printf("Catalogue from the cards: %d cocktails in %lld ms, %.1f MB added\n", count,
                    timer.elapsed(), double(heapInUse() - before) / 1e6);
    }
    timer.restart();
    search::Index index(attachment());
    index.refresh();
    std::printf("Search index build (stores the texts): %d cocktails in %lld ms\n", index.count(),
                timer.elapsed());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    printTable();
    fromTheCards();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
