// The search window, offscreen, on a real collection: typing, the list that
// follows after the pause, the context in bold, Enter and the double click
// that open the viewer on the cocktail found, "Modifier" and the card, and
// the window opened over the viewer.
#include "SearchFixture.h"

#include "card/FicheRecettes.h"
#include "controls/MyButton.h"
#include "search/Index.h"
#include "search/Recherche.h"
#include "support/FakeUi.h"
#include "toolkit/db/Attachment.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"
#include "toolkit/dbctrls/DBEdit.h"
#include "toolkit/dbctrls/DBLookupComboBox.h"
#include "viewer/FicheVisualisation.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest/QtTest>

namespace {

constexpr int kNom = 0, kFamille = 1, kQualite = 2, kDifficulte = 3, kContexte = 4;

QStringList column(QTreeWidget* list, int c)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(c);
    return out;
}

// Types as a person does, then lets the pause run out.
void type(TFrmRecherche& w, const QString& text)
{
    w.EditRecherche->clear();
    QTest::keyClicks(w.EditRecherche, text);
    QVERIFY(w.Timer1->isActive()); // nothing searched before the pause
    QTRY_VERIFY(!w.Timer1->isActive());
}

struct Scene {
    FakeUi fake;
    TestDataModule t;
    fixture::Keys keys = fixture::fill();
};

} // namespace

class TestRecherche : public QObject {
    Q_OBJECT

private slots:
    void listFollowsTyping_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<QString>("count");
        QTest::newRow("name first")
            << "creme" << QStringList{"Crème brûlée martini", "Kir royal"}
            << QStringList{"Digestifs", "Apéritifs"} << "2 cocktails trouvés";
        QTest::newRow("ligature, upper case") << "OEUF" << QStringList{"Flip au cognac"}
                                              << QStringList{"Digestifs"} << "1 cocktail trouvé";
        QTest::newRow("nothing") << "whisky" << QStringList{} << QStringList{}
                                 << "Aucun cocktail trouvé";
        QTest::newRow("blank") << "  " << QStringList{} << QStringList{} << "";
    }
    void listFollowsTyping()
    {
        QFETCH(QString, typed);
        Scene s;
        TFrmRecherche w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(QApplication::focusWidget(), w.EditRecherche);
        type(w, typed);
        QTEST(column(w.ListeResultats, kNom), "names");
        QTEST(column(w.ListeResultats, kFamille), "families");
        QTEST(w.LblNombre->caption(), "count");
    }

    void gradesAndContext()
    {
        Scene s;
        TFrmRecherche w(nullptr);
        w.show();
        type(w, QStringLiteral("cognac oeuf"));
        QCOMPARE(w.ListeResultats->topLevelItemCount(), 1);
        QTreeWidgetItem* row = w.ListeResultats->topLevelItem(0);
        QCOMPARE(row->text(kQualite), QStringLiteral("Bon"));
        QCOMPARE(row->text(kDifficulte), QStringLiteral("Moyenne"));
        QCOMPARE(row->text(kContexte), QStringLiteral("Ingrédients : 1 œuf entier"));
        QCOMPARE(row->data(kContexte, Qt::UserRole + 1).toString(),
                 QStringLiteral("<span style=\"color:#000080\">Ingrédients :</span> 1 "
                                "<b>œuf</b> entier"));
        // the bold words are painted: the context cell is not blank
        const QImage shot = w.ListeResultats->viewport()->grab().toImage();
        const QRect cell = w.ListeResultats->visualItemRect(row).intersected(
            QRect(w.ListeResultats->header()->sectionViewportPosition(kContexte), 0,
                  w.ListeResultats->header()->sectionSize(kContexte), shot.height()));
        int dark = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                dark += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
        QVERIFY(dark > 20);
    }

    // Enter, or a double click, opens the viewer standing on the family and
    // the cocktail found.
    void opensViewerOnCocktail_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("Enter") << false;
        QTest::newRow("double click") << true;
    }
    void opensViewerOnCocktail()
    {
        QFETCH(bool, doubleClick);
        Scene s;
        // the lists stand elsewhere first
        DM->IBFAMILLE->locate("IDFAMILLE", s.keys.aperitifs);
        TFrmRecherche w(nullptr);
        w.show();
        type(w, QStringLiteral("secouer"));
        QString family, cocktail;
        s.fake.answerDialog([&](QDialog& d) {
            auto& viewer = dynamic_cast<TFrmFicheVisualisation&>(d);
            family = viewer.DBLookupComboBox1->text();
            cocktail = viewer.DBEdit2->text();
        });
        if (doubleClick) {
            QTreeWidgetItem* item = w.ListeResultats->topLevelItem(0);
            const QRect r = w.ListeResultats->visualItemRect(item);
            QTest::mouseClick(w.ListeResultats->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(w.ListeResultats->viewport(), Qt::LeftButton, {}, r.center());
        } else {
            QTest::keyClick(w.EditRecherche, Qt::Key_Return);
        }
        QCOMPARE(s.fake.dialogs, QStringList{"FrmFicheVisualisation"});
        QCOMPARE(family, QStringLiteral("Digestifs"));
        QCOMPARE(cocktail, QStringLiteral("Flip au cognac"));
        QCOMPARE(DM->IBRECETTES->fieldByName("IDRECETTE").asFloat(), s.keys.flip);
        QVERIFY(s.fake.unexpected.isEmpty());
    }

    // A cocktail another copy of the program stored after this one read its
    // lists (a shared collection) opens all the same: the lists are read again.
    void opensCocktailStoredElsewhere()
    {
        Scene s;
        DM->IBFAMILLE->locate("IDFAMILLE", s.keys.aperitifs);
        double stored = 0;
        {
            db::Attachment other;
            other.connect(s.t.path(), TempDatabase::user(), TempDatabase::password());
            db::Transaction tr;
            tr.start(other);
            db::Statement key(other, "select gen_id(GEN_RECETTES, 1) from RDB$DATABASE");
            key.execute(tr);
            QVERIFY(key.fetch());
            stored = key.value(0).toDouble();
            db::Statement add(other, "insert into RECETTES (IDRECETTE, IDFAMILLE, DESCRIPTION, "
                                     "QUALITE, DIFFICULTE) values (:K, :F, 'Sazerac', 1, 1)");
            add.setParam("K", stored);
            add.setParam("F", s.keys.digestifs);
            add.execute(tr);
            tr.commit();
        }
        TFrmRecherche w(nullptr);
        w.show();
        type(w, QStringLiteral("sazerac"));
        QCOMPARE(column(w.ListeResultats, kNom), QStringList{"Sazerac"});
        QString cocktail;
        s.fake.answerDialog([&](QDialog& d) {
            cocktail = dynamic_cast<TFrmFicheVisualisation&>(d).DBEdit2->text();
        });
        QTest::keyClick(w.EditRecherche, Qt::Key_Return);
        QVERIFY2(s.fake.messages.isEmpty(), qPrintable(s.fake.messages.value(0).text));
        QCOMPARE(s.fake.dialogs, QStringList{"FrmFicheVisualisation"});
        QCOMPARE(cocktail, QStringLiteral("Sazerac"));
        QCOMPARE(DM->IBRECETTES->fieldByName("IDRECETTE").asFloat(), stored);
    }

    // The arrows move in the list while the field keeps the focus.
    void arrowsChooseTheRow()
    {
        Scene s;
        TFrmRecherche w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        type(w, QStringLiteral("de"));
        QCOMPARE(w.ListeResultats->topLevelItemCount(), 3);
        QTest::keyClick(w.EditRecherche, Qt::Key_Down);
        QCOMPARE(w.ListeResultats->indexOfTopLevelItem(w.ListeResultats->currentItem()), 1);
        s.fake.answerDialog([&](QDialog&) {});
        QTest::keyClick(w.EditRecherche, Qt::Key_Enter);
        QCOMPARE(DM->IBRECETTES->fieldByName("IDRECETTE").asFloat(), w.cocktailAt(1));
    }

    // "Modifier" opens the card on the cocktail; the list shows what it stored.
    void modifierOpensTheCard()
    {
        Scene s;
        TFrmRecherche w(nullptr);
        w.show();
        type(w, QStringLiteral("kir"));
        QCOMPARE(column(w.ListeResultats, kNom), QStringList{"Kir royal"});
        s.fake.answerDialog([&](QDialog& d) {
            auto& card = dynamic_cast<TFrmFicheRecettes&>(d);
            QCOMPARE(DM->IBRECETTES->state(), ds::State::Edit);
            QCOMPARE(card.DBDescription->text(), QStringLiteral("Kir royal"));
            DM->IBRECETTES->fieldByName("DESCRIPTION").setAsString(QStringLiteral("Kir impérial"));
            card.BtnOkClick();
        });
        QTest::mouseClick(w.BtnModifier, Qt::LeftButton);
        QCOMPARE(s.fake.dialogs, QStringList{"FrmFicheRecettes"});
        QCOMPARE(column(w.ListeResultats, kNom), QStringList{"Kir impérial"});
        QCOMPARE(w.cocktailAt(0), s.keys.kir);
    }

    // Opened while the index is still read from the start of the run: no
    // window waits for it; the list follows what is read until everything
    // is, and the line that says how far it is goes then.
    void answersWhileTheIndexIsRead()
    {
        Scene s;
        search::Index(DM->IBDatabase).refresh(); // the texts a previous run stored
        search::indexOf(DM->IBDatabase).startLoading();
        TFrmRecherche w(nullptr);
        w.show();
        QTest::keyClicks(w.EditRecherche, QStringLiteral("creme"));
        QTRY_COMPARE(column(w.ListeResultats, kNom),
                     (QStringList{"Crème brûlée martini", "Kir royal"}));
        QTRY_VERIFY(!w.TimerIndex->isActive());
        QCOMPARE(w.LblIndex->caption(), QString());
        QVERIFY(!search::indexOf(DM->IBDatabase).loading());
        QCOMPARE(s.fake.dialogs, QStringList{});
    }

    // The stored texts are derived data: "Réindexer" reads every cocktail
    // again, whatever became of them.
    void reindexRepairs()
    {
        Scene s;
        {
            search::Index(DM->IBDatabase).refresh(); // texts stored
            db::Transaction tr;
            tr.start(DM->IBDatabase);
            db::Statement u(DM->IBDatabase, "update RECHERCHE set TEXTE = 'Faux' where "
                                            "IDRECETTE = :K");
            u.setParam("K", s.keys.kir);
            u.execute(tr);
            tr.commit();
        }
        TFrmRecherche w(nullptr);
        w.show();
        type(w, QStringLiteral("kir"));
        QCOMPARE(w.ListeResultats->topLevelItemCount(), 0);
        QTest::mouseClick(w.BtnReindexer, Qt::LeftButton);
        QCOMPARE(column(w.ListeResultats, kNom), QStringList{"Kir royal"});
    }

    void nothingChosenBeeps()
    {
        Scene s;
        TFrmRecherche w(nullptr);
        w.show();
        type(w, QStringLiteral("whisky"));
        QTest::mouseClick(w.BtnModifier, Qt::LeftButton);
        QTest::keyClick(w.EditRecherche, Qt::Key_Return);
        QCOMPARE(s.fake.beeps, 2);
        QVERIFY(s.fake.dialogs.isEmpty());
    }

    // Over the viewer, Ctrl+F opens the search; the cocktail chosen is then
    // shown by that same viewer.
    void overTheViewer()
    {
        Scene s;
        TFrmFicheVisualisation viewer(nullptr);
        connect(&viewer, &TFrmFicheVisualisation::searchRequested, &viewer,
                [&] { TFrmRecherche::openOver(&viewer); });
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        int result = -1;
        s.fake.answerDialog([&](QDialog& d) {
            auto& w = dynamic_cast<TFrmRecherche&>(d);
            type(w, QStringLiteral("brulee"));
            QTest::keyClick(w.EditRecherche, Qt::Key_Return);
            result = w.result();
        });
        QTest::keyClick(&viewer, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(s.fake.dialogs, QStringList{"FrmRecherche"});
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(viewer.DBEdit2->text(), QStringLiteral("Crème brûlée martini"));
        QCOMPARE(viewer.DBLookupComboBox1->text(), QStringLiteral("Digestifs"));
    }
};

BRIMVALE_UI_TEST_MAIN(TestRecherche)
#include "tst_recherche.moc"
