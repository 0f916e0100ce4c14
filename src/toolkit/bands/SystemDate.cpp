// Today's date as printed.
#include "toolkit/bands/SystemDate.h"

#include <QLocale>

namespace bands {

QString shortDate(const QDate& date)
{
    QLocale locale;
    if (locale.language() == QLocale::C) locale = QLocale(QLocale::French, QLocale::France);
    return locale.toString(date, locale.dateFormat(QLocale::ShortFormat));
}

SystemDate::SystemDate(Band* band) : TextElement(band) {}

QString SystemDate::text(const PrintContext& context) const
{
    // The day comes from the print context rather than from reading the clock here; shortDate
    // applies the locale's pattern.
    return shortDate(context.today);
}

} // namespace bands
