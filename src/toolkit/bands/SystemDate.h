// Today's date in the system's short date format.
#pragma once

#include "toolkit/bands/TextElement.h"

#include <QDate>

namespace bands {

// A date in the system's short date format (the locale's: dd/MM/yyyy on a
// French system).
QString shortDate(const QDate& date);

class SystemDate : public TextElement {
    Q_OBJECT
public:
    explicit SystemDate(Band* band);

protected:
    QString text(const PrintContext& context) const override;
};

} // namespace bands
