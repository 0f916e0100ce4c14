#include "data/DataModule.h"

#include "toolkit/dataset/DataLink.h"
#include "toolkit/db/Client.h"
#include "toolkit/db/Error.h"
#include "toolkit/db/Statement.h"
#include "toolkit/db/Transaction.h"
#include "toolkit/ui/Application.h"

#include <QPointer>
#include <QTimer>

TDM* DM = nullptr;

namespace {

// A list whose rows other people may change at the same time (a collection
// on a server): the engine's refusals that mean "someone else got there
// first" become a ChangedElsewhere with this list's own words.
// A query over rows other copies of the program may change at the same time.
// It also marks the run as having stored something (the end of the run then
// backs the collection up).
class SharedQuery : public ds::Query {
public:
    SharedQuery(QObject* parent, bool& stored, const std::function<void()>& beforeChange)
        : ds::Query(parent), stored_(stored), beforeChange_(beforeChange)
    {
    }
    QString changedText;       // the row was changed or deleted meanwhile
    QString referenceGoneText; // the row it refers to was deleted meanwhile
    // Finds, with the row's values, the row it refers to: when this copy
    // still sees it and the engine refuses the reference, someone else has
    // deleted it since this copy's snapshot was taken.
    QString referenceSql;

protected:
    void doPost(Row& row, bool inserting, const Row* old) override
    {
        if (beforeChange_) beforeChange_();
        try {
            ds::Query::doPost(row, inserting, old);
        } catch (const db::Error& e) {
            translate(e);
            if (e.missingReference() && referenceStillSeen(row))
                throw ReferenceGone(referenceGoneText);
            throw;
        }
        stored_ = true;
    }
    void doDelete(const Row& row) override
    {
        if (beforeChange_) beforeChange_();
        try {
            ds::Query::doDelete(row);
        } catch (const db::Error& e) {
            translate(e);
            throw;
        }
        stored_ = true;
    }

private:
    bool& stored_;
    const std::function<void()>& beforeChange_;
    void translate(const db::Error& e) const
    {
        if (e.updateConflict()) throw ChangedElsewhere(changedText);
    }
    bool referenceStillSeen(const Row& row)
    {
        if (referenceSql.isEmpty() || !transaction() || !transaction()->active()) return false;
        db::Statement find(*transaction()->attachment(), referenceSql);
        for (const QString& name : find.paramNames())
            if (ds::Field* f = findField(name)) find.setParam(name, row[size_t(f->index())]);
        find.execute(*transaction());
        return find.fetch();
    }
};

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
} // namespace

TDM::TDM(QObject* parent) : QObject(parent), components_(std::make_unique<QObject>())
{
    using ds::FieldType;
    db::Client::instance(); // the client library, loaded now or never
    QObject* owner = components_.get();

    // The connection commits an open transaction before it closes.
    IBDatabase.setBeforeDisconnect([this] { IBTransaction.commit(); });
    IBDatabase.setAfterReconnect([this] { reconnected(); });
    // A lost connection to a server, wherever it shows, is told in words of
    // its own and is not the end of the run.
    ui::Application::setFailureWords([](const std::exception& failure) {
        return DM ? DM->connectionFailure(failure) : std::nullopt;
    });

    auto* familles = new SharedQuery(owner, somethingStored, beforeChange);
    familles->changedText = QStringLiteral(
        "Cette famille a été modifiée ou supprimée par une autre personne entre-temps : votre "
        "changement n'est pas enregistré. Appuyez sur F5 pour voir les familles à jour.");
    IBFAMILLE = familles;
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

    auto* recettes = new SharedQuery(owner, somethingStored, beforeChange);
    recettes->changedText = QStringLiteral(
        "Ce cocktail a été modifié ou supprimé par une autre personne entre-temps : vos "
        "changements ne sont pas enregistrés. Copiez ce que vous voulez garder, annulez, puis "
        "ouvrez de nouveau la fiche pour la voir à jour.");
    recettes->referenceSql = QStringLiteral("select 1 from FAMILLE where IDFAMILLE = :IDFAMILLE");
    recettes->referenceGoneText = QStringLiteral(
        "La famille de ce cocktail a été supprimée par une autre personne entre-temps : le "
        "cocktail ne peut pas y être enregistré. Copiez ce que vous voulez garder, puis annulez.");
    IBRECETTES = recettes;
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
    // Ctrl+End in a family of many cocktails counts them and reads the last
    // ones without handing over the ones before.
    IBRECETTES->setCountSql(
        {"select count(*) from RECETTES where RECETTES.IDFAMILLE = :\"IDFAMILLE\""});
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

// Watches the selection record's family key.
class TDM::FamilyChoice : public ds::DataLink {
public:
    explicit FamilyChoice(TDM& dm) : dm_(dm)
    {
        // The family shown when the watch begins is not a choice.
        setDataSource(dm.DSMemData);
        watching_ = true;
    }

protected:
    void activeChanged() override { recordChanged(nullptr); }
    void recordChanged(ds::Field*) override
    {
        ds::Field* f = dataSet() && dataSet()->active()
                           ? dataSet()->findField(QStringLiteral("IDFamille"))
                           : nullptr;
        const double key = f ? f->asFloat() : 0.0;
        if (key == last_) return;
        last_ = key;
        if (key != 0.0 && watching_) dm_.familyChosen();
    }

private:
    TDM& dm_;
    double last_ = 0.0;
    bool watching_ = false;
};

void TDM::setReadAgainOnFamilyChoice(bool on)
{
    if (on && !familyChoice_)
        familyChoice_ = std::make_unique<FamilyChoice>(*this);
    else if (!on)
        familyChoice_.reset();
}

void TDM::familyChosen()
{
    if (readingAgain_ || readAgainQueued_) return;
    readAgainQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        readAgainQueued_ = false;
        if (familyChoice_) readAgain();
    });
}

const QString TDM::kConnectionLost = QStringLiteral(
    "La connexion au serveur de la collection est perdue. Ce qui a été confirmé jusqu'ici est "
    "enregistré ; ce qui est à l'écran y reste, fiche ouverte comprise. Dès que le serveur "
    "répondra de nouveau, Brimvale s'y reconnectera à votre prochaine action (F5 pour relire "
    "les listes, Ok pour enregistrer la fiche) ; vous pouvez aussi quitter Brimvale.");
const QString TDM::kServerStillAway = QStringLiteral(
    "Le serveur de la collection ne répond toujours pas. Réessayez quand il répondra de nouveau "
    "(F5 pour relire les listes, Ok pour enregistrer la fiche), ou quittez Brimvale.");

std::optional<QString> TDM::connectionFailure(const std::exception& failure)
{
    const auto* error = dynamic_cast<const db::Error*>(&failure);
    if (!error) return std::nullopt;
    const bool alreadyLost = IBDatabase.lost();
    if (!error->connectionLost() && !(alreadyLost && error->serverUnreachable()))
        return std::nullopt;
    if (!alreadyLost && IBDatabase.connected()) {
        if (IBDatabase.alive()) {
            // A handle of the connection before the last one failed (a list
            // not yet read again): the lists are read again, nothing is lost.
            listsStale_ = true;
            readAgainWhenFree();
            return QString();
        }
        IBDatabase.markLost();
    }
    if (!IBDatabase.lost()) return std::nullopt;
    if (!lossTold_) {
        lossTold_ = true;
        return kConnectionLost;
    }
    return kServerStillAway;
}

bool TDM::checkConnection()
{
    if (IBDatabase.connected() && !IBDatabase.alive()) IBDatabase.markLost();
    return !IBDatabase.lost();
}

void TDM::reconnected()
{
    lossTold_ = false;
    // Called from inside the action that attached again: the lists are read
    // again once it is over.
    listsStale_ = true;
    readAgainWhenFree();
}

void TDM::readAgainWhenFree()
{
    QTimer::singleShot(0, this, [this] {
        if (!listsStale_) return;
        // A row being edited keeps what was typed: the lists wait for it.
        if (IBFAMILLE->editing() || IBRECETTES->editing()) {
            QTimer::singleShot(200, this, [this] { readAgainWhenFree(); });
            return;
        }
        readAgain();
    });
}

void TDM::reopenAll()
{
    // The program keeps the four lists open; after a lost connection some
    // may have been closed by the failed end of the transaction.
    for (ds::Query* q : {IBFAMILLE, IBRECETTES, IBQUALITE, IBDIFFICULTE})
        if (!q->active()) q->open();
}

bool TDM::readAgain()
{
    if (readingAgain_) return false;
    if (IBFAMILLE->editing() || IBRECETTES->editing()) return false;
    // A lost connection is attached again first: while the server does not
    // answer, this fails before any list is touched.
    if (!checkConnection()) IBDatabase.reconnect();
    if (!IBDatabase.connected()) return false;
    readingAgain_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{readingAgain_};
    const bool wasStale = listsStale_;
    listsStale_ = false;

    const bool families = IBFAMILLE->active();
    const bool cocktails = IBRECETTES->active();
    const bool qualities = IBQUALITE->active();
    const bool difficulties = IBDIFFICULTE->active();
    const bool hadFamily = families && !IBFAMILLE->isEmpty();
    const double family =
        hadFamily ? IBFAMILLE->fieldByName(QStringLiteral("IDFAMILLE")).asFloat() : 0.0;
    const QString familyName =
        hadFamily ? IBFAMILLE->fieldByName(QStringLiteral("FAMILLE")).asString() : QString();
    const bool hadCocktail = cocktails && !IBRECETTES->isEmpty();
    const double cocktail =
        hadCocktail ? IBRECETTES->fieldByName(QStringLiteral("IDRECETTE")).asFloat() : 0.0;
    // where the navigation buttons stood, to go on from there
    const bool familyAtFirst = IBFAMILLE->atFirst(), familyAtLast = IBFAMILLE->atLast();
    const bool cocktailAtFirst = IBRECETTES->atFirst(), cocktailAtLast = IBRECETTES->atLast();

    // The end of the transaction closes every list; the next one starts
    // with the first list opened and sees everything committed until then.
    // After a lost connection there is no transaction to end, and the lists
    // still hold their rows of the connection before.
    IBTransaction.commit();
    for (ds::Query* q : {IBRECETTES, IBFAMILLE, IBQUALITE, IBDIFFICULTE})
        q->close();
    IBTransaction.start(IBDatabase);
    bool familyThere = true;
    if (families) {
        IBFAMILLE->open();
        if (hadFamily)
            familyThere = IBFAMILLE->relocate(QStringLiteral("IDFAMILLE"), family, familyAtFirst,
                                              familyAtLast);
    }
    if (cocktails) {
        IBRECETTES->open();
        if (hadCocktail && familyThere)
            IBRECETTES->relocate(QStringLiteral("IDRECETTE"), cocktail, cocktailAtFirst,
                                 cocktailAtLast);
    }
    if (qualities) IBQUALITE->open();
    if (difficulties) IBDIFFICULTE->open();
    if (wasStale) reopenAll();
    if (!familyThere) {
        if (dxMemData->active() && !dxMemData->isEmpty()) {
            if (!dxMemData->editing()) dxMemData->edit();
            dxMemData->fieldByName(QStringLiteral("IDFamille"))
                .setAsFloat(IBFAMILLE->isEmpty()
                                ? 0.0
                                : IBFAMILLE->fieldByName(QStringLiteral("IDFAMILLE")).asFloat());
        }
        emit familyVanished(familyName);
    }
    return true;
}

bool TDM::stillStored(const char* table, const char* keyColumn, double key)
{
    if (!IBDatabase.connected() || !IBTransaction.active()) return true;
    db::Statement find(IBDatabase, QStringLiteral("select 1 from %1 where %2 = :K")
                                       .arg(QLatin1String(table), QLatin1String(keyColumn)));
    find.setParam(QStringLiteral("K"), key);
    find.execute(IBTransaction);
    return find.fetch();
}

TDM::~TDM()
{
    familyChoice_.reset();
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
    // The hooks reach this object, which is going: the members that hold
    // them must not call them any more.
    IBDatabase.setAfterReconnect({});
    IBDatabase.setBeforeDisconnect({});
    try {
        IBDatabase.disconnect();
    } catch (...) {
    }
    // The transaction (committed, or let go with a lost connection) goes
    // before the connection, as the members are declared.
}
