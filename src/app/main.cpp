// Brimvale: the data module first (it loads the database client library),
// then the main window, which opens the collection; the message loop runs
// until the main window is closed; a run that stored something ends with a
// backup of the collection; the data module goes last and commits.
#include "app/Main.h"
#include "app/CommandLine.h"
#include "app/EndOfRun.h"
#include "app/Settings.h"
#include "data/DataModule.h"
#include "search/Index.h"
#include "toolkit/db/Client.h"
#include "toolkit/ui/Application.h"
#include "toolkit/ui/Locations.h"
#include "toolkit/ui/TerminationSignals.h"
#include "toolkit/ui/Ui.h"

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <QDir>
#include <sys/resource.h>

namespace {

// The engine maps its lock tables (a file of 1 MB each, which grows with
// use) into memory: under a lower file-size limit, touching them ends the
// process with a bus error before any message can be shown.
constexpr rlim_t kEngineFileBytes = 2 * 1024 * 1024;

QString fileSizeLimitTooLow()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur >= kEngineFileBytes)
        return {};
    return QStringLiteral("Brimvale ne peut pas démarrer : le système limite la taille des "
                          "fichiers que ce programme peut écrire à %1 Ko (ulimit -f), et le moteur "
                          "de base de données a besoin de fichiers d'au moins %2 Ko. Relevez "
                          "cette limite, puis relancez Brimvale.")
        .arg(qulonglong(limit.rlim_cur / 1024))
        .arg(qulonglong(kEngineFileBytes / 1024));
}

// The settings of this run: those beside the program or the user's, with
// the collection named on the command line.
Settings startupSettings(const CommandLine& line)
{
    const ui::Locations where = ui::Locations::current();
    where.prepareSettings();
    Settings settings = Settings::load(where.settings);
    if (!line.collection.isEmpty()) settings.nameCollection(line.collection, QDir::currentPath());
    return settings;
}

// The main window's run; the data module is still there when it returns.
int run(ui::Application& app, const Settings& settings)
{
    TFrmMain mainWindow(settings);
    if (mainWindow.startupFailed()) return 1;
    mainWindow.show();
    const int result = app.exec();
    // The thread reading the search index ends with the windows.
    search::stopLoading();
    // made by a process of its own once this one has let the collection go
    mainWindow.backUpAtEndOfRun(startBackupAfterRun);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    // A write past the file-size limit the session sets must fail as a full
    // disk does, with an error the program reports, not end the process.
    std::signal(SIGXFSZ, SIG_IGN);
    // The backup a run leaves when it ends, in a process of its own.
    if (argc > 1 && std::strcmp(argv[1], kBackupAfterRunOption) == 0)
        return backUpAfterRun(argc, argv);
    // The help, the version and a wrong line need no display.
    const CommandLine line = CommandLine::parse(argc, argv);
    if (line.action != CommandLine::Action::Run) {
        const QByteArray text = line.text().toLocal8Bit();
        std::FILE* to = line.action == CommandLine::Action::Refused ? stderr : stdout;
        std::fwrite(text.constData(), 1, size_t(text.size()), to);
        return std::fflush(to) == 0 ? line.status() : 1;
    }
    // Before any thread of the windowing or database library exists.
    ui::blockTerminationSignals();
    // The program reads nothing from its input; the embedded engine asks
    // there for the next volume of a backup that ends early, and must then
    // get an end of file at once rather than wait on a terminal.
    [[maybe_unused]] std::FILE* input = std::freopen("/dev/null", "r", stdin);
    db::provideRuntimeFolder();
    // The client library, the settings and the engine's attach come before
    // the windowing library: the attach runs on a thread of its own while
    // the application object connects to the display and the main window is
    // built. Under too low a file-size limit the engine is not started at all.
    const QString tooLow = fileSizeLimitTooLow();
    // The engine works in the session's locale, as the application object
    // sets it, also while that object is being made.
    std::setlocale(LC_ALL, "");
    std::unique_ptr<TDM> dataModule;
    QString clientFailure;
    std::optional<Settings> settings;
    if (tooLow.isEmpty()) {
        try {
            dataModule = std::make_unique<TDM>();
        } catch (const std::exception& e) {
            // the client library's own report, shown once there is a display
            clientFailure = QString::fromLocal8Bit(e.what());
        }
        if (dataModule) {
            settings = startupSettings(line);
            TFrmMain::startOpening(*settings);
        }
    }
    // Qt sees the program's name alone: the collection's path is not an
    // option of its own, whatever it looks like.
    int qtArgc = 1;
    ui::Application app(qtArgc, argv);
    ui::catchTerminationSignals([](int) { endRunNow(); });

    if (!tooLow.isEmpty()) {
        ui::showMessage(tooLow);
        return 1;
    }
    if (!dataModule) {
        ui::showMessage(clientFailure);
        return 1;
    }

    int result = run(app, *settings);

    // The last commit of the run; a failure here is shown, not lost.
    // With the connection to a server lost there is nothing to commit: each
    // change was committed as it was stored.
    try {
        if (DM->checkConnection()) DM->IBTransaction.commit();
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
        result = 1;
    }
    dataModule.reset(); // closes the connection
    // The engine stops now, within a bounded time, rather than in its own
    // handlers at exit, which may wait without end.
    db::Client::instance().closeEverything(std::chrono::seconds(4), result);
    return result;
}
