// Brimvale: the data module first (it loads the database client library),
// then the main window, which opens the collection; the message loop runs
// until the main window is closed; the data module goes last and commits.
#include "app/Main.h"
#include "app/Settings.h"
#include "data/DataModule.h"
#include "toolkit/ui/Application.h"
#include "toolkit/ui/Ui.h"

#include <memory>

int main(int argc, char** argv)
{
    ui::Application app(argc, argv);

    std::unique_ptr<TDM> dataModule;
    try {
        dataModule = std::make_unique<TDM>();
    } catch (const std::exception& e) {
        // the client library's own report; no window exists yet
        ui::showMessage(QString::fromLocal8Bit(e.what()));
        return 1;
    }

    const Settings settings =
        Settings::load(ui::Application::programFolder() + QStringLiteral("Brimvale.ini"));
    int result = 0;
    {
        TFrmMain mainWindow(settings);
        if (mainWindow.startupFailed())
            return 1;
        mainWindow.show();
        result = app.exec();
    }

    // The last commit of the run; a failure here is shown, not lost.
    try {
        DM->IBTransaction.commit();
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
        result = 1;
    }
    dataModule.reset(); // closes the connection
    return result;
}
