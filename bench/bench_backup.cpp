// Backing up the collection of bench_dataset (121,000 cocktails, 100,000 of
// them in one family, every one with both bodies and a picture): through the
// engine's services manager in this process, as the program does it (with
// the program's attachment open), against gbak -b of the same file in a
// process of its own, in the same run; and the whole verified backup the
// program makes (backup, restore into a temporary file, numbers compared).
//
// It works on its own copy, /tmp/brimvale-bench-backup/COCKTAILS.GDB, taken once from
// /tmp/brimvale-bench-dataset.gdb: run bench_dataset first, and not at the
// same time (delete the copy to take it again).
#include "app/Backups.h"
#include "toolkit/db/Attachment.h"
#include "toolkit/db/Client.h"
#include "toolkit/db/Services.h"
#include "toolkit/db/Transaction.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const QString kSource = QStringLiteral("/tmp/brimvale-bench-dataset.gdb");
// in a folder of its own: the verified backups go into Sauvegardes beside it
const QString kPath = QStringLiteral("/tmp/brimvale-bench-backup/COCKTAILS.GDB");
const db::ServiceLogin kLogin{QStringLiteral("sysdba"), QStringLiteral("vermouths")};

bool prepare(benchmark::State& state)
{
    if (!QFileInfo::exists(kPath)) {
        if (!QFileInfo::exists(kSource)) {
            state.SkipWithError(
                "run bench_dataset first: it writes /tmp/brimvale-bench-dataset.gdb");
            return false;
        }
        QDir().mkpath(QFileInfo(kPath).path());
        if (!QFile::copy(kSource, kPath)) {
            state.SkipWithError("cannot copy /tmp/brimvale-bench-dataset.gdb");
            return false;
        }
    }
    return true;
}

void reportSize(benchmark::State& state, const QString& file)
{
    state.counters["backup_MB"] = double(QFileInfo(file).size()) / (1024 * 1024);
    state.counters["database_MB"] = double(QFileInfo(kPath).size()) / (1024 * 1024);
}

void BM_ServicesBackup(benchmark::State& state)
{
    if (!prepare(state)) return;
    QTemporaryDir dir;
    const QString out = dir.filePath("copie.fbk");
    db::Attachment program; // the program has its collection open meanwhile
    program.connect(kPath, kLogin.user, kLogin.password);
    db::Transaction t;
    t.start(program);
    qint64 lines = 0;
    for (auto _ : state) {
        QFile::remove(out);
        db::backupDatabase(kPath, out, kLogin, [&](const QString&) { ++lines; });
    }
    t.commit();
    program.disconnect();
    reportSize(state, out);
    state.counters["report_lines"] = double(lines) / double(state.iterations());
}
BENCHMARK(BM_ServicesBackup)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

void BM_GbakBackup(benchmark::State& state)
{
    if (!prepare(state)) return;
    QTemporaryDir dir;
    const QString out = dir.filePath("copie.fbk");
    // gbak opens the file in its own process: the same lock files as ours.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD_LOCK"), db::lockFolderFor(kPath));
    QDir().mkpath(db::lockFolderFor(kPath));
    for (auto _ : state) {
        QFile::remove(out);
        QProcess gbak;
        gbak.setProcessEnvironment(env);
        gbak.start(QStringLiteral("/usr/bin/gbak"),
                   {QStringLiteral("-b"), QStringLiteral("-user"), kLogin.user,
                    QStringLiteral("-password"), kLogin.password, kPath, out});
        if (!gbak.waitForFinished(-1) || gbak.exitCode() != 0) {
            state.SkipWithError(gbak.readAllStandardError().constData());
            return;
        }
    }
    reportSize(state, out);
}
BENCHMARK(BM_GbakBackup)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

// What "Sauvegarder maintenant" does: counts, backup, restore of the backup
// into a temporary file, its counts, checksum, keeping rule.
void BM_VerifiedBackup(benchmark::State& state)
{
    if (!prepare(state)) return;
    db::Attachment program;
    program.connect(kPath, kLogin.user, kLogin.password);
    backups::Manager manager(kPath, kLogin);
    QString file;
    for (auto _ : state) {
        const backups::Backup b = manager.backUp();
        file = b.file;
        state.counters["cocktails"] = double(b.counts.cocktails);
    }
    program.disconnect();
    reportSize(state, file);
    for (const backups::Backup& b : manager.list()) {
        QFile::remove(b.file);
        QFile::remove(b.file + QStringLiteral(".info"));
    }
    QDir().rmdir(manager.folder());
}
BENCHMARK(BM_VerifiedBackup)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
