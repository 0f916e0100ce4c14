// Two copies of the program on one collection, through a private Firebird
// server: what one stores, the other sees when it reads again (and not
// before); the second Ok on a cocktail both changed is refused with its own
// message and keeps what was typed; a family deleted while shown is told in
// words, not by the engine.
#include "card/FicheRecettes.h"
#include "controls/MyButton.h"
#include "data/DataModule.h"
#include "manage/DeplacementCocktail.h"
#include "manage/TableauRecettes.h"
#include "support/FakeUi.h"
#include "support/FirebirdServer.h"
#include "support/TestDataModule.h"
#include "toolkit/db/Statement.h"
#include "toolkit/dbctrls/DBEdit.h"
#include "toolkit/dbctrls/DBLookupComboBox.h"
#include "viewer/FicheVisualisation.h"

#include <QAction>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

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

// What a copy shows: its families, then the cocktails of the family it
// stands on, each list in its order.
QString shown(TDM& dm)
{
    return column(*dm.IBFAMILLE, "FAMILLE").join(u',') + u'|' +
           column(*dm.IBRECETTES, "DESCRIPTION").join(u',');
}

bool locate(ds::DataSet& d, const char* field, const QString& value)
{
    return d.locate(QString::fromLatin1(field), value);
}

} // namespace

class TestSharedCollection : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeUi> fake;
    std::unique_ptr<TestDataModule> a; // this copy: DM
    std::unique_ptr<TDM> b;            // the other person's copy
    double rhum = 0;
    double gin = 0;

    TDM& other() { return *b; }

private slots:
    void initTestCase()
    {
        // Every collection of this program is made and reached through the
        // private server.
        qputenv("BRIMVALE_TEST_SERVER", "1");
        QVERIFY(FirebirdServer::shared().port() > 0);
    }

    void init()
    {
        fake = std::make_unique<FakeUi>();
        a = std::make_unique<TestDataModule>();
        QVERIFY(a->path().startsWith("localhost/"));
        rhum = a->addFamily("Rhum");
        gin = a->addFamily("Gin");
        a->addCocktail(rhum, "Mojito");
        a->addCocktail(rhum, "Zombie");
        a->addCocktail(gin, "Martini");
        QVERIFY(a->dm().readAgain()); // committed, so the other copy sees them
        QVERIFY(locate(*a->dm().IBFAMILLE, "FAMILLE", "Rhum"));
        a->dm().dxMemData->fieldByName("IDFamille").setAsFloat(rhum);
        b = std::make_unique<TDM>();
        openAsAtStartUp(*b, a->path());
        DM = &a->dm();
        QVERIFY(locate(*b->IBFAMILLE, "FAMILLE", "Rhum"));
    }

    void cleanup()
    {
        QVERIFY2(fake->unexpected.isEmpty(), qPrintable(fake->unexpected.join(", ")));
        b.reset();
        a.reset();
        fake.reset();
    }

    // The other copy's changes are committed as they are stored, yet this
    // copy's snapshot (kept by commit retaining) does not show them until
    // it reads again; then it stands where it stood.
    void changesSeenAfterReadingAgain_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("after");
        QTest::newRow("new family") << "family" << "Gin,Rhum,Whisky|Mojito,Zombie";
        QTest::newRow("renamed cocktail") << "rename" << "Gin,Rhum|Daïquiri,Zombie";
        QTest::newRow("new cocktail") << "add" << "Gin,Rhum|Caïpirinha,Mojito,Zombie";
        QTest::newRow("deleted cocktail") << "delete" << "Gin,Rhum|Mojito";
        QTest::newRow("another copy's own transaction")
            << "stored by another means" << "Gin,Rhum|Mojito,Zombie,Zzz";
    }
    void changesSeenAfterReadingAgain()
    {
        QFETCH(QString, change);
        QFETCH(QString, after);
        TDM& dm = a->dm();
        QVERIFY(locate(*dm.IBRECETTES, "DESCRIPTION", "Zombie"));
        const QString before = shown(dm);
        QCOMPARE(before, "Gin,Rhum|Mojito,Zombie");
        ds::Query& families = *other().IBFAMILLE;
        ds::Query& cocktails = *other().IBRECETTES;
        if (change == "family") {
            families.append();
            families.fieldByName("FAMILLE").setAsString("Whisky");
            families.post();
        } else if (change == "rename") {
            QVERIFY(locate(cocktails, "DESCRIPTION", "Mojito"));
            cocktails.edit();
            cocktails.fieldByName("DESCRIPTION").setAsString("Daïquiri");
            cocktails.post();
        } else if (change == "add") {
            cocktails.append();
            cocktails.fieldByName("DESCRIPTION").setAsString("Caïpirinha");
            cocktails.fieldByName("IDFAMILLE").setAsFloat(rhum);
            cocktails.post();
        } else if (change == "delete") {
            QVERIFY(locate(cocktails, "DESCRIPTION", "Zombie"));
            cocktails.remove();
        } else {
            // Statements of its own, then its transaction committed whole.
            db::Statement s(other().IBDatabase,
                            "insert into RECETTES (IDRECETTE, IDFAMILLE, DESCRIPTION) "
                            "values (GEN_ID(GEN_RECETTES, 1), :F, 'Zzz')");
            s.setParam("F", rhum);
            s.execute(other().IBTransaction);
            other().IBTransaction.commit();
        }
        // Reading the lists again in the same transaction is not enough.
        dm.IBFAMILLE->close();
        dm.IBFAMILLE->open();
        QVERIFY(locate(*dm.IBFAMILLE, "FAMILLE", "Rhum"));
        QCOMPARE(shown(dm), before);
        QVERIFY(locate(*dm.IBRECETTES, "DESCRIPTION", "Zombie"));

        QVERIFY(dm.readAgain());
        QCOMPARE(shown(dm), after);
        QCOMPARE(dm.IBFAMILLE->fieldByName("FAMILLE").asString(), "Rhum");
        if (change != "delete")
            QCOMPARE(dm.IBRECETTES->fieldByName("DESCRIPTION").asString(), "Zombie");
        QVERIFY(dm.IBQUALITE->active() && dm.IBDIFFICULTE->active());
    }

    // Both change the same cocktail; the second Ok is refused in words, and
    // the card keeps what was typed. Cancelled, the list is read again, and
    // the card opened anew shows the other's change and stores this one.
    void secondOkIsRefusedAndKeepsWhatWasTyped_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("changed by the other") << false;
        QTest::newRow("deleted by the other") << true;
    }
    void secondOkIsRefusedAndKeepsWhatWasTyped()
    {
        QFETCH(bool, deleted);
        TDM& dm = a->dm();
        QVERIFY(locate(*dm.IBRECETTES, "DESCRIPTION", "Mojito"));
        auto card = std::make_unique<TFrmFicheRecettes>(nullptr);
        dm.IBRECETTES->edit();
        card->show();
        QVERIFY(QTest::qWaitForWindowActive(card.get()));

        ds::Query& theirs = *other().IBRECETTES;
        QVERIFY(locate(theirs, "DESCRIPTION", "Mojito"));
        if (deleted) {
            theirs.remove();
        } else {
            theirs.edit();
            theirs.fieldByName("DESCRIPTION").setAsString("Mojito de Léa");
            theirs.post();
        }

        card->DBDescription->selectAll();
        typeText(card->DBDescription, "Mojito de Paul");
        click(card->BtnOk);
        QCOMPARE(fake->messages.size(), 1);
        QCOMPARE(fake->messages[0].text,
                 "Ce cocktail a été modifié ou supprimé par une autre personne entre-temps : vos "
                 "changements ne sont pas enregistrés. Copiez ce que vous voulez garder, annulez, "
                 "puis ouvrez de nouveau la fiche pour la voir à jour.");
        QVERIFY(card->isVisible());
        QCOMPARE(dm.IBRECETTES->state(), ds::State::Edit);
        QCOMPARE(card->DBDescription->text(), "Mojito de Paul");

        click(card->Btnannuler);
        card.reset();
        QCOMPARE(shown(dm), deleted ? "Gin,Rhum|Zombie" : "Gin,Rhum|Mojito de Léa,Zombie");
        // Annuler says what became of a cocktail that is gone, and only then.
        QCOMPARE(fake->messages.size(), deleted ? 2 : 1);
        if (deleted) {
            QCOMPARE(fake->messages[1].text,
                     "Le cocktail « Mojito » a été supprimé par une autre personne entre-temps : "
                     "vos changements ne sont pas enregistrés.");
            return;
        }

        QVERIFY(locate(*dm.IBRECETTES, "DESCRIPTION", "Mojito de Léa"));
        card = std::make_unique<TFrmFicheRecettes>(nullptr);
        dm.IBRECETTES->edit();
        card->show();
        QCOMPARE(card->DBDescription->text(), "Mojito de Léa");
        card->DBDescription->selectAll();
        typeText(card->DBDescription, "Mojito de Paul");
        click(card->BtnOk);
        QCOMPARE(card->result(), int(QDialog::Accepted));
        QCOMPARE(fake->messages.size(), 1);
        QVERIFY(other().readAgain());
        QCOMPARE(shown(other()), "Gin,Rhum|Mojito de Paul,Zombie");
    }

    // The family shown is deleted by the other person: a new cocktail in it
    // is refused in words; reading again tells it and moves to a family
    // that is there.
    void familyDeletedWhileShown()
    {
        TDM& dm = a->dm();
        QVERIFY(locate(*other().IBFAMILLE, "FAMILLE", "Rhum"));
        other().IBFAMILLE->remove();

        auto card = std::make_unique<TFrmFicheRecettes>(nullptr);
        dm.IBRECETTES->append();
        dm.IBRECETTES->fieldByName("IDFAMILLE").setAsFloat(rhum);
        dm.IBRECETTES->fieldByName("QUALITE").setAsInteger(1);
        dm.IBRECETTES->fieldByName("DIFFICULTE").setAsInteger(1);
        card->show();
        QVERIFY(QTest::qWaitForWindowActive(card.get()));
        typeText(card->DBDescription, "Cuba libre");
        click(card->BtnOk);
        QCOMPARE(fake->messages.size(), 1);
        QCOMPARE(fake->messages[0].text,
                 "La famille de ce cocktail a été supprimée par une autre personne entre-temps : "
                 "le cocktail ne peut pas y être enregistré. Copiez ce que vous voulez garder, "
                 "puis annulez.");
        QVERIFY(card->isVisible());
        QCOMPARE(card->DBDescription->text(), "Cuba libre");
        // Cancelled, the card has the collection read again.
        QSignalSpy vanished(&dm, &TDM::familyVanished);
        click(card->Btnannuler);
        card.reset();
        QCOMPARE(vanished.size(), 1);
        QCOMPARE(vanished[0][0].toString(), "Rhum");
        QCOMPARE(shown(dm), "Gin|Martini");
        QCOMPARE(dm.dxMemData->fieldByName("IDFamille").asFloat(), gin);
    }

    // The family a cocktail is moved into has just been deleted by the
    // other person: the message names that family, the cocktail stays in its
    // own, and the dialog has closed.
    void moveIntoAFamilyDeletedMeanwhile()
    {
        TDM& dm = a->dm();
        QVERIFY(locate(*dm.IBRECETTES, "DESCRIPTION", "Mojito"));
        TFrmTableauRecettes w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(locate(*dm.IBRECETTES, "DESCRIPTION", "Mojito"));
        fake->answerDialog([&](QDialog& d) {
            auto& move = static_cast<TFrmDepacerCocktail&>(d);
            move.DBLookupComboBox2->setFocus();
            typeText(move.DBLookupComboBox2, "G");
            QCOMPARE(move.DBLookupComboBox2->text(), "Gin");
            QCOMPARE(dm.dxMemData->fieldByName("IdModifFamille").asFloat(), gin);
            QVERIFY(locate(*other().IBFAMILLE, "FAMILLE", "Gin"));
            other().IBFAMILLE->remove();
            click(move.BtnDeplacer);
        });
        click(w.BtnDeplacer);
        QCOMPARE(fake->dialogs, QStringList{"FrmDepacerCocktail"});
        QCOMPARE(fake->messages.size(), 1);
        QCOMPARE(fake->messages[0].text,
                 "La famille « Gin » a été supprimée par une autre personne entre-temps : le "
                 "cocktail « Mojito » n'y a pas été déplacé, il reste dans sa famille.");
        QVERIFY(dm.readAgain());
        QCOMPARE(shown(dm), "Rhum|Mojito,Zombie");
    }

    // The management window reads again when it opens, on F5, and when
    // another family is chosen; it tells of a family deleted meanwhile.
    void managementWindowReadsAgain()
    {
        TDM& dm = a->dm();
        auto addCocktail = [&](double family, const QString& name) {
            ds::Query& cocktails = *other().IBRECETTES;
            cocktails.append();
            cocktails.fieldByName("DESCRIPTION").setAsString(name);
            cocktails.fieldByName("IDFAMILLE").setAsFloat(family);
            cocktails.post();
        };
        addCocktail(rhum, "Caïpirinha");
        TFrmTableauRecettes w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(shown(dm), "Gin,Rhum|Caïpirinha,Mojito,Zombie"); // on opening

        addCocktail(rhum, "Daïquiri");
        QCOMPARE(w.Actualiser->shortcut(), QKeySequence(Qt::Key_F5));
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(shown(dm), "Gin,Rhum|Caïpirinha,Daïquiri,Mojito,Zombie");

        addCocktail(gin, "Negroni");
        click(w.BtnFirstFamille); // Gin
        QTRY_COMPARE(shown(dm), "Gin,Rhum|Martini,Negroni");

        QVERIFY(locate(*other().IBFAMILLE, "FAMILLE", "Gin"));
        other().IBFAMILLE->remove();
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(fake->messages.size(), 1);
        QCOMPARE(fake->messages[0].text,
                 "La famille « Gin » a été supprimée par une autre personne entre-temps.");
        QCOMPARE(shown(dm), "Rhum|Caïpirinha,Daïquiri,Mojito,Zombie");
        QCOMPARE(dm.dxMemData->fieldByName("IDFamille").asFloat(), rhum);
    }

    void viewerReadsAgain()
    {
        TDM& dm = a->dm();
        ds::Query& cocktails = *other().IBRECETTES;
        QVERIFY(locate(cocktails, "DESCRIPTION", "Mojito"));
        cocktails.edit();
        cocktails.fieldByName("DESCRIPTION").setAsString("Mojito glacé");
        cocktails.post();
        TFrmFicheVisualisation w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(shown(dm), "Gin,Rhum|Mojito glacé,Zombie");

        QVERIFY(locate(cocktails, "DESCRIPTION", "Zombie"));
        cocktails.remove();
        QCOMPARE(w.Actualiser->shortcut(), QKeySequence(Qt::Key_F5));
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(shown(dm), "Gin,Rhum|Mojito glacé");
    }
};

BRIMVALE_UI_TEST_MAIN(TestSharedCollection)
#include "tst_sharedcollection.moc"
