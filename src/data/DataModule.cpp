#include "data/DataModule.h"

#include "toolkit/db/Client.h"

TDM* DM = nullptr;

namespace {

ds::FieldDef field(const char* name, ds::FieldType type, int size = 0, bool required = false,
                   bool visible = true)
{
    ds::FieldDef d;
    d.name = QString::fromLatin1(name);
    d.type = type;
    d.size = size;
    d.required = required;
    d.visible = visible;
    return d;
}

constexpr bool kHidden = false;

// A query that notes each row it has stored or deleted.
class StoringQuery : public ds::Query {
public:
    StoringQuery(QObject* parent, bool& stored) : ds::Query(parent), stored_(stored) {}

protected:
    void doPost(Row& row, bool inserting, const Row* old) override
    {
        ds::Query::doPost(row, inserting, old);
        stored_ = true;
    }
    void doDelete(const Row& row) override
    {
        ds::Query::doDelete(row);
        stored_ = true;
    }

private:
    bool& stored_;
};

} // namespace

TDM::TDM(QObject* parent) : QObject(parent), components_(std::make_unique<QObject>())
{
    using ds::FieldType;
    db::Client::instance(); // the client library, loaded now or never
    QObject* owner = components_.get();

    // The connection commits an open transaction before it closes.
    IBDatabase.setBeforeDisconnect([this] { IBTransaction.commit(); });

    IBFAMILLE = new StoringQuery(owner, somethingStored);
    IBFAMILLE->setObjectName(QStringLiteral("IBFAMILLE"));
    IBFAMILLE->setDatabase(&IBDatabase);
    IBFAMILLE->setTransaction(&IBTransaction);
    IBFAMILLE->setSql({"select ", "FAMILLE.FAMILLE, ", "FAMILLE.IDFAMILLE ", "from FAMILLE",
                       "ORDER BY FAMILLE.FAMILLE"});
    IBFAMILLE->addField(field("FAMILLE", FieldType::String, 100, true));
    IBFAMILLE->addField(field("IDFAMILLE", FieldType::Double, 0, true));
    IBFAMILLE->setGenerator(QStringLiteral("IDFAMILLE"), QStringLiteral("GEN_FAMILLE"), 1);
    IBFAMILLE->setRefreshAfterPost(true);
    IBFAMILLE->setCommitEachChange(true);

    IBUpdateFAMILLE = new ds::UpdateSql(owner);
    IBUpdateFAMILLE->setObjectName(QStringLiteral("IBUpdateFAMILLE"));
    IBUpdateFAMILLE->insertSql = {"insert into FAMILLE", "  (FAMILLE, IDFAMILLE)", "values",
                                  "  (:FAMILLE, :IDFAMILLE)"};
    IBUpdateFAMILLE->modifySql = {"update FAMILLE",
                                  "set",
                                  "  FAMILLE = :FAMILLE,",
                                  "  IDFAMILLE = :IDFAMILLE",
                                  "where",
                                  "  FAMILLE = :OLD_FAMILLE and",
                                  "  IDFAMILLE = :OLD_IDFAMILLE"};
    IBUpdateFAMILLE->deleteSql = {"delete from FAMILLE", "where", "  FAMILLE = :OLD_FAMILLE and",
                                  "  IDFAMILLE = :OLD_IDFAMILLE"};
    IBUpdateFAMILLE->refreshSql = {"Select ",   "  IDFAMILLE,", "  FAMILLE",
                                   "from FAMILLE ", "where",     "  FAMILLE = :FAMILLE and",
                                   "  IDFAMILLE = :IDFAMILLE"};
    IBFAMILLE->setUpdateObject(IBUpdateFAMILLE);

    DSFAMILLE = new ds::DataSource(owner);
    DSFAMILLE->setObjectName(QStringLiteral("DSFAMILLE"));
    DSFAMILLE->setDataSet(IBFAMILLE);

    IBQUALITE = new ds::Query(owner);
    IBQUALITE->setObjectName(QStringLiteral("IBQUALITE"));
    IBQUALITE->setDatabase(&IBDatabase);
    IBQUALITE->setTransaction(&IBTransaction);
    IBQUALITE->setSql({"select", "NUMERO,CRITERE", "from QUALITE"});
    IBQUALITE->addField(field("NUMERO", FieldType::SmallInt));
    IBQUALITE->addField(field("CRITERE", FieldType::String, 15));

    DSQualite = new ds::DataSource(owner);
    DSQualite->setObjectName(QStringLiteral("DSQualite"));
    DSQualite->setDataSet(IBQUALITE);

    DSRECETTES = new ds::DataSource(owner);
    DSRECETTES->setObjectName(QStringLiteral("DSRECETTES"));

    IBRECETTES = new StoringQuery(owner, somethingStored);
    IBRECETTES->setObjectName(QStringLiteral("IBRECETTES"));
    IBRECETTES->setDatabase(&IBDatabase);
    IBRECETTES->setTransaction(&IBTransaction);
    IBRECETTES->setSql({"select ",
                        "RECETTES.IDRECETTE, ",
                        "RECETTES.IDFAMILLE, ",
                        "RECETTES.DESCRIPTION, ",
                        "RECETTES.DATE_CREATION, ",
                        "RECETTES.DATE_DERN_MODIF, ",
                        "RECETTES.CALORIES,",
                        "RECETTES.Txt_PREPARATION, ",
                        "RECETTES.Txt_CUISSON, ",
                        "RECETTES.Txt_ACCOMPAGNEMENT, ",
                        "RECETTES.PERSONNES, ",
                        "RECETTES. IMAGE,",
                        "RECETTES.INGREDIENTS, ",
                        "RECETTES.PREPARATION, ",
                        "RECETTES.QUALITE,",
                        "RECETTES.DIFFICULTE",
                        "from RECETTES",
                        "where",
                        "  RECETTES.IDFAMILLE  =:\"IDFAMILLE\"",
                        "ORDER BY RECETTES.DESCRIPTION"});
    {
        ds::FieldDef description = field("DESCRIPTION", FieldType::String, 100, true);
        description.displayLabel = QStringLiteral("Cocktails");
        description.displayWidth = 100;
        IBRECETTES->addField(description);
    }
    IBRECETTES->addField(field("DATE_CREATION", FieldType::Date, 0, false, kHidden));
    IBRECETTES->addField(field("DATE_DERN_MODIF", FieldType::Date, 0, false, kHidden));
    IBRECETTES->addField(field("IDFAMILLE", FieldType::Double, 0, true, kHidden));
    IBRECETTES->addField(field("IDRECETTE", FieldType::Double, 0, true, kHidden));
    IBRECETTES->addField(field("INGREDIENTS", FieldType::Memo, 0, false, kHidden));
    IBRECETTES->addField(field("PERSONNES", FieldType::String, 50, false, kHidden));
    IBRECETTES->addField(field("PREPARATION", FieldType::Memo, 0, false, kHidden));
    IBRECETTES->addField(field("QUALITE", FieldType::SmallInt, 0, false, kHidden));
    IBRECETTES->addField(field("IMAGE", FieldType::Blob, 0, false, kHidden));
    IBRECETTES->addField(field("TXT_PREPARATION", FieldType::String, 30, false, kHidden));
    IBRECETTES->addField(field("TXT_CUISSON", FieldType::String, 30, false, kHidden));
    IBRECETTES->addField(field("TXT_ACCOMPAGNEMENT", FieldType::String, 50, false, kHidden));
    IBRECETTES->addField(field("CALORIES", FieldType::String, 30, false, kHidden));
    IBRECETTES->addField(field("DIFFICULTE", FieldType::SmallInt, 0, false, kHidden));
    IBRECETTES->setMasterSource(DSFAMILLE);
    IBRECETTES->setGenerator(QStringLiteral("IDRECETTE"), QStringLiteral("GEN_RECETTES"), 1);
    IBRECETTES->setCommitEachChange(true);
    DSRECETTES->setDataSet(IBRECETTES);

    IBUpdateRECETTES = new ds::UpdateSql(owner);
    IBUpdateRECETTES->setObjectName(QStringLiteral("IBUpdateRECETTES"));
    IBUpdateRECETTES->insertSql = {"insert into RECETTES",
                                   "  (IDRECETTE,",
                                   "   IDFAMILLE,",
                                   "   DESCRIPTION,",
                                   "   DATE_CREATION, ",
                                   "   CALORIES,",
                                   "   Txt_PREPARATION, ",
                                   "   Txt_CUISSON, ",
                                   "   Txt_ACCOMPAGNEMENT, ",
                                   "   DATE_DERN_MODIF,",
                                   "   PERSONNES, ",
                                   "   IMAGE, ",
                                   "   INGREDIENTS,",
                                   "   PREPARATION, ",
                                   "   QUALITE,",
                                   "   DIFFICULTE)",
                                   "values",
                                   "  (:IDRECETTE, ",
                                   "   :IDFAMILLE, ",
                                   "   :DESCRIPTION, ",
                                   "   :DATE_CREATION, ",
                                   "   :CALORIES,",
                                   "   :Txt_PREPARATION, ",
                                   "   :Txt_CUISSON, ",
                                   "   :Txt_ACCOMPAGNEMENT, ",
                                   "   :DATE_DERN_MODIF, ",
                                   "   :PERSONNES, ",
                                   "   :IMAGE, ",
                                   "   :INGREDIENTS, ",
                                   "   :PREPARATION, ",
                                   "   :QUALITE,",
                                   "   :DIFFICULTE)"};
    IBUpdateRECETTES->modifySql = {"update RECETTES",
                                   "set",
                                   "  IDRECETTE = :IDRECETTE,",
                                   "  IDFAMILLE = :IDFAMILLE,",
                                   "  DESCRIPTION = :DESCRIPTION,",
                                   "  CALORIES =:CALORIES,",
                                   "  Txt_PREPARATION = :Txt_PREPARATION ,  ",
                                   "  Txt_CUISSON  = :Txt_CUISSON, ",
                                   "  Txt_ACCOMPAGNEMENT = :Txt_ACCOMPAGNEMENT, ",
                                   "  DATE_CREATION = :DATE_CREATION,",
                                   "  DATE_DERN_MODIF = :DATE_DERN_MODIF,",
                                   "  PERSONNES = :PERSONNES,",
                                   "  IMAGE = :IMAGE,",
                                   "  INGREDIENTS = :INGREDIENTS,",
                                   "  PREPARATION = :PREPARATION,",
                                   "  QUALITE = :QUALITE,",
                                   "  DIFFICULTE = :DIFFICULTE",
                                   "where",
                                   "  IDRECETTE = :OLD_IDRECETTE"};
    IBUpdateRECETTES->deleteSql = {"delete from RECETTES", "where", "  IDRECETTE = :OLD_IDRECETTE "};
    IBUpdateRECETTES->refreshSql = {"Select ",       "  IDRECETTE,",      "  IDFAMILLE,",
                                    "  DESCRIPTION,", "  PERSONNES,",      "  QUALITE,",
                                    "  DATE_CREATION,", "  DATE_DERN_MODIF,", "  INGREDIENTS,",
                                    "  PREPARATION,", "  IMAGE,",          "  DIFFICULTE",
                                    "from RECETTES ", "where",            "  IDRECETTE = :IDRECETTE "};
    IBRECETTES->setUpdateObject(IBUpdateRECETTES);

    IBDIFFICULTE = new ds::Query(owner);
    IBDIFFICULTE->setObjectName(QStringLiteral("IBDIFFICULTE"));
    IBDIFFICULTE->setDatabase(&IBDatabase);
    IBDIFFICULTE->setTransaction(&IBTransaction);
    IBDIFFICULTE->setSql({"select NUMERO, VALEUR  from DIFFICULTE"});
    IBDIFFICULTE->addField(field("NUMERO", FieldType::SmallInt));
    IBDIFFICULTE->addField(field("VALEUR", FieldType::String, 25));

    DSDifficulte = new ds::DataSource(owner);
    DSDifficulte->setObjectName(QStringLiteral("DSDifficulte"));
    DSDifficulte->setDataSet(IBDIFFICULTE);

    dxMemData = new ds::MemData(owner);
    dxMemData->setObjectName(QStringLiteral("dxMemData"));
    dxMemData->addField(field("IDFamille", FieldType::Double));
    {
        ds::FieldDef calculated = field("IDRecette", FieldType::Double);
        calculated.calculated = true;
        dxMemData->addField(calculated);
    }
    dxMemData->addField(field("IdModifFamille", FieldType::Double));

    DSMemData = new ds::DataSource(owner);
    DSMemData->setObjectName(QStringLiteral("DSMemData"));
    DSMemData->setDataSet(dxMemData);

    DM = this;
}

TDM::~TDM()
{
    if (DM == this)
        DM = nullptr;
    // The components go in the reverse order of their creation, the
    // transaction (committed) before the connection.
    const QObjectList children = components_->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        delete *it;
    components_.reset();
    try {
        IBTransaction.commit();
    } catch (...) {
    }
    try {
        IBDatabase.disconnect();
    } catch (...) {
    }
}
