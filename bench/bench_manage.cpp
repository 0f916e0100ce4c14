// From the "Gestion" command to the management window painted with the first
// rows of its cocktail grid, on the family shown last: 1,000 against 100,000
// cocktails. Uses the database of bench_dataset (run that one first; it
// writes /tmp/brimvale-bench-dataset.gdb).
#include "data/DataModule.h"
#include "support/TestDataModule.h"
#include "manage/TableauRecettes.h"
#include "toolkit/dbctrls/DBGrid.h"
#include "toolkit/ui/Application.h"

#include <QFile>
#include <benchmark/benchmark.h>

namespace {

const QString kPath = QStringLiteral("/tmp/brimvale-bench-dataset.gdb");

struct Module {
    TDM dm;
    Module()
    {
        openAsAtStartUp(dm, kPath);
    }
};

void BM_OpenManagementWindow(benchmark::State& state)
{
    static Module module;
    // the family shown last: 1 has 1,000 cocktails, 3 has 100,000
    const double family = double(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        module.dm.dxMemData->fieldByName("IDFamille").setAsFloat(family == 1 ? 3 : 1);
        module.dm.IBFAMILLE->locate("IDFAMILLE", family == 1 ? 3.0 : 1.0);
        module.dm.dxMemData->fieldByName("IDFamille").setAsFloat(family);
        state.ResumeTiming();
        TFrmTableauRecettes window(nullptr);
        window.show();
        const QPixmap painted = window.grab();
        benchmark::DoNotOptimize(painted);
        if (window.wwDBGrid1->model()->rowCount() == 0)
            state.SkipWithError("no cocktail shown");
    }
    state.SetLabel(family == 1 ? "1,000 cocktails" : "100,000 cocktails");
}
BENCHMARK(BM_OpenManagementWindow)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    if (!QFile::exists(kPath)) {
        fprintf(stderr, "run bench_dataset first: it writes %s\n", qPrintable(kPath));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
