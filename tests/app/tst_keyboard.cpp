// The keyboard in every window. Alt + letter always runs the same command:
// where two controls of a window share a letter, the one created first takes
// it. Escape closes no window.
#include "app/AProposDe.h"
#include "app/Main.h"
#include "app/Note.h"
#include "app/Quitter.h"
#include "card/FicheRecettes.h"
#include "controls/MyButton.h"
#include "data/DataModule.h"
#include "manage/CopieCockail.h"
#include "manage/DeplacementCocktail.h"
#include "manage/FicheFamille.h"
#include "manage/suppFamille.h"
#include "manage/suppRecette.h"
#include "manage/TableauRecettes.h"
#include "mkdb/Schema.h"
#include "search/Recherche.h"
#include "support/FakeUi.h"
#include "support/TestDataModule.h"
#include "viewer/FicheVisualisation.h"

#include <memory>
#include <QAbstractButton>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

namespace {

// What key presses did in one window: the controls they clicked, the menus
// they opened, then what the commands asked of the person at the screen, and
// the page shown.
class Recorder : public QObject {
public:
    // Connects only to controls, buttons, menus and menu bar actions that exist when the recorder
    // is built, so it must be built after the window and its children are created. Each click or
    // opening adds that object's name to events_, in the order the signals arrive.
    Recorder(QWidget& window, FakeUi& fake) : window_(window), fake_(fake)
    {
        for (auto* c : window.findChildren<TMyControl*>())
            connect(c, &TMyControl::clicked, this, [this, c] { events_ << c->objectName(); });
        for (auto* b : window.findChildren<QAbstractButton*>())
            connect(b, &QAbstractButton::clicked, this, [this, b] { events_ << b->objectName(); });
        // An opened menu is recorded and then closed through the event queue, after it has
        // finished opening. A menu left open would take the next key press, and the second press
        // in a test would not reach the window.
        for (auto* m : window.findChildren<QMenu*>())
            connect(m, &QMenu::aboutToShow, this, [this, m] {
                events_ << m->objectName();
                QMetaObject::invokeMethod(m, &QMenu::close, Qt::QueuedConnection);
            });
        // Only actions placed directly on the bar without a submenu are connected. Those run a
        // command when triggered, while the others just open a menu, which the loop above already
        // records.
        for (auto* bar : window.findChildren<QMenuBar*>())
            for (QAction* a : bar->actions())
                if (!a->menu())
                    connect(a, &QAction::triggered, this,
                            [this, a] { events_ << a->objectName(); });
    }

    // Builds one comma-separated line in a fixed order: names from events_, then the dialogs
    // opened, then "preview", "beep", "help" and "message" once per new entry of each, then the
    // current page of each tab widget in the window. For example, Alt+M in the viewer gives
    // "BtnModification, FrmFicheRecettes, page PgeIngredients".
    QString press(int key)
    {
        // A command that closed the window: open it again for the next press.
        if (!window_.isVisible()) window_.show();
        events_.clear();
        // The fake keeps its lists and counters across presses, so their sizes are noted here and
        // only entries added by this press are reported.
        const qsizetype dialogs = fake_.dialogs.size();
        const size_t previews = fake_.previews.size();
        const int beeps = fake_.beeps;
        const qsizetype help = fake_.helpRequests.size();
        const qsizetype messages = fake_.messages.size();
        // The key goes to the focused widget only when it lies in this window, so shortcuts
        // resolve from where typing would land. Otherwise, such as when nothing has focus, it goes
        // to the window itself.
        QWidget* target =
            QApplication::focusWidget() && QApplication::focusWidget()->window() == &window_
                ? QApplication::focusWidget()
                : &window_;
        // The key comes from an int column and is cast back to Qt::Key. Alt is always held.
        QTest::keyClick(target, Qt::Key(key), Qt::AltModifier);
        // Runs queued work, such as the menu close above, before the results are read.
        QCoreApplication::processEvents();
        QStringList done = events_;
        done << fake_.dialogs.mid(dialogs);
        for (size_t i = previews; i < fake_.previews.size(); ++i)
            done << QStringLiteral("preview");
        for (int i = beeps; i < fake_.beeps; ++i)
            done << QStringLiteral("beep");
        for (qsizetype i = help; i < fake_.helpRequests.size(); ++i)
            done << QStringLiteral("help");
        for (qsizetype i = messages; i < fake_.messages.size(); ++i)
            done << QStringLiteral("message");
        // findChildren also finds tab widgets inside child top-level windows, and the window check
        // leaves those out. The current page is reported even when the press did not change it, so
        // every row for a window with tabs ends with a page.
        for (auto* pages : window_.findChildren<QTabWidget*>())
            if (pages->window() == &window_)
                done << QStringLiteral("page ") + pages->currentWidget()->objectName();
        return done.join(QStringLiteral(", "));
    }

private:
    // Held by reference: the scene that owns the window and the fake must outlive the recorder, as
    // it does in keyRunsOneCommand, where the scene is declared first.
    QWidget& window_;
    FakeUi& fake_;
    QStringList events_;
};

// The program's folder, as the main window sees it, for one test.
struct ProgramFolder {
    // The destructor body clears the folder setting before this member is destroyed, so the
    // setting never names a removed directory.
    QTemporaryDir dir;
    ProgramFolder() { ui::Application::setProgramFolder(dir.path()); }
    ~ProgramFolder() { ui::Application::setProgramFolder(QString()); }
};

// One window of the program, shown, on a collection of two families of two
// cocktails (the main window: on an empty collection, which it opens itself).
struct Scene {
    // Members are destroyed in reverse order, so the fake and the folder outlive the data modules
    // and the window.
    FakeUi fake;
    ProgramFolder folder;
    std::unique_ptr<TestDataModule> t;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<QWidget> window;

    // For the main window, an empty database is created in the temporary folder before the data
    // module and the window, since the window opens that database itself. Every other name gets a
    // test data module with families "Apéritifs" and "Digestifs", each holding "Americano" and
    // "Negroni". A name that matches none of the branches leaves window null.
    explicit Scene(const QString& name)
    {
        if (name == "FrmMain") {
            const QString path = folder.dir.filePath("COCKTAILS.GDB");
            mkdb::createDatabase(path, "sysdba", "vermouths");
            dm = std::make_unique<TDM>();
            window = std::make_unique<TFrmMain>(Settings::defaults());
        } else {
            t = std::make_unique<TestDataModule>();
            for (const char* family : {"Apéritifs", "Digestifs"}) {
                const double key = t->addFamily(family);
                t->addCocktail(key, QStringLiteral("Americano"));
                t->addCocktail(key, QStringLiteral("Negroni"));
            }
            if (name == "FrmTableauRecettes")
                window = std::make_unique<TFrmTableauRecettes>(nullptr);
            else if (name == "FrmFicheRecettes") {
                window = std::make_unique<TFrmFicheRecettes>(nullptr);
                // The record is put into edit state after the card is built and shown from the
                // data module, so the card's keys are tried on a record being edited. The family
                // form at 138 does the same with its table.
                DM->IBRECETTES->edit();
            } else if (name == "FrmFicheVisualisation")
                window = std::make_unique<TFrmFicheVisualisation>(nullptr);
            else if (name == "FrmQuitter")
                window = std::make_unique<TFrmQuitter>(nullptr);
            else if (name == "frmAProposDe")
                window = std::make_unique<TfrmAProposDe>(nullptr);
            else if (name == "FrmNote")
                window = std::make_unique<TFrmNote>(nullptr);
            else if (name == "FrmFicheFamille") {
                window = std::make_unique<TFrmFicheFamille>(nullptr);
                DM->IBFAMILLE->edit();
            } else if (name == "FrmSuppFamille")
                window = std::make_unique<TFrmSuppFamille>(nullptr);
            else if (name == "FrmSuppRecette")
                window = std::make_unique<TFrmSuppRecette>(nullptr);
            else if (name == "FrmDepacerCocktail")
                window = std::make_unique<TFrmDepacerCocktail>(nullptr);
            else if (name == "FrmCopieCocktail")
                window = std::make_unique<TFrmCopieCocktail>(nullptr);
            else if (name == "FrmRecherche")
                window = std::make_unique<TFrmRecherche>(nullptr);
        }
        window->show();
        // QVERIFY returns from the function it is in, so the lambda confines that return. A failed
        // wait is recorded, but the constructor still completes.
        [&] { QVERIFY(QTest::qWaitForWindowExposed(window.get())); }();
    }
    ~Scene()
    {
        // The windows first: they still use the data module.
        window.reset();
        // dm is null for every window but the main one, and resetting a null pointer does nothing.
        dm.reset();
    }
};

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    // Each row names a window, an Alt key and the expected line from Recorder::press. The row
    // title prints the key as a character, because Qt letter and '?' key codes equal their ASCII
    // values, giving titles like "FrmMain Alt+Q".
    void keyRunsOneCommand_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("command");
        const auto row = [](const char* window, int key, const char* command) {
            QTest::addRow("%s Alt+%c", window, char(key)) << window << key << command;
        };
        // The picture buttons come before the menu bar.
        row("FrmMain", Qt::Key_Q, "SpeedButton1, FrmQuitter");
        row("FrmMain", Qt::Key_G, "SpeedButton2, FrmTableauRecettes");
        row("FrmMain", Qt::Key_V, "SpeedButton3, FrmFicheVisualisation");
        row("FrmMain", Qt::Key_A, "SpeedButton4, help");
        row("FrmMain", Qt::Key_F, "Fichier1");
        // The note window is followed by a message, both caused by the same press.
        row("FrmMain", Qt::Key_N, "Note1, FrmNote, message");
        // No picture button claims R.
        row("FrmMain", Qt::Key_R, "Rechercher1, FrmRecherche");
        row("FrmMain", Qt::Key_Question, "N2");

        row("FrmTableauRecettes", Qt::Key_M, "BtnModiiferTheme, FrmFicheFamille");
        row("FrmTableauRecettes", Qt::Key_S, "BtnSupprimerTheme, FrmSuppFamille");
        row("FrmTableauRecettes", Qt::Key_L, "BtnImprimerTheme, preview");
        row("FrmTableauRecettes", Qt::Key_O, "BtnNouvelleRecette, FrmFicheRecettes");
        // "Mo&difier" before "&Déplacer", "L&iste" before "&Imprimer".
        row("FrmTableauRecettes", Qt::Key_D, "BtnModifierRecette, FrmFicheRecettes");
        row("FrmTableauRecettes", Qt::Key_P, "BtnSupprimerRecette, FrmSuppRecette");
        row("FrmTableauRecettes", Qt::Key_C, "BtnCopier, FrmCopieCocktail");
        row("FrmTableauRecettes", Qt::Key_I, "BtnImprimerRecette, preview");
        row("FrmTableauRecettes", Qt::Key_F, "BtnFermer");

        // The tabs come before the button row.
        row("FrmFicheRecettes", Qt::Key_N, "page PgeIngredients");
        row("FrmFicheRecettes", Qt::Key_P, "page PgePreparation");
        row("FrmFicheRecettes", Qt::Key_I, "page PgeIllustration");
        row("FrmFicheRecettes", Qt::Key_L, "BtnIllustration, page PgeIllustration");
        // The page entry only reports the page shown. OK, Annuler and the menus leave the card on
        // its first tab.
        row("FrmFicheRecettes", Qt::Key_O, "BtnOk, page PgeIngredients");
        row("FrmFicheRecettes", Qt::Key_A, "Btnannuler, page PgeIngredients");
        row("FrmFicheRecettes", Qt::Key_F, "FileMenu, page PgeIngredients");
        row("FrmFicheRecettes", Qt::Key_E, "EditMenu, page PgeIngredients");

        row("FrmFicheVisualisation", Qt::Key_I, "page PgeIngredients");
        row("FrmFicheVisualisation", Qt::Key_P, "page PgePreparation");
        row("FrmFicheVisualisation", Qt::Key_M,
            "BtnModification, FrmFicheRecettes, page PgeIngredients");
        row("FrmFicheVisualisation", Qt::Key_C, "BtnCopier, FrmCopieCocktail, page PgeIngredients");
        row("FrmFicheVisualisation", Qt::Key_D,
            "BtnDeplacer, FrmDepacerCocktail, page PgeIngredients");
        row("FrmFicheVisualisation", Qt::Key_L, "BtnIllustration, page PgeIllustration");
        row("FrmFicheVisualisation", Qt::Key_N, "BtnIngredients, page PgeIngredients");
        row("FrmFicheVisualisation", Qt::Key_F, "BtnFermer, page PgeIngredients");

        row("FrmQuitter", Qt::Key_O, "BtnQuitter");
        row("FrmQuitter", Qt::Key_A, "BtnAnnuler");
        row("frmAProposDe", Qt::Key_O, "MyButton1");
        row("FrmNote", Qt::Key_O, "MyButton1");
        row("FrmFicheFamille", Qt::Key_O, "BtnOk");
        row("FrmFicheFamille", Qt::Key_A, "BtnAnnuler");
        row("FrmSuppFamille", Qt::Key_S, "MyButton1");
        row("FrmSuppFamille", Qt::Key_A, "MyButton2");
        row("FrmSuppRecette", Qt::Key_S, "MyButton1");
        row("FrmSuppRecette", Qt::Key_A, "MyButton2");
        row("FrmDepacerCocktail", Qt::Key_D, "BtnDeplacer");
        row("FrmDepacerCocktail", Qt::Key_A, "MyButton2");
        // Into the cocktail's own family: nothing copied, and it says why.
        row("FrmCopieCocktail", Qt::Key_C, "BtnCopier, message");
        row("FrmCopieCocktail", Qt::Key_A, "MyButton2");
        // Nothing typed, no cocktail chosen: the beep.
        row("FrmRecherche", Qt::Key_V, "BtnVisualiser, beep");
        row("FrmRecherche", Qt::Key_M, "BtnModifier, beep");
        row("FrmRecherche", Qt::Key_R, "BtnReindexer");
        row("FrmRecherche", Qt::Key_F, "BtnFermer");
    }
    // Presses the same key twice in one scene. The second result must equal the first: a window
    // the command closed is shown again by press, and a menu it opened was already closed. Only
    // then is the first result compared with the expected one.
    void keyRunsOneCommand()
    {
        QFETCH(QString, window);
        QFETCH(int, key);
        Scene scene(window);
        Recorder recorder(*scene.window, scene.fake);
        const QString first = recorder.press(key);
        const QString second = recorder.press(key);
        QCOMPARE(second, first);
        QTEST(first, "command");
    }

    // All thirteen window names that Scene can build.
    void escapeClosesNoWindow_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* window :
             {"FrmMain", "FrmTableauRecettes", "FrmFicheRecettes", "FrmFicheVisualisation",
              "FrmQuitter", "frmAProposDe", "FrmNote", "FrmFicheFamille", "FrmSuppFamille",
              "FrmSuppRecette", "FrmDepacerCocktail", "FrmCopieCocktail", "FrmRecherche"})
            QTest::newRow(window) << window;
    }
    // Escape is sent like a real key, to the focused widget when it is in this window. The test
    // fails if the window was hidden or any dialog was opened.
    void escapeClosesNoWindow()
    {
        QFETCH(QString, window);
        Scene scene(window);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == scene.window.get() ? focus : scene.window.get(),
                        Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(scene.window->isVisible());
        QVERIFY(scene.fake.dialogs.isEmpty());
    }

    // Ctrl+F: the main window opens the search; the management window and
    // the viewer ask whoever opened them to open it over them.
    void ctrlFSearches_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* window : {"FrmMain", "FrmTableauRecettes", "FrmFicheVisualisation"})
            QTest::newRow(window) << window;
    }
    // Counts searchRequested from the management window or the viewer. The main window has neither
    // signal, so for it only the fake's dialogs are checked.
    void ctrlFSearches()
    {
        QFETCH(QString, window);
        Scene scene(window);
        int asked = 0;
        if (auto* manage = qobject_cast<TFrmTableauRecettes*>(scene.window.get()))
            connect(manage, &TFrmTableauRecettes::searchRequested, [&] { ++asked; });
        if (auto* viewer = qobject_cast<TFrmFicheVisualisation*>(scene.window.get()))
            connect(viewer, &TFrmFicheVisualisation::searchRequested, [&] { ++asked; });
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == scene.window.get() ? focus : scene.window.get(),
                        Qt::Key_F, Qt::ControlModifier);
        QCoreApplication::processEvents();
        // The main window must have opened exactly one dialog, the search. The other windows must
        // have emitted their request exactly once, and their dialogs are not checked.
        if (window == "FrmMain")
            QCOMPARE(scene.fake.dialogs, QStringList{"FrmRecherche"});
        else
            QCOMPARE(asked, 1);
    }
};

BRIMVALE_UI_TEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
