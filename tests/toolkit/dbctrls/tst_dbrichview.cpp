// The read-only rich view of a column on a real collection file: it follows
// the current row, shows RTF with its formatting and plain text as text, and
// never edits.
#include "support/TestDataModule.h"
#include "toolkit/dataset/Query.h"
#include "toolkit/dbctrls/DBRichView.h"

#include <QtTest>

using dbctrls::DBRichView;

// Checks the view on the recipe preparation column: content per row, no typing, and changes not
// yet posted.
class TestDBRichView : public QObject {
    Q_OBJECT
private slots:
    void followsTheCurrentRow();
    void acceptsNoTyping();
    void showsChangesMadeElsewhere();
};

namespace {

// Three Rhum cocktails: Mojito's preparation is RTF with a bold red word, Ti punch's is plain text
// with CRLF, and Zombie's is never set.
struct Viewer {
    TestDataModule t;
    DBRichView view;
    double mojito = 0;
    double punch = 0;
    double empty = 0;
    Viewer()
    {
        const double family = t.addFamily("Rhum");
        mojito = t.addCocktail(family, "Mojito");
        punch = t.addCocktail(family, "Ti punch");
        empty = t.addCocktail(family, "Zombie");
        t.exec("update RECETTES set PREPARATION = :P where IDRECETTE = :ID",
               {{"P",
                 QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}"
                            "\\f0\\fs20 Piler \\cf1\\b doucement\\par}")},
                {"ID", mojito}});
        t.exec("update RECETTES set PREPARATION = :P where IDRECETTE = :ID",
               {{"P", QByteArray("Servir sans glace\r\nbien frais")}, {"ID", punch}});
        // Reopened so the recipe list reads the values written by SQL.
        t.reopen();
        QFont font("MS Sans Serif");
        font.setPixelSize(11);
        font.setBold(true);
        // The control font and colour, which plain text must show in.
        view.setControlFont(font, QColor(0, 0, 128));
        view.resize(300, 200);
        view.show();
        // The view is already shown when it is bound, so it has to fill itself on binding.
        view.setDataSource(t.dm().DSRECETTES);
        view.setDataField("PREPARATION");
    }
    ds::Query& recettes() { return *t.dm().IBRECETTES; }
};

} // namespace

void TestDBRichView::followsTheCurrentRow()
{
    Viewer v;
    v.recettes().locate("IDRECETTE", v.mojito);
    QCOMPARE(v.view.toPlainText(), QString("Piler doucement"));
    // Characters 7 to 9 lie inside "doucement", the bold red Arial run.
    v.view.setSelection(7, 3);
    QVERIFY(v.view.selection().bold);
    QCOMPARE(v.view.selection().color, QColor(255, 0, 0));
    QCOMPARE(v.view.selection().fontName, QString("Arial"));

    v.recettes().locate("IDRECETTE", v.punch);
    // The stored CRLF shows as a single line break.
    QCOMPARE(v.view.toPlainText(), QString("Servir sans glace\nbien frais"));
    v.view.setSelection(0, 1); // plain text: the view's own font
    QCOMPARE(v.view.selection().fontName, QString("MS Sans Serif"));
    QCOMPARE(v.view.selection().color, QColor(0, 0, 128));

    v.recettes().locate("IDRECETTE", v.empty);
    // A row with no preparation shows empty text.
    QCOMPARE(v.view.toPlainText(), QString());

    // A text column shows its text; no column, nothing.
    v.view.setDataField("DESCRIPTION");
    QCOMPARE(v.view.toPlainText(), QString("Zombie"));
    // A closed dataset leaves the view empty.
    v.recettes().close();
    QCOMPARE(v.view.toPlainText(), QString());
}

void TestDBRichView::acceptsNoTyping()
{
    Viewer v;
    v.recettes().locate("IDRECETTE", v.mojito);
    v.view.setFocus();
    v.view.setSelection(0, 0);
    // Typing, Delete, Return and paste must change neither the text nor the dataset state.
    QTest::keyClicks(&v.view, "abc");
    QTest::keyClick(&v.view, Qt::Key_Delete);
    QTest::keyClick(&v.view, Qt::Key_Return);
    v.view.paste();
    QCOMPARE(v.view.toPlainText(), QString("Piler doucement"));
    QCOMPARE(v.recettes().state(), ds::State::Browse);
    // The caret and the selection still work.
    QTest::keyClick(&v.view, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(v.view.selectionLength(), 1);
}

void TestDBRichView::showsChangesMadeElsewhere()
{
    Viewer v;
    v.recettes().locate("IDRECETTE", v.mojito);
    v.recettes().edit();
    // Shown before posting; cancel brings back the stored RTF.
    v.recettes().fieldByName("PREPARATION").setAsBytes("{\\rtf1 Agiter\\par}");
    QCOMPARE(v.view.toPlainText(), QString("Agiter"));
    v.recettes().cancel();
    QCOMPARE(v.view.toPlainText(), QString("Piler doucement"));
}

QTEST_MAIN(TestDBRichView)
#include "tst_dbrichview.moc"
