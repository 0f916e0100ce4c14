// startup_probe PROGRAM_FOLDER: starts as the program does from that folder
// (its settings, its collection, the main window's start-up), with the person
// at the screen replaced by the tests' stand-in. Prints "opened" or "failed",
// then each message shown ("message: ...") and each window offered
// ("window: ..."), one per line.
#include "app/Main.h"
#include "app/Settings.h"
#include "data/DataModule.h"
#include "support/FakeUi.h"
#include "toolkit/ui/Locations.h"

#include <iostream>
#include <memory>

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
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
        const Settings settings = Settings::load(where.settings);
        TFrmMain::startOpening(settings);
        TFrmMain w(settings);
        failed = w.startupFailed();
    }
    std::cout << (failed ? "failed" : "opened") << '\n';
    for (const FakeUi::Message& m : fake.messages)
        std::cout << "message: " << m.text.toStdString() << '\n';
    for (const QString& d : fake.dialogs)
        std::cout << "window: " << d.toStdString() << '\n';
    std::cout.flush();
    dm.reset();
    return failed ? 1 : 0;
}
