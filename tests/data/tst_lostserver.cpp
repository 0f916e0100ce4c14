// A collection on a server that goes away while the program works on it,
// then comes back: the loss is told once, in words; the card keeps what was
// typed and stores it once with Ok when the server answers again; the lists
// keep their rows meanwhile and are read again, where they were, afterwards.
// The server is a private one of this test, stopped and started again.
#include "card/FicheRecettes.h"
#include "controls/MyButton.h"
#include "data/DataModule.h"
#include "manage/TableauRecettes.h"
#include "mkdb/Schema.h"
#include "support/FakeUi.h"
#include "support/FirebirdServer.h"
#include "support/TestDataModule.h"
#include "toolkit/db/Error.h"
#include "toolkit/db/Statement.h"
#include "toolkit/dbctrls/DBEdit.h"
#include "viewer/FicheVisualisation.h"

#include <memory>
#include <QAction>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void click(QWidget* control)
{
    QTest::mouseClick(control, Qt::LeftButton, {},
                      QPoint(control->width() / 2, control->height() / 2));
}

void typeText(QWidget* control, const QString& text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QStringList column(ds::DataSet& d, const char* field)
{
    QStringList values;
    const ds::Field& f = d.fieldByName(QString::fromLatin1(field));
    for (int row = 0; row < d.rowCount() || d.fetchMore(1000) > 0; ++row)
        values << d.valueAt(row, f).toString();
    return values;
}

// What the program shows: the families, then the cocktails of the family it
// stands on.
QString shown(TDM& dm)
{
    return column(*dm.IBFAMILLE, "FAMILLE").join(u',') + u'|' +
           column(*dm.IBRECETTES, "DESCRIPTION").join(u',');
}

// Runs SQL through a connection of its own, committed at once.
void run(const QString& path, const QString& sql)
{
    db::Attachment a;
    a.connect(path, TempDatabase::user(), TempDatabase::password());
    db::Transaction t;
    t.start(a);
    db::Statement s(a, sql);
    s.execute(t);
    t.commit();
}

// What is stored, read through a connection of its own: every cocktail
// name, in name order.
QStringList stored(const QString& path)
{
    db::Attachment a;
    a.connect(path, TempDatabase::user(), TempDatabase::password());
    db::Transaction t;
    t.start(a);
    db::Statement s(a, "select DESCRIPTION from RECETTES order by DESCRIPTION");
    s.execute(t);
    QStringList names;
    while (s.fetch())
        names << s.value(0).toString();
    return names;
}

} // namespace

class TestLostServer : public QObject {
    Q_OBJECT

    std::unique_ptr<FirebirdServer> server;
    QTemporaryDir folder;
    int collections = 0;
    QString path;
    std::unique_ptr<FakeUi> fake;
    std::unique_ptr<TDM> dm;
    double rhum = 0;

    QStringList messages() const
    {
        QStringList texts;
        for (const auto& m : fake->messages)
            texts << m.text;
        return texts;
    }

private slots:
    void initTestCase()
    {
        server = std::make_unique<FirebirdServer>();
        QVERIFY(folder.isValid());
    }

    void init()
    {
        server->start();
        path =
            server->pathOf(folder.filePath(QStringLiteral("COCKTAILS-%1.GDB").arg(++collections)));
        mkdb::createDatabase(path, TempDatabase::user(), TempDatabase::password());
        run(path, "insert into FAMILLE (IDFAMILLE, FAMILLE) values (1, 'Rhum')");
        run(path, "insert into FAMILLE (IDFAMILLE, FAMILLE) values (2, 'Gin')");
        run(path, "insert into RECETTES (IDRECETTE, IDFAMILLE, DESCRIPTION, QUALITE, DIFFICULTE) "
                  "values (1, 1, 'Mojito', 1, 1)");
        run(path, "insert into RECETTES (IDRECETTE, IDFAMILLE, DESCRIPTION, QUALITE, DIFFICULTE) "
                  "values (2, 1, 'Zombie', 1, 1)");
        run(path, "insert into RECETTES (IDRECETTE, IDFAMILLE, DESCRIPTION, QUALITE, DIFFICULTE) "
                  "values (3, 2, 'Martini', 1, 1)");
        run(path, "set generator GEN_RECETTES to 10");
        rhum = 1;
        fake = std::make_unique<FakeUi>();
        dm = std::make_unique<TDM>();
        openAsAtStartUp(*dm, path);
        QVERIFY(dm->IBFAMILLE->locate("FAMILLE", QStringLiteral("Rhum")));
        dm->dxMemData->fieldByName("IDFamille").setAsFloat(rhum);
    }

    void cleanup()
    {
        server->start();
        QVERIFY2(fake->unexpected.isEmpty(), qPrintable(fake->unexpected.join(", ")));
        dm.reset();
        fake.reset();
    }

    // The server goes while a card is open: Ok tells the loss once and keeps
    // the card with what was typed; Ok while the server is still away says
    // so; Ok once it is back stores the cocktail once, and the lists are
    // read again on the family shown.
    void cardStoredOnceTheServerIsBack_data()
    {
        QTest::addColumn<bool>("newCocktail");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("changed cocktail")
            << false << QStringList{"Martini", "Mojito de Paul", "Zombie"};
        QTest::newRow("new cocktail")
            << true << QStringList{"Caïpirinha", "Martini", "Mojito", "Zombie"};
    }
    void cardStoredOnceTheServerIsBack()
    {
        QFETCH(bool, newCocktail);
        QFETCH(QStringList, after);
        auto card = std::make_unique<TFrmFicheRecettes>(nullptr);
        if (newCocktail) {
            dm->IBRECETTES->append();
            dm->IBRECETTES->fieldByName("IDFAMILLE").setAsFloat(rhum);
        } else {
            QVERIFY(dm->IBRECETTES->locate("DESCRIPTION", QStringLiteral("Mojito")));
            dm->IBRECETTES->edit();
        }
        card->show();
        QVERIFY(QTest::qWaitForWindowActive(card.get()));
        const QString name = newCocktail ? "Caïpirinha" : "Mojito de Paul";
        card->DBDescription->selectAll();
        typeText(card->DBDescription, name);

        server->stop();
        click(card->BtnOk);
        QCOMPARE(messages(), QStringList{TDM::kConnectionLost});
        QVERIFY(card->isVisible());
        QVERIFY(dm->IBRECETTES->editing());
        QCOMPARE(card->DBDescription->text(), name);

        click(card->BtnOk);
        QCOMPARE(messages(), (QStringList{TDM::kConnectionLost, TDM::kServerStillAway}));
        QVERIFY(card->isVisible());
        QCOMPARE(card->DBDescription->text(), name);

        server->start();
        click(card->BtnOk);
        QCOMPARE(card->result(), int(QDialog::Accepted));
        QCOMPARE(fake->messages.size(), 2);
        card.reset();
        QCoreApplication::processEvents(); // the lists are read again
        QCOMPARE(stored(path), after);
        QStringList rhumCocktails = after;
        rhumCocktails.removeOne("Martini");
        QCOMPARE(shown(*dm), "Gin,Rhum|" + rhumCocktails.join(u','));
        QCOMPARE(dm->IBRECETTES->fieldByName("DESCRIPTION").asString(), name);
        QVERIFY(dm->IBQUALITE->active() && dm->IBDIFFICULTE->active());
    }

    // Annuler on a card whose Ok failed with the server away closes it; what
    // it says is the program's own words, never the engine's report.
    void cancelledWhileTheServerIsAway()
    {
        run(path, "update RECETTES set INGREDIENTS = '{\\rtf1 Menthe, rhum}' where IDRECETTE = 1");
        dm->IBRECETTES->close();
        dm->IBRECETTES->open();
        QVERIFY(dm->IBRECETTES->locate("DESCRIPTION", QStringLiteral("Mojito")));
        auto card = std::make_unique<TFrmFicheRecettes>(nullptr);
        dm->IBRECETTES->edit();
        card->show();
        QVERIFY(QTest::qWaitForWindowActive(card.get()));
        card->DBDescription->selectAll();
        typeText(card->DBDescription, "Mojito perdu");
        server->stop();
        click(card->BtnOk);
        click(card->Btnannuler);
        card.reset();
        QVERIFY(!dm->IBRECETTES->editing());
        QVERIFY(!messages().isEmpty());
        QCOMPARE(messages().first(), TDM::kConnectionLost);
        for (const QString& text : messages().mid(1))
            QCOMPARE(text, TDM::kServerStillAway);

        server->start();
        QVERIFY(dm->readAgain());
        QCOMPARE(shown(*dm), "Gin,Rhum|Mojito,Zombie");
        QCOMPARE(stored(path), (QStringList{"Martini", "Mojito", "Zombie"}));
    }

    // A window on the lists while the server is away: F5 tells the loss once,
    // then that the server still does not answer; the lists keep their rows
    // (no empty window, no closed list). With the server back, F5 reads them
    // again where they were, with what another copy stored meanwhile.
    void listsKeptWhileTheServerIsAway_data()
    {
        QTest::addColumn<bool>("viewer");
        QTest::newRow("management window") << false;
        QTest::newRow("viewer") << true;
    }
    void listsKeptWhileTheServerIsAway()
    {
        QFETCH(bool, viewer);
        std::unique_ptr<QWidget> window;
        QAction* actualiser = nullptr;
        if (viewer) {
            auto* w = new TFrmFicheVisualisation(nullptr);
            actualiser = w->Actualiser;
            window.reset(w);
        } else {
            auto* w = new TFrmTableauRecettes(nullptr);
            actualiser = w->Actualiser;
            window.reset(w);
        }
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QVERIFY(dm->IBRECETTES->locate("DESCRIPTION", QStringLiteral("Zombie")));
        QCOMPARE(actualiser->shortcut(), QKeySequence(Qt::Key_F5));

        server->stop();
        QTest::keyClick(window.get(), Qt::Key_F5);
        QCOMPARE(messages(), QStringList{TDM::kConnectionLost});
        QCOMPARE(shown(*dm), "Gin,Rhum|Mojito,Zombie");
        QTest::keyClick(window.get(), Qt::Key_F5);
        QCOMPARE(messages(), (QStringList{TDM::kConnectionLost, TDM::kServerStillAway}));
        QCOMPARE(shown(*dm), "Gin,Rhum|Mojito,Zombie");
        QCOMPARE(dm->IBRECETTES->fieldByName("DESCRIPTION").asString(), "Zombie");

        server->start();
        run(path, "insert into RECETTES (IDRECETTE, IDFAMILLE, DESCRIPTION) "
                  "values (20, 1, 'Daïquiri')");
        QTest::keyClick(window.get(), Qt::Key_F5);
        QCOMPARE(fake->messages.size(), 2);
        QCOMPARE(shown(*dm), "Gin,Rhum|Daïquiri,Mojito,Zombie");
        QCOMPARE(dm->IBFAMILLE->fieldByName("FAMILLE").asString(), "Rhum");
        QCOMPARE(dm->IBRECETTES->fieldByName("DESCRIPTION").asString(), "Zombie");
    }

    // A step to another family while the server is away leaves the cocktail
    // list as it was rather than empty and closed; once the server is back,
    // F5 reads the lists again.
    void familyStepWhileTheServerIsAway()
    {
        TFrmTableauRecettes w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        server->stop();
        click(w.BtnFirstFamille); // Gin
        QCOMPARE(messages(), QStringList{TDM::kConnectionLost});
        QVERIFY(dm->IBRECETTES->active());
        QCOMPARE(column(*dm->IBRECETTES, "DESCRIPTION"), (QStringList{"Mojito", "Zombie"}));

        // Read again, the lists agree on the family the step reached.
        server->start();
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(fake->messages.size(), 1);
        QCOMPARE(dm->IBFAMILLE->fieldByName("FAMILLE").asString(), "Gin");
        QCOMPARE(dm->dxMemData->fieldByName("IDFamille").asFloat(), 2.0);
        QCOMPARE(column(*dm->IBRECETTES, "DESCRIPTION"), QStringList{"Martini"});
    }

    // Ctrl+End in a long family, then the server goes: the rows read from
    // either end stay, and a row between asked for (a paint of the grid)
    // brings no error but no more rows, as reading on from the start.
    void rowsBetweenWhileTheServerIsAway()
    {
        {
            db::Attachment a;
            a.connect(path, TempDatabase::user(), TempDatabase::password());
            db::Transaction t;
            t.start(a);
            db::Statement add(a, "insert into RECETTES (IDRECETTE, IDFAMILLE, DESCRIPTION) "
                                 "values (:K, 1, :D)");
            for (int i = 0; i < 1000; ++i) {
                add.setParam("K", 100 + i);
                add.setParam("D", QStringLiteral("C%1").arg(i, 4, 10, QChar(u'0')));
                add.execute(t);
            }
            t.commit();
        }
        dm->IBTransaction.commit(); // a snapshot with the new rows
        dm->IBTransaction.start(dm->IBDatabase);
        dm->IBFAMILLE->open();
        QVERIFY(dm->IBFAMILLE->locate("FAMILLE", QStringLiteral("Rhum")));
        ds::DataSet& list = *dm->IBRECETTES;
        list.open();
        list.last();
        QCOMPARE(list.rowCount(), 1002);
        QCOMPARE(list.fieldByName("DESCRIPTION").asString(), "Zombie");
        QVERIFY(!list.rowRead(850));

        server->stop();
        const db::Value v = list.valueAt(850, list.fieldByName("DESCRIPTION"));
        QVERIFY(v.isNull());
        QVERIFY(list.rowCount() < 1002);
        QVERIFY(list.rowRead(list.rowCount() / 2));
        QCOMPARE(list.currentRow(), list.rowCount() - 1);
        QCOMPARE(list.fieldByName("DESCRIPTION").asString(), "Zombie");
        QCOMPARE(list.valueAt(0, list.fieldByName("DESCRIPTION")).toString(), "C0000");
    }

    // The module goes while the server is away, after a failed Ok: its
    // transaction and connection are let go once each, and a new module
    // attaches to the collection, as it stands, once the server is back.
    void moduleEndsWhileTheServerIsAway()
    {
        QVERIFY(dm->IBRECETTES->locate("DESCRIPTION", QStringLiteral("Mojito")));
        dm->IBRECETTES->edit();
        dm->IBRECETTES->fieldByName("DESCRIPTION").setAsString("Mojito perdu");
        server->stop();
        QVERIFY_THROWS_EXCEPTION(db::Error, dm->IBRECETTES->post());
        dm->IBRECETTES->cancel();
        dm.reset();
        QVERIFY(!DM);

        server->start();
        dm = std::make_unique<TDM>();
        openAsAtStartUp(*dm, path);
        QCOMPARE(shown(*dm), "Gin,Rhum|Martini");
        QCOMPARE(stored(path), (QStringList{"Martini", "Mojito", "Zombie"}));
    }
};

BRIMVALE_UI_TEST_MAIN(TestLostServer)
#include "tst_lostserver.moc"
