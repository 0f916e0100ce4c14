// TFrmMain: the main window, the hub from which every other window opens. It
// opens the database at creation, and commits the work of the management
// window and the viewer when they close (RafraichirTables).
#pragma once

#include "app/Backups.h"
#include "app/Settings.h"

#include <functional>
#include <QMainWindow>

namespace db {
class Error;
}

class QAction;
class QMenu;
class QToolButton;
class TMyLabel;
class TMyPanel;

class TFrmMain : public QMainWindow {
    Q_OBJECT
public:
    // Runs FormCreate; check startupFailed() before showing the window.
    TFrmMain(const Settings& settings, QWidget* parent = nullptr);
    // Begins opening the collection of these settings while the window is
    // built, when nothing needs to be asked or said first (a file that is
    // there and can be opened, a server whose password is known); FormCreate
    // then finishes it.
    static void startOpening(const Settings& settings);
    ~TFrmMain() override;

    // True when FormCreate could not open the database: its message has been
    // shown and the program is to end without showing the window.
    bool startupFailed() const { return startupFailed_; }

    // The program's files, found beside the executable.
    static QString databasePath();
    // The first start of an installed program: offers to create the
    // collection; false when the user declined or it could not be made.
    bool offerNewCollection(const QString& path);
    static QString helpFilePath();

    TMyPanel* MyPanel1;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    QWidget* Shape1;
    TMyLabel* MyLabel1;
    TMyLabel* MyLabel2;
    TMyLabel* MyLabel3;
    TMyLabel* MyLabel4;
    TMyLabel* MyLabel5;
    TMyLabel* MyLabel6;

    QMenu* Fichier1;
    QAction* Configurerlimpression1;
    QAction* Livret1;
    QAction* Sauvegardermaintenant1;
    QAction* Restaurerunesauvegarde1;
    QAction* Importerdesrecettes1;
    QAction* Exporterlacollection1;
    QAction* Quitter1;
    QAction* GestiondesRecettes1;
    QAction* Visualisation1;
    QAction* Rechercher1;
    QAction* MonBar1;
    QAction* Preparer1;
    QAction* Note1;
    QMenu* N2;
    QAction* Aide1;
    QAction* SiteTalvoro;
    QAction* AccesForum;
    QAction* Apropos1;

    void FormCreate();
    void Configurerlimpression1Click();
    void Livret1Click();
    void Sauvegardermaintenant1Click();
    void Restaurerunesauvegarde1Click();
    void Importerdesrecettes1Click();
    void Exporterlacollection1Click();
    // At the end of a run in which something was stored: a verified backup
    // of a collection that is a local file. Given `elsewhere`, the mark of
    // pending changes is written and `elsewhere` starts what makes the backup
    // once the program has ended; when either fails, or without it, the
    // backup is made here while the person waits. A failure is shown, not
    // thrown.
    using BackupElsewhere =
        std::function<void(const QString& collection, const db::ServiceLogin& login)>;
    void backUpAtEndOfRun(const BackupElsewhere& elsewhere = {});
    void Quitter1Click();
    void GestiondesRecettes1Click();
    void Visualisation1Click();
    void Rechercher1Click();
    void MonBar1Click();
    void Preparer1Click();
    void Note1Click();
    void Aide1Click();
    void SiteTalvoroClick();
    void AccesForumClick();
    void Apropos1Click();

protected:
    void closeEvent(QCloseEvent* event) override; // FormClose
    void showEvent(QShowEvent* event) override;

private:
    // The start-up message for a connection that failed.
    // The French message for a collection that could not be opened: the file
    // and the cause. passwordTyped: the password came from the dialog.
    QString connectionFailure(const db::Error& e, const QString& path, bool onServer,
                              bool passwordTyped) const;
    void RafraichirTables();
    // Shows a browsing window modally; whatever happens, disposes of it and
    // commits with RafraichirTables.
    void runAndRefresh(QDialog* window);
    void openAddress(const QString& address);
    // The backups of the collection open now; false when it is on a server.
    bool backupsOffered() const;
    backups::Manager backupManager() const;
    // Backs up with the progress window; the French message of a failure
    // is shown. True when the backup was made and verified.
    bool backUpWithProgress();
    QToolButton* speedButton(const char* name, QRect geometry, const QString& caption,
                             const QString& hint, const QString& picture);

    Settings settings_;
    bool startupFailed_ = false;
    bool centred_ = false;
};
