/*
 * Folds text to the lowercase, accentless form that searches compare, and splits it into words
 * made only of letters and digits. The same fold is applied to Windows-1252 bytes through a table
 * built once from foldChar, so stored bytes and typed words end up in one form. matches folds a
 * text while remembering which original character each folded one came from, so that hits map back
 * to spans of the text. matchesAll checks that each typed word begins some word of the text.
 */
#include "search/Folding.h"

#include "toolkit/text/Codepage.h"

#include <array>

namespace search {

// A few letters are mapped by hand first because they have no decomposition to fall back on. Every
// other non-letter, non-digit becomes a space. Letters are then folded through their
// decomposition, one part at a time, and the rest are only lowercased.
QString foldChar(QChar c)
{
    switch (c.unicode()) {
    case 0x0152: // Œ
    case 0x0153: // œ
        return QStringLiteral("oe");
    case 0x00C6: // Æ
    case 0x00E6: // æ
        return QStringLiteral("ae");
    case 0x00DF: // ß
        return QStringLiteral("ss");
    case 0x00D8: // Ø
    case 0x00F8: // ø
        return QStringLiteral("o");
    case 0x00D0: // Ð
    case 0x00F0: // ð
        return QStringLiteral("d");
    case 0x00DE: // Þ
    case 0x00FE: // þ
        return QStringLiteral("th");
    default:
        break;
    }
    if (!c.isLetterOrNumber()) return QString(QChar(u' '));
    QChar base = c;
    const QString decomposed = c.decomposition();
    // Canonical and compatibility forms alike: "é" is e + accent, "ﬁ" is "fi",
    // "²" is "2", "ª" is "a".
    if (!decomposed.isEmpty()) {
        QString out;
        // Combining marks are not letters or numbers, so the accents drop out here, and each kept
        // part is folded again.
        for (QChar d : decomposed)
            if (d.isLetterOrNumber()) out += foldChar(d);
        if (!out.isEmpty()) return out;
    }
    // Reached when there is no decomposition, or when the decomposition holds no letter or digit.
    return QString(base.toLower());
}

bool isWordChar(QChar folded)
{
    return folded.isLetterOrNumber();
}

// A folded character that is not a word character closes the current word. For example, "l'orange"
// gives "l" and "orange", and "Œuf" gives "oeuf".
QStringList words(QStringView text)
{
    QStringList out;
    QString current;
    for (QChar c : text) {
        for (QChar f : foldChar(c)) {
            if (isWordChar(f)) {
                current += f;
            } else if (!current.isEmpty()) {
                out << current;
                current.clear();
            }
        }
    }
    if (!current.isEmpty()) out << current;
    return out;
}

namespace {

// The folded bytes of each Windows-1252 byte: up to two, 0 for none
// (a separator).
struct ByteTable {
    // Zero-initialised, so a byte whose first entry stays 0 is written as a space by foldBytes.
    std::array<std::array<char, 2>, 256> folded{};
    ByteTable()
    {
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            // Each byte is decoded as Windows-1252 and folded. Only folded word characters that
            // map back to a positive Windows-1252 byte are kept, and at most two of them.
            const QString c = text::fromCp1252(QByteArrayView(&byte, 1));
            const QString f = foldChar(c.at(0));
            int n = 0;
            for (QChar x : f) {
                const int out = isWordChar(x) ? text::cp1252Byte(x) : -1;
                if (out > 0 && n < 2) folded[size_t(b)][size_t(n++)] = char(out);
            }
        }
    }
};

const ByteTable& table()
{
    // Built on first use and kept for the rest of the run.
    static const ByteTable t;
    return t;
}

} // namespace

QByteArray foldBytes(QByteArrayView bytes)
{
    const ByteTable& t = table();
    QByteArray out;
    // No byte folds to more than two bytes, so twice the input size is enough room; the unused end
    // is cut off at the end.
    out.resize(bytes.size() * 2);
    char* p = out.data();
    for (char byte : bytes) {
        const auto& f = t.folded[uchar(byte)];
        if (f[0] == 0) {
            *p++ = ' ';
        } else {
            *p++ = f[0];
            if (f[1] != 0) *p++ = f[1];
        }
    }
    out.truncate(p - out.data());
    return out;
}

QByteArray wordBytes(const QString& foldedWord)
{
    qsizetype bad = -1;
    QByteArray bytes = text::toCp1252(foldedWord, &bad);
    // A word that cannot be written in Windows-1252 can never appear in stored bytes, so it is
    // returned empty.
    if (bad >= 0) return {};
    return bytes;
}

// Matching starts only where a folded word begins, and the longest typed word that fits wins. For
// "Œuf", the folded text is "oeuf" with origins 0,0,1,2; typed "o" matches folded index 0, so
// origin[0]=0 to origin[0]=0 gives the span {0,1}, which covers all of "Œ".
QList<Span> matches(QStringView text, const QStringList& words)
{
    // The folded text, and for each of its characters the one of the text
    // it comes from.
    QString folded;
    QList<qsizetype> origin;
    folded.reserve(text.size());
    origin.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        for (QChar f : foldChar(text[i])) {
            folded += f;
            origin << i;
        }
    }
    QList<Span> out;
    qsizetype i = 0;
    while (i < folded.size()) {
        if (!isWordChar(folded[i]) || (i > 0 && isWordChar(folded[i - 1]))) {
            ++i;
            continue;
        }
        qsizetype best = 0;
        for (const QString& w : words)
            if (w.size() > best && QStringView(folded).mid(i).startsWith(w)) best = w.size();
        if (best == 0) {
            ++i;
            continue;
        }
        const qsizetype first = origin[i];
        const qsizetype last = origin[i + best - 1];
        out << Span{first, last - first + 1};
        // After a match, the scan resumes inside the same word, and those positions are skipped
        // because the character before them is a word character.
        i += best;
    }
    return out;
}

// Each typed word only needs to be a prefix of some folded word of the text. An empty list of
// words gives true.
bool matchesAll(QStringView text, const QStringList& words)
{
    const QStringList have = search::words(text);
    for (const QString& w : words) {
        bool found = false;
        for (const QString& h : have)
            if (h.startsWith(w)) {
                found = true;
                break;
            }
        if (!found) return false;
    }
    return true;
}

} // namespace search
