// Import and export over bench_dataset's collection (121,000 cocktails,
// 100,000 in one family): the whole collection written as Brimvale's own
// file and as a folder of web pages, and that file imported into a new,
// empty collection in one transaction.
//
// Works on the collection BRIMVALE_BENCH_DB names (default
// /tmp/brimvale-bench-dataset.gdb; give it a copy of your own, as the
// embedded engine lets one process at a time open a file). Writes its files
// under /tmp/brimvale-bench-exchange/, removed at the end.
#include "exchange/BrimvaleJson.h"
#include "exchange/Collection.h"
#include "exchange/Sources.h"
#include "exchange/WebPages.h"
#include "mkdb/Schema.h"
#include "toolkit/db/Attachment.h"
#include "toolkit/db/Transaction.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

namespace {

const QString kWork = QStringLiteral("/tmp/brimvale-bench-exchange");

QString collection()
{
    return qEnvironmentVariableIsSet("BRIMVALE_BENCH_DB")
               ? qEnvironmentVariable("BRIMVALE_BENCH_DB")
               : QStringLiteral("/tmp/brimvale-bench-dataset.gdb");
}

struct Open {
    db::Attachment attachment;
    db::Transaction transaction;
    explicit Open(const QString& path)
    {
        attachment.connect(path, QStringLiteral("sysdba"), QStringLiteral("vermouths"));
        transaction.start(attachment);
    }
};

void BM_ExportJson(benchmark::State& state)
{
    Open db(collection());
    int count = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        QFile file(kWork + QStringLiteral("/tout.json"));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        exchange::JsonWriter writer(file, exchange::qualityTexts(db.attachment, db.transaction),
                                    exchange::difficultyTexts(db.attachment, db.transaction));
        exchange::forEachCard(db.attachment, db.transaction, {},
                              [&](const exchange::Card& c) { writer.add(c); });
        writer.finish();
        count = writer.count();
        bytes = file.size();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["cocktails"] = count;
    state.counters["MB"] = double(bytes) / (1024 * 1024);
}
BENCHMARK(BM_ExportJson)->Unit(benchmark::kSecond)->Iterations(1);

void BM_ExportPages(benchmark::State& state)
{
    Open db(collection());
    int count = 0;
    for (auto _ : state) {
        QDir(kWork + QStringLiteral("/pages")).removeRecursively();
        exchange::WebPagesWriter writer(kWork + QStringLiteral("/pages"),
                                        exchange::qualityTexts(db.attachment, db.transaction),
                                        exchange::difficultyTexts(db.attachment, db.transaction));
        exchange::forEachCard(db.attachment, db.transaction, {},
                              [&](const exchange::Card& c) { writer.add(c); });
        writer.finish();
        count = writer.count();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["cocktails"] = count;
    QDir(kWork + QStringLiteral("/pages")).removeRecursively();
}
BENCHMARK(BM_ExportPages)->Unit(benchmark::kSecond)->Iterations(1);

// The file of BM_ExportJson read and stored into a new collection: all in
// one transaction, committed at the end.
void BM_ImportJson(benchmark::State& state)
{
    const QString file = kWork + QStringLiteral("/tout.json");
    const QString target = kWork + QStringLiteral("/IMPORT.GDB");
    int count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        mkdb::createDatabase(target, QStringLiteral("sysdba"), QStringLiteral("vermouths"));
        state.ResumeTiming();
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        const QList<exchange::Found> found =
            exchange::readBytes(f.readAll(), QUrl::fromLocalFile(file), true, false);
        QList<exchange::ToStore> plan;
        plan.reserve(found.size());
        for (const exchange::Found& x : found)
            plan << exchange::ToStore{x.card};
        Open db(target);
        count = exchange::storeCards(db.attachment, db.transaction, plan).stored;
        db.transaction.commit();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["cocktails"] = count;
}
BENCHMARK(BM_ImportJson)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (!QFile::exists(collection())) {
        fprintf(stderr, "no collection at %s: run bench_dataset first, or set BRIMVALE_BENCH_DB\n",
                qPrintable(collection()));
        return 1;
    }
    QDir().mkpath(kWork);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QDir(kWork).removeRecursively();
    return 0;
}
