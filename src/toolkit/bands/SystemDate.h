// Today's date in the system's short date format.
#pragma once

#include "toolkit/bands/TextElement.h"

#include <QDate>

namespace bands {

// A date in the system's short date format (the locale's: dd/MM/yyyy on a
// French system). A session without a language (C or POSIX) gets the French
// short date, as the rest of the program speaks French.
QString shortDate(const QDate& date);

class SystemDate : public TextElement {
    Q_OBJECT
public:
    explicit SystemDate(Band* band);

protected:
    QString text(const PrintContext& context) const override;
};

} // namespace bands
