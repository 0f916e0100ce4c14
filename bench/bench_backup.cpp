// Backing up the collection of bench_dataset (121,000 cocktails, 100,000 of
// them in one family, every one with both bodies and a picture): through the
// engine's services manager in this process, as the program does it (with
// the program's attachment open), against gbak -b of the same file in a
// process of its own, in the same run; and the whole verified backup the
// program makes (backup, restore into a temporary file, numbers compared).
//
// It works on its own copy, /tmp/brimvale-bench-backup/COCKTAILS.GDB, taken once from
// /tmp/brimvale-bench-dataset.gdb (or from the file BRIMVALE_BENCH_DB names):
// run bench_dataset first, and not at the same time (delete the copy to take
// it again).
//
// And quitting the real program on that collection after a change, under a
// private X server (Xvfb and xdotool): from "Ok" pressed in "Quitter
// l'application" to the end of the process (quit_to_exit), and to the
// verified backup in place (backup_done_s). BRIMVALE_EXE names the program
// to measure (default: the one built beside this benchmark).
#include "app/Backups.h"
#include "toolkit/db/Attachment.h"
#include "toolkit/db/Client.h"
#include "toolkit/db/Services.h"
#include "toolkit/db/Transaction.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <sys/file.h>

namespace {

const QString kSource = qEnvironmentVariableIsSet("BRIMVALE_BENCH_DB")
                            ? qEnvironmentVariable("BRIMVALE_BENCH_DB")
                            : QStringLiteral("/tmp/brimvale-bench-dataset.gdb");
// in a folder of its own: the verified backups go into Sauvegardes beside it
// (BRIMVALE_BENCH_WORK names another folder, for several people on one machine)
const QString kPath = (qEnvironmentVariableIsSet("BRIMVALE_BENCH_WORK")
                           ? qEnvironmentVariable("BRIMVALE_BENCH_WORK")
                           : QStringLiteral("/tmp/brimvale-bench-backup")) +
                      QStringLiteral("/COCKTAILS.GDB");
const db::ServiceLogin kLogin{QStringLiteral("sysdba"), QStringLiteral("vermouths")};

bool prepare(benchmark::State& state)
{
    if (!QFileInfo::exists(kPath)) {
        if (!QFileInfo::exists(kSource)) {
            state.SkipWithError("run bench_dataset first: it writes "
                                "/tmp/brimvale-bench-dataset.gdb (or set BRIMVALE_BENCH_DB)");
            return false;
        }
        QDir().mkpath(QFileInfo(kPath).path());
        if (!QFile::copy(kSource, kPath)) {
            state.SkipWithError("cannot copy the benchmark collection");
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

// xdotool on a display; its output.
QString xdo(const QString& display, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString windowNamed(const QString& display, const QString& pattern)
{
    return xdo(display, {QStringLiteral("search"), QStringLiteral("--sync"),
                         QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern})
        .section(u'\n', 0, 0);
}

bool backupRunning(const QString& folder)
{
    QFile running(folder + QStringLiteral("/.sauvegarde-en-cours"));
    if (!running.open(QIODevice::ReadOnly)) return false;
    return ::flock(running.handle(), LOCK_SH | LOCK_NB) != 0;
}

void BM_QuitToExit(benchmark::State& state)
{
    if (!prepare(state)) return;
    const QString exe = qEnvironmentVariableIsSet("BRIMVALE_EXE")
                            ? qEnvironmentVariable("BRIMVALE_EXE")
                            : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() +
                                  QStringLiteral("/brimvale");
    // the program finds its collection beside itself
    const QString copy = QFileInfo(kPath).path() + QStringLiteral("/brimvale");
    QFile::remove(copy);
    if (!QFile::copy(exe, copy)) {
        state.SkipWithError("cannot copy the program");
        return;
    }
    QProcess xvfb;
    xvfb.start(QStringLiteral("Xvfb"),
               {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp")});
    if (!xvfb.waitForReadyRead(20000)) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    const QString display = u':' + QString::fromLatin1(xvfb.readLine().trimmed());
    const QString folder = backups::folderFor(kPath);
    double backupSeconds = 0;
    for (auto _ : state) {
        backups::noteChange(kPath); // as after a change stored in the run
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("FIREBIRD_LOCK"));
        program.setProcessEnvironment(env);
        program.start(copy, {});
        const QString main = windowNamed(display, QStringLiteral("^Brimvale$"));
        xdo(display, {QStringLiteral("windowfocus"), main});
        xdo(display, {QStringLiteral("key"), QStringLiteral("alt+q")});
        const QString ask = windowNamed(display, QStringLiteral("^Quitter l.application$"));
        QThread::msleep(300);
        xdo(display, {QStringLiteral("windowfocus"), ask});
        QElapsedTimer t;
        t.start();
        xdo(display, {QStringLiteral("key"), QStringLiteral("alt+o")});
        program.waitForFinished(-1);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        // the backup, when it is made after the end
        while (backupRunning(folder))
            QThread::msleep(50);
        backupSeconds += double(t.nsecsElapsed()) / 1e9;
        if (backups::changesPending(kPath)) {
            state.SkipWithError("the backup was not made");
            break;
        }
    }
    state.counters["backup_done_s"] = backupSeconds / double(state.iterations());
    xvfb.terminate();
    xvfb.waitForFinished();
    QFile::remove(copy);
    backups::Manager manager(kPath, kLogin);
    for (const backups::Backup& b : manager.list()) {
        QFile::remove(b.file);
        QFile::remove(b.file + QStringLiteral(".info"));
    }
}
BENCHMARK(BM_QuitToExit)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
