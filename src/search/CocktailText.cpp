/*
 * Turns stored cocktail texts into plain text, and packs a fixed number of text parts into one
 * stored string and back. PlainText keeps one QTextDocument for every RTF body it reads. joinParts
 * makes each part storable in Windows-1252 before joining, and splitParts pads the pieces back to
 * the full count.
 */
#include "search/CocktailText.h"

#include "search/Folding.h"
#include "toolkit/rtf/Rtf.h"
#include "toolkit/text/Codepage.h"

#include <QTextDocument>

namespace search {

PlainText::PlainText() : document_(new QTextDocument) {}

PlainText::~PlainText()
{
    delete document_;
}

// An empty body gives an empty string. A body the RTF reader rejects is decoded as Windows-1252
// text instead.
QString PlainText::operator()(const QByteArray& body)
{
    if (body.isEmpty()) return {};
    try {
        rtf::read(body, *document_);
    } catch (const rtf::Error&) {
        return text::fromCp1252(body);
    }
    return document_->toPlainText();
}

namespace {

QString storable(const QString& part)
{
    QString out;
    out.reserve(part.size());
    // A newline is kept and a tab becomes a space. Other control characters, C1 codes and each
    // surrogate half become a space, so a character outside the BMP turns into two spaces.
    for (QChar c : part) {
        if (c == u'\n' || c == u'\t') {
            out += c == u'\n' ? c : QChar(u' ');
        } else if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0) ||
                   c.isSurrogate()) {
            out += u' ';
        } else if (text::isCp1252(c)) {
            out += c;
        } else if (c.decompositionTag() == QChar::Fraction) {
            // "⅓" as "1/3", not "13": the ingredient reader reads these texts.
            out += c.decomposition().replace(QChar(0x2044), u'/');
        } else {
            // A folded form is kept only if every character of it is Windows-1252; otherwise one
            // space is written.
            const QString f = foldChar(c);
            bool ok = true;
            for (QChar x : f)
                ok = ok && text::isCp1252(x);
            out += ok ? f : QStringLiteral(" ");
        }
    }
    return out;
}

} // namespace

QString joinParts(const QStringList& parts)
{
    QString out;
    // The separator is added for every slot, even past the given parts, so the result always has
    // kPartCount slots before truncation.
    for (int i = 0; i < kPartCount; ++i) {
        if (i > 0) out += QChar(kSeparator);
        if (i < parts.size()) out += storable(parts[i]);
    }
    out.truncate(kMaxText);
    return out;
}

QStringList splitParts(const QString& stored)
{
    QStringList parts = stored.split(QChar(kSeparator));
    // Truncation to kMaxText can drop the last separators, so missing parts are restored as empty
    // strings.
    while (parts.size() < kPartCount)
        parts << QString();
    return parts;
}

} // namespace search
