// Today's date in the short date form the program shows dates in (dd/MM/yyyy).
#pragma once

#include "toolkit/bands/TextElement.h"

namespace bands {

class SystemDate : public TextElement {
    Q_OBJECT
public:
    explicit SystemDate(Band* band);

protected:
    QString text(const PrintContext& context) const override;
};

} // namespace bands
