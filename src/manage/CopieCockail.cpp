#include "manage/CopieCockail.h"

#include "controls/MyButton.h"
#include "data/DataModule.h"
#include "toolkit/dbctrls/DBLookupComboBox.h"
#include "toolkit/picture/Jpeg.h"
#include "toolkit/ui/Ui.h"

#include <QRegularExpression>

namespace {

const char* const kTexts[] = {"CALORIES", "TXT_PREPARATION", "TXT_CUISSON", "TXT_ACCOMPAGNEMENT",
                              "PERSONNES"};

struct Source {
    double key = 0;
    QString description;
    QStringList texts; // in the order of kTexts
    QByteArray image;
    QStringList ingredients;
    QStringList preparation;
    qint16 quality = 0;
    qint16 difficulty = 0;
};

} // namespace

TFrmCopieCocktail::TFrmCopieCocktail(QWidget* owner)
    : TargetFamilyDialog(owner, QStringLiteral("Copie du Cocktail"), {578, 266},
                         QStringLiteral("Copie du Cocktail :"), 188)
{
    setObjectName(QStringLiteral("FrmCopieCocktail"));
    IBQuery = new ds::Query(this);
    IBQuery->setObjectName(QStringLiteral("IBQuery"));
    IBQuery->setDatabase(&DM->IBDatabase);
    IBQuery->setTransaction(&DM->IBTransaction);
    IBQuery->setSql({QStringLiteral("select IDRECETTE from RECETTES"),
                     QStringLiteral("where IDFAMILLE = :IDFAMILLE"),
                     QStringLiteral("  and DESCRIPTION = :DESCRIPTION")});

    BtnCopier = actionButton("BtnCopier", QStringLiteral("&Copier"));
    connect(BtnCopier, &TMyButton::clicked, this, &TFrmCopieCocktail::BtnCopierClick);
    FormCreate();
}

QStringList TFrmCopieCocktail::textLines(const QString& body)
{
    QString text = body;
    const qsizetype zero = text.indexOf(QChar(0));
    if (zero >= 0)
        text.truncate(zero);
    if (text.isEmpty())
        return {};
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineEnd);
    if (lines.last().isEmpty()) // a final line end closes the last line
        lines.removeLast();
    return lines;
}

QString TFrmCopieCocktail::joinLines(const QStringList& lines)
{
    QString out;
    for (const QString& line : lines)
        out += line + QStringLiteral("\r\n");
    return out;
}

void TFrmCopieCocktail::BtnCopierClick()
{
    ds::Query& cocktails = *DM->IBRECETTES;
    auto field = [&](const char* name) -> ds::Field& {
        return cocktails.fieldByName(QString::fromLatin1(name));
    };

    // 1. Everything is read first; a picture that is not JPEG data stops the
    //    copy here, before anything is written.
    Source src;
    src.key = field("IDRECETTE").asFloat();
    src.description = field("DESCRIPTION").asString();
    for (const char* name : kTexts)
        src.texts << field(name).asString();
    src.image = field("IMAGE").asBytes();
    if (!src.image.isEmpty())
        picture::jpeg::decode(src.image);
    src.ingredients = textLines(field("INGREDIENTS").asString());
    src.preparation = textLines(field("PREPARATION").asString());
    src.quality = qint16(field("QUALITE").asInteger());
    src.difficulty = qint16(field("DIFFICULTE").asInteger());
    const double family = target();

    // 2. Same name in the target family? (the test sees this transaction's
    //    own rows, stored earlier and not yet committed)
    struct CloseQuery {
        ds::Query* q;
        ~CloseQuery() { q->close(); }
    } closeQuery{IBQuery};
    IBQuery->setParam(QStringLiteral("IDFAMILLE"), family);
    IBQuery->setParam(QStringLiteral("DESCRIPTION"), src.description);
    IBQuery->open();
    if (IBQuery->isEmpty()) {
        // 3. The copy, with a new key and today's dates.
        cocktails.append();
        try {
            const QDate today = QDate::currentDate();
            field("IDFAMILLE").setAsFloat(family);
            field("DESCRIPTION").setAsString(src.description);
            field("DATE_CREATION").setAsDate(today);
            field("DATE_DERN_MODIF").setAsDate(today);
            for (int i = 0; i < int(std::size(kTexts)); ++i)
                field(kTexts[i]).setAsString(src.texts[i]);
            field("IMAGE").setAsBytes(src.image);
            field("INGREDIENTS").setAsString(joinLines(src.ingredients));
            field("PREPARATION").setAsString(joinLines(src.preparation));
            field("QUALITE").setAsInteger(src.quality);
            field("DIFFICULTE").setAsInteger(src.difficulty);
            cocktails.post();
        } catch (...) {
            // nothing half-made stays behind: the appended row goes
            cocktails.cancel();
            throw;
        }
        cocktails.close();
        cocktails.open(); // the copy belongs to another family: not listed
        cocktails.locate(QStringLiteral("IDRECETTE"), src.key);
    } else {
        // 4. Nothing is written. The dialog stays open: another family can
        //    be chosen, or the copy given up.
        ui::showMessage(QStringLiteral("Le cocktail « %1 » n'a pas été copié : la famille « %2 » "
                                       "a déjà un cocktail de ce nom. Choisissez une autre "
                                       "famille, ou annulez.")
                            .arg(src.description, DBLookupComboBox2->text()));
        return;
    }
    accept();
}
