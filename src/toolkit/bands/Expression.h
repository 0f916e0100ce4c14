// A text computed when it is printed, from an expression such as
// "'Page ' + PageNumber": quoted texts ('' stands for one quote) and the
// variable PageNumber, joined by '+'. Anything else is refused when the
// expression is set.
#pragma once

#include "toolkit/bands/TextElement.h"

#include <vector>

namespace bands {

class Expression : public TextElement {
    Q_OBJECT
public:
    explicit Expression(Band* band) : TextElement(band) {}

    // Throws bands::Error when the expression cannot be read.
    void setExpression(const QString& expression);
    const QString& expression() const { return expression_; }

protected:
    QString text(const PrintContext& context) const override;

private:
    struct Term {
        bool pageNumber = false;
        QString text;
    };
    QString expression_;
    std::vector<Term> terms_;
};

} // namespace bands
