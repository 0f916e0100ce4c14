// Reading and evaluating a print-time expression.
#include "toolkit/bands/Expression.h"

#include "toolkit/bands/Error.h"

namespace bands {

namespace {

// Throws bands::Error quoting the whole expression as given, not the spot where reading stopped.
[[noreturn]] void refuse(const QString& expression)
{
    throw Error(QStringLiteral("Expression non valide : %1").arg(expression));
}

} // namespace

void Expression::setExpression(const QString& expression)
{
    // Terms are built in a local vector and stored only once the whole text is read, so a refused
    // expression leaves the previous expression and terms in place.
    std::vector<Term> terms;
    qsizetype i = 0;
    const qsizetype n = expression.size();
    const auto skipSpaces = [&] {
        while (i < n && expression.at(i).isSpace())
            ++i;
    };
    skipSpaces();
    while (i < n) {
        Term term;
        if (expression.at(i) == u'\'') {
            ++i;
            bool closed = false;
            while (i < n) {
                if (expression.at(i) == u'\'') {
                    // A doubled quote inside quotes adds one quote and reading goes on: 'it''s'
                    // gives the text it's.
                    if (i + 1 < n && expression.at(i + 1) == u'\'') {
                        term.text += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                term.text += expression.at(i++);
            }
            if (!closed) refuse(expression);
        } else {
            const qsizetype start = i;
            while (i < n && (expression.at(i).isLetterOrNumber() || expression.at(i) == u'_'))
                ++i;
            // An empty word, as when the text starts with '+', is refused too, since it never
            // matches PageNumber.
            if (expression.mid(start, i - start).compare(u"PageNumber", Qt::CaseInsensitive) != 0)
                refuse(expression);
            term.pageNumber = true;
        }
        terms.push_back(term);
        skipSpaces();
        // Only '+' may follow a term, and a trailing '+' is refused; an empty or all-space
        // expression gives no terms and prints an empty text.
        if (i < n) {
            if (expression.at(i) != u'+') refuse(expression);
            ++i;
            skipSpaces();
            if (i == n) refuse(expression);
        }
    }
    expression_ = expression;
    terms_ = std::move(terms);
}

QString Expression::text(const PrintContext& context) const
{
    QString result;
    for (const Term& term : terms_)
        result += term.pageNumber ? QString::number(context.pageNumber) : term.text;
    return result;
}

} // namespace bands
