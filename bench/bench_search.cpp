// The search over bench_dataset's collection (121,000 cocktails, 100,000 in
// one family, both bodies in RTF): a two-word search from the end of the
// typing pause to the result list painted; the first search of a run, from
// the window opening to its first results while the index is still read
// from the start of the run, then to the index complete, and the processor
// time the program takes in the second after (it should be idle); the
// memory the index holds once read; the index build of a collection
// written before the index existed, in cocktails per second; and what the
// index adds to storing one cocktail: the engine's journal row (the trigger,
// measured on and off) and reading the changed cocktail at the next search.
//
// Works on a copy of bench_dataset's database (run that one first; it writes
// /tmp/brimvale-bench-dataset.gdb, or the file named by BRIMVALE_BENCH_DB),
// the same name ending in -search.gdb, made once and reused (delete it to
// start again).
#include "controls/MyCtrls.h"
#include "data/DataModule.h"
#include "search/Index.h"
#include "search/IndexSchema.h"
#include "search/Recherche.h"
#include "support/TestDataModule.h"
#include "toolkit/db/Statement.h"
#include "toolkit/ui/Application.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <sys/resource.h>

namespace {

QString datasetPath()
{
    const QString set = qEnvironmentVariable("BRIMVALE_BENCH_DB");
    return set.isEmpty() ? QStringLiteral("/tmp/brimvale-bench-dataset.gdb") : set;
}

const QString kDataset = datasetPath();
const QString kPath =
    QString(kDataset).replace(QStringLiteral(".gdb"), QString()) + QStringLiteral("-search.gdb");

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void runEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

long heapInUse()
{
    return long(mallinfo2().uordblks);
}

struct Module {
    TDM dm;
    Module() { openAsAtStartUp(dm, kPath); }
};

Module& module()
{
    static Module m;
    return m;
}

void ddl(const QString& sql)
{
    db::Transaction t;
    t.start(DM->IBDatabase);
    db::Statement s(DM->IBDatabase, sql);
    s.execute(t);
    t.commit();
}

// A run starts (the index read in the background from then on) and the
// search window opens at once: a word typed, from the window's opening to
// the list painted. Counters: the seconds from the opening to the first rows
// found and the cocktails read by then, the seconds from the start until
// the index is complete (the list then follows), and the processor time of
// the whole program in the second after.
void BM_FirstSearch(benchmark::State& state)
{
    module();
    using Clock = std::chrono::steady_clock;
    int readWhenShown = 0;
    double complete = 0;
    double idleCpu = 0;
    QString label;
    if (search::indexOf(DM->IBDatabase).count() > 0) {
        // read already: the first of the process only
        state.SkipWithError("the first benchmark of its run only (--benchmark_filter)");
        return;
    }
    double firstRows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const Clock::time_point start = Clock::now();
        search::indexOf(DM->IBDatabase).startLoading();
        state.ResumeTiming();
        TFrmRecherche window(nullptr);
        window.show();
        const Clock::time_point opened = Clock::now();
        window.EditRecherche->setText(QStringLiteral("citron vert"));
        window.Timer1->stop();
        window.Timer1Timer();
        window.ListeResultats->viewport()->repaint();
        state.PauseTiming();
        // the list follows what the thread reads
        while (window.ListeResultats->topLevelItemCount() == 0 && window.TimerIndex->isActive())
            runEvents(10);
        window.ListeResultats->viewport()->repaint();
        firstRows = std::chrono::duration<double>(Clock::now() - opened).count();
        readWhenShown = search::indexOf(DM->IBDatabase).count();
        while (window.TimerIndex->isActive())
            runEvents(50);
        window.ListeResultats->viewport()->repaint();
        complete = std::chrono::duration<double>(Clock::now() - start).count();
        const double before = cpuSeconds();
        runEvents(1000);
        idleCpu = cpuSeconds() - before;
        label = window.LblNombre->caption();
        state.ResumeTiming();
    }
    state.counters["first_rows_s"] = firstRows;
    state.counters["read_when_shown"] = readWhenShown;
    state.counters["complete_s"] = complete;
    state.counters["cpu_ms_in_next_s"] = idleCpu * 1000;
    state.SetLabel(label.toStdString());
}
BENCHMARK(BM_FirstSearch)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every cocktail read again: each body's RTF to text, stored, indexed.
void BM_BuildIndex(benchmark::State& state)
{
    module();
    if (!search::hasSchema(DM->IBDatabase)) search::createSchema(DM->IBDatabase);
    search::Index& index = search::indexOf(DM->IBDatabase);
    for (auto _ : state)
        index.rebuild();
    state.SetItemsProcessed(state.iterations() * index.count());
    state.counters["cocktails"] = index.count();
}
BENCHMARK(BM_BuildIndex)->Iterations(1)->Unit(benchmark::kMillisecond);

// The index of a program that starts: the stored texts read into memory.
void BM_LoadIndex(benchmark::State& state)
{
    module();
    int count = 0;
    long added = 0;
    size_t held = 0;
    for (auto _ : state) {
        const long before = heapInUse();
        search::Index index(DM->IBDatabase);
        index.refresh();
        count = index.count();
        added = heapInUse() - before;
        held = index.bytes();
    }
    state.SetItemsProcessed(state.iterations() * count);
    // what the index holds once read: the heap's growth, and by its own count
    state.counters["MB"] = double(added) / 1e6;
    state.counters["held_MB"] = double(held) / 1e6;
}
BENCHMARK(BM_LoadIndex)->Iterations(3)->Unit(benchmark::kMillisecond);

// The pause is over: the index refreshed from the journal, searched, the
// list filled and painted.
void BM_SearchTwoWords(benchmark::State& state)
{
    module();
    static const char* const queries[] = {"citron vert", "rhum 1234", "cocktail 09999",
                                          "sucre canne"};
    const QString typed = QString::fromLatin1(queries[state.range(0)]);
    TFrmRecherche window(nullptr);
    window.show();
    window.EditRecherche->setText(typed);
    window.Timer1->stop();
    for (auto _ : state) {
        window.Timer1Timer();
        window.ListeResultats->viewport()->repaint();
    }
    if (window.ListeResultats->topLevelItemCount() == 0) state.SkipWithError("nothing found");
    state.SetLabel(
        QStringLiteral("\"%1\": %2").arg(typed, window.LblNombre->caption()).toStdString());
}
BENCHMARK(BM_SearchTwoWords)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Storing one changed cocktail of the 1,000 family (as bench_dataset does),
// with the journal's trigger on (1) and off (0).
void BM_StoreCocktail(benchmark::State& state)
{
    module();
    const bool journal = state.range(0) != 0;
    ddl(journal ? "ALTER TRIGGER RECETTES_RECHERCHE ACTIVE"
                : "ALTER TRIGGER RECETTES_RECHERCHE INACTIVE");
    DM->IBFAMILLE->locate("IDFAMILLE", 1.0);
    int n = 0;
    for (auto _ : state) {
        DM->IBRECETTES->edit();
        DM->IBRECETTES->fieldByName("DESCRIPTION")
            .setAsString(QStringLiteral("Cocktail 000000 %1").arg(n++ % 2));
        DM->IBRECETTES->post();
    }
    ddl("ALTER TRIGGER RECETTES_RECHERCHE ACTIVE");
    state.SetLabel(journal ? "with the journal" : "without it");
}
BENCHMARK(BM_StoreCocktail)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The next search after one stored change: the changed cocktail read again
// (its two bodies to text), stored and put in memory.
void BM_RefreshAfterOneChange(benchmark::State& state)
{
    module();
    search::Index& index = search::indexOf(DM->IBDatabase);
    index.refresh();
    DM->IBFAMILLE->locate("IDFAMILLE", 1.0);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DM->IBRECETTES->edit();
        DM->IBRECETTES->fieldByName("DESCRIPTION")
            .setAsString(QStringLiteral("Cocktail 000000 %1").arg(n++ % 2));
        DM->IBRECETTES->post();
        state.ResumeTiming();
        index.refresh();
    }
}
BENCHMARK(BM_RefreshAfterOneChange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    if (!QFile::exists(kPath)) {
        if (!QFile::exists(kDataset)) {
            fprintf(stderr, "run bench_dataset first: it writes %s\n", qPrintable(kDataset));
            return 1;
        }
        if (!QFile::copy(kDataset, kPath)) {
            fprintf(stderr, "cannot copy %s\n", qPrintable(kDataset));
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
