// The program's help window: an HTML help file shown topic by topic.
#include "toolkit/ui/HelpWindow.h"

#include "toolkit/text/SystemError.h"
#include "toolkit/ui/Error.h"
#include "toolkit/ui/ErrorText.h"
#include "toolkit/ui/Ui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace ui {

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)),
      contents_(new QPushButton(QStringLiteral("&Sommaire"), this)),
      back_(new QPushButton(QStringLiteral("&Précédent"), this)),
      forward_(new QPushButton(QStringLiteral("S&uivant"), this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Aide"));
    resize(620, 520);

    auto* close = new QPushButton(QStringLiteral("&Fermer"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents_);
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addStretch();
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);

    // Links outside the help file open in the system's browser instead of replacing the help page.
    browser_->setOpenExternalLinks(true);
    // Back and forward start disabled; the browser's backwardAvailable and forwardAvailable
    // signals then keep them in step with its history.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(contents_, &QPushButton::clicked, browser_, &QTextBrowser::home);
    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // The window title follows the HTML title of the page shown and falls back to "Aide" for a
    // page without one.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Aide") : title);
    });
}

void HelpWindow::open(const QString& helpFile, const QString& topic)
{
    // The file is opened only to check that it can be read. A missing file then raises Error with
    // the system's reason in French, instead of the browser showing an empty page. It is closed
    // again because the browser loads it itself.
    QFile file(helpFile);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Impossible d'ouvrir le fichier d'aide %1 : %2")
                        .arg(QDir::toNativeSeparators(helpFile),
                             text::frenchFileError(file.errorString())));
    file.close();

    QUrl url = QUrl::fromLocalFile(QFileInfo(helpFile).absoluteFilePath());
    // The topic becomes the URL fragment, so the browser scrolls to the anchor of that name.
    // topic() reads it back from the current source, so it follows later navigation.
    url.setFragment(topic);
    helpFile_ = helpFile;
    // The history is cleared so that Précédent does not lead back into an earlier file or topic.
    browser_->clearHistory();
    browser_->setSource(url, QTextDocument::HtmlResource);
}

QString HelpWindow::topic() const
{
    return browser_->source().fragment();
}

HelpWindow* HelpWindow::showTopic(QWidget* owner, const QString& helpFile, const QString& topic)
{
    QWidget* window = owner ? owner->window() : nullptr;
    // Only a help window that is a direct child of the owner's window is reused, so repeated calls
    // from one window bring up the same help window.
    HelpWindow* help =
        window ? window->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    const bool created = !help;
    if (created) {
        help = new HelpWindow(window);
        // With no parent window nothing else would delete it, so it deletes itself when closed.
        if (!window) help->setAttribute(Qt::WA_DeleteOnClose);
    }
    try {
        help->open(helpFile, topic);
    } catch (const Error& error) {
        // Only a window made for this call is deleted. An existing one keeps its previous page,
        // because open() threw before touching the browser. The caller gets null after the warning
        // box.
        if (created) delete help;
        current().messageBox(owner, QStringLiteral("Aide"),
                             errorBoxText(QString::fromUtf8(error.what())), Icon::Warning,
                             Button::Ok, Button::Ok);
        return nullptr;
    }
    // An existing help window may be hidden or behind others, so it is shown, raised and activated
    // each time.
    help->show();
    help->raise();
    help->activateWindow();
    return help;
}

} // namespace ui
