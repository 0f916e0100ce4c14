// startup_probe PROGRAM_FOLDER [ARGUMENT...]: starts as the program does from
// that folder (its settings, its collection, the main window's start-up), with
// the person at the screen replaced by the tests' stand-in; the arguments are
// the program's own command line. Prints "opened" or "failed",
// then each message shown ("message: ...") and each window offered
// ("window: ..."), one per line.
#include "app/CommandLine.h"
#include "app/Main.h"
#include "app/Settings.h"
#include "data/DataModule.h"
#include "support/FakeUi.h"
#include "toolkit/ui/Locations.h"

#include <iostream>
#include <memory>
#include <QDir>

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    const CommandLine line = CommandLine::parse(argc - 1, argv + 1);
    if (line.action != CommandLine::Action::Run) return 2;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    ui::Application app(qtArgc, argv);
    ui::Application::setProgramFolder(QString::fromLocal8Bit(argv[1]));
    FakeUi fake;
    std::unique_ptr<TDM> dm;
    try {
        dm = std::make_unique<TDM>();
    } catch (const std::exception& e) {
        std::cout << "failed\nmessage: " << e.what() << std::endl;
        return 1;
    }
    const ui::Locations where = ui::Locations::current();
    where.prepareSettings();
    bool failed = true;
    {
        Settings settings = Settings::load(where.settings);
        if (!line.collection.isEmpty())
            settings.nameCollection(line.collection, QDir::currentPath());
        TFrmMain::startOpening(settings);
        TFrmMain w(settings);
        failed = w.startupFailed();
        std::cout << (failed ? "failed" : "opened") << '\n';
        // the collection named on the command line, as the engine has it
        if (!failed && !line.collection.isEmpty())
            std::cout << "collection: " << DM->IBDatabase.path().toStdString() << '\n';
    }
    for (const FakeUi::Message& m : fake.messages)
        std::cout << "message: " << m.text.toStdString() << '\n';
    for (const QString& d : fake.dialogs)
        std::cout << "window: " << d.toStdString() << '\n';
    std::cout.flush();
    dm.reset();
    return failed ? 1 : 0;
}
