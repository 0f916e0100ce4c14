// The data grid on a real collection file, as the management window shows
// the cocktails of a family: columns and titles, the current row kept in step
// both ways, rows fetched as needed, the double click, and the colours.
#include "support/TestDataModule.h"
#include "toolkit/dataset/Error.h"
#include "toolkit/db/Statement.h"
#include "toolkit/dbctrls/DBGrid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QtTest>

namespace {

const QColor kBackground(249, 216, 153);
const QColor kAlternate(251, 253, 187);
const QColor kTitle(212, 208, 200);

// Cocktails "C0000", "C0001", ... stored straight through SQL.
void addCocktails(TestDataModule& t, double family, int count)
{
    TDM& dm = t.dm();
    db::Statement insert(dm.IBDatabase,
                         "insert into RECETTES (IDRECETTE, IDFAMILLE, DESCRIPTION) values "
                         "(GEN_ID(GEN_RECETTES, 1), :F, :D)");
    for (int i = 0; i < count; ++i) {
        insert.setParam("F", family);
        insert.setParam("D", QStringLiteral("C%1").arg(i, 4, 10, QChar(u'0')));
        insert.execute(dm.IBTransaction);
    }
    t.reopen();
}

// The grid as the management window sets it up.
struct Grid {
    dbctrls::DBGrid grid;
    explicit Grid(TDM& dm)
    {
        grid.resize(630, 357);
        grid.setTitleColor(kTitle);
        grid.setTitleTextColor(Qt::darkBlue);
        QFont bold = grid.font();
        bold.setBold(true);
        grid.setTitleFont(bold);
        grid.setBackgroundColor(kBackground);
        grid.setAlternateRowColor(kAlternate);
        grid.setDataSource(dm.DSRECETTES);
        grid.show();
        grid.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
    }
    int viewRow() const { return grid.currentIndex().row(); }
    QString text(int row) const { return grid.model()->index(row, 0).data().toString(); }
    QPoint rowCentre(int row) const
    {
        return grid.visualRect(grid.model()->index(row, 0)).center();
    }
};

} // namespace

class TestDBGrid : public QObject {
    Q_OBJECT
private slots:
    void columnsAndTitles()
    {
        TestDataModule t;
        const double rhum = t.addFamily("Rhum");
        t.addCocktail(rhum, "Mojito");
        TDM& dm = t.dm();
        Grid g(dm);
        // the visible fields: the name only, titled and sized by its field
        QCOMPARE(g.grid.model()->columnCount(), 1);
        QCOMPARE(g.grid.model()->headerData(0, Qt::Horizontal).toString(), "Cocktails");
        QCOMPARE(g.grid.columnWidth(0), g.grid.columnWidthFor(100));
        QCOMPARE(g.text(0), "Mojito");
        QVERIFY(g.grid.horizontalScrollBar()->isVisible()); // 100 characters are wider

        // given columns, titles and widths; a field that does not exist is left out
        g.grid.setColumns({{"DESCRIPTION", "Nom", 20}, {"nothing", "", 5}, {"QUALITE", "", 0}});
        QCOMPARE(g.grid.model()->columnCount(), 2);
        QCOMPARE(g.grid.model()->headerData(0, Qt::Horizontal).toString(), "Nom");
        QCOMPARE(g.grid.model()->headerData(1, Qt::Horizontal).toString(), "QUALITE");
        QCOMPARE(g.grid.columnWidth(0), g.grid.columnWidthFor(20));
        QCOMPARE(g.grid.model()->index(0, 1).data().toString(), "1");
    }

    void followsTheDataSet()
    {
        TestDataModule t;
        const double gin = t.addFamily("Gin");
        const double rhum = t.addFamily("Rhum");
        t.addCocktail(gin, "Martini");
        addCocktails(t, rhum, 40);
        TDM& dm = t.dm();
        ds::DataSet& cocktails = *dm.IBRECETTES;
        Grid g(dm);
        QCOMPARE(g.viewRow(), 0);
        QCOMPARE(g.text(0), "Martini");

        dm.IBFAMILLE->next(); // the detail is re-read for Rhum
        QCOMPARE(g.viewRow(), 0);
        QCOMPARE(g.text(0), "C0000");
        cocktails.moveBy(5);
        QCOMPARE(g.viewRow(), 5);
        cocktails.last();
        QCOMPARE(g.viewRow(), 39);
        QCOMPARE(g.grid.model()->rowCount(), 40);
        QVERIFY(g.grid.viewport()->rect().contains(g.rowCentre(39))); // scrolled into sight
        cocktails.locate("DESCRIPTION", "C0012");
        QCOMPARE(g.viewRow(), 12);
        QVERIFY(g.grid.selectionModel()->isRowSelected(12, {}));

        // an edit shows as it is typed; a delete takes the row away
        cocktails.edit();
        cocktails.fieldByName("DESCRIPTION").setAsString("Zombie");
        QCOMPARE(g.text(12), "Zombie");
        cocktails.post();
        cocktails.remove();
        QCOMPARE(g.grid.model()->rowCount(), 39);
        QCOMPARE(g.viewRow(), 12);
        QCOMPARE(g.text(12), "C0013");

        // back to a family with one cocktail, closed, opened
        dm.IBFAMILLE->first();
        QCOMPARE(g.grid.model()->rowCount(), 1);
        QCOMPARE(g.text(0), "Martini");
        cocktails.close();
        QCOMPARE(g.grid.model()->rowCount(), 0);
        QCOMPARE(g.viewRow(), -1);
        cocktails.open();
        QCOMPARE(g.viewRow(), 0);
    }

    void movesTheDataSet()
    {
        TestDataModule t;
        const double rhum = t.addFamily("Rhum");
        addCocktails(t, rhum, 40);
        TDM& dm = t.dm();
        ds::DataSet& cocktails = *dm.IBRECETTES;
        Grid g(dm);
        QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {}, g.rowCentre(3));
        QCOMPARE(cocktails.currentRow(), 3);
        QCOMPARE(cocktails.fieldByName("DESCRIPTION").asString(), "C0003");
        QTest::keyClick(&g.grid, Qt::Key_Down);
        QCOMPARE(cocktails.currentRow(), 4);
        QTest::keyClick(&g.grid, Qt::Key_Up);
        QTest::keyClick(&g.grid, Qt::Key_Up);
        QCOMPARE(cocktails.currentRow(), 2);
        QTest::keyClick(&g.grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(cocktails.currentRow(), 39);
        QVERIFY(cocktails.atLast());
        QCOMPARE(g.viewRow(), 39);
        QTest::keyClick(&g.grid, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(cocktails.currentRow(), 0);

        // a locate that found nothing leaves at-last set on row 0: a click
        // further down still moves there
        QVERIFY(!cocktails.locate("DESCRIPTION", "Zombie"));
        QVERIFY(cocktails.atLast());
        QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {}, g.rowCentre(6));
        QCOMPARE(cocktails.currentRow(), 6);
        QCOMPARE(g.viewRow(), 6);

        // the grid only shows: keys do not edit, insert or delete
        QTest::keyClicks(&g.grid, "xy");
        QTest::keyClick(&g.grid, Qt::Key_Delete);
        QTest::keyClick(&g.grid, Qt::Key_Insert);
        QTest::keyClick(&g.grid, Qt::Key_F2);
        QCOMPARE(cocktails.state(), ds::State::Browse);
        QCOMPARE(g.grid.model()->rowCount(), 40);
        QCOMPARE(cocktails.fieldByName("DESCRIPTION").asString(), "C0006");
    }

    // Only the mouse and the arrow keys move the grid: typed letters do not
    // search, so a following Alt key still acts on the cocktail shown.
    void typedLettersDoNotMove_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("another cocktail's first letter") << "n";
        QTest::newRow("another cocktail's name") << "Negroni";
        QTest::newRow("the next one's first letter") << "c";
        QTest::newRow("upper case") << "D";
    }
    void typedLettersDoNotMove()
    {
        QFETCH(QString, typed);
        TestDataModule t;
        const double family = t.addFamily("Classiques");
        for (const char* name : {"Americano", "Bellini", "Cosmopolitan", "Daiquiri", "Negroni"})
            t.addCocktail(family, QString::fromLatin1(name));
        TDM& dm = t.dm();
        Grid g(dm);
        QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {}, g.rowCentre(1));
        QCOMPARE(dm.IBRECETTES->fieldByName("DESCRIPTION").asString(), "Bellini");
        QTest::keyClicks(&g.grid, typed);
        QCOMPARE(dm.IBRECETTES->fieldByName("DESCRIPTION").asString(), "Bellini");
        QCOMPARE(g.viewRow(), 1);
    }

    void refusedMoveLeavesTheGridOnTheDataSetsRow()
    {
        TestDataModule t;
        const double rhum = t.addFamily("Rhum");
        addCocktails(t, rhum, 5);
        TDM& dm = t.dm();
        ds::DataSet& cocktails = *dm.IBRECETTES;
        Grid g(dm);
        cocktails.moveBy(1);
        // a row without its required name cannot be stored, so cannot be left
        cocktails.edit();
        cocktails.fieldByName("DESCRIPTION").clear();
        QVERIFY_THROWS_EXCEPTION(ds::Error, g.grid.setCurrentIndex(g.grid.model()->index(3, 0)));
        QCOMPARE(cocktails.state(), ds::State::Edit);
        QCOMPARE(cocktails.currentRow(), 1);
        QCOMPARE(g.viewRow(), 1);
    }

    void rowsAreFetchedAsNeeded()
    {
        TestDataModule t;
        const double rhum = t.addFamily("Rhum");
        addCocktails(t, rhum, 2500);
        TDM& dm = t.dm();
        ds::DataSet& cocktails = *dm.IBRECETTES;
        Grid g(dm);
        // the first paint has its rows; not all rows are read
        const int visible = g.grid.viewport()->height() / g.grid.rowHeight();
        QVERIFY(g.grid.model()->rowCount() > visible);
        QVERIFY(g.grid.model()->rowCount() <= 1 + dbctrls::DBGridModel::kFetchBlock);
        QVERIFY(!cocktails.allFetched());
        QCOMPARE(g.text(visible), QStringLiteral("C%1").arg(visible, 4, 10, QChar(u'0')));

        // scrolling to the end of what is read asks for more, a block at a time
        const int before = g.grid.model()->rowCount();
        g.grid.verticalScrollBar()->setValue(g.grid.verticalScrollBar()->maximum());
        QTRY_VERIFY(g.grid.model()->rowCount() > before);
        QVERIFY(g.grid.model()->rowCount() <= before + dbctrls::DBGridModel::kFetchBlock);
        QCOMPARE(cocktails.currentRow(), 0); // scrolling is not moving

        // a family change starts again from one block
        dm.IBFAMILLE->refresh();
        QVERIFY(g.grid.model()->rowCount() <= 1 + dbctrls::DBGridModel::kFetchBlock);
        QCOMPARE(g.viewRow(), 0);
        QCOMPARE(g.grid.verticalScrollBar()->value(), 0);
    }

    // Ctrl+End shows the last row of a long family with the rows between
    // not read; the scroll bar covers every row, and the rows scrolled to
    // or paged back to are read as they are shown.
    void ctrlEndInALongList()
    {
        TestDataModule t;
        const double rhum = t.addFamily("Rhum");
        addCocktails(t, rhum, 2500);
        TDM& dm = t.dm();
        ds::DataSet& cocktails = *dm.IBRECETTES;
        Grid g(dm);
        QTest::keyClick(&g.grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(cocktails.currentRow(), 2499);
        QCOMPARE(g.viewRow(), 2499);
        QCOMPARE(g.grid.model()->rowCount(), 2500);
        QCOMPARE(cocktails.fieldByName("DESCRIPTION").asString(), "C2499");
        QVERIFY(g.grid.viewport()->rect().contains(g.rowCentre(2499)));
        QCOMPARE(g.text(2499), "C2499");
        QVERIFY(!cocktails.rowRead(1700));

        // paged back: the rows above come, each in its place
        QTest::keyClick(&g.grid, Qt::Key_PageUp);
        const int paged = cocktails.currentRow();
        QVERIFY(paged < 2499 && paged > 2400);
        QCOMPARE(g.viewRow(), paged);
        QCOMPARE(cocktails.fieldByName("DESCRIPTION").asString(),
                 QStringLiteral("C%1").arg(paged, 4, 10, QChar(u'0')));

        // the middle of the scroll bar shows the rows of the middle
        g.grid.verticalScrollBar()->setValue(g.grid.verticalScrollBar()->maximum() / 2);
        (void)g.grid.grab();
        const int top = g.grid.rowAt(0);
        QVERIFY(top > 1100 && top < 1400);
        QVERIFY(cocktails.rowRead(top));
        QCOMPARE(g.text(top), QStringLiteral("C%1").arg(top, 4, 10, QChar(u'0')));
        QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {}, g.rowCentre(top + 1));
        QCOMPARE(cocktails.currentRow(), top + 1);
        QCOMPARE(cocktails.fieldByName("DESCRIPTION").asString(),
                 QStringLiteral("C%1").arg(top + 1, 4, 10, QChar(u'0')));

        QTest::keyClick(&g.grid, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(g.viewRow(), 0);
        QCOMPARE(g.text(0), "C0000");
        QCOMPARE(g.grid.model()->rowCount(), 2500);
    }

    void columnWidthsSurviveFamilyChanges()
    {
        TestDataModule t;
        const double gin = t.addFamily("Gin");
        const double rhum = t.addFamily("Rhum");
        t.addCocktail(gin, "Martini");
        t.addCocktail(rhum, "Mojito");
        TDM& dm = t.dm();
        Grid g(dm);
        g.grid.horizontalHeader()->resizeSection(0, 150); // as the user drags it
        dm.IBFAMILLE->next();
        QCOMPARE(g.text(0), "Mojito");
        QCOMPARE(g.grid.columnWidth(0), 150);
        dm.IBRECETTES->close();
        dm.IBRECETTES->open();
        QCOMPARE(g.grid.columnWidth(0), 150);
    }

    void doubleClick()
    {
        TestDataModule t;
        const double rhum = t.addFamily("Rhum");
        const double empty = t.addFamily("Sans cocktail");
        addCocktails(t, rhum, 5);
        TDM& dm = t.dm();
        Grid g(dm);
        int clicks = 0;
        int rowWhenClicked = -1;
        QObject::connect(&g.grid, &dbctrls::DBGrid::gridDoubleClicked, [&] {
            ++clicks;
            rowWhenClicked = dm.IBRECETTES->currentRow();
        });
        QTest::mouseDClick(g.grid.viewport(), Qt::LeftButton, {}, g.rowCentre(2));
        QCOMPARE(clicks, 1);
        QCOMPARE(rowWhenClicked, 2);
        // below the rows, and on a family without cocktails: the window
        // decides (it refuses with a beep)
        QTest::mouseDClick(g.grid.viewport(), Qt::LeftButton, {},
                           QPoint(40, g.grid.viewport()->height() - 5));
        QCOMPARE(clicks, 2);
        dm.IBFAMILLE->locate("IDFAMILLE", empty);
        QCOMPARE(g.grid.model()->rowCount(), 0);
        QTest::mouseDClick(g.grid.viewport(), Qt::LeftButton, {}, QPoint(40, 10));
        QCOMPARE(clicks, 3);
        QTest::mouseDClick(g.grid.viewport(), Qt::RightButton, {}, QPoint(40, 10));
        QCOMPARE(clicks, 3);
    }

    void colours()
    {
        TestDataModule t;
        const double rhum = t.addFamily("Rhum");
        addCocktails(t, rhum, 4);
        TDM& dm = t.dm();
        Grid g(dm);
        dm.IBRECETTES->moveBy(3);
        const QImage image = g.grid.grab().toImage();
        const QPoint origin = g.grid.viewport()->mapTo(&g.grid, QPoint(0, 0));
        auto cell = [&](int row) {
            // in the name column, clear of its short text and of the lines
            const QRect r = g.grid.visualRect(g.grid.model()->index(row, 0));
            return image.pixelColor(origin + QPoint(r.left() + 300, r.center().y()));
        };
        QCOMPARE(cell(0), kBackground);
        QCOMPARE(cell(1), kAlternate);
        QCOMPARE(cell(2), kBackground);
        QVERIFY(cell(3) != kBackground && cell(3) != kAlternate); // the current row stands out
        // below the last row
        QCOMPARE(image.pixelColor(origin + QPoint(100, g.grid.viewport()->height() - 3)),
                 kBackground);

        // the title row: its colour around the title, its text in navy
        const QHeaderView* titles = g.grid.horizontalHeader();
        const QRect title(titles->mapTo(&g.grid, QPoint(titles->sectionViewportPosition(0), 0)),
                          QSize(titles->sectionSize(0), titles->height()));
        QCOMPARE(image.pixelColor(title.center() + QPoint(150, 0)), kTitle);
        bool navy = false;
        for (int x = title.left(); x < title.left() + 80; ++x)
            for (int y = title.top(); y < title.bottom(); ++y)
                navy = navy || image.pixelColor(x, y) == QColor(Qt::darkBlue);
        QVERIFY(navy);

        // the indicator marks the current row only
        const QHeaderView* indicator = g.grid.verticalHeader();
        auto marked = [&](int row) {
            const int y = indicator->sectionViewportPosition(row);
            const QPoint corner = indicator->mapTo(&g.grid, QPoint(0, y));
            int dark = 0;
            for (int x = 2; x < indicator->width() - 2; ++x)
                for (int dy = 2; dy < indicator->sectionSize(row) - 2; ++dy)
                    dark += image.pixelColor(corner + QPoint(x, dy)).lightness() < 60;
            return dark > 4;
        };
        QVERIFY(indicator->isVisible());
        QVERIFY(indicator->width() <= 14);
        QVERIFY(!marked(0) && !marked(2));
        QVERIFY(marked(3));
    }
};

QTEST_MAIN(TestDBGrid)
#include "tst_dbgrid.moc"
