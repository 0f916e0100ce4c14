// What controls hear through their field links: data and editing changes,
// update data only after they marked the link modified, edits asked through
// the data source, and silence while controls are disabled.
#include "support/TestDataModule.h"
#include "toolkit/dataset/FieldDataLink.h"

#include <QtTest>

namespace {

struct Recorder {
    ds::FieldDataLink link;
    int dataChanges = 0;
    int editingChanges = 0;
    int updates = 0;
    QString pending; // what the control would write on update data

    Recorder(ds::DataSource* source, const QString& field)
    {
        link.onDataChange = [this] { ++dataChanges; };
        link.onEditingChange = [this] { ++editingChanges; };
        link.onUpdateData = [this] { ++updates, link.field()->setAsString(pending); };
        link.setDataSource(source);
        link.setFieldName(field);
    }
    void reset() { dataChanges = editingChanges = updates = 0; }
};

} // namespace

class TestDataLinks : public QObject {
    Q_OBJECT
private slots:
    void notifications()
    {
        TestDataModule t;
        t.addFamily("Gin");
        t.addFamily("Rhum");
        TDM& dm = t.dm();
        Recorder name(dm.DSFAMILLE, "famille");
        QVERIFY(name.link.field());
        QCOMPARE(name.link.field()->name(), "FAMILLE");
        name.reset();

        dm.IBFAMILLE->next();
        QCOMPARE(name.dataChanges, 1);
        QVERIFY(!name.link.editing());

        // the control asks to edit: the data source puts the dataset into edit
        QVERIFY(name.link.edit());
        QCOMPARE(dm.IBFAMILLE->state(), ds::State::Edit);
        QCOMPARE(name.editingChanges, 1);

        // not modified: posting does not ask the control for its value
        dm.IBFAMILLE->post();
        QCOMPARE(name.updates, 0);
        QCOMPARE(name.editingChanges, 2);

        name.link.edit();
        name.pending = "Rhum agricole";
        name.link.modified();
        name.reset();
        dm.IBFAMILLE->post();
        QCOMPARE(name.updates, 1);
        // its own write did not come back to it as a data change while it wrote
        QCOMPARE(name.dataChanges, 1);
        QCOMPARE(dm.IBFAMILLE->fieldByName("FAMILLE").asString(), "Rhum agricole");
    }

    void readOnlyLinkAndAutoEdit()
    {
        TestDataModule t;
        t.addFamily("Gin");
        TDM& dm = t.dm();
        Recorder name(dm.DSFAMILLE, "FAMILLE");
        name.link.setReadOnly(true);
        QVERIFY(!name.link.edit());
        QCOMPARE(dm.IBFAMILLE->state(), ds::State::Browse);
        name.link.setReadOnly(false);
        dm.DSFAMILLE->setAutoEdit(false);
        QVERIFY(!name.link.edit());
        QCOMPARE(dm.IBFAMILLE->state(), ds::State::Browse);

        Recorder grade(dm.DSQualite, "CRITERE"); // a read-only query
        QVERIFY(!grade.link.canModify());
        QVERIFY(!grade.link.edit());
    }

    void selectionRecordStaysInInsert()
    {
        TestDataModule t;
        TDM& dm = t.dm();
        Recorder family(dm.DSMemData, "IDFamille");
        Recorder target(dm.DSMemData, "IdModifFamille");
        QVERIFY(family.link.editing());
        family.reset();
        target.reset();
        dm.dxMemData->fieldByName("IDFAMILLE").setAsFloat(3);
        QCOMPARE(family.dataChanges, 1);
        QCOMPARE(target.dataChanges, 0);
        QCOMPARE(dm.dxMemData->state(), ds::State::Insert);
        QCOMPARE(dm.dxMemData->fieldByName("IDFamille").asFloat(), 3.0);
    }

    void disabledControlsHearOneChange()
    {
        TestDataModule t;
        for (const char* n : {"Gin", "Rhum", "Vodka"})
            t.addFamily(QString::fromLatin1(n));
        TDM& dm = t.dm();
        Recorder name(dm.DSFAMILLE, "FAMILLE");
        Recorder cocktail(dm.DSRECETTES, "DESCRIPTION");
        name.reset();
        cocktail.reset();
        dm.IBFAMILLE->disableControls();
        dm.IBFAMILLE->next();
        dm.IBFAMILLE->next();
        QCOMPARE(name.dataChanges, 0);
        QCOMPARE(cocktail.dataChanges, 0); // the detail was not re-read either
        dm.IBFAMILLE->enableControls();
        QCOMPARE(name.dataChanges, 1);
        QVERIFY(cocktail.dataChanges >= 1);
    }
};

QTEST_GUILESS_MAIN(TestDataLinks)
#include "tst_datalinks.moc"
