#include "exchange/Ingredients.h"

#include <QJsonObject>

namespace exchange {

QJsonArray ingredientsAsRead(const QStringList& lines)
{
    QJsonArray out;
    for (const QString& line : lines) {
        QJsonObject o;
        o.insert(QStringLiteral("texte"), line);
        out.append(o);
    }
    return out;
}

} // namespace exchange
