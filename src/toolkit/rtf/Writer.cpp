// Writes RTF the way Windows' rich edit does: \pard and the paragraph's
// attributes whenever they change, list items with {\*\pn} (and Word's
// list table beside it for the readers of today, \ls), only
// the character attributes that change, Windows-1252 bytes as \'hh and
// everything beyond as \uN with '?' for readers without Unicode.
#include "toolkit/rtf/Writer.h"

#include "toolkit/rtf/Images.h"
#include "toolkit/rtf/Paragraph.h"
#include "toolkit/text/Codepage.h"

#include <cmath>
#include <QBuffer>
#include <QImageReader>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

namespace rtf {

namespace {

// Lower-case hex digits indexed by a nibble (0 to 15), used for the \'hh escapes, the hex lines of
// a picture and the length and place bytes of a list level's text.
constexpr char kHex[] = "0123456789abcdef";

// Only disc, circle and square count as bullets; every other style, decimal included, is written
// as a numbered list.
bool isBullet(int style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

const char* numberingWord(int style)
{
    // The {\*\pn} word for a numbered style: the two alphabetic and two roman styles have their
    // own, and anything else falls back to decimal.
    switch (style) {
    case QTextListFormat::ListLowerAlpha:
        return "pnlcltr";
    case QTextListFormat::ListUpperAlpha:
        return "pnucltr";
    case QTextListFormat::ListLowerRoman:
        return "pnlcrm";
    case QTextListFormat::ListUpperRoman:
        return "pnucrm";
    default:
        return "pndec";
    }
}

// Word's number format of a list level.
int levelNfc(int style)
{
    switch (style) {
    case QTextListFormat::ListUpperRoman:
        return 1;
    case QTextListFormat::ListLowerRoman:
        return 2;
    case QTextListFormat::ListUpperAlpha:
        return 3;
    case QTextListFormat::ListLowerAlpha:
        return 4;
    case QTextListFormat::ListDecimal:
        return 0;
    default:
        // 23 is the value writeListTable checks in order to write a bullet's level text instead of
        // a number placeholder.
        return 23; // a bullet
    }
}

// A list's prefix or suffix as it can stand in a level's text: printable
// ASCII without the characters RTF or the level text keep for themselves.
QByteArray levelLiteral(const QString& text)
{
    // Characters that fail the test are dropped, and at most 8 are kept, so prefix plus
    // placeholder plus suffix is at most 17 and fits the single \'hh length byte.
    QByteArray out;
    for (QChar c : text)
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F && c != u'\\' && c != u'{' && c != u'}' &&
            c != u';' && out.size() < 8)
            out += char(c.unicode());
    return out;
}

bool isSymbolFont(const QString& family)
{
    // Case-insensitive; the Wingdings prefix also takes its numbered variants. The result only
    // chooses \fcharset2 over \fcharset0 in the font table.
    return family.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0 ||
           family.startsWith(QLatin1String("Wingdings"), Qt::CaseInsensitive) ||
           family.compare(QLatin1String("Webdings"), Qt::CaseInsensitive) == 0;
}

} // namespace

// The document's default font is copied once; propsOf resolves every character format against it,
// so unset attributes are written with their effective values.
Writer::Writer(const QTextDocument& document, const WriteOptions& options)
    : doc_(document), options_(options), defaultFont_(document.defaultFont())
{
}

// The body is written first because fonts, colours and lists are collected while writing it; the
// header that lists them can only be built afterwards.
QByteArray Writer::run()
{
    // Only a capacity hint: about two output bytes a character plus some room.
    body_.reserve(doc_.characterCount() * 2 + 256);
    // Must come before writeFrame: writeBlock reads the level for \ilvl, and listNumber reads the
    // roots this pass records.
    findListLevels();
    writeFrame(*doc_.rootFrame());
    // If nothing registered a font, the default family is entered so that \deff0 and \f0 still
    // name an entry.
    if (fonts_.isEmpty()) fontIndex(defaultFont_.family());

    QByteArray out;
    out.reserve(body_.size() + 512);
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl";
    for (qsizetype i = 0; i < fonts_.size(); ++i) {
        // The entry's position i is the \fN number the body already used; \fnil leaves the family
        // unspecified.
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset" +
               (isSymbolFont(fonts_[i]) ? "2 " : "0 ");
        for (QChar c : fonts_[i]) {
            const int b = text::cp1252Byte(c);
            if (b < 0) {
                out += "\\u" + QByteArray::number(qint16(c.unicode())) + '?';
            } else if (b >= 0x80) {
                out += "\\'";
                out += kHex[b >> 4];
                out += kHex[b & 15];
            } else {
                out += char(b);
            }
        }
        out += ";}";
    }
    out += "}\r\n";
    if (!colors_.empty()) {
        // The empty first entry is the automatic colour, index 0; colorIndex numbers real colours
        // from 1 to match.
        out += "{\\colortbl ;";
        for (const QColor& c : colors_)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" +
                   QByteArray::number(c.green()) + "\\blue" + QByteArray::number(c.blue()) + ';';
        out += "}\r\n";
    }
    writeListTable(out);
    out += "\\viewkind4\\uc1";
    out += body_;
    out += "}\r\n";
    return out;
}

void Writer::writeFrame(const QTextFrame& frame)
{
    // Document order: tables go through writeTable, any other frame is unrolled into its
    // paragraphs recursively, and blocks are written with writeBlock's default place.
    for (auto it = frame.begin(); !it.atEnd(); ++it) {
        if (const QTextFrame* child = it.currentFrame()) {
            if (const auto* table = qobject_cast<const QTextTable*>(child))
                writeTable(*table);
            else
                writeFrame(*child);
        } else {
            writeBlock(it.currentBlock());
        }
    }
}

// As the rich edit writes a table: each row defined by \trowd with its
// cells' bordered right edges, then the cells' paragraphs and \row. A
// table inside a cell is written as that cell's paragraphs.
void Writer::writeTable(const QTextTable& table)
{
    // With no constraints, 3 columns get 9638 / 3 = 3212 twips each, so the edges are 3212, 6424
    // and 9636.
    constexpr int kTextWidth = 9638; // twips, 17 cm: the width of a card's text
    const int columns = table.columns();
    const QList<QTextLength> constraints = table.format().columnWidthConstraints();
    std::vector<int> edges;
    int right = 0;
    for (int c = 0; c < columns; ++c) {
        int width = kTextWidth / std::max(columns, 1);
        if (c < constraints.size()) {
            const QTextLength length = constraints[c];
            // Fixed widths are in pixels; a percentage is of kTextWidth (25% gives 2409). A
            // variable length keeps the even share.
            if (length.type() == QTextLength::FixedLength)
                width = pixelsToTwips(length.rawValue());
            else if (length.type() == QTextLength::PercentageLength)
                width = int(kTextWidth * length.rawValue() / 100);
        }
        // The 15-twip floor keeps each \cellx edge strictly greater than the one before, even for
        // a zero or negative width.
        right += std::max(width, 15);
        edges.push_back(right);
    }
    for (int r = 0; r < table.rows(); ++r) {
        body_ += "\\trowd\\trgaph45";
        for (int c = 0; c < columns; ++c) {
            // A merged cell as word processors mark it: its first column and
            // row begin the merge, the others it covers go on with it.
            const QTextTableCell cell = table.cellAt(r, c);
            // cellAt returns the merged cell for every position it covers, so only its own first
            // column and row start the merge.
            if (cell.columnSpan() > 1) body_ += cell.column() == c ? "\\clmgf" : "\\clmrg";
            if (cell.rowSpan() > 1) body_ += cell.row() == r ? "\\clvmgf" : "\\clvmrg";
            body_ += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                     "\\clbrdrr\\brdrs\\brdrw10\\cellx" +
                     QByteArray::number(edges[size_t(c)]);
        }
        // The row definition ends with a control word's number, so the text that follows needs a
        // delimiting space.
        needSpace_ = true;
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            paraKnown_ = false;
            // \trowd defined a cell for this column too, so a covered position still gets an empty
            // paragraph ended by \cell.
            if (cell.row() != r || cell.column() != c) { // covered by a merged cell
                word("pard");
                word("intbl");
                word("cell");
                continue;
            }
            // The block walk stops at the cell's last block; that block gets CellEnd, which closes
            // it with \cell instead of \par. A table nested in the cell is reached through its
            // blocks here.
            const QTextBlock last = doc_.findBlock(cell.lastPosition());
            for (QTextBlock b = doc_.findBlock(cell.firstPosition()); b.isValid(); b = b.next()) {
                writeBlock(b, b == last ? Place::CellEnd : Place::Cell);
                if (b == last) break;
            }
        }
        body_ += "\\row\r\n";
        needSpace_ = false;
    }
    // The next body paragraph must write \pard again, which drops \intbl, and must not be taken as
    // going on with a list from before the table.
    paraKnown_ = false;
    paraList_ = nullptr;
}

void Writer::writeBlock(const QTextBlock& block, Place place)
{
    // In a cell every paragraph repeats \pard\intbl, so each one is marked as part of the table.
    if (place != Place::Body) paraKnown_ = false;
    const QTextBlockFormat format = block.blockFormat();
    const QTextList* list = block.textList();

    ParaProps para;
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    // Justify is tested first; left and any other alignment give 0, which writes no word.
    if (align & Qt::AlignJustify)
        para.align = 3;
    else if (align & Qt::AlignHCenter)
        para.align = 2;
    else if (align & Qt::AlignRight)
        para.align = 1;
    Indents in = indents(format, list != nullptr);
    // A list's own indent (as HTML gives one) is part of the paragraph's.
    if (list && list->format().indent() > 0)
        in.left += pixelsToTwips(list->format().indent() * doc_.indentWidth());
    para.left = in.left;
    para.first = in.first;
    para.right = in.right;
    para.before = pixelsToTwips(format.topMargin());
    para.after = pixelsToTwips(format.bottomMargin());
    para.list = list ? list->format().style() : 0;

    // Attributes are rewritten when unknown, when changed, or when the block belongs to a
    // different list than the last paragraph, so two adjacent lists with equal attributes still
    // get separate {\*\pn} groups.
    if (!paraKnown_ || !(para == para_) || (list && list != paraList_)) {
        word("pard");
        if (place != Place::Body) word("intbl");
        if (para.list != 0) {
            // The pntext comes before the pn group: it is the literal number or bullet shown by
            // readers that ignore lists.
            writeListText(block, para.list);
            if (isBullet(para.list)) {
                body_ += "{\\*\\pn\\pnlvlblt\\pnf" + QByteArray::number(symbolFont()) +
                         "\\pnindent0{\\pntxtb\\'b7}}";
            } else {
                // The item's own number: a list that goes on after a change
                // of paragraph attributes is read back as one list.
                body_ += "{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart" +
                         QByteArray::number(listStart(list->format()) + list->itemNumber(block)) +
                         "\\";
                body_ += numberingWord(para.list);
                body_ += "{\\pntxta.}}";
            }
            // The group ended with '}', so \ls needs no leading space.
            needSpace_ = false;
            // \ls names the list override that listNumber numbers from 1; \ilvl is the depth from
            // findListLevels, 0 if none was found.
            word("ls", listNumber(list));
            word("ilvl", listLevels_.value(list, 0));
        }
        // Zero values are left out because \pard has already reset them.
        if (para.first != 0) word("fi", para.first);
        if (para.left != 0) word("li", para.left);
        if (para.right != 0) word("ri", para.right);
        if (para.before != 0) word("sb", para.before);
        if (para.after != 0) word("sa", para.after);
        static const char* const kAlign[] = {nullptr, "qr", "qc", "qj"};
        // kAlign is indexed by para.align; 0 needs no word after \pard.
        if (para.align != 0) word(kAlign[para.align]);
        para_ = para;
        paraKnown_ = true;
    } else if (para.list != 0) {
        writeListText(block, para.list);
    }
    paraList_ = list;

    bool empty = true;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid()) continue;
        writeCharProps(propsOf(fragment.charFormat(), fragment.charFormatIndex()));
        if (fragment.charFormat().isImageFormat()) {
            // An image fragment holds one placeholder character per image, so its length is the
            // number of pictures.
            for (int i = 0; i < fragment.length(); ++i)
                writePicture(fragment.charFormat().toImageFormat());
        } else {
            writeText(fragment.text());
        }
        empty = false;
    }
    // An empty paragraph has no fragment: the block's own character format is written instead.
    if (empty) // the paragraph mark's attributes give an empty line its height
        writeCharProps(propsOf(block.charFormat(), block.charFormatIndex()));
    if (place == Place::CellEnd) {
        word("cell");
        return;
    }
    body_ += "\\par\r\n";
    needSpace_ = false;
}

// As the rich edit writes a picture: its file in hex, its size in pixels and
// the size it is shown at in twips.
void Writer::writePicture(const QTextImageFormat& format)
{
    const QByteArray file = imageFile(doc_, format.name());
    // Nothing at all is written when the file cannot be found or its pixel size cannot be read.
    if (file.isEmpty()) return;
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    const QSize pixels = QImageReader(&buffer).size();
    if (pixels.isEmpty()) return;
    // The displayed size is the format's width and height when set, otherwise the image's own size
    // in pixels.
    const double w = format.width() > 0 ? format.width() : pixels.width();
    const double h = format.height() > 0 ? format.height() : pixels.height();
    // A file beginning with the JPEG marker FF D8 is tagged \jpegblip; any other file is tagged
    // \pngblip.
    body_ += file.startsWith("\xFF\xD8") ? "{\\pict\\jpegblip" : "{\\pict\\pngblip";
    body_ += "\\picw" + QByteArray::number(pixels.width()) + "\\pich" +
             QByteArray::number(pixels.height()) + "\\picwgoal" +
             QByteArray::number(pixelsToTwips(w)) + "\\pichgoal" +
             QByteArray::number(pixelsToTwips(h)) + "\r\n";
    // 64 bytes a line, as the rich edit lays the hex out.
    const qsizetype start = body_.size();
    const qsizetype n = file.size();
    // Exactly two hex digits per byte plus a CRLF for each started line of 64: n = 130 gives 260 +
    // 6 = 266 bytes, with breaks after bytes 63, 127 and 129. n is never 0 because an empty file
    // returned earlier.
    body_.resize(start + 2 * n + 2 * ((n + 63) / 64));
    char* out = body_.data() + start;
    const auto* in = reinterpret_cast<const uchar*>(file.constData());
    for (qsizetype i = 0; i < n; ++i) {
        *out++ = kHex[in[i] >> 4];
        *out++ = kHex[in[i] & 15];
        if (i % 64 == 63 || i == n - 1) {
            *out++ = '\r';
            *out++ = '\n';
        }
    }
    body_ += '}';
    // The group ends with '}', so text that follows needs no space.
    needSpace_ = false;
}

void Writer::findListLevels()
{
    // The lists an item stands in: the innermost last, each with the left
    // indent of its items.
    std::vector<std::pair<const QTextList*, int>> open;
    // Nesting is guessed from indents: a list first met at a deeper left indent than the open
    // lists becomes their child. Any non-list paragraph closes them all.
    for (QTextBlock block = doc_.begin(); block.isValid(); block = block.next()) {
        const QTextList* list = block.textList();
        if (!list) {
            open.clear();
            continue;
        }
        const int left = indents(block.blockFormat(), true).left;
        const auto here = std::find_if(open.begin(), open.end(),
                                       [&](const auto& entry) { return entry.first == list; });
        // Coming back to a list that is already open closes the lists nested inside it.
        if (here != open.end()) {
            open.erase(here + 1, open.end());
            continue;
        }
        // Lists at the same or a greater indent are closed first, so they become siblings rather
        // than parents.
        while (!open.empty() && open.back().second >= left)
            open.pop_back();
        // A list's first appearance fixes its level (capped at 8, the ninth level) and its root,
        // the outermost open list.
        if (!listLevels_.contains(list)) {
            listLevels_.insert(list, std::min(int(open.size()), 8));
            listRoots_.insert(list, open.empty() ? list : listRoots_.value(open.front().first));
        }
        open.emplace_back(list, left);
    }
}

int Writer::listNumber(const QTextList* list)
{
    // Numbers start at 1: position in listsOut_ plus one, used as both \ls and \listid.
    const auto found = listNumbers_.constFind(list);
    if (found != listNumbers_.constEnd()) return *found;
    const QTextListFormat format = list->format();
    LevelOut level;
    level.style = format.style();
    level.start = isBullet(level.style) ? 1 : listStart(format);
    level.prefix = format.numberPrefix();
    level.suffix = format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix()
                                                                     : QStringLiteral(".");
    const int depth = listLevels_.value(list, 0);
    const QTextList* root = listRoots_.value(list, list);
    // A nested list joins its root's group at its depth when that slot is free or already holds an
    // identical level; otherwise it gets a group of its own.
    if (root != list && listNumbers_.contains(root)) {
        ListOut& group = listsOut_[size_t(listNumbers_.value(root) - 1)];
        if (!group.used[depth] || group.levels[depth] == level) {
            group.levels[depth] = level;
            group.used[depth] = true;
            listNumbers_.insert(list, listNumbers_.value(root));
            return listNumbers_.value(root);
        }
    }
    ListOut out;
    // A new group copies its level into all nine slots, so levels no list uses still have a valid
    // definition.
    for (LevelOut& each : out.levels)
        each = level;
    out.used[depth] = true;
    listsOut_.push_back(out);
    listNumbers_.insert(list, int(listsOut_.size()));
    return int(listsOut_.size());
}

void Writer::writeListTable(QByteArray& out) const
{
    if (listsOut_.empty()) return;
    out += "{\\*\\listtable";
    // Each group becomes a \list with nine levels; the override table then maps \lsN to \listidN
    // one to one.
    for (size_t i = 0; i < listsOut_.size(); ++i) {
        const QByteArray id = QByteArray::number(qulonglong(i + 1));
        out += "\r\n{\\list\\listtemplateid" + id;
        for (int level = 0; level < 9; ++level) {
            const LevelOut& each = listsOut_[i].levels[level];
            const int nfc = levelNfc(each.style);
            out += "\r\n{\\listlevel\\levelnfc" + QByteArray::number(nfc) + "\\levelnfcn" +
                   QByteArray::number(nfc) + "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat" +
                   QByteArray::number(each.start);
            if (nfc == 23) {
                // A bullet's level text is one character, U+2022 with '?' as fallback, and it has
                // no level numbers.
                out += "{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}";
            } else {
                const QByteArray prefix = levelLiteral(each.prefix);
                const QByteArray suffix = levelLiteral(each.suffix);
                // The length byte counts prefix, placeholder and suffix. At level 0 with suffix
                // "." this gives \'02, the text \'00., and \levelnumbers \'01, the placeholder's
                // 1-based place.
                const int length = int(prefix.size() + 1 + suffix.size());
                out += "{\\leveltext\\'";
                out += kHex[length >> 4];
                out += kHex[length & 15];
                out += prefix + "\\'0" + QByteArray::number(level) + suffix + ";}";
                out += "{\\levelnumbers\\'";
                const int place = int(prefix.size() + 1);
                out += kHex[place >> 4];
                out += kHex[place & 15];
                out += ";}";
            }
            out += '}';
        }
        out += "{\\listname ;}\\listid" + id + '}';
    }
    out += "}\r\n{\\*\\listoverridetable";
    for (size_t i = 0; i < listsOut_.size(); ++i) {
        const QByteArray n = QByteArray::number(qulonglong(i + 1));
        out += "{\\listoverride\\listid" + n + "\\listoverridecount0\\ls" + n + '}';
    }
    out += "}\r\n";
}

void Writer::writeListText(const QTextBlock& block, int style)
{
    // The bullet is \'b7 in the Symbol font; a number is the item's text in font 0. "\f0 " already
    // ends with its delimiting space, so writeText must not add another.
    if (isBullet(style)) {
        body_ += "{\\*\\pntext\\f" + QByteArray::number(symbolFont()) + "\\'b7\\tab}";
    } else {
        body_ += "{\\*\\pntext\\f0 ";
        needSpace_ = false;
        writeText(itemText(block));
        body_ += "\\tab}";
    }
    needSpace_ = false;
}

int Writer::symbolFont()
{
    // Symbol is entered into the font table the first time a bullet needs it.
    return fontIndex(QStringLiteral("Symbol"));
}

const Writer::CharProps& Writer::propsOf(const QTextCharFormat& format, int formatIndex)
{
    // The cache is keyed by the document's format index, so each distinct format is resolved only
    // once per write.
    const auto cached = propsCache_.find(formatIndex);
    if (cached != propsCache_.end()) return cached->second;

    const QFont font = format.font().resolve(defaultFont_);
    CharProps p;
    p.font = fontIndex(font.family());
    if (font.pointSizeF() > 0) {
        // Points are doubled and rounded. A pixel height of 13 gives 195 twips, then 19 half
        // points after integer division.
        p.halfPoints = int(std::lround(font.pointSizeF() * 2));
    } else if (font.pixelSize() > 0) {
        // As the rich edit converts a height in pixels: to twips at 96 per
        // inch, then down to whole half points.
        p.halfPoints = int(std::lround(font.pixelSize() * 15.0)) / 10;
    }
    // Forces at least 1 even when the font had neither a point nor a pixel size.
    p.halfPoints = std::max(p.halfPoints, 1);
    p.bold = font.bold();
    p.italic = font.italic();
    p.underline = font.underline();
    p.strike = font.strikeOut();
    switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript:
        p.vertical = 1;
        break;
    case QTextCharFormat::AlignSubScript:
        p.vertical = 2;
        break;
    default:
        p.vertical = 0;
        break;
    }
    const QBrush brush = format.foreground();
    // Unset colour: the option's colour if valid, otherwise 0, the automatic entry.
    if (brush.style() != Qt::NoBrush)
        p.color = colorIndex(brush.color());
    else
        p.color = options_.defaultColor.isValid() ? colorIndex(options_.defaultColor) : 0;
    const QBrush background = format.background();
    // A fully transparent background is treated as no highlight.
    if (background.style() != Qt::NoBrush && background.color().alpha() != 0)
        p.highlight = colorIndex(background.color());
    return propsCache_.emplace(formatIndex, p).first->second;
}

int Writer::fontIndex(const QString& name)
{
    // A name is written up to its ';', and braces or backslashes would end
    // the entry early: such characters are left out, and a name with
    // nothing left is the document's default one.
    QString family = name;
    family.removeIf([](QChar c) {
        return c == u';' || c == u'\\' || c == u'{' || c == u'}' || c.unicode() < 0x20;
    });
    family = family.trimmed();
    if (family.isEmpty())
        family = defaultFont_.family().isEmpty() ? QStringLiteral("Arial") : defaultFont_.family();
    // The cleaned name is matched exactly and case-sensitively; an entry's index is its position
    // in fonts_.
    const auto found = fontIndex_.constFind(family);
    if (found != fontIndex_.constEnd()) return *found;
    fonts_.append(family);
    fontIndex_.insert(family, int(fonts_.size() - 1));
    return int(fonts_.size() - 1);
}

int Writer::colorIndex(const QColor& color)
{
    // Alpha is dropped before comparing, and the search is linear. The first colour added gets 1,
    // because entry 0 is automatic.
    const QRgb rgb = color.rgb() & 0xFFFFFF;
    for (size_t i = 0; i < colors_.size(); ++i)
        if ((colors_[i].rgb() & 0xFFFFFF) == rgb) return int(i) + 1;
    colors_.push_back(QColor::fromRgb(rgb));
    return int(colors_.size());
}

void Writer::writeCharProps(const CharProps& p)
{
    const CharProps& w = written_;
    // The first call writes everything, except highlight, strike and super/subscript, which are
    // written only when they are on. Later calls write only what differs from written_, which
    // carries over across paragraphs.
    const bool all = !charsKnown_;
    if (all || p.font != w.font) word("f", p.font);
    if (all || p.halfPoints != w.halfPoints) word("fs", p.halfPoints);
    if (all || p.color != w.color) word("cf", p.color);
    if ((all && p.highlight != 0) || (!all && p.highlight != w.highlight))
        word("highlight", p.highlight);
    if (all || p.bold != w.bold) word(p.bold ? "b" : "b0");
    if (all || p.italic != w.italic) word(p.italic ? "i" : "i0");
    if (all || p.underline != w.underline) word(p.underline ? "ul" : "ulnone");
    if ((all && p.strike) || (!all && p.strike != w.strike)) word(p.strike ? "strike" : "strike0");
    if ((all && p.vertical != 0) || (!all && p.vertical != w.vertical))
        word(p.vertical == 1 ? "super" : p.vertical == 2 ? "sub" : "nosupersub");
    written_ = p;
    charsKnown_ = true;
}

void Writer::writeText(QStringView text)
{
    const char16_t* s = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // A stretch of plain ASCII goes out as it is.
        qsizetype j = i;
        // needSpace_ puts a space only where the text follows a control word; otherwise "\b"
        // followed by "old" would read back as \bold.
        while (j < n && s[j] >= 0x20 && s[j] < 0x7F && s[j] != u'\\' && s[j] != u'{' &&
               s[j] != u'}')
            ++j;
        if (j > i) {
            if (needSpace_) body_ += ' ';
            needSpace_ = false;
            const qsizetype start = body_.size();
            body_.resize(start + (j - i));
            char* out = body_.data() + start;
            for (qsizetype k = i; k < j; ++k)
                *out++ = char(s[k]);
            i = j;
            continue;
        }
        const char16_t c = s[i++];
        switch (c) {
        case u'\\':
        case u'{':
        case u'}':
            // The three RTF special characters are escaped with a backslash; no delimiter is
            // needed after them.
            body_ += '\\';
            body_ += char(c);
            needSpace_ = false;
            continue;
        case u'\t':
            word("tab");
            continue;
        case 0x2028: // line separator: a new line in the same paragraph
            word("line");
            continue;
        // The object replacement character, the paragraph separator and these two noncharacters
        // are dropped.
        case 0xFFFC: // an embedded object: not kept
        case 0x2029:
        case 0xFDD0:
        case 0xFDD1:
            continue;
        default:
            break;
        }
        // Other control characters are dropped; tab was handled above.
        if (c < 0x20 || c == 0x7F) continue;
        const int b = text::cp1252Byte(QChar(c));
        if (b >= 0x80) {
            body_ += "\\'";
            body_ += kHex[b >> 4];
            body_ += kHex[b & 15];
            needSpace_ = false;
        } else {
            body_ += "\\u";
            body_ += QByteArray::number(int(qint16(c)));
            body_ += '?';
            needSpace_ = false;
        }
    }
}

void Writer::word(const char* name)
{
    // After any control word, the next plain text needs a delimiting space.
    body_ += '\\';
    body_ += name;
    needSpace_ = true;
}

void Writer::word(const char* name, int param)
{
    // The parameter follows the word directly: word("fs", 24) writes \fs24.
    body_ += '\\';
    body_ += name;
    body_ += QByteArray::number(param);
    needSpace_ = true;
}

} // namespace rtf
