/*
 * Moves the data module's family query, then its cocktail query, onto a given family and cocktail.
 * If either move fails, the data module is asked to read its lists again and the move is tried
 * once more. When it still fails, the user is told the cocktail is gone and the function returns
 * false.
 */
#include "bar/StandOn.h"

#include "data/DataModule.h"
#include "manage/Browsing.h"
#include "toolkit/ui/Ui.h"

namespace bar {

bool standOnCocktail(double family, double cocktail, const QString& name)
{
    ds::Query& families = *DM->IBFAMILLE;
    ds::Query& cocktails = *DM->IBRECETTES;
    families.checkBrowseMode();
    // The comma expression runs showCurrentFamily only after the family has been found and before
    // the cocktail is looked up, so the cocktail is searched among the cocktails of that family.
    const auto standOn = [&] {
        return families.locate(QStringLiteral("IDFAMILLE"), family) &&
               (browsing::showCurrentFamily(), true) &&
               cocktails.locate(QStringLiteral("IDRECETTE"), cocktail);
    };
    bool found = standOn();
    // Stored by another copy after the lists were read: they are read again.
    if (!found && DM->readAgain()) found = standOn();
    if (!found)
        ui::showMessage(
            QStringLiteral("Le cocktail « %1 » n'est plus dans la collection.").arg(name));
    return found;
}

} // namespace bar
