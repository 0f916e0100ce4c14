#include "app/Main.h"
#include "exchangeui/Exporter.h"
#include "exchangeui/ImportRecettes.h"

#include "app/AProposDe.h"
#include "app/MotDePasse.h"
#include "app/Note.h"
#include "app/NouvelleCollection.h"
#include "app/Quitter.h"
#include "app/Sauvegardes.h"
#include "bar/MonBar.h"
#include "bar/Preparer.h"
#include "bar/ShelfSchema.h"
#include "controls/Forms.h"
#include "controls/MyCtrls.h"
#include "controls/MyPanel.h"
#include "data/DataModule.h"
#include "manage/TableauRecettes.h"
#include "mkdb/SampleWriter.h"
#include "mkdb/Schema.h"
#include "reports/OptionsLivret.h"
#include "search/Index.h"
#include "search/Progression.h"
#include "search/Recherche.h"
#include "toolkit/db/Client.h"
#include "toolkit/db/Error.h"
#include "toolkit/ui/Accelerators.h"
#include "toolkit/ui/Anchors.h"
#include "toolkit/ui/Application.h"
#include "toolkit/ui/Error.h"
#include "toolkit/ui/Fonts.h"
#include "toolkit/ui/Locations.h"
#include "toolkit/ui/Printer.h"
#include "toolkit/ui/Resources.h"
#include "toolkit/ui/Ui.h"
#include "viewer/FicheVisualisation.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <unistd.h>

using forms::place;

namespace {

const QColor kNavy(0, 0, 128);

// One line of the title, drawn twice: a light copy, then a navy one a few
// pixels to its left, so the light one shows as a rim on the right.
TMyLabel* titleLine(QWidget* parent, const char* name, QRect geometry, const QColor& color,
                    const QString& text)
{
    auto* l = place(new TMyLabel(parent), name, geometry);
    l->setAutoSize(false);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setFont(ui::ownFont(QStringLiteral("Comic Sans MS"), 64, true, true));
    forms::setTextColor(l, color);
    l->setCaption(text);
    l->setGeometry(geometry);
    return l;
}

// Before the first window: what an interrupted backup or restore left goes,
// changes that an earlier run stored and did not back up are backed up at
// the end of this one, and each change is noted beside the collection
// before it is stored, so that a run that ends without its backup leaves
// that note for the next.
void prepareBackups(const QString& collection)
{
    backups::Manager(collection, {}).removeLeftovers();
    if (backups::changesPending(collection)) DM->somethingStored = true;
    DM->beforeChange = [collection] {
        try {
            backups::noteChange(collection);
        } catch (const backups::Error&) {
            // A folder where not even the note can be written takes no
            // backup either: the change is stored, and the end of this run
            // tries the backup and says why it fails.
        }
    };
}

// Where a collection on a server is backed up.
QString serverBackupText(const QString& collection)
{
    return QStringLiteral("La collection %1 est sur un serveur : Brimvale ne la sauvegarde ni ne "
                          "la restaure depuis cet ordinateur. Elle se sauvegarde et se restaure "
                          "sur le serveur, avec l'outil gbak de Firebird (voir « Partager une "
                          "collection » dans le fichier README de Brimvale).")
        .arg(collection);
}

QString countsText(const backups::Backup& b)
{
    if (!b.numbersKnown()) return QStringLiteral("nombre de familles et de cocktails inconnu");
    return QStringLiteral("%1 familles, %2 cocktails")
        .arg(b.counts.families)
        .arg(b.counts.cocktails);
}

} // namespace

TFrmMain::TFrmMain(const Settings& settings, QWidget* parent)
    : QMainWindow(parent), settings_(settings)
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("Brimvale"));
    setFont(ui::defaultFont());
    auto* client = new QWidget(this);
    client->resize(688, 443);
    setCentralWidget(client);

    MyPanel1 = new TMyPanel(client);
    MyPanel1->setObjectName(QStringLiteral("MyPanel1"));
    MyPanel1->resize(688, 443);

    SpeedButton1 =
        speedButton("SpeedButton1", {11, 7, 55, 65}, QStringLiteral("&Quitter"),
                    QStringLiteral("Quitter l'application"), QStringLiteral("GLYPH_QUITTER.png"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TFrmMain::Quitter1Click);
    SpeedButton2 =
        speedButton("SpeedButton2", {107, 7, 55, 65}, QStringLiteral("&Gestion"),
                    QStringLiteral("Gestion des cocktails"), QStringLiteral("GLYPH_GESTION.png"));
    connect(SpeedButton2, &QToolButton::clicked, this, &TFrmMain::GestiondesRecettes1Click);
    SpeedButton3 = speedButton("SpeedButton3", {179, 7, 70, 65}, QStringLiteral("&Visualisation"),
                               QStringLiteral("Visualisation des cocktails"),
                               QStringLiteral("GLYPH_VISUALISATION.png"));
    connect(SpeedButton3, &QToolButton::clicked, this, &TFrmMain::Visualisation1Click);
    SpeedButton4 = speedButton("SpeedButton4", {291, 7, 55, 65}, QStringLiteral("&Aide"),
                               QStringLiteral("Aide en ligne"), QStringLiteral("GLYPH_AIDE.png"));
    connect(SpeedButton4, &QToolButton::clicked, this, &TFrmMain::Aide1Click);

    Shape1 = place(new QWidget(MyPanel1), "Shape1", {12, 84, 669, 1});
    Shape1->setAutoFillBackground(true);
    {
        QPalette p = Shape1->palette();
        p.setColor(QPalette::Window, QColor(192, 192, 192));
        Shape1->setPalette(p);
    }

    // The title, one word per line: "Brimvale" is one word, on the middle line.
    const QStringList lines = {QString(), QStringLiteral("Brimvale"), QString()};
    const QColor light = QToolTip::palette().color(QPalette::ToolTipBase);
    MyLabel1 = titleLine(MyPanel1, "MyLabel1", {-54, 108, 760, 135}, light, lines[0]);
    MyLabel2 = titleLine(MyPanel1, "MyLabel2", {-61, 306, 753, 135}, light, lines[2]);
    MyLabel3 = titleLine(MyPanel1, "MyLabel3", {-63, 109, 766, 151}, kNavy, lines[0]);
    MyLabel4 = titleLine(MyPanel1, "MyLabel4", {-69, 305, 761, 135}, kNavy, lines[2]);
    MyLabel5 = titleLine(MyPanel1, "MyLabel5", {-63, 213, 758, 113}, light, lines[1]);
    MyLabel6 = titleLine(MyPanel1, "MyLabel6", {-74, 213, 769, 145}, kNavy, lines[1]);

    ui::setAnchors(Shape1, ui::Anchor::Left | ui::Anchor::Top | ui::Anchor::Right);

    // MainMenu1
    Fichier1 = menuBar()->addMenu(QStringLiteral("&Fichier"));
    Fichier1->setObjectName(QStringLiteral("Fichier1"));
    Configurerlimpression1 = Fichier1->addAction(QStringLiteral("&Configurer l'impression"), this,
                                                 &TFrmMain::Configurerlimpression1Click);
    Livret1 = Fichier1->addAction(QStringLiteral("&Livret…"), this, &TFrmMain::Livret1Click);
    Fichier1->addSeparator()->setObjectName(QStringLiteral("N6"));
    Sauvegardermaintenant1 = Fichier1->addAction(QStringLiteral("&Sauvegarder maintenant"), this,
                                                 &TFrmMain::Sauvegardermaintenant1Click);
    Restaurerunesauvegarde1 = Fichier1->addAction(QStringLiteral("&Restaurer une sauvegarde…"),
                                                  this, &TFrmMain::Restaurerunesauvegarde1Click);
    Fichier1->addSeparator()->setObjectName(QStringLiteral("N7"));
    Importerdesrecettes1 = Fichier1->addAction(QStringLiteral("&Importer des recettes…"), this,
                                               &TFrmMain::Importerdesrecettes1Click);
    Exporterlacollection1 = Fichier1->addAction(QStringLiteral("E&xporter la collection…"), this,
                                                &TFrmMain::Exporterlacollection1Click);
    Fichier1->addSeparator()->setObjectName(QStringLiteral("N1"));
    Quitter1 = Fichier1->addAction(QStringLiteral("&Quitter"), this, &TFrmMain::Quitter1Click);
    GestiondesRecettes1 = menuBar()->addAction(QStringLiteral("&Gestion des Cocktails"), this,
                                               &TFrmMain::GestiondesRecettes1Click);
    Visualisation1 = menuBar()->addAction(QStringLiteral("&Visualisation"), this,
                                          &TFrmMain::Visualisation1Click);
    Rechercher1 =
        menuBar()->addAction(QStringLiteral("&Rechercher"), this, &TFrmMain::Rechercher1Click);
    Rechercher1->setShortcut(QKeySequence::Find);
    MonBar1 = menuBar()->addAction(QStringLiteral("Mon &bar"), this, &TFrmMain::MonBar1Click);
    Preparer1 = menuBar()->addAction(QStringLiteral("Ce que je peux &préparer"), this,
                                     &TFrmMain::Preparer1Click);
    Note1 = menuBar()->addAction(QStringLiteral("&Note"), this, &TFrmMain::Note1Click);
    N2 = menuBar()->addMenu(QStringLiteral("&?"));
    N2->setObjectName(QStringLiteral("N2"));
    Aide1 = N2->addAction(QStringLiteral("&Aide"), this, &TFrmMain::Aide1Click);
    N2->addSeparator()->setObjectName(QStringLiteral("N4"));
    SiteTalvoro =
        N2->addAction(QStringLiteral("Site Internet Talvoro"), this, &TFrmMain::SiteTalvoroClick);
    AccesForum = N2->addAction(QStringLiteral("Accès au Forum"), this, &TFrmMain::AccesForumClick);
    N2->addSeparator()->setObjectName(QStringLiteral("N5"));
    Apropos1 = N2->addAction(QStringLiteral("A propos Brimvale"), this, &TFrmMain::Apropos1Click);
    for (auto [action, name] : {std::pair{Configurerlimpression1, "Configurerlimpression1"},
                                {Livret1, "Livret1"},
                                {Sauvegardermaintenant1, "Sauvegardermaintenant1"},
                                {Restaurerunesauvegarde1, "Restaurerunesauvegarde1"},
                                {Importerdesrecettes1, "Importerdesrecettes1"},
                                {Exporterlacollection1, "Exporterlacollection1"},
                                {Quitter1, "Quitter1"},
                                {GestiondesRecettes1, "GestiondesRecettes1"},
                                {Visualisation1, "Visualisation1"},
                                {Rechercher1, "Rechercher1"},
                                {MonBar1, "MonBar1"},
                                {Preparer1, "Preparer1"},
                                {Note1, "Note1"},
                                {Aide1, "Aide1"},
                                {SiteTalvoro, "SiteTalvoro"},
                                {AccesForum, "AccesForum"},
                                {Apropos1, "Apropos1"}})
        action->setObjectName(QString::fromLatin1(name));
    // Created after the picture buttons, the menu bar gives way to them where
    // both claim a letter ("&Gestion", "&Visualisation"): the same commands.
    ui::registerAccelerators(menuBar());

    // The client area is 688 x 443 below the menu bar.
    resize(688, 443 + menuBar()->sizeHint().height());

    FormCreate();
}

TFrmMain::~TFrmMain() = default;

QToolButton* TFrmMain::speedButton(const char* name, QRect geometry, const QString& caption,
                                   const QString& hint, const QString& picture)
{
    auto* b = place(new QToolButton(MyPanel1), name, geometry);
    b->setAutoRaise(true); // flat: no border until the pointer is over it
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIcon(QIcon(ui::resourcePicture(picture)));
    b->setIconSize({48, 48});
    b->setText(caption);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 11));
    forms::setTextColor(b, kNavy);
    b->setStyleSheet(QStringLiteral("QToolButton { padding: 0px; margin: 0px; }"));
    ui::registerAccelerator(b);
    return b;
}

QString TFrmMain::databasePath()
{
    return ui::Locations::current().collection;
}

QString TFrmMain::helpFilePath()
{
    return ui::Locations::current().helpFile;
}

namespace {

// The number of passwords typed in the password dialog before the program
// gives up.
constexpr int kPasswordTries = 3;

// What keeps a file of this machine from being opened as the collection,
// found before the engine is asked (it would only say it failed); empty
// when nothing does.
QString localFileProblem(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("%1 est un dossier, pas un fichier : ce n'est pas une collection. "
                              "Mettez la collection à sa place, puis relancez Brimvale.")
            .arg(path);
    if (!info.isFile())
        return QStringLiteral("%1 n'est pas un fichier ordinaire : ce n'est pas une collection.")
            .arg(path);
    if (info.size() == 0)
        return QStringLiteral("Le fichier %1 est vide : ce n'est pas une collection. Il n'a pas "
                              "été modifié.")
            .arg(path);
    const QByteArray name = QFile::encodeName(path);
    if (::access(name.constData(), R_OK) != 0)
        return QStringLiteral("Le fichier de la collection %1 ne peut pas être lu : vous n'avez "
                              "pas le droit de le lire.")
            .arg(path);
    if (::access(name.constData(), W_OK) != 0)
        return QStringLiteral("Le fichier de la collection %1 est en lecture seule : Brimvale doit "
                              "pouvoir y enregistrer vos modifications. Donnez-vous le droit d'y "
                              "écrire, puis relancez Brimvale.")
            .arg(path);
    return {};
}

} // namespace

QString TFrmMain::connectionFailure(const db::Error& e, const QString& path, bool onServer,
                                    bool passwordTyped) const
{
    // The lock folder says itself which folder and why.
    if (dynamic_cast<const db::LockFolderError*>(&e)) return QString::fromUtf8(e.what());
    // Another program has the file, or keeps its lock files locked: the
    // engine is there, and saying otherwise sends the user the wrong way.
    if (e.collectionInUse())
        return QStringLiteral("La collection %1 est utilisée par un autre programme. Fermez-le, "
                              "puis relancez Brimvale.")
            .arg(path);
    // A collection on a server: each failure says where to look.
    if (e.serverUnreachable())
        return QStringLiteral("Le serveur de la collection %1 ne répond pas. Vérifiez que "
                              "l'ordinateur qui la partage est allumé, que Firebird y fonctionne "
                              "et que le réseau le joint, puis relancez Brimvale.")
            .arg(path);
    if (e.loginRefused() && passwordTyped)
        return QStringLiteral("Le serveur de la collection %1 a refusé %2 fois le mot de passe de "
                              "l'utilisateur « %3 » : Brimvale s'arrête. Vérifiez le mot de passe, "
                              "et le nom d'utilisateur (entrée Utilisateur de Brimvale.ini), puis "
                              "relancez Brimvale.")
            .arg(path)
            .arg(kPasswordTries)
            .arg(settings_.userName);
    if (e.loginRefused())
        return QStringLiteral("Le serveur de la collection %1 a refusé l'utilisateur « %2 » : le "
                              "nom d'utilisateur ou le mot de passe est inexact. Corrigez les "
                              "entrées Utilisateur et MotDePasse de Brimvale.ini, puis relancez "
                              "Brimvale.")
            .arg(path, settings_.userName);
    if (onServer && e.databaseMissing())
        return QStringLiteral("Le serveur ne connaît pas la collection %1 : vérifiez le chemin "
                              "de l'entrée Collection de Brimvale.ini, puis relancez Brimvale.")
            .arg(path);
    if (e.notADatabase())
        return QStringLiteral("Le fichier %1 n'est pas une collection, ou il est endommagé : "
                              "Brimvale ne peut pas l'ouvrir. Il n'a pas été modifié.")
            .arg(path);
    if (e.accessRefused())
        return QStringLiteral("Le fichier de la collection %1 ne peut pas être ouvert en "
                              "écriture : il est en lecture seule, ou vous n'avez pas le droit "
                              "d'y écrire. Donnez-vous ce droit, puis relancez Brimvale.")
            .arg(path);
    // Only an engine that cannot be reached at all is said to be missing.
    if (e.engineUnavailable())
        return QStringLiteral("le moteur de base de données FireBird n'est pas installé.");
    return QStringLiteral("La collection %1 n'a pas pu être ouverte : %2")
        .arg(path, QString::fromUtf8(e.what()));
}

namespace {

QString collectionPath(const Settings& settings)
{
    return settings.collection.isEmpty() ? TFrmMain::databasePath() : settings.collection;
}

} // namespace

void TFrmMain::startOpening(const Settings& settings)
{
    const QString path = collectionPath(settings);
    const bool onServer = settings.onServer();
    if (onServer ? !settings.passwordGiven
                 : !QFileInfo::exists(path) || !localFileProblem(path).isEmpty())
        return;
    // The backup an earlier run left to a process of its own holds the file
    // while it works: it gives way before the engine tries it.
    if (!onServer) backups::stopEndOfRunBackup(path, std::chrono::seconds(10));
    DM->IBDatabase.startConnect(path, settings.userName, settings.password);
}

void TFrmMain::FormCreate()
{
    const bool onServer = settings_.onServer();
    const QString path = collectionPath(settings_);
    // A collection on a server is not a file of this machine: only the
    // server can say whether it is there.
    if (!onServer && !QFileInfo::exists(path)) {
        // Installed, a first start has no collection yet: it is offered; so
        // is a new file named on the command line, in a folder that exists.
        const bool offered =
            (ui::Locations::current().installed && path == databasePath()) ||
            (settings_.collectionNamed && QFileInfo(QFileInfo(path).path()).isDir());
        if (!offered || !offerNewCollection(path)) {
            if (!offered)
                ui::showMessage(QStringLiteral("Impossible de trouver : ") + path +
                                QStringLiteral("."));
            startupFailed_ = true;
            return;
        }
    }
    if (!onServer) {
        const QString problem = localFileProblem(path);
        if (!problem.isEmpty()) {
            ui::showMessage(problem);
            startupFailed_ = true;
            return;
        }
    }
    // The backup an earlier run left to a process of its own may still be at
    // work: it gives way (its mark stays, and this run makes the backup).
    if (!onServer) backups::stopEndOfRunBackup(path, std::chrono::seconds(10));
    // Without a password in the settings, it is asked for; a wrong one is
    // said, and asked for again.
    const bool asking = onServer && !settings_.passwordGiven;
    QString password = settings_.password;
    for (int attempt = 1;; ++attempt) {
        if (asking) {
            TFrmMotDePasse ask(this, path, settings_.userName);
            if (ui::exec(ask) != QDialog::Accepted) {
                startupFailed_ = true;
                return;
            }
            password = ask.password();
        }
        try {
            DM->IBDatabase.connect(path, settings_.userName, password);
            DM->IBTransaction.start(DM->IBDatabase);
            break;
        } catch (const db::Error& e) {
            if (asking && e.loginRefused() && attempt < kPasswordTries) {
                ui::showMessage(QStringLiteral("Le serveur de la collection %1 a refusé ce mot de "
                                               "passe de l'utilisateur « %2 » : il est inexact. "
                                               "Tapez-le de nouveau (essai %3 sur %4).")
                                    .arg(path, settings_.userName)
                                    .arg(attempt + 1)
                                    .arg(kPasswordTries));
                continue;
            }
            ui::showMessage(connectionFailure(e, path, onServer, asking));
            startupFailed_ = true;
            return;
        } catch (const std::exception&) {
            ui::showMessage(
                QStringLiteral("le moteur de base de données FireBird n'est pas installé."));
            startupFailed_ = true;
            return;
        }
    }
    try {
        DM->IBFAMILLE->open();
        DM->IBRECETTES->open();
        DM->IBQUALITE->open();
        DM->IBDIFFICULTE->open();
        DM->dxMemData->open();
        DM->dxMemData->append();
    } catch (const db::Error& e) {
        // A user the server knows, without the rights on the tables.
        ui::showMessage(e.rightsRefused()
                            ? QStringLiteral("Le serveur de la collection %1 refuse à "
                                             "l'utilisateur « %2 » le droit de lire ses tables. "
                                             "Demandez à l'administrateur du serveur de donner "
                                             "ces droits à cet utilisateur, puis relancez "
                                             "Brimvale.")
                                  .arg(path, settings_.userName)
                            : QStringLiteral("Erreur en ouverture d'une table de Cocktails.gdb."));
        startupFailed_ = true;
        return;
    } catch (const std::exception&) {
        ui::showMessage(QStringLiteral("Erreur en ouverture d'une table de Cocktails.gdb."));
        startupFailed_ = true;
        return;
    }
    if (backupsOffered()) prepareBackups(DM->IBDatabase.path());
    // A collection written before the search existed gets its index now.
    // The index is derived data: without it, everything else still works.
    try {
        search::prepareCollection(this, DM->IBDatabase);
        // Read from now on beside the windows, so that the first search
        // finds it ready, or answers with what is read so far.
        search::indexOf(DM->IBDatabase).startLoading();
    } catch (const std::exception& e) {
        ui::showMessage(QStringLiteral("La recherche n'a pas pu être préparée : %1")
                            .arg(QString::fromUtf8(e.what())));
    }
    // Likewise the shelf of "Mon bar".
    try {
        bar::prepareCollection(DM->IBDatabase);
    } catch (const std::exception& e) {
        ui::showMessage(QStringLiteral("« Mon bar » n'a pas pu être préparé : %1")
                            .arg(QString::fromUtf8(e.what())));
    }
}

bool TFrmMain::offerNewCollection(const QString& path)
{
    int choice = QDialog::Rejected;
    {
        TFrmNouvelleCollection dialog(this, path);
        choice = ui::exec(dialog);
    }
    if (choice != TFrmNouvelleCollection::Empty && choice != TFrmNouvelleCollection::WithSamples)
        return false;
    try {
        QDir().mkpath(QFileInfo(path).path());
        mkdb::createDatabase(path, settings_.userName, settings_.password);
        if (choice == TFrmNouvelleCollection::WithSamples)
            mkdb::writeCollection(path, settings_.userName, settings_.password,
                                  mkdb::sampleCollection());
    } catch (const std::exception& e) {
        QFile::remove(path); // no half-written collection for the next start
        ui::showMessage(QStringLiteral("Impossible de créer la collection %1 : %2")
                            .arg(path, QString::fromUtf8(e.what())));
        return false;
    }
    return true;
}

void TFrmMain::showEvent(QShowEvent* event)
{
    if (!centred_) {
        centred_ = true;
        forms::centreOnScreen(*this);
    }
    QMainWindow::showEvent(event);
}

void TFrmMain::closeEvent(QCloseEvent* event)
{
    // FormClose: every way of closing asks first.
    TFrmQuitter quitter(this);
    if (ui::exec(quitter) == QDialog::Accepted)
        event->accept();
    else
        event->ignore();
}

void TFrmMain::Quitter1Click()
{
    close();
}

void TFrmMain::Configurerlimpression1Click()
{
    ui::current().setUpPrinter(this, ui::currentPrinter());
}

void TFrmMain::Livret1Click()
{
    // The booklet of the whole collection, one or two cocktails a page.
    if (!DM->IBDatabase.connected()) return;
    TFrmOptionsLivret::run(this, std::nullopt, QString());
}

void TFrmMain::RafraichirTables()
{
    // A lost connection has no transaction to end; the lists keep their rows
    // until it is made again.
    if (!DM->IBTransaction.active() || !DM->checkConnection()) return;
    DM->IBTransaction.commit(); // closes every query of the transaction
    DM->IBFAMILLE->open();      // starts a new one
    DM->IBRECETTES->open();
    DM->IBQUALITE->open();
    DM->IBDIFFICULTE->open();
}

void TFrmMain::runAndRefresh(QDialog* window)
{
    try {
        ui::exec(*window);
    } catch (...) {
        window->deleteLater();
        RafraichirTables();
        throw;
    }
    // Disposed of once control is back in the message loop: its family
    // selector still places the reopened family list on the family shown.
    window->deleteLater();
    RafraichirTables();
}

void TFrmMain::Importerdesrecettes1Click()
{
    // Stored in the open transaction; closing commits it and reads the lists
    // again, as after the management window.
    auto* window = new TFrmImportRecettes(this, DM->IBDatabase, DM->IBTransaction, [] {
        if (DM->beforeChange) DM->beforeChange();
        DM->somethingStored = true;
    });
    runAndRefresh(window);
}

void TFrmMain::Exporterlacollection1Click()
{
    exchangeui::exportSelection(this, DM->IBDatabase, DM->IBTransaction, {},
                                QStringLiteral("toute la collection"), QStringLiteral("Cocktails"));
}

void TFrmMain::Apropos1Click()
{
    TfrmAProposDe about(this);
    ui::exec(about);
}

void TFrmMain::Aide1Click()
{
    ui::current().showHelp(this, helpFilePath(), QStringLiteral("SOMMAIRE"));
}

void TFrmMain::openAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    // Only a web address is opened: the setting must not start other programs.
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        throw ui::Error(QStringLiteral("L'adresse « %1 » n'est pas une adresse Internet (http ou "
                                       "https) : corrigez l'entrée SiteInternet de Brimvale.ini")
                            .arg(address));
    ui::current().openUrl(url);
}

void TFrmMain::SiteTalvoroClick()
{
    if (settings_.webSite.isEmpty())
        throw ui::Error(QStringLiteral("Aucune adresse de site Internet n'est indiquée : "
                                       "renseignez l'entrée SiteInternet de la section [Internet] "
                                       "de Brimvale.ini"));
    openAddress(settings_.webSite);
}

void TFrmMain::AccesForumClick()
{
    if (settings_.webSite.isEmpty())
        throw ui::Error(QStringLiteral("Aucune adresse de site Internet n'est indiquée : "
                                       "renseignez l'entrée SiteInternet de la section [Internet] "
                                       "de Brimvale.ini"));
    QString site = settings_.webSite;
    while (site.endsWith(u'/'))
        site.chop(1);
    openAddress(site + QStringLiteral("/Forum/"));
}

void TFrmMain::Note1Click()
{
    TFrmNote note(this);
    ui::exec(note);
}

void TFrmMain::GestiondesRecettes1Click()
{
    auto* window = new TFrmTableauRecettes(this);
    connect(window, &TFrmTableauRecettes::searchRequested, window,
            [window] { TFrmRecherche::openOver(window); });
    connect(window, &TFrmTableauRecettes::barRequested, window,
            [window] { TFrmMonBar::openOver(window); });
    runAndRefresh(window);
}

void TFrmMain::Visualisation1Click()
{
    auto* window = new TFrmFicheVisualisation(this);
    connect(window, &TFrmFicheVisualisation::searchRequested, window,
            [window] { TFrmRecherche::openOver(window); });
    connect(window, &TFrmFicheVisualisation::barRequested, window,
            [window] { TFrmMonBar::openOver(window); });
    runAndRefresh(window);
}

void TFrmMain::Rechercher1Click()
{
    runAndRefresh(new TFrmRecherche(this));
}

void TFrmMain::MonBar1Click()
{
    runAndRefresh(new TFrmMonBar(this));
}

void TFrmMain::Preparer1Click()
{
    runAndRefresh(new TFrmPreparer(this));
}

bool TFrmMain::backupsOffered() const
{
    return DM->IBDatabase.connected() && backups::isLocalCollection(DM->IBDatabase.path());
}

backups::Manager TFrmMain::backupManager() const
{
    return backups::Manager(DM->IBDatabase.path(), {settings_.userName, settings_.password});
}

bool TFrmMain::backUpWithProgress()
{
    backups::Manager manager = backupManager();
    try {
        runWithProgress(
            this, QStringLiteral("Sauvegarde"),
            [&](const backups::Progress& progress, const GuiCall&) { manager.backUp(progress); });
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

void TFrmMain::backUpAtEndOfRun(const BackupElsewhere& elsewhere)
{
    if (!DM || !DM->somethingStored || !backupsOffered()) return;
    if (elsewhere) {
        // The mark the backup removes is written first: a backup that does
        // not get to its end leaves it for the next run.
        const QString collection = DM->IBDatabase.path();
        try {
            backups::noteChange(collection);
            elsewhere(collection, {settings_.userName, settings_.password});
            DM->somethingStored = false;
            return;
        } catch (const backups::Error&) {
            // Then it is made now, while the person waits, and says what fails.
        }
    }
    if (backUpWithProgress()) DM->somethingStored = false;
}

void TFrmMain::Sauvegardermaintenant1Click()
{
    if (!DM->IBDatabase.connected()) return;
    if (!backupsOffered()) {
        ui::showMessage(serverBackupText(DM->IBDatabase.path()));
        return;
    }
    if (!backUpWithProgress()) return;
    DM->somethingStored = false;
    const QList<backups::Backup> list = backupManager().list();
    if (!list.isEmpty())
        ui::showMessage(QStringLiteral("La collection est sauvegardée (%1 familles, %2 cocktails) "
                                       "dans %3.")
                            .arg(list.first().counts.families)
                            .arg(list.first().counts.cocktails)
                            .arg(QFileInfo(list.first().file).fileName()));
}

void TFrmMain::Restaurerunesauvegarde1Click()
{
    if (!DM->IBDatabase.connected()) return;
    if (!backupsOffered()) {
        ui::showMessage(serverBackupText(DM->IBDatabase.path()));
        return;
    }
    backups::Manager manager = backupManager();
    backups::Backup chosen;
    {
        TFrmRestauration window(this, manager.list());
        if (ui::exec(window) != QDialog::Accepted || !window.selected()) return;
        chosen = *window.selected();
    }
    if (ui::ask(QStringLiteral("Remplacer la collection par la sauvegarde du %1 à %2 (%3) ? La "
                               "collection actuelle sera d'abord sauvegardée.")
                    .arg(chosen.taken.toString(QStringLiteral("dd/MM/yyyy")),
                         chosen.taken.toString(QStringLiteral("HH:mm:ss")), countsText(chosen)),
                ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return;

    const QString path = DM->IBDatabase.path();
    const auto closeCollection = [] {
        search::stopLoading(); // its attachment goes first
        for (ds::DataSet* d : std::initializer_list<ds::DataSet*>{DM->IBRECETTES, DM->IBFAMILLE,
                                                                  DM->IBQUALITE, DM->IBDIFFICULTE})
            d->close();
        DM->IBTransaction.commit();
        DM->IBDatabase.disconnect();
    };
    const auto reopenCollection = [this, path] {
        DM->IBDatabase.connect(path, settings_.userName, settings_.password);
        DM->IBTransaction.start(DM->IBDatabase);
        DM->IBFAMILLE->open();
        DM->IBRECETTES->open();
        DM->IBQUALITE->open();
        DM->IBDIFFICULTE->open();
        // the selection named rows of the collection that was replaced
        DM->dxMemData->close();
        DM->dxMemData->open();
        DM->dxMemData->append();
    };
    backups::Backup undo;
    try {
        runWithProgress(this, QStringLiteral("Restauration"),
                        [&](const backups::Progress& progress, const GuiCall& onGuiThread) {
                            undo = manager.restore(
                                chosen, [&] { onGuiThread(closeCollection); },
                                [&] { onGuiThread(reopenCollection); }, progress);
                        });
    } catch (const std::exception& e) {
        if (!DM->IBDatabase.connected()) {
            // the collection could be neither replaced nor opened again
            ui::showError(QStringLiteral("La collection n'a pas pu être rouverte : relancez "
                                         "Brimvale.\n\n") +
                          QString::fromUtf8(e.what()));
            return;
        }
        ui::showError(QString::fromUtf8(e.what()));
        return;
    }
    ui::showMessage(
        QStringLiteral("La sauvegarde du %1 à %2 a remplacé la collection. Pour revenir "
                       "en arrière, restaurez la sauvegarde du %3 à %4.")
            .arg(chosen.taken.toString(QStringLiteral("dd/MM/yyyy")),
                 chosen.taken.toString(QStringLiteral("HH:mm:ss")),
                 undo.taken.toString(QStringLiteral("dd/MM/yyyy")),
                 undo.taken.toString(QStringLiteral("HH:mm:ss"))));
}
