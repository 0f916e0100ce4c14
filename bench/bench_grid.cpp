// The cocktail grid over large families: from moving the family list (which
// re-reads the cocktails) to the grid painted with its first rows, for a
// family of 1,000 and one of 100,000 cocktails; Ctrl+End to the last row of
// families of 1,000, 10,000 and 100,000, and Page Up from there. The database is written once into
// /tmp/brimvale-bench-grid.gdb, or the file named by BRIMVALE_BENCH_GRID_DB, and reused (delete it
// to rebuild).
#include "data/DataModule.h"
#include "support/TestDataModule.h"
#include "mkdb/Schema.h"
#include "toolkit/db/Statement.h"
#include "toolkit/dbctrls/DBGrid.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <memory>

namespace {

const QString kPath = qEnvironmentVariableIsEmpty("BRIMVALE_BENCH_GRID_DB")
                          ? QStringLiteral("/tmp/brimvale-bench-grid.gdb")
                          : qEnvironmentVariable("BRIMVALE_BENCH_GRID_DB");

struct Family {
    const char* name;
    int count;
};
// The first one is where the grid stands between two measures; the last one
// came later (a file written before has no such family: delete it).
const Family kFamilies[] = {
    {"A-small", 10}, {"F001000", 1000}, {"F100000", 100000}, {"F010000", 10000}};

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
        db::Statement rec(a, "insert into RECETTES (IDRECETTE, IDFAMILLE, DESCRIPTION, "
                             "QUALITE, DIFFICULTE) values (:K, :F, :D, 1, 1)");
        double key = 1;
        double familyKey = 1;
        for (const Family& f : kFamilies) {
            fam.setParam("K", familyKey);
            fam.setParam("N", QString::fromLatin1(f.name));
            fam.execute(t);
            for (int i = 0; i < f.count; ++i) {
                rec.setParam("K", key++);
                rec.setParam("F", familyKey);
                rec.setParam("D", QStringLiteral("Cocktail %1 au rhum agricole et citron vert")
                                      .arg(i, 6, 10, QChar(u'0')));
                rec.execute(t);
            }
            ++familyKey;
        }
        db::Statement gen(a, "SET GENERATOR GEN_RECETTES TO 200000");
        gen.execute(t);
    }
    t.commit();
}

// The data module and the grid as the management window sets them up.
struct Window {
    TDM dm;
    QWidget window;
    dbctrls::DBGrid* grid;
    Window()
    {
        buildDatabase();
        openAsAtStartUp(dm, kPath);
        window.resize(778, 496);
        grid = new dbctrls::DBGrid(&window);
        grid->setGeometry(13, 80, 630, 357);
        QFont bold = grid->font();
        bold.setBold(true);
        grid->setTitleFont(bold);
        grid->setTitleTextColor(QColor(0, 0, 128));
        grid->setBackgroundColor(QColor(249, 216, 153));
        grid->setAlternateRowColor(QColor(251, 253, 187));
        grid->setDataSource(dm.DSRECETTES);
        window.show();
        QApplication::processEvents();
    }
};

// Made at the first measure, gone before the application (a widget left
// to the end of the process crashed it on the way out).
std::unique_ptr<Window>& windowSlot()
{
    static std::unique_ptr<Window> w;
    return w;
}

Window& window()
{
    if (!windowSlot()) windowSlot() = std::make_unique<Window>();
    return *windowSlot();
}

double familyKey(int index)
{
    return double(index + 1);
}

void BM_OpenFamilyPainted(benchmark::State& state)
{
    Window& w = window();
    const int family = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        w.dm.IBFAMILLE->locate("IDFAMILLE", familyKey(0));
        QApplication::processEvents();
        state.ResumeTiming();
        w.dm.IBFAMILLE->locate("IDFAMILLE", familyKey(family));
        benchmark::DoNotOptimize(w.grid->grab());
    }
    // Only what the grid shows was read.
    if (w.grid->model()->rowCount() > 1 + dbctrls::DBGridModel::kFetchBlock ||
        w.grid->model()->index(0, 0).data().toString() !=
            "Cocktail 000000 au rhum agricole et citron vert")
        state.SkipWithError("unexpected rows");
    state.counters["rows_read"] = w.grid->model()->rowCount();
    state.SetLabel(kFamilies[family].name);
}
BENCHMARK(BM_OpenFamilyPainted)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_CtrlEndPainted(benchmark::State& state)
{
    Window& w = window();
    const int family = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        w.dm.IBFAMILLE->locate("IDFAMILLE", familyKey(0));
        w.dm.IBFAMILLE->locate("IDFAMILLE", familyKey(family));
        QApplication::processEvents();
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        state.ResumeTiming();
        QApplication::sendEvent(w.grid, &end);
        benchmark::DoNotOptimize(w.grid->grab());
    }
    if (w.grid->currentIndex().row() != kFamilies[family].count - 1)
        state.SkipWithError("not on the last row");
    state.SetLabel(kFamilies[family].name);
    state.SetItemsProcessed(state.iterations() * kFamilies[family].count);
}
BENCHMARK(BM_CtrlEndPainted)->Arg(1)->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond);

// From the last row, Page Up ten times: the rows above the last ones are
// read from the end as they come into sight.
void BM_CtrlEndThenPagesUp(benchmark::State& state)
{
    Window& w = window();
    const int family = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        w.dm.IBFAMILLE->locate("IDFAMILLE", familyKey(0));
        w.dm.IBFAMILLE->locate("IDFAMILLE", familyKey(family));
        QApplication::processEvents();
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QApplication::sendEvent(w.grid, &end);
        benchmark::DoNotOptimize(w.grid->grab());
        state.ResumeTiming();
        for (int i = 0; i < 10; ++i) {
            QKeyEvent up(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
            QApplication::sendEvent(w.grid, &up);
            benchmark::DoNotOptimize(w.grid->grab());
        }
    }
    const int row = w.grid->currentIndex().row();
    if (row <= 0 || row >= kFamilies[family].count - 1 ||
        w.grid->model()->index(row, 0).data().toString() !=
            QStringLiteral("Cocktail %1 au rhum agricole et citron vert").arg(row, 6, 10, QChar(u'0')))
        state.SkipWithError("not on the row paged to");
    state.SetLabel(kFamilies[family].name);
}
BENCHMARK(BM_CtrlEndThenPagesUp)->Arg(1)->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    windowSlot().reset();
    return 0;
}
