// Windows-1252 conversion: bytes below 0x80 and from 0xA0 up are Latin-1; the
// row 0x80-0x9F holds the typographic characters of the code page.
#include "toolkit/text/Codepage.h"

namespace text {

namespace {

// Entry i is the character of byte 0x80 + i; fromCp1252 indexes it directly and cp1252Byte
// searches it for the reverse direction.
constexpr char16_t kHighRow[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QString fromCp1252(QByteArrayView bytes)
{
    // Each byte gives exactly one UTF-16 unit, so the string is sized to the input and every slot
    // is written in the loop, which makes skipping initialisation harmless.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* p = out.data();
    for (char b : bytes) {
        // The cast comes first because char may be signed, and a high byte would otherwise compare
        // as negative and miss the 0x80-0x9F test.
        const auto u = static_cast<unsigned char>(b);
        *p++ = (u >= 0x80 && u < 0xA0) ? QChar(kHighRow[u - 0x80]) : QChar(u);
    }
    return out;
}

int cp1252Byte(QChar c)
{
    const char16_t u = c.unicode();
    // Latin-1 code points map to themselves; code points 0x80-0x9F fall through to the table
    // search.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    // Linear search over the 32 entries; a match in entry 3, for instance, gives byte 0x83.
    for (int i = 0; i < 32; ++i)
        if (kHighRow[i] == u) return 0x80 + i;
    return -1;
}

bool isCp1252(QChar c)
{
    return cp1252Byte(c) >= 0;
}

QByteArray toCp1252(QStringView text, qsizetype* badIndex)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char* p = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) { // the common case, without a call
            *p++ = static_cast<char>(u);
            continue;
        }
        const int b = cp1252Byte(text[i]);
        if (b < 0) {
            // Stops at the first unmappable character. An empty text also yields an empty result,
            // so callers tell the two apart by *badIndex, which is -1 only on success.
            if (badIndex) *badIndex = i;
            return {};
        }
        *p++ = static_cast<char>(b);
    }
    if (badIndex) *badIndex = -1;
    return out;
}

} // namespace text
