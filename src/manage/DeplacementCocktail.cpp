#include "manage/DeplacementCocktail.h"

#include "controls/MyButton.h"
#include "data/DataModule.h"
#include "toolkit/dbctrls/DBLookupComboBox.h"

TFrmDepacerCocktail::TFrmDepacerCocktail(QWidget* owner)
    : TargetFamilyDialog(owner, QStringLiteral("Déplacement du Cocktail"), {583, 265},
                         QStringLiteral("Déplacement du Cocktail :"), 256)
{
    setObjectName(QStringLiteral("FrmDepacerCocktail"));
    BtnDeplacer = actionButton("BtnDeplacer", QStringLiteral("&Déplacer"));
    connect(BtnDeplacer, &TMyButton::clicked, this, &TFrmDepacerCocktail::BtnDeplacerClick);
    FormCreate();
}

void TFrmDepacerCocktail::BtnDeplacerClick()
{
    // The dialog closes with OK even when storing fails: the caller reads
    // the cocktail list again, which drops the change.
    try {
        ds::Query& cocktails = *DM->IBRECETTES;
        cocktails.edit();
        cocktails.fieldByName(QStringLiteral("IDFAMILLE")).setAsFloat(target());
        cocktails.post(); // rewrites the row; the dates stay as they are
    } catch (const ReferenceGone&) {
        // The family chosen is the one that went: say which, and that the
        // cocktail stays where it was.
        const QString cocktail =
            DM->IBRECETTES->fieldByName(QStringLiteral("DESCRIPTION")).asString();
        accept();
        throw ChangedElsewhere(
            QStringLiteral("La famille « %1 » a été supprimée par une autre personne entre-temps : "
                           "le cocktail « %2 » n'y a pas été déplacé, il reste dans sa famille.")
                .arg(DBLookupComboBox2->text(), cocktail));
    } catch (...) {
        accept();
        throw;
    }
    accept();
}
