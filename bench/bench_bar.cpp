// "Mon bar" over bench_dataset's collection (121,000 cocktails, 100,000 in
// one family): the cocktails' rows and read ingredients gathered (the first
// time with the ingredient catalogue's own first reading, then with nothing
// changed), what a shelf of twenty names makes possible, the names grouped,
// and the "Mon bar" and "Ce que je peux préparer" windows opened.
//
// Works on the database named by BRIMVALE_BENCH_DB (default
// /tmp/brimvale-bench-dataset.gdb): give it a copy of your own, the embedded
// engine lets one process at a time open a file.
#include "bar/BarModel.h"
#include "bar/Collection.h"
#include "bar/MonBar.h"
#include "bar/Preparer.h"
#include "bar/Shelf.h"
#include "bar/ShelfSchema.h"
#include "data/DataModule.h"
#include "search/IndexSchema.h"
#include "search/Progression.h"
#include "support/TestDataModule.h"
#include "toolkit/ui/Application.h"

#include <benchmark/benchmark.h>
#include <QFile>

namespace {

QString databasePath()
{
    const QByteArray path = qgetenv("BRIMVALE_BENCH_DB");
    return path.isEmpty() ? QStringLiteral("/tmp/brimvale-bench-dataset.gdb")
                          : QString::fromLocal8Bit(path);
}

struct Module {
    TDM dm;
    Module()
    {
        openAsAtStartUp(dm, databasePath());
        search::prepareCollection(nullptr, dm.IBDatabase);
        bar::prepareCollection(dm.IBDatabase);
    }
};

Module& module()
{
    static Module m;
    return m;
}

const QStringList kShelf = {
    "rhum",           "gin",         "vodka",      "tequila",  "whisky",
    "cognac",         "citron vert", "citron",     "orange",   "menthe",
    "angostura",      "cointreau",   "triple sec", "vermouth", "campari",
    "sirop de sucre", "grenadine",   "ananas",     "tonic",    "champagne",
};

void BM_CollectionFirstRefresh(benchmark::State& state)
{
    module();
    for (auto _ : state)
        bar::collectionOf(DM->IBDatabase).refresh();
    state.counters["cocktails"] = double(bar::collectionOf(DM->IBDatabase).recipes().size());
}
BENCHMARK(BM_CollectionFirstRefresh)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CollectionRefreshUnchanged(benchmark::State& state)
{
    module();
    bar::Collection& c = bar::collectionOf(DM->IBDatabase);
    for (auto _ : state)
        c.refresh();
}
BENCHMARK(BM_CollectionRefreshUnchanged)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_WhatCanBeMade(benchmark::State& state)
{
    module();
    const auto& recipes = bar::collectionOf(DM->IBDatabase).recipes();
    size_t ready = 0, missing = 0;
    for (auto _ : state) {
        const bar::Makeable m =
            bar::whatCanBeMade(recipes, bar::Coverage(kShelf, bar::defaultAlwaysThere()));
        ready = m.ready.size();
        missing = m.missingOne.size();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(recipes.size()));
    state.counters["ready"] = double(ready);
    state.counters["missingOne"] = double(missing);
}
BENCHMARK(BM_WhatCanBeMade)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_GroupNames(benchmark::State& state)
{
    module();
    const auto& recipes = bar::collectionOf(DM->IBDatabase).recipes();
    int groups = 0;
    for (auto _ : state)
        groups = int(bar::groupNames(recipes).size());
    state.counters["groups"] = groups;
}
BENCHMARK(BM_GroupNames)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_OpenMonBar(benchmark::State& state)
{
    module();
    for (auto _ : state) {
        TFrmMonBar window(nullptr);
        benchmark::DoNotOptimize(&window);
    }
}
BENCHMARK(BM_OpenMonBar)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_OpenPreparer(benchmark::State& state)
{
    module();
    {
        bar::Shelf shelf(DM->IBDatabase);
        shelf.read();
        for (const QString& name : kShelf)
            shelf.setHas(name, true);
    }
    for (auto _ : state) {
        TFrmPreparer window(nullptr);
        benchmark::DoNotOptimize(&window);
    }
}
BENCHMARK(BM_OpenPreparer)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    if (!QFile::exists(databasePath())) {
        fprintf(stderr, "no collection at %s\n", qPrintable(databasePath()));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
