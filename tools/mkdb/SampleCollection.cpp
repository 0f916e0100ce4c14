#include "SampleCollection.h"

namespace mkdb {

QList<SampleFamily> sampleCollection()
{
    SampleCocktail mojito;
    mojito.name = QStringLiteral("Mojito");
    mojito.persons = QStringLiteral("Pour 1 verre");
    mojito.garnish = QStringLiteral("Feuilles de menthe, quartier de citron vert");
    mojito.quality = 5;
    mojito.difficulty = 2;
    mojito.created = QDate(2004, 10, 2);
    mojito.modified = QDate(2004, 10, 2);
    return {{QStringLiteral("Cocktails au rhum"), {mojito}}};
}

} // namespace mkdb
