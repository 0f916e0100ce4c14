#include "app/EndOfRun.h"

#include "app/Backups.h"
#include "data/DataModule.h"
#include "search/Index.h"
#include "toolkit/db/Client.h"
#include "toolkit/db/Error.h"
#include "toolkit/ui/Application.h"
#include "toolkit/ui/Ui.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <pthread.h>
#include <QCoreApplication>
#include <QFile>
#include <thread>
#include <unistd.h>

namespace {

// The login reaches the backup process in its environment, not on its
// command line, which every user of the machine can read.
const char kUserVariable[] = "BRIMVALE_SAUVEGARDE_UTILISATEUR";
const char kPasswordVariable[] = "BRIMVALE_SAUVEGARDE_MOT_DE_PASSE";

// How long the engine may take to let the collection go once the program
// has ended.
constexpr std::chrono::seconds kReleaseWait{20};

QString takeVariable(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    qunsetenv(name);
    return value;
}

void waitUntilCollectionFree(const QString& collection, const db::ServiceLogin& login)
{
    const auto until = std::chrono::steady_clock::now() + kReleaseWait;
    for (;;) {
        try {
            backups::countsOf(collection, login);
            return;
        } catch (const db::Error& e) {
            // anything else is the backup's to report
            if (!e.collectionInUse() || std::chrono::steady_clock::now() >= until) return;
        } catch (...) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

bool displayAvailable()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

void startBackupAfterRun(const QString& collection, const db::ServiceLogin& login)
{
    const QStringList arguments{QString::fromLatin1(kBackupAfterRunOption),
                                QString::number(::getpid()), collection};
    const QStringList environment{QString::fromLatin1(kUserVariable) + u'=' + login.user,
                                  QString::fromLatin1(kPasswordVariable) + u'=' + login.password};
    backups::startEndOfRunBackup(collection, QCoreApplication::applicationFilePath(), arguments,
                                 environment);
}

int backUpAfterRun(int argc, char** argv)
{
    if (argc != 4) return 2;
    // Ended by a signal (the session's logout, or the next run, which needs
    // the collection), the process ends at once: the mark stays, and what
    // the backup had written is removed by the next start. Blocked before
    // any thread exists, so that the engine's own handlers never see them.
    sigset_t ending;
    sigemptyset(&ending);
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&ending, s);
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
    std::thread([ending] {
        int received = 0;
        sigwait(&ending, &received);
        _exit(128 + received);
    }).detach();
    // As in the program: a write past the file-size limit is an error the
    // backup reports, and the engine reads no answer from a terminal.
    std::signal(SIGXFSZ, SIG_IGN);
    [[maybe_unused]] std::FILE* input = std::freopen("/dev/null", "r", stdin);
    const pid_t program = pid_t(std::strtol(argv[2], nullptr, 10));
    const QString collection = QFile::decodeName(argv[3]);
    const db::ServiceLogin login{takeVariable(kUserVariable), takeVariable(kPasswordVariable)};

    // The program still has the collection until it ends; then this process
    // is handed to another parent.
    while (::getppid() == program)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    waitUntilCollectionFree(collection, login);

    int status = 0;
    QString failure;
    try {
        backups::Manager(collection, login).backUp();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
        status = 1;
    }
    // The message first: the engine's end below ends the process within a
    // few seconds, whoever is reading it.
    if (!failure.isEmpty()) {
        std::cerr << failure.toLocal8Bit().constData() << std::endl;
        if (displayAvailable()) {
            ui::Application app(argc, argv);
            ui::showError(failure);
        }
    }
    db::Client::instance().closeEverything(std::chrono::seconds(4), status);
    return status;
}

void endRunNow()
{
    using namespace std::chrono_literals;
    db::endProcessWithin(4s, 1);
    int status = 0;
    // The thread reading the search index ends before the engine closes.
    search::stopLoading();
    if (DM) {
        // As "Annuler" would: the row's unstored changes are dropped.
        for (ds::Query* q : {DM->IBRECETTES, DM->IBFAMILLE}) {
            try {
                if (q->editing()) q->cancel();
            } catch (...) {
                status = 1;
            }
        }
        try {
            DM->IBTransaction.commit();
            DM->IBDatabase.disconnect();
        } catch (...) {
            status = 1;
        }
        db::Client::instance().closeEverything(3s, status);
    }
    std::fflush(nullptr);
    // The windows are not taken down one by one: nothing in them is left to
    // keep, and a modal loop's caller would go on working after it.
    _exit(status);
}
