// Today's date as printed.
#include "toolkit/bands/SystemDate.h"

namespace bands {

SystemDate::SystemDate(Band* band) : TextElement(band) {}

QString SystemDate::text(const PrintContext& context) const
{
    return context.today.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace bands
