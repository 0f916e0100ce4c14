// Writes only the control words that change, in the order the rich edit
// control writes them, so the result reads like a body saved by WordPad.
#include "SampleRtf.h"

#include "toolkit/text/Codepage.h"

namespace mkdb {

namespace {

// The font table names Arial as \f0, the font every text run uses, and Symbol as \f1, the font of
// the bullet groups; document() puts the colour table and the body after this line.
constexpr char kHeader[] = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0\\fswiss"
                           "\\fcharset0 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}\r\n";

// The bullet as the rich edit writes it: the visible text of the first
// paragraph's marker, then the numbering group that later paragraphs inherit.
constexpr char kBulletText[] = "{\\pntext\\f1\\'b7\\tab}";
// The \pn group is written only once per run of bullet paragraphs; beginParagraph adds the \fi and
// \li hanging indent after it.
constexpr char kBulletNumbering[] = "{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}";

} // namespace

RtfBuilder::RtfBuilder(const QList<QColor>& colours) : colours_(colours)
{
    // Format's default size is 20, so without this a first run at size 20 would match current_ and
    // never get \fs20; with 0 any real size differs and is written.
    current_.size = 0; // forces \fs before the first text
}

// Setting delimit_ makes addText put a space before the next text so the text can't run into the
// control word; the numeric form's digits end the word themselves.
void RtfBuilder::control(const char* word)
{
    body_ += '\\';
    body_ += word;
    delimit_ = true;
}

void RtfBuilder::control(const char* word, int value)
{
    control(word);
    body_ += QByteArray::number(value);
}

void RtfBuilder::beginParagraph(Paragraph kind)
{
    if (open_) endParagraph();
    if (!started_) {
        control("viewkind4");
        control("uc1");
        control("pard");
        started_ = true;
        kind_ = Paragraph::Plain;
        numbering_ = false;
    } else if (kind != kind_) {
        control("pard");
        numbering_ = false;
    }
    kind_ = kind;
    if (kind == Paragraph::Bullet) {
        body_ += kBulletText;
        // The bullet text ends with a closing brace, which already ends the control word before
        // it.
        delimit_ = false;
        if (!numbering_) {
            body_ += kBulletNumbering;
            control("fi", -200);
            control("li", 200);
            numbering_ = true;
        }
    }
    open_ = true;
}

void RtfBuilder::addText(const QString& text, const Format& format)
{
    // Valid indexes run from 0 to colours_.size() because entry 0 is automatic and the given
    // colours take 1 to n: with two colours, 0, 1 and 2 pass and 3 throws.
    if (format.colour < 0 || format.colour > colours_.size())
        throw SampleError(QStringLiteral("La couleur %1 n'est pas dans la table des couleurs.")
                              .arg(format.colour)
                              .toStdString());
    if (!open_) beginParagraph();
    // Empty text still opens a paragraph but writes nothing and leaves current_ unchanged.
    if (text.isEmpty()) return;
    // Only the properties that differ from the last run are written.
    if (format.colour != current_.colour) control("cf", format.colour);
    if (format.bold != current_.bold) control(format.bold ? "b" : "b0");
    if (format.italic != current_.italic) control(format.italic ? "i" : "i0");
    if (!fontWritten_) {
        control("f0");
        fontWritten_ = true;
    }
    if (format.size != current_.size) control("fs", format.size);
    current_ = format;
    if (delimit_) body_ += ' ';
    body_ += escape(text);
    // \tab at the end of the text is delimited by its own space
    delimit_ = false;
}

void RtfBuilder::endParagraph()
{
    // With no paragraph open, one is opened first, so this call writes an empty paragraph.
    if (!open_) beginParagraph();
    control("par");
    body_ += "\r\n"; // also ends the control word
    delimit_ = false;
    open_ = false;
}

QByteArray RtfBuilder::document()
{
    if (!started_) beginParagraph();
    if (open_) endParagraph();
    QByteArray out = kHeader;
    // The table starts with an empty entry, the automatic colour 0.
    if (!colours_.isEmpty()) {
        out += "{\\colortbl ;";
        for (const QColor& c : colours_)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" +
                   QByteArray::number(c.green()) + "\\blue" + QByteArray::number(c.blue()) + ';';
        out += "}\r\n";
    }
    out += body_;
    out += "}\r\n";
    return out;
}

QByteArray RtfBuilder::escape(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += "\\\\";
            continue;
        case '{':
            out += "\\{";
            continue;
        case '}':
            out += "\\}";
            continue;
        case '\t':
            out += "\\tab ";
            continue;
        default:
            break;
        }
        // A negative result means the character has no Windows-1252 byte.
        const int b = text::cp1252Byte(c);
        if (b < 0)
            throw SampleError(QStringLiteral("Le caractère U+%1 n'existe pas en Windows-1252.")
                                  .arg(QString::number(c.unicode(), 16)
                                           .toUpper()
                                           .rightJustified(4, QLatin1Char('0')))
                                  .toStdString());
        // Line breaks and other control bytes are refused because paragraphs are only made by
        // beginParagraph.
        if (b < 0x20)
            throw SampleError(
                QStringLiteral("Caractère de contrôle %1 dans un texte RTF.").arg(b).toStdString());
        if (b < 0x80) {
            out += char(b);
        } else {
            static const char hex[] = "0123456789abcdef";
            out += "\\'";
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

} // namespace mkdb
