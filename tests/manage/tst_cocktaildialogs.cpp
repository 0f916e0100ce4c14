// Moving and copying a cocktail into another family, through the dialogs the
// management window opens, on a real collection.
#include "ManageFixture.h"
#include "manage/CopieCockail.h"
#include "manage/DeplacementCocktail.h"
#include "manage/TableauRecettes.h"
#include "manage/suppRecette.h"
#include "support/WriteLimit.h"
#include "toolkit/dbctrls/DBLookupComboBox.h"

#include <memory>

// Each slot builds a collection, opens the management window and presses a button that opens a
// copy, move or deletion dialog. FakeUi answers the dialog through the callback registered just
// before that press, and the slot then checks rows through the module's transaction.
class TestCocktailDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataModule> t;
    // answerDialog registers a callback that receives the dialog the window opens; dialogs,
    // messages and unexpected then hold what was shown, and the slots compare them.
    std::unique_ptr<FakeUi> fake;
    // Only collection() creates the window; cleanup resets it before fake and t, so the window
    // goes before the data module it reads.
    std::unique_ptr<TFrmTableauRecettes> w;
    // Keys returned by addFamily and addCocktail are kept as double, because the slots compare
    // them with fieldByName(...).asFloat().
    double gin = 0, rhum = 0, vodka = 0, mojito = 0, cuba = 0;

    // Rhum: Cuba libre, Mojito (current: Mojito); Gin and Vodka empty.
    // Committed: as stored before the window opens.
    void collection(bool committed = false)
    {
        // Families are added as Gin, Rhum, Vodka, and the window opens on Gin, which has no
        // cocktail, hence the BtnNextFamille press further down.
        gin = t->addFamily("Gin");
        rhum = t->addFamily("Rhum");
        vodka = t->addFamily("Vodka");
        // Cuba libre is added before Mojito, so BtnLastRecette lands on Mojito, as the last
        // QCOMPARE checks.
        cuba = t->addCocktail(rhum, "Cuba libre");
        mojito = t->addCocktail(rhum, "Mojito");
        // Fills every column that copy() compares with known values. Ingredients use bare LF and
        // preparation CR LF, so the copied blobs show how both kinds of line end come out.
        t->exec("update RECETTES set DATE_CREATION = '2004-10-02', DATE_DERN_MODIF = '2005-01-03', "
                "CALORIES = '160 kcal', TXT_PREPARATION = '5 min', TXT_CUISSON = 'sans', "
                "TXT_ACCOMPAGNEMENT = 'Menthe', PERSONNES = 'Pour 1 verre', QUALITE = 5, "
                "DIFFICULTE = 2, INGREDIENTS = :I, PREPARATION = :P, IMAGE = :IMG "
                "where IDRECETTE = :K",
                {{"I", QStringLiteral("{\\rtf1 Rhum\n4 cl\n}")},
                 {"P", QStringLiteral("Piler\r\nServir")},
                 {"IMG", jpeg()},
                 {"K", mojito}});
        // With committed true the rows are committed before the window opens, so
        // changeRefusedByTheDisk can tell after restart what a refused or cancelled change left
        // stored; otherwise they stay in the module's open transaction.
        if (committed) DM->IBTransaction.commit();
        // Reopens before the window is created so its datasets read the rows just added.
        t->reopen();
        w = std::make_unique<TFrmTableauRecettes>(nullptr);
        w->show();
        // Waits until the window is exposed so the clicks that follow reach shown buttons.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        click(w->BtnNextFamille);
        click(w->BtnLastRecette);
        QCOMPARE(cocktailName(), "Mojito");
    }

    // Returns the fixture photo's bytes when the file opens, else a 40x30 dark green image encoded
    // as JPG. copy() compares the stored IMAGE with a second call, so both calls must give the
    // same bytes.
    static QByteArray jpeg()
    {
        QFile f(QFINDTESTDATA("../toolkit/picture/fixtures/photo.jpg"));
        if (f.open(QIODevice::ReadOnly))
            return f.readAll();
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
        return bytes;
    }

    // Registers the reply to the next dialog. It checks that the family selector starts on the
    // current family, types typed into it unless empty, then clicks the confirming button or
    // MyButton2. An empty typed leaves the cocktail's own family chosen.
    template <class Dialog>
    void answer(const QString& typed, bool confirm)
    {
        fake->answerDialog([typed, confirm](QDialog& d) {
            // The cast is unchecked: Dialog must be the type of the dialog that the button pressed
            // afterwards opens.
            auto& dlg = static_cast<Dialog&>(d);
            // opens on the cocktail's own family
            QCOMPARE(dlg.DBLookupComboBox2->text(), familyName());
            if (!typed.isEmpty()) {
                dlg.DBLookupComboBox2->setFocus();
                typeText(dlg.DBLookupComboBox2, typed);
            }
            // The two dialogs name their confirming button differently; if constexpr keeps the
            // branch for the other type from being compiled.
            if constexpr (std::is_same_v<Dialog, TFrmCopieCocktail>)
                click(confirm ? static_cast<QWidget*>(dlg.BtnCopier) : dlg.MyButton2);
            else
                click(confirm ? static_cast<QWidget*>(dlg.BtnDeplacer) : dlg.MyButton2);
        });
    }

    // Counts the rows with that family key and exact name, so a copy into the wrong family or
    // under another name counts 0.
    int cocktailsIn(double family, const QString& name)
    {
        return count(*t, "select count(*) from RECETTES where IDFAMILLE = :F and DESCRIPTION = :D",
                     {{"F", family}, {"D", name}});
    }

    // Inside the class this member hides the fixture's two-argument count, so queries without
    // parameters must pass an empty list, as changeRefusedByTheDisk does.
    static int count(TestDataModule& t, const QString& sql,
                     const QList<std::pair<QString, db::Value>>& params)
    {
        return int(t.scalar(sql, params).toInt());
    }

private slots:
    void init()
    {
        t = std::make_unique<TestDataModule>();
        fake = std::make_unique<FakeUi>();
    }
    void cleanup()
    {
        // Fails the slot when FakeUi recorded anything unexpected, then destroys window, fake and
        // data module in that order.
        QVERIFY2(fake->unexpected.isEmpty(), qPrintable(fake->unexpected.join(", ")));
        w.reset();
        fake.reset();
        t.reset();
    }

    // "V" picks Vodka; Mojito leaves Rhum's list, and its last-modified date stays at the value
    // set in collection().
    void moveToAnotherFamily()
    {
        collection();
        answer<TFrmDepacerCocktail>("V", true);
        click(w->BtnDeplacer);
        QCOMPARE(fake->dialogs, QStringList{"FrmDepacerCocktail"});
        QCOMPARE(cocktailName(), "Cuba libre"); // left the list, which stands on its first
        QVERIFY(DM->IBRECETTES->atFirst());
        QCOMPARE(cocktailsIn(vodka, "Mojito"), 1);
        QCOMPARE(t->scalar("select DATE_DERN_MODIF from RECETTES where IDRECETTE = :K", {{"K", mojito}})
                     .toDate(),
                 QDate(2005, 1, 3));
        QCOMPARE(familyName(), "Rhum"); // the shared family list did not move
    }

    // A cancelled move leaves Mojito in Rhum. Confirming with the selector untouched then moves it
    // into its own family: the row stays in Rhum, yet the list goes back to its first cocktail.
    void moveCancelledOrIntoItsOwnFamily()
    {
        collection();
        answer<TFrmDepacerCocktail>("V", false);
        click(w->BtnDeplacer);
        QCOMPARE(cocktailName(), "Mojito");
        QCOMPARE(cocktailsIn(rhum, "Mojito"), 1);

        answer<TFrmDepacerCocktail>(QString(), true);
        click(w->BtnDeplacer);
        QCOMPARE(cocktailsIn(rhum, "Mojito"), 1);
        QCOMPARE(cocktailName(), "Cuba libre");
    }

    // The copy goes into Gin, while the window returns to the source row and shows no message.
    void copy()
    {
        collection();
        answer<TFrmCopieCocktail>("G", true);
        click(w->BtnCopier);
        QCOMPARE(cocktailName(), "Mojito"); // the source, current again
        QCOMPARE(DM->IBRECETTES->fieldByName("IDRECETTE").asFloat(), mojito);
        QVERIFY(fake->messages.isEmpty());

        t->exec("select 1 from RDB$DATABASE");
        db::Statement s(DM->IBDatabase,
                        "select IDRECETTE, DATE_CREATION, DATE_DERN_MODIF, CALORIES, "
                        "TXT_PREPARATION, TXT_CUISSON, TXT_ACCOMPAGNEMENT, PERSONNES, QUALITE, "
                        "DIFFICULTE, INGREDIENTS, PREPARATION, IMAGE from RECETTES where "
                        "IDFAMILLE = :F");
        s.setParam("F", gin);
        s.execute(DM->IBTransaction);
        QVERIFY(s.fetch());
        // The copy gets a key above the source's, and both of its dates become today. Every other
        // field matches what collection() stored.
        QVERIFY(s.value(0).toDouble() > mojito);
        QCOMPARE(s.value(1).toDate(), QDate::currentDate());
        QCOMPARE(s.value(2).toDate(), QDate::currentDate());
        QCOMPARE(s.value(3).toString(), "160 kcal");
        QCOMPARE(s.value(4).toString(), "5 min");
        QCOMPARE(s.value(5).toString(), "sans");
        QCOMPARE(s.value(6).toString(), "Menthe");
        QCOMPARE(s.value(7).toString(), "Pour 1 verre");
        QCOMPARE(s.value(8).toInt(), 5);
        QCOMPARE(s.value(9).toInt(), 2);
        // line ends become CR LF, with one after the last line
        QCOMPARE(s.readBlob(s.value(10).blobId()), QByteArray("{\\rtf1 Rhum\r\n4 cl\r\n}\r\n"));
        QCOMPARE(s.readBlob(s.value(11).blobId()), QByteArray("Piler\r\nServir\r\n"));
        QCOMPARE(s.readBlob(s.value(12).blobId()), jpeg());
        // A second row in Gin would mean the copy was made twice.
        QVERIFY(!s.fetch());
    }

    // Into a family that has a cocktail of that name, or into its own
    // family (the source itself is the duplicate), nothing is copied: the
    // dialog says why and stays open, and another family can be chosen.
    void duplicatesAreRefusedWithAReason()
    {
        collection();
        t->addCocktail(vodka, "Mojito");
        click(w->BtnNextFamille); // back on Rhum's Mojito
        click(w->BtnPriorFamille);
        click(w->BtnLastRecette);
        // A single dialog session tries three families in turn; each attempt clears the selector
        // first so one letter picks the family.
        fake->answerDialog([this](QDialog& d) {
            auto& dlg = static_cast<TFrmCopieCocktail&>(d);
            const auto choose = [&](const char* letter) {
                dlg.DBLookupComboBox2->setFocus();
                QTest::keyClick(dlg.DBLookupComboBox2, Qt::Key_Backspace); // a new search
                typeText(dlg.DBLookupComboBox2, letter);
                click(dlg.BtnCopier);
            };
            choose("V");
            QCOMPARE(fake->messages.size(), 1);
            QCOMPARE(fake->messages[0].text,
                     "Le cocktail « Mojito » n'a pas été copié : la famille « Vodka » a déjà un "
                     "cocktail de ce nom. Choisissez une autre famille, ou annulez.");
            QCOMPARE(d.result(), int(QDialog::Rejected)); // still open
            // A refusal leaves the dialog's IBQuery closed, so the next choice starts with a
            // closed query.
            QVERIFY(!dlg.IBQuery->active());
            choose("R");
            QCOMPARE(fake->messages.size(), 2);
            QVERIFY2(fake->messages[1].text.contains("la famille « Rhum »"),
                     qPrintable(fake->messages[1].text));
            QCOMPARE(d.result(), int(QDialog::Rejected));
            choose("G");
            QCOMPARE(d.result(), int(QDialog::Accepted));
        });
        click(w->BtnCopier);
        // Across the whole session one dialog and two messages were shown, and each family ends
        // with exactly one Mojito: Gin got the only copy.
        QCOMPARE(fake->dialogs.size(), 1);
        QCOMPARE(fake->messages.size(), 2);
        QCOMPARE(cocktailsIn(vodka, "Mojito"), 1);
        QCOMPARE(cocktailsIn(rhum, "Mojito"), 1);
        QCOMPARE(cocktailsIn(gin, "Mojito"), 1);
        QCOMPARE(cocktailName(), "Mojito");
    }

    void apostropheEmptyGradesAndNoPicture()
    {
        collection();
        // The doubled quote in the SQL literal stores a single apostrophe, which the copy must
        // carry into its own insert.
        t->exec("update RECETTES set DESCRIPTION = 'Planteur d''Olivier', QUALITE = null, "
                "DIFFICULTE = null, IMAGE = null where IDRECETTE = :K",
                {{"K", cuba}});
        t->reopen(); // the selector puts the family list back on Rhum
        click(w->BtnLastRecette);
        QCOMPARE(cocktailName(), "Planteur d'Olivier");
        answer<TFrmCopieCocktail>("V", true);
        click(w->BtnCopier);
        QCOMPARE(cocktailsIn(vodka, "Planteur d'Olivier"), 1);
        // Both grades are checked at once: 0 + 0 * 10 gives 0, whereas the source's earlier 5 and
        // 2 would give 25.
        QCOMPARE(t->scalar("select QUALITE + DIFFICULTE * 10 from RECETTES where IDFAMILLE = :F",
                           {{"F", vodka}})
                     .toInt(),
                 0);
        QVERIFY(t->scalar("select IMAGE from RECETTES where IDFAMILLE = :F", {{"F", vodka}}).isNull());
        // The first copy showed no message, so the refusal of this second one is the only entry in
        // messages.
        answer<TFrmCopieCocktail>("V", true); // a second time: now a duplicate
        click(w->BtnCopier);
        QCOMPARE(cocktailsIn(vodka, "Planteur d'Olivier"), 1);
        QCOMPARE(fake->messages.size(), 1);
        QVERIFY(fake->messages[0].text.startsWith("Le cocktail « Planteur d'Olivier » n'a pas"));
    }

    // IMAGE holds bytes that are not a JPEG. The copy stops with a JPEG error message, the dialog
    // stays open until MyButton2, nothing lands in Vodka, and the window's dataset is back in
    // Browse.
    void pictureThatIsNotJpegStopsTheCopy()
    {
        collection();
        t->exec("update RECETTES set IMAGE = :B where IDRECETTE = :K",
                {{"B", QByteArray("BM not really a picture")}, {"K", mojito}});
        t->reopen();
        click(w->BtnLastRecette);
        QCOMPARE(cocktailName(), "Mojito");
        fake->answerDialog([](QDialog& d) {
            auto& dlg = static_cast<TFrmCopieCocktail&>(d);
            typeText(dlg.DBLookupComboBox2, "V");
            click(dlg.BtnCopier);
            QCOMPARE(d.result(), int(QDialog::Rejected)); // stays open
            QVERIFY(!dlg.IBQuery->active());
            click(dlg.MyButton2);
        });
        click(w->BtnCopier);
        QCOMPARE(fake->messages.size(), 1);
        QVERIFY2(fake->messages[0].text.startsWith("JPEG error #"),
                 qPrintable(fake->messages[0].text));
        QCOMPARE(cocktailsIn(vodka, "Mojito"), 0);
        QCOMPARE(DM->IBRECETTES->state(), ds::State::Browse);
    }

    // The confirming button refused by a disk that takes no more writes:
    // nothing changes; Annuler then stores nothing, also at the end of the
    // run; the same command again, once the disk has room, does it once.
    void changeRefusedByTheDisk_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("again");
        QTest::newRow("copy, then Annuler") << "copy" << false;
        QTest::newRow("copy, then Copier again") << "copy" << true;
        QTest::newRow("deletion, then Annuler") << "delete" << false;
        QTest::newRow("deletion, then Supprimer again") << "delete" << true;
        QTest::newRow("move, closed by it") << "move" << false;
        QTest::newRow("move, then a move again") << "move" << true;
    }
    void changeRefusedByTheDisk()
    {
        QFETCH(QString, command);
        QFETCH(bool, again);
        collection(true);
        fake->answerDialog([&](QDialog& d) {
            QWidget* confirm = nullptr;
            QWidget* cancel = nullptr;
            if (command == "copy") {
                auto& dlg = static_cast<TFrmCopieCocktail&>(d);
                typeText(dlg.DBLookupComboBox2, "V");
                confirm = dlg.BtnCopier;
                cancel = dlg.MyButton2;
            } else if (command == "move") {
                auto& dlg = static_cast<TFrmDepacerCocktail&>(d);
                typeText(dlg.DBLookupComboBox2, "V");
                confirm = dlg.BtnDeplacer;
            } else {
                auto& dlg = static_cast<TFrmSuppRecette&>(d);
                confirm = dlg.MyButton1;
                cancel = dlg.MyButton2;
            }
            {
                // The limit lives only in this block, so only the first confirm meets a full disk;
                // the retry runs with room again.
                WriteLimit full(0);
                click(confirm);
            }
            QCOMPARE(fake->messages.size(), 1);
            QCOMPARE(fake->messages[0].icon, ui::Icon::Stop);
            if (!cancel) return; // a move closes its dialog in any case
            QVERIFY(d.isVisible());
            QCOMPARE(cocktailName(), "Mojito");
            click(again ? confirm : cancel);
        });
        // Presses the window button that opens the dialog matching command.
        click(command == "copy"   ? static_cast<QWidget*>(w->BtnCopier)
              : command == "move" ? static_cast<QWidget*>(w->BtnDeplacer)
                                  : static_cast<QWidget*>(w->BtnSupprimerRecette));
        // A refused move has already closed its dialog, so the retry is a new move from the
        // window, back on Mojito as its last cocktail.
        if (command == "move" && again) {
            click(w->BtnLastRecette);
            QCOMPARE(cocktailName(), "Mojito");
            answer<TFrmDepacerCocktail>("V", true);
            click(w->BtnDeplacer);
        }
        // Still one message: the retry showed none.
        QCOMPARE(fake->messages.size(), 1);
        w.reset();
        t->restart(); // Quitter, and a new run on the same file
        // Traced cases after restart: copy then Copier gives Rhum 1, Vodka 1, total 3. Delete then
        // Supprimer gives Rhum 0, Vodka 0, total 1. Move then move gives Rhum 0, Vodka 1, total 2.
        // Every case without a retry gives Rhum 1, Vodka 0, total 2.
        const bool copied = command == "copy" && again;
        const bool gone = command != "copy" && again;
        QCOMPARE(cocktailsIn(rhum, "Mojito"), gone ? 0 : 1);
        QCOMPARE(cocktailsIn(vodka, "Mojito"), copied || (command == "move" && again) ? 1 : 0);
        QCOMPARE(count(*t, "select count(*) from RECETTES", {}), copied                        ? 3
                                                                 : gone && command == "delete" ? 1
                                                                                               : 2);
    }

    // Whisky, key 99, is inserted after the window opened and is never committed; the copy dialog
    // still finds it by "W", and the copy lands there.
    void uncommittedFamilyIsOffered()
    {
        collection();
        t->exec("insert into FAMILLE (IDFAMILLE, FAMILLE) values (99, 'Whisky')");
        answer<TFrmCopieCocktail>("W", true);
        click(w->BtnCopier);
        QCOMPARE(cocktailsIn(99, "Mojito"), 1);
    }
};

BRIMVALE_UI_TEST_MAIN(TestCocktailDialogs)
#include "tst_cocktaildialogs.moc"
