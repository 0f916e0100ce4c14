/*
 * Holds the shared body of the dialogs that pick a target family for the current cocktail. A
 * private family query on the shared database and transaction feeds a lookup combo, which writes
 * the chosen IDFAMILLE into IdModifFamille through DM->DSMemData. The constructor only builds the
 * widgets. FormCreate must run before the dialog is used: it seeds IdModifFamille on DM->dxMemData
 * with the current family's key and opens the list. target() then reads that same field, and
 * subclasses add their action button with actionButton.
 */
#include "manage/TargetFamilyDialog.h"

#include "controls/Forms.h"
#include "controls/MyButton.h"
#include "controls/MyPanel.h"
#include "data/DataModule.h"
#include "toolkit/dbctrls/DBEdit.h"
#include "toolkit/dbctrls/DBLookupComboBox.h"
#include "toolkit/ui/Fonts.h"

using forms::place;

namespace {

// Gives both headings of the dialog the same large red style.
TMyLabel* redTitle(QWidget* parent, const char* name, QRect geometry, const QString& caption)
{
    auto* l = place(new TMyLabel(parent), name, geometry);
    l->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 19, true, true));
    forms::setTextColor(l, Qt::red);
    l->setCaption(caption);
    return l;
}

} // namespace

TargetFamilyDialog::TargetFamilyDialog(QWidget* owner, const QString& caption, QSize client,
                                       const QString& title, int titleWidth)
    : QDialog(owner)
{
    // The private family list: same connection and transaction as the
    // shared one, so families not yet committed are offered too.
    IBFAMILLELOCAL = new ds::Query(this);
    IBFAMILLELOCAL->setObjectName(QStringLiteral("IBFAMILLELOCAL"));
    IBFAMILLELOCAL->setDatabase(&DM->IBDatabase);
    IBFAMILLELOCAL->setTransaction(&DM->IBTransaction);
    // Sorting on FAMILLE makes the combo list the families by name, while IDFAMILLE is what gets
    // stored.
    IBFAMILLELOCAL->setSql({QStringLiteral("select FAMILLE.FAMILLE, FAMILLE.IDFAMILLE"),
                            QStringLiteral("from FAMILLE"),
                            QStringLiteral("ORDER BY FAMILLE.FAMILLE")});
    // FAMILLE keeps the default field type with room for 100 characters. IDFAMILLE is declared
    // Double to match the setAsFloat and asFloat calls in FormCreate and target().
    ds::FieldDef name;
    name.name = QStringLiteral("FAMILLE");
    name.size = 100;
    IBFAMILLELOCAL->addField(name);
    ds::FieldDef key;
    key.name = QStringLiteral("IDFAMILLE");
    key.type = ds::FieldType::Double;
    IBFAMILLELOCAL->addField(key);
    DSFAMILLELOCAL = new ds::DataSource(this);
    DSFAMILLELOCAL->setObjectName(QStringLiteral("DSFAMILLELOCAL"));
    DSFAMILLELOCAL->setDataSet(IBFAMILLELOCAL);

    MyPanel1 = forms::setUpWindow(*this, caption, client);
    MyLabel1 = redTitle(MyPanel1, "MyLabel1", {16, 19, titleWidth, 24}, title);

    // Shows the cocktail's DESCRIPTION read-only and disabled, so the name can only be seen here,
    // not edited.
    DBEdit1 = place(new dbctrls::DBEdit(MyPanel1), "DBEdit1", {35, 64, 518, 21});
    DBEdit1->setDataSource(DM->DSRECETTES);
    DBEdit1->setDataField(QStringLiteral("DESCRIPTION"));
    DBEdit1->setReadOnly(true);
    DBEdit1->setEnabled(false);

    MyLabel2 = redTitle(MyPanel1, "MyLabel2", {16, 107, 276, 24},
                        QStringLiteral("Dans la Famille de Cocktail :"));

    DBLookupComboBox2 = place(new dbctrls::DBLookupComboBox(MyPanel1), "DBLookupComboBox2",
                              {36, 144, 517, 21});
    // The list shows FAMILLE and writes the matching IDFAMILLE into IdModifFamille. For example,
    // choosing a family whose key is 12 stores 12.0.
    DBLookupComboBox2->setDataSource(DM->DSMemData);
    DBLookupComboBox2->setDataField(QStringLiteral("IdModifFamille"));
    DBLookupComboBox2->setListSource(DSFAMILLELOCAL);
    DBLookupComboBox2->setKeyField(QStringLiteral("IDFAMILLE"));
    DBLookupComboBox2->setListField(QStringLiteral("FAMILLE"));
    DBLookupComboBox2->setDropDownRows(7);

    // Annuler sits at x 275; actionButton puts the action button at x 152 in the same row, at the
    // same size.
    MyButton2 = place(new TMyButton(MyPanel1), "MyButton2", {275, 208, 80, 24});
    MyButton2->setCaption(QStringLiteral("&Annuler"));
    connect(MyButton2, &TMyButton::clicked, this, &TargetFamilyDialog::MyButton2Click);
}

TargetFamilyDialog::~TargetFamilyDialog()
{
    // the selector goes before its list
    delete DBLookupComboBox2;
    DBLookupComboBox2 = nullptr;
}

// No handler is connected here, so the caller must connect the returned button itself.
TMyButton* TargetFamilyDialog::actionButton(const char* name, const QString& caption)
{
    auto* b = place(new TMyButton(MyPanel1), name, {152, 208, 80, 24});
    b->setCaption(caption);
    return b;
}

void TargetFamilyDialog::FormCreate()
{
    // Seeds the target with the family currently selected in DM->IBFAMILLE, so the combo starts on
    // the cocktail's own family.
    DM->dxMemData->fieldByName(QStringLiteral("IdModifFamille"))
        .setAsFloat(DM->IBFAMILLE->fieldByName(QStringLiteral("IDFAMILLE")).asFloat());
    // The list query is opened only here, so the combo has no rows until FormCreate runs.
    IBFAMILLELOCAL->open();
}

double TargetFamilyDialog::target() const
{
    // Returns whatever key IdModifFamille holds now: the seed from FormCreate, or the family last
    // chosen in the combo.
    return DM->dxMemData->fieldByName(QStringLiteral("IdModifFamille")).asFloat();
}

void TargetFamilyDialog::showEvent(QShowEvent* event)
{
    forms::centreOnScreen(*this);
    QDialog::showEvent(event);
}

void TargetFamilyDialog::MyButton2Click()
{
    // Closes with the Rejected result, which is how callers tell a cancel apart from the action.
    reject();
}
