// The help window: shows a topic of an HTML help file, moves between topics
// by their links, and reports a help file it cannot read in its own box.
#include "support/FakeUi.h"
#include "toolkit/ui/HelpWindow.h"
#include "toolkit/ui/QtUi.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

namespace {

// A help file with its contents topic far down, so showing it scrolls.
QString writeHelpFile(const QTemporaryDir& folder)
{
    // Eighty filler paragraphs before and after the SOMMAIRE anchor put both topics below the
    // first screen. SOMMAIRE is an <a name> target and FICHE is an id on a heading, so both kinds
    // of target occur in the file.
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>Aide de "
                                  "Brimvale</title></head><body><h1>Préambule</h1>");
    for (int i = 0; i < 80; ++i)
        html += QStringLiteral("<p>Ligne de remplissage %1</p>").arg(i);
    html += QStringLiteral("<a name=\"SOMMAIRE\"></a><h1>Sommaire</h1>"
                           "<p><a href=\"#FICHE\">La fiche cocktail</a></p>");
    for (int i = 0; i < 80; ++i)
        html += QStringLiteral("<p>Suite %1</p>").arg(i);
    html += QStringLiteral("<h2 id=\"FICHE\">La fiche cocktail</h2><p>Ingrédients, préparation."
                           "</p></body></html>");
    const QString path = folder.filePath(QStringLiteral("Brimvale.hlp"));
    QFile file(path);
    // When the file cannot be created the function returns an empty path, and the callers pass it
    // on unchecked.
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(html.toUtf8());
    return path;
}

} // namespace

class TestHelpWindow : public QObject {
    Q_OBJECT
private slots:
    void showsTopic();
    void linksMoveBetweenTopics();
    void missingFileIsReportedByTheHelpWindow();
    void seamShowsTheHelpWindow();
};

void TestHelpWindow::showsTopic()
{
    QTemporaryDir folder;
    const QString path = writeHelpFile(folder);
    QWidget owner;
    owner.show();

    // showTopic makes the window a child of owner, takes its title from the HTML <title> and moves
    // to the SOMMAIRE anchor.
    ui::HelpWindow* help = ui::HelpWindow::showTopic(&owner, path, QStringLiteral("SOMMAIRE"));
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->parentWidget(), &owner);
    QCOMPARE(help->windowTitle(), QStringLiteral("Aide de Brimvale"));
    QCOMPARE(help->topic(), QStringLiteral("SOMMAIRE"));
    QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("Préambule")));
    // Scrolled down to the topic, not left at the top of the file.
    QTRY_VERIFY(help->browser()->verticalScrollBar()->value() > 0);

    // Asked again, the same window serves.
    QCOMPARE(ui::HelpWindow::showTopic(&owner, path, QStringLiteral("FICHE")), help);
    // A second showTopic for the same owner returns the existing window and only changes its
    // topic.
    QCOMPARE(help->topic(), QStringLiteral("FICHE"));
}

void TestHelpWindow::linksMoveBetweenTopics()
{
    QTemporaryDir folder;
    const QString path = writeHelpFile(folder);
    ui::HelpWindow help;
    help.open(path, QStringLiteral("SOMMAIRE"));
    help.show();
    // The scroll position at the contents is recorded because FICHE lies eighty paragraphs further
    // down, so following "#FICHE" must scroll past it.
    const int atContents = help.browser()->verticalScrollBar()->value();

    help.browser()->setSource(QUrl(QStringLiteral("#FICHE")));
    QCOMPARE(help.topic(), QStringLiteral("FICHE"));
    QTRY_VERIFY(help.browser()->verticalScrollBar()->value() > atContents);

    auto buttons = help.findChildren<QPushButton*>();
    // The back button is found by its caption, accelerator mark included. After one move it is
    // enabled, and clicking it returns to SOMMAIRE.
    auto back = std::find_if(buttons.begin(), buttons.end(), [](QPushButton* b) {
        return b->text() == QStringLiteral("&Précédent");
    });
    QVERIFY(back != buttons.end());
    QVERIFY((*back)->isEnabled());
    (*back)->click();
    QCOMPARE(help.topic(), QStringLiteral("SOMMAIRE"));
}

void TestHelpWindow::missingFileIsReportedByTheHelpWindow()
{
    FakeUi fake;
    QTemporaryDir folder;
    QWidget owner;
    const QString missing = folder.filePath(QStringLiteral("Brimvale.hlp"));

    // For a file that does not exist, showTopic returns null and leaves no HelpWindow under owner.
    // It records one Warning box titled "Aide" that names the path and ends with a full stop.
    QCOMPARE(ui::HelpWindow::showTopic(&owner, missing, QStringLiteral("SOMMAIRE")), nullptr);
    QCOMPARE(owner.findChildren<ui::HelpWindow*>().size(), 0);
    QCOMPARE(fake.messages.size(), 1);
    QCOMPARE(fake.messages[0].title, QStringLiteral("Aide"));
    QCOMPARE(fake.messages[0].icon, ui::Icon::Warning);
    QVERIFY(
        fake.messages[0].text.startsWith(QStringLiteral("Impossible d'ouvrir le fichier d'aide")));
    QVERIFY(fake.messages[0].text.contains(missing));
    QVERIFY(fake.messages[0].text.endsWith(QLatin1Char('.')));
}

void TestHelpWindow::seamShowsTheHelpWindow()
{
    QTemporaryDir folder;
    const QString path = writeHelpFile(folder);
    QWidget owner;
    ui::QtUi qt;
    // Finding a HelpWindow under owner after QtUi::showHelp shows that this call opens the same
    // window as showTopic, with the given file.
    qt.showHelp(&owner, path, QStringLiteral("SOMMAIRE"));
    auto* help = owner.findChild<ui::HelpWindow*>();
    QVERIFY(help);
    QCOMPARE(help->helpFile(), path);
}

BRIMVALE_UI_TEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
