/*
 * Turns raw page bytes into text and into a flat token list that the recipe readers walk.
 * decodePage picks the encoding. tokenize scans tags, attributes, comments and raw script and
 * style bodies into Open, Close and Text tokens, decoding entities in text and attribute values as
 * it goes. textBetween and plainLines flatten a run of tokens back into lines. No tree is built:
 * an Open token records in `end` the token index at which it was closed, so a caller skips a whole
 * element by jumping to that index.
 */
#include "exchange/Html.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

namespace exchange::html {

namespace {

// Tags that never take a closing tag, so tokenize does not push them on its open stack. "!doctype"
// is here because the tag-name scan accepts '!', which makes "<!DOCTYPE html>" an Open token named
// "!doctype".
const QSet<QString>& voidElements()
{
    static const QSet<QString> names = {
        QStringLiteral("area"), QStringLiteral("base"),   QStringLiteral("br"),
        QStringLiteral("col"),  QStringLiteral("embed"),  QStringLiteral("hr"),
        QStringLiteral("img"),  QStringLiteral("input"),  QStringLiteral("link"),
        QStringLiteral("meta"), QStringLiteral("source"), QStringLiteral("track"),
        QStringLiteral("wbr"),  QStringLiteral("param"),  QStringLiteral("!doctype")};
    return names;
}

// Tag names that textBetween turns into a line break, whether the token opens or closes the tag:
// "<p>a</p><p>b</p>" yields "a" and "b" on separate lines.
bool isBlock(const QString& name)
{
    static const QSet<QString> names = {
        QStringLiteral("p"),   QStringLiteral("br"),      QStringLiteral("li"),
        QStringLiteral("div"), QStringLiteral("tr"),      QStringLiteral("h1"),
        QStringLiteral("h2"),  QStringLiteral("h3"),      QStringLiteral("h4"),
        QStringLiteral("h5"),  QStringLiteral("h6"),      QStringLiteral("ul"),
        QStringLiteral("ol"),  QStringLiteral("section"), QStringLiteral("article"),
        QStringLiteral("dd"),  QStringLiteral("dt"),      QStringLiteral("table")};
    return names.contains(name);
}

const QHash<QString, QChar>& namedEntities()
{
    // Built once, on first use, by the lambda. Lookups are case-sensitive, so "&Eacute;" and
    // "&eacute;" are separate entries, and a name not listed is left as written.
    static const QHash<QString, QChar> table = [] {
        QHash<QString, QChar> t;
        const std::pair<const char*, char16_t> list[] = {
            {"amp", u'&'},    {"lt", u'<'},        {"gt", u'>'},     {"quot", u'"'},
            {"apos", u'\''},  {"nbsp", u'\u00A0'}, {"laquo", u'«'},  {"raquo", u'»'},
            {"eacute", u'é'}, {"egrave", u'è'},    {"ecirc", u'ê'},  {"euml", u'ë'},
            {"agrave", u'à'}, {"acirc", u'â'},     {"auml", u'ä'},   {"ccedil", u'ç'},
            {"icirc", u'î'},  {"iuml", u'ï'},      {"ocirc", u'ô'},  {"ouml", u'ö'},
            {"ugrave", u'ù'}, {"ucirc", u'û'},     {"uuml", u'ü'},   {"ntilde", u'ñ'},
            {"Eacute", u'É'}, {"Egrave", u'È'},    {"Ecirc", u'Ê'},  {"Agrave", u'À'},
            {"Ccedil", u'Ç'}, {"oelig", u'œ'},     {"OElig", u'Œ'},  {"aelig", u'æ'},
            {"deg", u'°'},    {"frac12", u'½'},    {"frac14", u'¼'}, {"frac34", u'¾'},
            {"hellip", u'…'}, {"ndash", u'–'},     {"mdash", u'—'},  {"rsquo", u'’'},
            {"lsquo", u'‘'},  {"rdquo", u'”'},     {"ldquo", u'“'},  {"middot", u'·'},
            {"bull", u'•'},   {"times", u'×'},     {"euro", u'€'},   {"copy", u'©'},
            {"reg", u'®'},    {"trade", u'™'},     {"iexcl", u'¡'},  {"iquest", u'¿'},
            {"aacute", u'á'}, {"iacute", u'í'},    {"oacute", u'ó'}, {"uacute", u'ú'},
            {"szlig", u'ß'},  {"oslash", u'ø'},    {"aring", u'å'},  {"shy", u'\u00AD'}};
        for (const auto& [name, c] : list)
            t.insert(QString::fromLatin1(name), QChar(c));
        return t;
    }();
    return table;
}

} // namespace

QString decodePage(const QByteArray& bytes)
{
    // The decoder comes from a byte order mark or a declared charset in the bytes; when neither
    // gives a usable decoder, UTF-8 is used.
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    if (!decoder.isValid()) decoder = QStringDecoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    // When the chosen decoder reports errors, the whole page is decoded again as UTF-8 and the
    // first result is discarded.
    if (decoder.hasError()) {
        // a page that says one encoding and is written in another
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8.decode(bytes);
    }
    // A leading U+FEFF left in the text is removed so the page starts at its first real character.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

QString decodeEntities(const QString& text)
{
    // With no ampersand there is nothing to replace, and the input is returned unchanged.
    if (!text.contains(QLatin1Char('&'))) return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('&')) {
            out += c;
            continue;
        }
        const qsizetype semi = text.indexOf(QLatin1Char(';'), i + 1);
        // An entity must end at a semicolon no more than 12 characters after the ampersand.
        // Otherwise the ampersand is copied as is: in "a & b" there is no semicolon at all.
        if (semi < 0 || semi - i > 12) {
            out += c;
            continue;
        }
        const QString name = text.mid(i + 1, semi - i - 1);
        if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            // "&#xE9;" parses "E9" as hex and "&#233;" parses "233" as decimal, and both give é.
            // Zero, values above 0x10FFFF and digits that fail to parse fall through, and the
            // ampersand is kept.
            const uint code =
                name.size() > 1 && (name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X'))
                    ? name.mid(2).toUInt(&ok, 16)
                    : name.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF) {
                const char32_t cp = code;
                out += QString::fromUcs4(&cp, 1);
                // Moves to the semicolon; the loop's ++i then steps past it.
                i = semi;
                continue;
            }
        } else if (const auto it = namedEntities().constFind(name); it != namedEntities().cend()) {
            out += *it;
            i = semi;
            continue;
        }
        // For an unknown name or a bad number, only the ampersand is copied here, and the scan
        // resumes right after it, so the rest of the would-be entity goes out as ordinary text.
        out += c;
    }
    return out;
}

QList<Token> tokenize(const QString& page)
{
    QList<Token> tokens;
    // Holds the Open tokens still waiting for their end, innermost last.
    QList<int> stack; // indices of open tokens
    // Emits the page text between two offsets as one Text token. An empty range makes no token, so
    // adjacent tags leave nothing between them.
    auto addText = [&](qsizetype from, qsizetype to) {
        if (to <= from) return;
        Token t;
        t.text = decodeEntities(page.mid(from, to - from));
        tokens.append(std::move(t));
    };
    // Finds the innermost open tag with this name and closes it, along with every tag opened after
    // it. All of them get the current token count as `end`. For "<div><b>x</div>", both b and div
    // end at the index where "</div>" is then appended. Returns false and changes nothing when no
    // open tag has that name.
    auto closeTo = [&](const QString& name) {
        for (qsizetype s = stack.size() - 1; s >= 0; --s) {
            if (tokens[stack[s]].name != name) continue;
            while (stack.size() > s) {
                tokens[stack.last()].end = int(tokens.size());
                stack.removeLast();
            }
            return true;
        }
        return false;
    };

    qsizetype i = 0;
    const qsizetype n = page.size();
    qsizetype textStart = 0;
    while (i < n) {
        if (page[i] != QLatin1Char('<')) {
            ++i;
            continue;
        }
        // The pending text is flushed and everything up to "-->" is skipped. A comment that is
        // never closed swallows the rest of the page.
        if (page.mid(i, 4) == QLatin1String("<!--")) {
            addText(textStart, i);
            const qsizetype end = page.indexOf(QLatin1String("-->"), i + 4);
            i = end < 0 ? n : end + 3;
            textStart = i;
            continue;
        }
        qsizetype j = i + 1;
        const bool closing = j < n && page[j] == QLatin1Char('/');
        if (closing) ++j;
        const qsizetype nameStart = j;
        // A tag name is made of letters, digits, '!', '-' and ':'.
        while (j < n && (page[j].isLetterOrNumber() || page[j] == QLatin1Char('!') ||
                         page[j] == QLatin1Char('-') || page[j] == QLatin1Char(':')))
            ++j;
        // In "a < b", no name follows the '<'. textStart is left where it was, so the '<' stays in
        // the pending text.
        if (j == nameStart) { // a lone "<" in text
            ++i;
            continue;
        }
        addText(textStart, i);
        Token tag;
        tag.kind = closing ? Token::Close : Token::Open;
        tag.name = page.mid(nameStart, j - nameStart).toLower();
        bool selfClosing = false;
        // attributes
        while (j < n && page[j] != QLatin1Char('>')) {
            if (page[j].isSpace()) {
                ++j;
                continue;
            }
            if (page[j] == QLatin1Char('/')) {
                selfClosing = true;
                ++j;
                continue;
            }
            const qsizetype an = j;
            while (j < n && !page[j].isSpace() && page[j] != QLatin1Char('=') &&
                   page[j] != QLatin1Char('>') && page[j] != QLatin1Char('/'))
                ++j;
            const QString attr = page.mid(an, j - an).toLower();
            while (j < n && page[j].isSpace())
                ++j;
            QString value;
            if (j < n && page[j] == QLatin1Char('=')) {
                ++j;
                while (j < n && page[j].isSpace())
                    ++j;
                // A quoted value runs to the matching quote, and a quote that is never closed
                // takes the rest of the page. An unquoted value runs to white space or '>'.
                if (j < n && (page[j] == QLatin1Char('"') || page[j] == QLatin1Char('\''))) {
                    const QChar quote = page[j];
                    const qsizetype close = page.indexOf(quote, j + 1);
                    const qsizetype stop = close < 0 ? n : close;
                    value = page.mid(j + 1, stop - j - 1);
                    j = close < 0 ? n : close + 1;
                } else {
                    const qsizetype vs = j;
                    while (j < n && !page[j].isSpace() && page[j] != QLatin1Char('>'))
                        ++j;
                    value = page.mid(vs, j - vs);
                }
            }
            // The first occurrence of an attribute wins and later duplicates are dropped. An
            // attribute without '=' is stored with an empty value, so contains("itemscope") still
            // finds a bare flag.
            if (!attr.isEmpty() && !tag.attrs.contains(attr))
                tag.attrs.insert(attr, decodeEntities(value));
            selfClosing = false;
        }
        // Steps past the '>', or to the end of the page when the tag was never closed.
        i = j < n ? j + 1 : n;
        textStart = i;
        if (closing) {
            // The Close token is appended even when closeTo found no open tag to close.
            closeTo(tag.name);
            tokens.append(std::move(tag));
            continue;
        }
        // an implied end: a new paragraph or list item closes the open one
        if (tag.name == QLatin1String("li") || tag.name == QLatin1String("p")) {
            // This applies only when the innermost open tag has the same name. In "<li>a<li>b" the
            // first li ends where the second starts, but in "<li><p>a<li>" the p is on top and
            // nothing is closed.
            if (!stack.isEmpty() && tokens[stack.last()].name == tag.name) closeTo(tag.name);
        }
        const int index = int(tokens.size());
        const QString name = tag.name;
        tokens.append(std::move(tag));
        // Script and style bodies are not tokenized. Everything up to the first "</script" or
        // "</style", in any case, becomes one Text token without entity decoding. A Close token is
        // then added, the Open token's end points at that Close token, and the element never goes
        // on the stack.
        if (name == QLatin1String("script") || name == QLatin1String("style")) {
            const QString endTag = QStringLiteral("</") + name;
            qsizetype close = page.indexOf(endTag, i, Qt::CaseInsensitive);
            if (close < 0) close = n;
            Token raw;
            raw.text = page.mid(i, close - i);
            tokens.append(std::move(raw));
            tokens[index].end = int(tokens.size());
            const qsizetype gt = page.indexOf(QLatin1Char('>'), close);
            i = gt < 0 ? n : gt + 1;
            textStart = i;
            Token end;
            end.kind = Token::Close;
            end.name = name;
            tokens.append(std::move(end));
            continue;
        }
        // For a void or self-closed tag, end is the next index, so jumping to end lands right
        // after the tag.
        if (selfClosing || voidElements().contains(name)) {
            tokens[index].end = index + 1;
        } else {
            stack.append(index);
        }
    }
    addText(textStart, n);
    // Tags still open when the page ends all get end = token count, one past the last token.
    for (int s : stack)
        tokens[s].end = int(tokens.size());
    return tokens;
}

QString textBetween(const QList<Token>& tokens, int first, int last)
{
    QString out;
    // Only tokens strictly between first and last are read, so passing -1 and the token count
    // covers the whole list. For a script or style Open token, i jumps to its Close token and ++i
    // then steps past it.
    for (int i = first + 1; i < last && i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == Token::Open &&
            (t.name == QLatin1String("script") || t.name == QLatin1String("style"))) {
            i = t.end;
            continue;
        }
        // A Close token of a block tag also adds a break; the extra empty lines are dropped below.
        if (t.kind == Token::Text)
            out += t.text;
        else if (isBlock(t.name))
            out += QLatin1Char('\n');
    }
    // spaces collapsed on each line, empty lines dropped
    QStringList lines;
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        const QString s = line.simplified();
        if (!s.isEmpty()) lines << s;
    }
    return lines.join(QLatin1Char('\n'));
}

QStringList plainLines(const QString& text)
{
    // Without a '<', the text is treated as plain: entities are decoded, lines are split at each
    // run of CR or LF, each line is simplified and empty ones are dropped.
    if (!text.contains(QLatin1Char('<'))) {
        QStringList lines;
        for (const QString& line :
             decodeEntities(text).split(QRegularExpression(QStringLiteral("[\r\n]+")))) {
            const QString s = line.simplified();
            if (!s.isEmpty()) lines << s;
        }
        return lines;
    }
    // Otherwise the text is tokenized and flattened, and splitting on '\n' recovers the lines that
    // textBetween joined.
    const QList<Token> tokens = tokenize(text);
    return textBetween(tokens, -1, int(tokens.size())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString plain(const QString& text)
{
    // When there is no markup and no entity, only the white space needs collapsing.
    if (!text.contains(QLatin1Char('<')) && !text.contains(QLatin1Char('&')))
        return text.simplified();
    // Lines are joined with spaces, so "<p>Shake</p><p>Strain</p>" becomes "Shake Strain".
    return plainLines(text).join(QLatin1Char(' ')).simplified();
}

} // namespace exchange::html
