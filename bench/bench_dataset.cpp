// The cocktail list over large families: opening the detail for a family and
// reading its first row, fetching to the last row, locating the last key, and
// the memory the row cache takes, and storing one changed cocktail. The database is written once into
// /tmp/brimvale-bench-dataset.gdb, or the file named by BRIMVALE_BENCH_DB, and reused (delete it
// to rebuild). The embedded engine lets one process at a time open a file: give each run its
// own copy.
//
// Families: 1,000, 10,000 and 100,000 cocktails with small pictures (2 KB),
// and 10,000 cocktails with large ones (40 KB); every cocktail has both bodies.
#include "data/DataModule.h"
#include "support/TestDataModule.h"
#include "mkdb/Schema.h"
#include "toolkit/db/Statement.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

const QString kPath = qEnvironmentVariableIsEmpty("BRIMVALE_BENCH_DB")
                          ? QStringLiteral("/tmp/brimvale-bench-dataset.gdb")
                          : qEnvironmentVariable("BRIMVALE_BENCH_DB");

struct Family {
    const char* name;
    int count;
    int pictureBytes;
};
const Family kFamilies[] = {{"F001000", 1000, 2048},
                            {"F010000", 10000, 2048},
                            {"F100000", 100000, 2048},
                            {"F010000-big", 10000, 40960}};

QByteArray body(int i)
{
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\b "
                          "Ingr\\'e9dients\\b0\\par 4 cl de rhum blanc n\\'b0%1\\par "
                          "2 cl de jus de citron vert\\par 1 cl de sirop de sucre de canne\\par}")
        .arg(i)
        .toLatin1()
        .repeated(2);
}

void buildDatabase()
{
    if (QFile::exists(kPath))
        return;
    mkdb::createDatabase(kPath, "sysdba", "vermouths");
    db::Attachment a;
    a.connect(kPath, "sysdba", "vermouths");
    db::Transaction t;
    t.start(a);
    {
        db::Statement fam(a, "insert into FAMILLE (IDFAMILLE, FAMILLE) values (:K, :N)");
        db::Statement rec(a, "insert into RECETTES (IDRECETTE, IDFAMILLE, DESCRIPTION, "
                             "QUALITE, DIFFICULTE, INGREDIENTS, PREPARATION, IMAGE) values "
                             "(:K, :F, :D, 1, 1, :I, :P, :IMG)");
        double key = 1;
        double familyKey = 1;
        for (const Family& f : kFamilies) {
            fam.setParam("K", familyKey);
            fam.setParam("N", QString::fromLatin1(f.name));
            fam.execute(t);
            QByteArray picture(f.pictureBytes, 'x');
            picture[0] = char(0xFF);
            picture[1] = char(0xD8);
            for (int i = 0; i < f.count; ++i) {
                rec.setParam("K", key++);
                rec.setParam("F", familyKey);
                rec.setParam("D", QStringLiteral("Cocktail %1").arg(i, 6, 10, QChar(u'0')));
                rec.setParam("I", body(i));
                rec.setParam("P", body(i + 1));
                rec.setParam("IMG", picture);
                rec.execute(t);
            }
            ++familyKey;
        }
        db::Statement gen(a, "SET GENERATOR GEN_RECETTES TO 200000");
        gen.execute(t);
    }
    t.commit();
}

// Heap in use, which (unlike the resident size) also counts memory the
// allocator had kept from rows dropped earlier.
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
    }
};

Module& module()
{
    static Module m;
    return m;
}

double familyKey(int index)
{
    return double(index + 1);
}

// Moving the family list re-reads the cocktails; the first row is read.
void BM_OpenDetailFirstRow(benchmark::State& state)
{
    TDM& dm = module().dm;
    const int family = int(state.range(0));
    const double other = familyKey(family == 0 ? 1 : 0);
    for (auto _ : state) {
        state.PauseTiming();
        dm.IBFAMILLE->locate("IDFAMILLE", other);
        state.ResumeTiming();
        dm.IBFAMILLE->locate("IDFAMILLE", familyKey(family));
        benchmark::DoNotOptimize(dm.IBRECETTES->fieldByName("DESCRIPTION").asString());
    }
    if (dm.IBRECETTES->fieldByName("DESCRIPTION").asString() != "Cocktail 000000" ||
        dm.IBRECETTES->rowCount() != 1)
        state.SkipWithError("unexpected first row");
    state.SetLabel(kFamilies[family].name);
}
BENCHMARK(BM_OpenDetailFirstRow)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_LastRow(benchmark::State& state)
{
    TDM& dm = module().dm;
    const int family = int(state.range(0));
    dm.IBFAMILLE->locate("IDFAMILLE", familyKey(family));
    for (auto _ : state) {
        state.PauseTiming();
        dm.IBRECETTES->close();
        dm.IBRECETTES->open();
        state.ResumeTiming();
        dm.IBRECETTES->last();
    }
    state.SetLabel(kFamilies[family].name);
    state.SetItemsProcessed(state.iterations() * kFamilies[family].count);
}
BENCHMARK(BM_LastRow)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
// Once, for the first Ctrl+End of a run: run it alone, in a process of its
// own (--benchmark_filter=BM_LastRowOnce).
BENCHMARK(BM_LastRow)
    ->Name("BM_LastRowOnce")
    ->DenseRange(0, 2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_LocateLastKey(benchmark::State& state)
{
    TDM& dm = module().dm;
    const int family = int(state.range(0));
    dm.IBFAMILLE->locate("IDFAMILLE", familyKey(family));
    dm.IBRECETTES->last();
    const double lastKey = dm.IBRECETTES->fieldByName("IDRECETTE").asFloat();
    for (auto _ : state) {
        state.PauseTiming();
        dm.IBRECETTES->close();
        dm.IBRECETTES->open();
        state.ResumeTiming();
        if (!dm.IBRECETTES->locate("IDRECETTE", lastKey))
            state.SkipWithError("not found");
    }
    state.SetLabel(kFamilies[family].name);
    state.SetItemsProcessed(state.iterations() * kFamilies[family].count);
}
BENCHMARK(BM_LocateLastKey)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Heap memory added by fetching every row of a family, per row; the two
// 10,000-row families differ only by the size of their pictures.
void BM_CacheMemory(benchmark::State& state)
{
    TDM& dm = module().dm;
    const int family = int(state.range(0));
    double perRow = 0;
    for (auto _ : state) {
        dm.IBFAMILLE->locate("IDFAMILLE", familyKey(0));
        const long before = heapInUse();
        dm.IBFAMILLE->locate("IDFAMILLE", familyKey(family));
        dm.IBRECETTES->last();
        perRow = double(heapInUse() - before) / kFamilies[family].count;
    }
    state.counters["bytes_per_row"] = perRow;
    state.SetLabel(kFamilies[family].name);
}
BENCHMARK(BM_CacheMemory)->Arg(1)->Arg(3)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

// Storing one changed cocktail of the 1,000 family (its name; the bodies and
// the picture go with the row), with the commit that follows each stored
// change (1) and without it (0): what that commit adds to "Ok".
void BM_StoreCocktail(benchmark::State& state)
{
    TDM& dm = module().dm;
    const bool commit = state.range(0) != 0;
    dm.IBRECETTES->setCommitEachChange(commit);
    dm.IBFAMILLE->locate("IDFAMILLE", familyKey(0));
    int n = 0;
    for (auto _ : state) {
        dm.IBRECETTES->edit();
        dm.IBRECETTES->fieldByName("DESCRIPTION").setAsString(
            QStringLiteral("Cocktail 000000 %1").arg(n++ % 2));
        dm.IBRECETTES->post();
    }
    dm.IBRECETTES->setCommitEachChange(true);
    state.SetLabel(commit ? "commit after each change" : "no commit");
}
BENCHMARK(BM_StoreCocktail)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
