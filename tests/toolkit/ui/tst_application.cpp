// The application object: a handler's exception ends in the standard error
// box, in the main loop and inside modal loops, and the program goes on.
#include "support/FakeUi.h"
#include "toolkit/ui/Application.h"
#include "toolkit/ui/ErrorText.h"
#include "toolkit/ui/QtUi.h"

#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

namespace {

// A window whose close handler fails, as a handler that asks the database
// before closing can.
class FailingClose : public QWidget {
protected:
    // The close event throws and never calls accept or ignore. failedCloseKeepsWindowOpen expects
    // the window to stay visible and one error box to be recorded.
    void closeEvent(QCloseEvent*) override { throw std::runtime_error("Fermeture impossible"); }
};

} // namespace

// Each test that creates a FakeUi reads the boxes it recorded from fake.messages.
// realErrorBoxHasStopIconAndTitle is the only test that lets Qt's own box appear.
class TestApplication : public QObject {
    Q_OBJECT
private slots:
    void errorBoxText_data();
    void errorBoxText();
    void handlerErrorShowsErrorBox();
    void handlerErrorInsideModalLoop();
    void failedCloseKeepsWindowOpen();
    void realErrorBoxHasStopIconAndTitle();
    void windowsCarryTheMenuEntrysIdentity_data();
    void windowsCarryTheMenuEntrysIdentity();
};

void TestApplication::errorBoxText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // By these rows a full stop is added only when the last character sorts after '.' (0x2E):
    // letters, digits, '/' (0x2F), '?' and 'é' get one. '!', ')', ',', a space and a newline sort
    // before it and get none. A text that already ends in '.', and the empty text, stay as they
    // are.
    QTest::newRow("letter") << "Valeur requise"
                            << "Valeur requise.";
    QTest::newRow("digit") << "Erreur 335544344"
                           << "Erreur 335544344.";
    QTest::newRow("already a full stop") << "Fichier introuvable."
                                         << "Fichier introuvable.";
    QTest::newRow("question mark sorts after") << "Continuer ?"
                                               << "Continuer ?.";
    QTest::newRow("slash sorts after") << "C:/"
                                       << "C:/.";
    QTest::newRow("exclamation sorts before") << "Attention !"
                                              << "Attention !";
    QTest::newRow("parenthesis sorts before") << "valeur (vide)"
                                              << "valeur (vide)";
    QTest::newRow("comma sorts before") << "un,"
                                        << "un,";
    QTest::newRow("trailing space") << "texte "
                                    << "texte ";
    QTest::newRow("trailing newline") << "ligne\n"
                                      << "ligne\n";
    QTest::newRow("accented letter") << "Fichier créé"
                                     << "Fichier créé.";
    QTest::newRow("empty") << ""
                           << "";
}

void TestApplication::errorBoxText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(ui::errorBoxText(text), shown);
}

void TestApplication::handlerErrorShowsErrorBox()
{
    FakeUi fake;
    QPushButton button(QStringLiteral("Enregistrer"));
    bool after = false;
    QObject::connect(&button, &QPushButton::clicked,
                     [] { throw std::runtime_error("Le champ FAMILLE doit avoir une valeur"); });
    button.show();
    // The clicked handler throws. The checks that follow show that the exception became one Stop
    // box titled "Brimvale", with only an Ok button and a full stop added, and that control came
    // back to this function.
    QTest::mouseClick(&button, Qt::LeftButton);
    after = true; // the program goes on after the box

    QVERIFY(after);
    QCOMPARE(fake.messages.size(), 1);
    QCOMPARE(fake.messages[0].icon, ui::Icon::Stop);
    QCOMPARE(fake.messages[0].title, QStringLiteral("Brimvale"));
    QCOMPARE(fake.messages[0].text, QStringLiteral("Le champ FAMILLE doit avoir une valeur."));
    QCOMPARE(fake.messages[0].buttons, ui::Buttons(ui::Button::Ok));
}

void TestApplication::handlerErrorInsideModalLoop()
{
    FakeUi fake;
    QDialog dialog;
    auto* failing = new QPushButton(QStringLiteral("Supprimer"), &dialog);
    QObject::connect(failing, &QPushButton::clicked,
                     [] { throw std::runtime_error("violation of FOREIGN KEY constraint"); });
    int clicksAfterError = 0;
    auto* ok = new QPushButton(QStringLiteral("Ok"), &dialog);
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
        ++clicksAfterError;
        dialog.accept();
    });

    // Both clicks are mouse events inside the dialog's own loop; the first fails.
    QTimer::singleShot(0, failing, [&] {
        // This runs from a zero timer, so it runs inside dialog.exec's loop. The first click
        // throws and the second must still be delivered and accept the dialog.
        QTest::mouseClick(failing, Qt::LeftButton);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    // exec only returns once the Ok handler calls accept, so reaching the checks shows that the
    // error did not end the modal loop.
    const int result = dialog.exec();

    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(clicksAfterError, 1); // the dialog went on after the error box
    QCOMPARE(fake.messages.size(), 1);
    QCOMPARE(fake.messages[0].text, QStringLiteral("violation of FOREIGN KEY constraint."));
    // The recorded box names the dialog as its modal window, the one whose loop was running when
    // the exception was raised.
    QCOMPARE(fake.messages[0].modalWindow.data(), &dialog);
}

void TestApplication::failedCloseKeepsWindowOpen()
{
    FakeUi fake;
    FailingClose window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // close() delivers the throwing close event. The window must still be visible afterwards, with
    // exactly one box reporting the message.
    window.close();
    QVERIFY(window.isVisible());
    QCOMPARE(fake.messages.size(), 1);
    QCOMPARE(fake.messages[0].text, QStringLiteral("Fermeture impossible."));
}

void TestApplication::realErrorBoxHasStopIconAndTitle()
{
    // No fake: Qt's own box, looked at while it runs, then closed.
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    // The zero timer fires while showError's box runs its own loop. It reads the box's title,
    // text, icon and button captions, then clicks the first button so that showError returns.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        for (QAbstractButton* button : box->buttons())
            buttons << button->text();
        box->buttons().constFirst()->click();
    });
    ui::showError(QStringLiteral("Impossible d'ouvrir le fichier"));

    QCOMPARE(title, QStringLiteral("Brimvale"));
    QCOMPARE(text, QStringLiteral("Impossible d'ouvrir le fichier."));
    // Qt's box shows the Stop icon as QMessageBox::Critical and shows the Ok button as "OK".
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, QStringList{QStringLiteral("OK")});
}

void TestApplication::windowsCarryTheMenuEntrysIdentity_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("16") << 16;
    QTest::newRow("48") << 48;
    QTest::newRow("256") << 256;
}

void TestApplication::windowsCarryTheMenuEntrysIdentity()
{
    QFETCH(int, size);
    // The menu entry the desktop finds by the name Qt gives the windows.
    const QString id = QGuiApplication::desktopFileName();
    QCOMPARE(id, QStringLiteral("org.brimvale.Brimvale"));
    // QFINDTESTDATA returns an empty string when the file cannot be found, and the id is printed
    // in the failure message.
    const QString entryPath = QFINDTESTDATA("../../../packaging/" + id + ".desktop");
    QVERIFY2(!entryPath.isEmpty(), qPrintable(id));
    QSettings entry(entryPath, QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    // X11 desktops match a window to its entry by the class of WM_CLASS,
    // which Qt takes from the application's name.
    QCOMPARE(entry.value(QStringLiteral("StartupWMClass")).toString(),
             QCoreApplication::applicationName());
    // The entry's Icon key names the icon by the same id as the desktop file name.
    QCOMPARE(entry.value(QStringLiteral("Icon")).toString(), id);

    // A window shows the entry's icon, drawn from the same file.
    const QString iconPath = QFINDTESTDATA("../../../packaging/icons/" + id + ".svg");
    QVERIFY(!iconPath.isEmpty());
    QWidget window;
    // A plain window takes the application's window icon. Comparing pixels at 16, 48 and 256 shows
    // that it is drawn from the packaged SVG.
    const QImage shown = window.windowIcon().pixmap(size, size).toImage();
    const QImage menu = QIcon(iconPath).pixmap(size, size).toImage();
    QVERIFY(!menu.isNull());
    // Both images are converted to ARGB32 so that a difference in image format alone does not fail
    // the comparison.
    QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32),
             menu.convertToFormat(QImage::Format_ARGB32));
}

BRIMVALE_UI_TEST_MAIN(TestApplication)
#include "tst_application.moc"
