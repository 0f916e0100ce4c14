// The application object and its standard error box.
#include "toolkit/ui/Application.h"

#include "toolkit/ui/Fonts.h"
#include "toolkit/ui/Ui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>

namespace ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Brimvale"));
    // The desktop matches the windows to the menu entry of this name, and
    // they show the entry's icon.
    setDesktopFileName(QStringLiteral("org.brimvale.Brimvale"));
    setWindowIcon(QIcon(QStringLiteral(":/org.brimvale.Brimvale.svg")));
    registerFonts();
    // The program speaks French whatever the session's language.
    if (qtFrench_.load(QStringLiteral("qtbase_fr"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&qtFrench_);
}

namespace {
Application::FailureWords& failureWords()
{
    static Application::FailureWords words;
    return words;
}
} // namespace

void Application::setFailureWords(FailureWords words)
{
    failureWords() = std::move(words);
}

namespace {
// What the standard error box says about a failure; empty when nothing.
QString failureText(const std::exception& error)
{
    std::optional<QString> own;
    if (const Application::FailureWords words = failureWords()) {
        try {
            own = words(error);
        } catch (const std::exception& e) {
            own = QString::fromUtf8(e.what());
        }
    }
    return own ? *own : QString::fromUtf8(error.what());
}
} // namespace

void Application::showFailure(const std::exception& failure)
{
    const QString text = failureText(failure);
    if (!text.isEmpty()) showError(text);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    QString text;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        text = failureText(error);
        if (text.isEmpty()) { // nothing to say
            event->ignore();
            return false;
        }
    } catch (...) {
        text = QStringLiteral("Erreur inattendue");
    }
    // The failed handler did not do its work: a close it was asked about,
    // for one, does not happen.
    event->ignore();
    // A paint that keeps failing would otherwise stack an error box on each
    // repaint of the window beneath the first box.
    static bool showingPaintError = false;
    if (event->type() == QEvent::Paint) {
        if (showingPaintError) return false;
        showingPaintError = true;
        showError(text);
        showingPaintError = false;
        return false;
    }
    showError(text);
    return false;
}

namespace {
QString& folderOverride()
{
    static QString folder;
    return folder;
}
} // namespace

namespace {
// The executable's folder as the system has it: what applicationDirPath()
// says, also before the application object exists (the program reads its
// settings and starts opening its collection first).
QString executableFolder()
{
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).path();
}
} // namespace

QString Application::programFolder()
{
    const QString& folder = folderOverride();
    return QDir(folder.isEmpty() ? executableFolder() : folder).absolutePath() + QLatin1Char('/');
}

void Application::setProgramFolder(const QString& folder)
{
    folderOverride() = folder;
}

} // namespace ui
