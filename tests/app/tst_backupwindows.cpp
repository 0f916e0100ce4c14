// The backup commands of the main window on a real collection: the end of a
// run backs up only when something was stored, "Sauvegarder maintenant",
// and "Restaurer une sauvegarde…" through its list window, the collection
// reopened in the data module afterwards.
#include "app/Main.h"
#include "app/Sauvegardes.h"
#include "controls/MyButton.h"
#include "controls/MyCtrls.h"
#include "data/DataModule.h"
#include "mkdb/Schema.h"
#include "support/FakeUi.h"
#include "support/FirebirdServer.h"
#include "toolkit/ui/Application.h"

#include <atomic>
#include <memory>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

namespace {

void click(QWidget* control)
{
    QTest::mouseClick(control, Qt::LeftButton, {},
                      QPoint(control->width() / 2, control->height() / 2));
}

// A family stored as the family card stores it: through the list's query.
void storeFamily(const QString& name)
{
    DM->IBFAMILLE->append();
    DM->IBFAMILLE->fieldByName("FAMILLE").setValue(name);
    DM->IBFAMILLE->post();
}

int familiesShown()
{
    DM->IBFAMILLE->fetchMore(1000);
    return DM->IBFAMILLE->rowCount();
}

} // namespace

class TestBackupWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeUi> fake;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<QTemporaryDir> folder;
    QString path;

private slots:
    void init()
    {
        fake = std::make_unique<FakeUi>();
        dm = std::make_unique<TDM>();
        folder = std::make_unique<QTemporaryDir>();
        ui::Application::setProgramFolder(folder->path() + '/');
        path = folder->filePath("COCKTAILS.GDB");
        mkdb::createDatabase(path, "sysdba", "vermouths");
    }
    void cleanup()
    {
        QVERIFY2(fake->unexpected.isEmpty(), qPrintable(fake->unexpected.join(", ")));
        dm.reset();
        fake.reset();
        ui::Application::setProgramFolder(QString());
        folder.reset();
    }

    void endOfRunBacksUpWhatWasStored()
    {
        TFrmMain w(Settings::defaults());
        QVERIFY(!w.startupFailed());
        backups::Manager manager(path, {"sysdba", "vermouths"});

        DM->IBFAMILLE->first(); // reading stores nothing
        w.backUpAtEndOfRun();
        QCOMPARE(manager.list().size(), 0);

        QVERIFY(!backups::changesPending(path));
        storeFamily("Rhum");
        QVERIFY(DM->somethingStored);
        // noted beside the collection, for a next run if this one ends first
        QVERIFY(backups::changesPending(path));
        w.backUpAtEndOfRun();
        QCOMPARE(manager.list().size(), 1);
        QCOMPARE(manager.list()[0].counts, (backups::Counts{1, 0}));
        QVERIFY(!DM->somethingStored);
        QVERIFY(!backups::changesPending(path));
        w.backUpAtEndOfRun(); // nothing new since
        QCOMPARE(manager.list().size(), 1);

        DM->IBFAMILLE->first();
        DM->IBFAMILLE->remove();
        QVERIFY(DM->somethingStored);
        QVERIFY(backups::changesPending(path));
        QVERIFY(fake->messages.isEmpty());
    }

    // A run that stored something and ended before its backup left the
    // mark: this run backs up at its end though it stores nothing.
    void changesOfAnEarlierRunAreBackedUp()
    {
        {
            TFrmMain earlier(Settings::defaults());
            storeFamily("Rhum");
            // ended without its backup
            DM->IBTransaction.commit();
            DM->IBDatabase.disconnect();
        }
        dm.reset(); // a run of its own
        dm = std::make_unique<TDM>();
        TFrmMain w(Settings::defaults());
        QVERIFY(!w.startupFailed());
        backups::Manager manager(path, {"sysdba", "vermouths"});
        QCOMPARE(manager.list().size(), 0);
        w.backUpAtEndOfRun();
        QCOMPARE(manager.list().size(), 1);
        QCOMPARE(manager.list()[0].counts, (backups::Counts{1, 0}));
        QVERIFY(!backups::changesPending(path));
        QVERIFY(fake->messages.isEmpty());
    }

    // What a backup or a restore cut short left goes at the next start;
    // the backups stay.
    void leftoversGoAtStart()
    {
        const QString kept = [&] {
            backups::Manager manager(path, {"sysdba", "vermouths"});
            return manager.backUp().file;
        }();
        const QString folder = QFileInfo(kept).path();
        const QStringList left = {
            folder + "/.Sauvegarde 2026-12-16 22h31m05.fbk.part",
            folder + "/.Sauvegarde 2026-12-16 22h31m05.fbk.info.part",
            folder + "/.verification-Ab12Cd/verification.gdb",
            folder + "/Sauvegarde 2026-12-16 22h31m05.fbk.info",
            path + ".restauration",
            path + ".avant-restauration",
        };
        for (const QString& f : left) {
            QVERIFY(QDir().mkpath(QFileInfo(f).path()));
            QFile file(f);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'x'));
        }
        TFrmMain w(Settings::defaults());
        QVERIFY(!w.startupFailed());
        for (const QString& f : left)
            QVERIFY2(!QFileInfo::exists(f), qPrintable(f));
        QVERIFY(!QFileInfo::exists(folder + "/.verification-Ab12Cd"));
        QVERIFY(QFileInfo::exists(kept) && QFileInfo::exists(kept + ".info"));
        QCOMPARE(QFileInfo(path).size() > 0, true);
    }

    // A collection on a server keeps the two commands; they say where its
    // backups are made.
    void collectionOnAServerExplains_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Sauvegarder maintenant") << "Sauvegardermaintenant1";
        QTest::newRow("Restaurer une sauvegarde") << "Restaurerunesauvegarde1";
    }
    void collectionOnAServerExplains()
    {
        QFETCH(QString, command);
        const QString shared = FirebirdServer::shared().pathOf(folder->filePath("PARTAGE.GDB"));
        mkdb::createDatabase(shared, "sysdba", "vermouths");
        Settings settings = Settings::defaults();
        settings.collection = shared;
        settings.passwordGiven = true;
        TFrmMain w(settings);
        QVERIFY(!w.startupFailed());
        auto* action = w.findChild<QAction*>(command);
        QVERIFY(action && action->isVisible() && action->isEnabled());
        action->trigger();
        QCOMPARE(fake->messages.size(), 1);
        const QString text = fake->messages[0].text;
        QVERIFY2(text.contains(shared) && text.contains("est sur un serveur") &&
                     text.contains("gbak") && text.contains("Partager une collection"),
                 qPrintable(text));
        QVERIFY(!QFileInfo::exists(folder->filePath("Sauvegardes")));
    }

    void backUpNowThenRestore()
    {
        TFrmMain w(Settings::defaults());
        QVERIFY(!w.startupFailed());
        QVERIFY(w.Sauvegardermaintenant1->isVisible()); // offered: a local file
        QVERIFY(w.Restaurerunesauvegarde1->isVisible());
        storeFamily("Rhum");
        storeFamily("Gin");
        w.Sauvegardermaintenant1->trigger();
        QCOMPARE(fake->messages.size(), 1);
        QVERIFY2(fake->messages[0].text.startsWith(
                     "La collection est sauvegardée (2 familles, 0 cocktails)"),
                 qPrintable(fake->messages[0].text));

        storeFamily("Vodka");
        QCOMPARE(familiesShown(), 3);

        // The list: newest first, with its numbers; the first one restored.
        QStringList rows;
        const auto restoreNewest = [&] {
            rows.clear();
            fake->answerDialog([&](QDialog& d) {
                QCOMPARE(d.objectName(), "FrmRestauration");
                auto* list = d.findChild<QTreeWidget*>("ListeSauvegardes");
                for (int i = 0; i < list->topLevelItemCount(); ++i)
                    rows << list->topLevelItem(i)->text(2) + "/" + list->topLevelItem(i)->text(3);
                click(d.findChild<TMyButton*>("BtnRestaurer"));
            });
            fake->answerMessage(ui::Button::Yes);
            w.Restaurerunesauvegarde1->trigger();
        };
        restoreNewest();
        QCOMPARE(rows, QStringList{"2/0"});
        QCOMPARE(fake->messages.size(), 3);
        QVERIFY2(fake->messages[2].text.contains("a remplacé la collection"),
                 qPrintable(fake->messages[2].text));
        QVERIFY(DM->IBDatabase.connected());
        QCOMPARE(familiesShown(), 2);

        // Undone by the backup the restore made first, now the newest.
        restoreNewest();
        QCOMPARE(rows, (QStringList{"3/0", "2/0"}));
        QCOMPARE(familiesShown(), 3);
        QVERIFY(DM->IBTransaction.active());
    }

    // Work that goes on shows the window with the step reached; it goes
    // with the work, and the work's failure comes out to the caller.
    void longWorkShowsItsStep()
    {
        std::atomic<bool> seen = false;
        QString shownStep;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<TFrmProgressionSauvegarde*>(w);
                    p && p->isVisible() &&
                    p->MyLabel2->caption() == "Sauvegarde : table RECETTES") {
                    shownStep = p->MyLabel2->caption();
                    seen = true;
                }
        });
        watch.start(20);
        const auto failing = [&] {
            runWithProgress(nullptr, "Sauvegarde",
                            [&](const backups::Progress& progress, const GuiCall&) {
                                progress("Sauvegarde : table RECETTES");
                                while (!seen)
                                    QThread::msleep(10);
                                throw backups::Error("plus de place");
                            });
        };
        QVERIFY_THROWS_EXCEPTION(backups::Error, failing());
        QCOMPARE(shownStep, "Sauvegarde : table RECETTES");
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<TFrmProgressionSauvegarde*>(w) || !w->isVisible());
    }

    void noBackupYet()
    {
        TFrmMain w(Settings::defaults());
        bool enabled = true;
        fake->answerDialog([&](QDialog& d) {
            enabled = d.findChild<TMyButton*>("BtnRestaurer")->isEnabled();
            click(d.findChild<TMyButton*>("BtnAnnuler"));
        });
        w.Restaurerunesauvegarde1->trigger();
        QVERIFY(!enabled);
        QVERIFY(fake->messages.isEmpty());
    }
};

BRIMVALE_UI_TEST_MAIN(TestBackupWindows)
#include "tst_backupwindows.moc"
