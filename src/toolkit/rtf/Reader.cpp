// One pass over the bytes. Groups keep the character and paragraph state;
// text collects in a run until the attributes change or a paragraph ends,
// and goes into the document through one cursor inside one edit block.
#include "toolkit/rtf/Reader.h"

#include "toolkit/picture/Bitmap.h"
#include "toolkit/picture/Error.h"
#include "toolkit/picture/Metafile.h"
#include "toolkit/rtf/Images.h"
#include "toolkit/rtf/Paragraph.h"
#include "toolkit/text/Codepage.h"
#include "toolkit/text/WindowsCodepages.h"

#include <algorithm>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <string_view>
#include <unordered_map>

namespace rtf {

namespace {

// Deeper groups share the state of the last one kept; real documents stay
// far below this.
constexpr size_t kMaxDepth = 256;
// The limits of the values we accept: 22 inches for an indent, 1638 points
// for a font, as Word has them.
constexpr int kMaxTwips = 31680;
constexpr int kMaxHalfPoints = 3276;
// The most file bytes one picture may bring; a larger one is dropped unread.
constexpr qsizetype kMaxPictBytes = qsizetype(32) << 20;
// RTF's own limit of cells in a row.
constexpr int kMaxColumns = 63;
// Cell edges of two rows this close (twips, a pixel) are one column's.
constexpr int kEdgeSlack = 15;
// The width given to a cell whose edge is not right of the one before it.
constexpr int kNarrowestCell = 4 * kEdgeSlack;
// The rows of a table whose columns a new cell edge may still split.
constexpr int kMaxRowsToSplit = 64;

enum class Kw : quint8 {
    Skip, // a destination whose text is not part of the body
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Uc,
    U,
    Bin,
    FontTbl,
    ColorTbl,
    Pn,
    ListTable,
    ListOverrideTable,
    List,
    ListLevel,
    ListOverride,
    Plain,
    F,
    Fs,
    B,
    I,
    Ul,
    UlNone,
    Strike,
    Cf,
    Highlight,
    Super,
    Sub,
    NoSuperSub,
    Hidden,
    Pard,
    Ql,
    Qc,
    Qr,
    Qj,
    Li,
    Ri,
    Fi,
    Sb,
    Sa,
    Ls,
    Ilvl,
    PnBullet,
    PnBody,
    PnCont,
    PnDec,
    PnUcLtr,
    PnLcLtr,
    PnUcRm,
    PnLcRm,
    PnStart,
    Par,
    Line,
    Tab,
    Page,
    Cell,
    Row,
    Char,
    FCharset,
    Cpg,
    Red,
    Green,
    Blue,
    LevelNfc,
    LevelStartAt,
    ListId,
    Deff,
    Pict,
    ShpPict,
    NonShpPict,
    PngBlip,
    JpegBlip,
    WMetafile,
    EmfBlip,
    DiBitmap,
    OtherPict,
    PicW,
    PicH,
    PicWGoal,
    PicHGoal,
    PicScaleX,
    PicScaleY,
    Trowd,
    Cellx,
    Intbl,
    ClMgf,
    ClMrg,
    ClVmgf,
    ClVmrg,
    NestCell,
    NestRow,
    NestTableProps,
};

struct Entry {
    Kw kw;
    char16_t ch = 0;
};

const std::unordered_map<std::string_view, Entry>& keywords()
{
    static const std::unordered_map<std::string_view, Entry> table = [] {
        std::unordered_map<std::string_view, Entry> t;
        for (const char* name : {"info",
                                 "stylesheet",
                                 "object",
                                 "header",
                                 "headerl",
                                 "headerr",
                                 "headerf",
                                 "footer",
                                 "footerl",
                                 "footerr",
                                 "footerf",
                                 "footnote",
                                 "annotation",
                                 "fldinst",
                                 "pntext",
                                 "pntxta",
                                 "pntxtb",
                                 "listtext",
                                 "leveltext",
                                 "levelnumbers",
                                 "listname",
                                 "listpicture",
                                 "shp",
                                 "shpinst",
                                 "xe",
                                 "tc",
                                 "txe",
                                 "rxe",
                                 "comment",
                                 "author",
                                 "title",
                                 "subject",
                                 "operator",
                                 "keywords",
                                 "doccomm",
                                 "company",
                                 "manager",
                                 "creatim",
                                 "revtim",
                                 "printim",
                                 "buptim",
                                 "template",
                                 "revtbl",
                                 "filetbl",
                                 "rsidtbl",
                                 "bkmkstart",
                                 "bkmkend",
                                 "atnid",
                                 "atnauthor",
                                 "atndate",
                                 "atntime",
                                 "atnref",
                                 "atnicn",
                                 "atnparent",
                                 "objdata",
                                 "datafield",
                                 "docvar",
                                 "ftnsep",
                                 "ftnsepc",
                                 "ftncn",
                                 "aftnsep",
                                 "aftnsepc",
                                 "aftncn",
                                 "private",
                                 "userprops",
                                 "themedata",
                                 "colorschememapping",
                                 "latentstyles",
                                 "datastore",
                                 "xmlnstbl",
                                 "generator",
                                 "fname",
                                 "falt",
                                 "panose",
                                 "pgdsctbl",
                                 "nonesttables"})
            t.emplace(name, Entry{Kw::Skip});
        const std::pair<const char*, Kw> words[] = {
            {"ansi", Kw::Ansi},
            {"mac", Kw::Mac},
            {"pc", Kw::Pc},
            {"pca", Kw::Pca},
            {"ansicpg", Kw::AnsiCpg},
            {"uc", Kw::Uc},
            {"u", Kw::U},
            {"bin", Kw::Bin},
            {"fonttbl", Kw::FontTbl},
            {"colortbl", Kw::ColorTbl},
            {"pn", Kw::Pn},
            {"listtable", Kw::ListTable},
            {"listoverridetable", Kw::ListOverrideTable},
            {"list", Kw::List},
            {"listlevel", Kw::ListLevel},
            {"listoverride", Kw::ListOverride},
            {"plain", Kw::Plain},
            {"f", Kw::F},
            {"fs", Kw::Fs},
            {"b", Kw::B},
            {"i", Kw::I},
            {"ul", Kw::Ul},
            {"uld", Kw::Ul},
            {"uldash", Kw::Ul},
            {"uldashd", Kw::Ul},
            {"uldashdd", Kw::Ul},
            {"uldb", Kw::Ul},
            {"ulhwave", Kw::Ul},
            {"ulldash", Kw::Ul},
            {"ulth", Kw::Ul},
            {"ulthd", Kw::Ul},
            {"ulthdash", Kw::Ul},
            {"ulthdashd", Kw::Ul},
            {"ulthdashdd", Kw::Ul},
            {"ulthldash", Kw::Ul},
            {"ululdbwave", Kw::Ul},
            {"ulw", Kw::Ul},
            {"ulwave", Kw::Ul},
            {"ulnone", Kw::UlNone},
            {"strike", Kw::Strike},
            {"striked", Kw::Strike},
            {"cf", Kw::Cf},
            // Highlight as the rich edit writes it; character shading as
            // Word and LibreOffice write a background colour.
            {"highlight", Kw::Highlight},
            {"chcbpat", Kw::Highlight},
            {"cb", Kw::Highlight},
            {"super", Kw::Super},
            {"sub", Kw::Sub},
            {"nosupersub", Kw::NoSuperSub},
            {"v", Kw::Hidden},
            {"pard", Kw::Pard},
            {"ql", Kw::Ql},
            {"qc", Kw::Qc},
            {"qr", Kw::Qr},
            {"qj", Kw::Qj},
            {"qd", Kw::Qj},
            {"li", Kw::Li},
            {"lin", Kw::Li},
            {"ri", Kw::Ri},
            {"rin", Kw::Ri},
            {"fi", Kw::Fi},
            {"sb", Kw::Sb},
            {"sa", Kw::Sa},
            {"ls", Kw::Ls},
            {"ilvl", Kw::Ilvl},
            {"pnlvlblt", Kw::PnBullet},
            {"pnlvlbody", Kw::PnBody},
            {"pnlvl", Kw::PnBody},
            {"pnlvlcont", Kw::PnCont},
            {"pndec", Kw::PnDec},
            {"pnucltr", Kw::PnUcLtr},
            {"pnlcltr", Kw::PnLcLtr},
            {"pnucrm", Kw::PnUcRm},
            {"pnlcrm", Kw::PnLcRm},
            {"pnstart", Kw::PnStart},
            {"par", Kw::Par},
            {"line", Kw::Line},
            {"tab", Kw::Tab},
            {"page", Kw::Page},
            {"cell", Kw::Cell},
            {"nestcell", Kw::NestCell},
            {"row", Kw::Row},
            {"nestrow", Kw::NestRow},
            {"nesttableprops", Kw::NestTableProps},
            {"fcharset", Kw::FCharset},
            {"cpg", Kw::Cpg},
            {"red", Kw::Red},
            {"green", Kw::Green},
            {"blue", Kw::Blue},
            {"levelnfc", Kw::LevelNfc},
            {"levelnfcn", Kw::LevelNfc},
            {"listid", Kw::ListId},
            {"levelstartat", Kw::LevelStartAt},
            {"deff", Kw::Deff},
            {"pict", Kw::Pict},
            {"shppict", Kw::ShpPict},
            {"nonshppict", Kw::NonShpPict},
            {"pngblip", Kw::PngBlip},
            {"jpegblip", Kw::JpegBlip},
            {"wmetafile", Kw::WMetafile},
            {"emfblip", Kw::EmfBlip},
            {"dibitmap", Kw::DiBitmap},
            {"macpict", Kw::OtherPict},
            {"pmmetafile", Kw::OtherPict},
            {"wbitmap", Kw::OtherPict},
            {"picw", Kw::PicW},
            {"pich", Kw::PicH},
            {"picwgoal", Kw::PicWGoal},
            {"pichgoal", Kw::PicHGoal},
            {"picscalex", Kw::PicScaleX},
            {"picscaley", Kw::PicScaleY},
            {"trowd", Kw::Trowd},
            {"cellx", Kw::Cellx},
            {"intbl", Kw::Intbl},
            {"clmgf", Kw::ClMgf},
            {"clmrg", Kw::ClMrg},
            {"clvmgf", Kw::ClVmgf},
            {"clvmrg", Kw::ClVmrg},
        };
        for (const auto& [name, kw] : words)
            t.emplace(name, Entry{kw});
        const std::pair<const char*, char16_t> chars[] = {
            {"emdash", 0x2014},    {"endash", 0x2013},    {"emspace", 0x2003}, {"enspace", 0x2002},
            {"qmspace", 0x2005},   {"bullet", 0x2022},    {"lquote", 0x2018},  {"rquote", 0x2019},
            {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"zwj", 0x200D},     {"zwnj", 0x200C},
            {"ltrmark", 0x200E},   {"rtlmark", 0x200F},
        };
        for (const auto& [name, ch] : chars)
            t.emplace(name, Entry{Kw::Char, ch});
        return t;
    }();
    return table;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int clampTwips(int v)
{
    return std::clamp(v, -kMaxTwips, kMaxTwips);
}

int styleOfNfc(int nfc)
{
    switch (nfc) {
    case 23:
        return QTextListFormat::ListDisc;
    case 255:
        return 0;
    case 1:
        return QTextListFormat::ListUpperRoman;
    case 2:
        return QTextListFormat::ListLowerRoman;
    case 3:
        return QTextListFormat::ListUpperAlpha;
    case 4:
        return QTextListFormat::ListLowerAlpha;
    default:
        return QTextListFormat::ListDecimal;
    }
}

} // namespace

Reader::Reader(const QByteArray& bytes, QTextDocument& document)
    : p_(bytes.constData()), end_(bytes.constData() + bytes.size()), doc_(document),
      cursor_(&document)
{
    stack_.reserve(kMaxDepth + 1);
}

void Reader::run()
{
    cursor_.beginEditBlock();
    parse();
    if (!stack_.empty()) endDocument(); // groups left open at the end of the bytes
    cursor_.endEditBlock();
}

void Reader::parse()
{
    while (p_ < end_) {
        switch (*p_) {
        case '{':
            ++p_;
            openGroup();
            break;
        case '}':
            ++p_;
            closeGroup();
            if (stack_.empty()) return; // what follows the document's closing brace is not read
            break;
        case '\\':
            ++p_;
            if (p_ == end_) return;
            if (isLetter(*p_)) {
                const char* name = p_;
                while (p_ < end_ && isLetter(*p_))
                    ++p_;
                const int length = int(p_ - name);
                bool hasParam = false;
                qint64 value = 0;
                bool negative = false;
                if (p_ < end_ && *p_ == '-' && p_ + 1 < end_ && isDigit(p_[1])) {
                    negative = true;
                    ++p_;
                }
                while (p_ < end_ && isDigit(*p_)) {
                    hasParam = true;
                    if (value < 0x80000000LL) value = value * 10 + (*p_ - '0');
                    ++p_;
                }
                if (p_ < end_ && *p_ == ' ') ++p_;
                value = std::min<qint64>(value, 0x7FFFFFFF);
                controlWord(name, length, hasParam, int(negative ? -value : value));
            } else {
                controlSymbol(*p_++);
            }
            break;
        case '\r':
        case '\n':
            ++p_;
            break;
        default: {
            const char* q = p_;
            while (q < end_ && *q != '{' && *q != '}' && *q != '\\' && *q != '\r' && *q != '\n')
                ++q;
            const char* text = p_;
            qsizetype length = q - p_;
            p_ = q;
            if (ucSkip_ > 0) {
                const qsizetype skipped = std::min<qsizetype>(ucSkip_, length);
                ucSkip_ -= int(skipped);
                text += skipped;
                length -= skipped;
            }
            if (length > 0 && !stack_.empty()) addBytes(text, length);
        }
        }
    }
}

void Reader::openGroup()
{
    ucSkip_ = 0;
    ignorableNext_ = false;
    if (stack_.size() >= kMaxDepth) {
        ++overflowDepth_;
        return;
    }
    State next = stack_.empty() ? State{} : stack_.back();
    stack_.push_back(next);
}

void Reader::closeGroup()
{
    ucSkip_ = 0;
    ignorableNext_ = false;
    if (overflowDepth_ > 0) {
        --overflowDepth_;
        return;
    }
    if (stack_.empty()) return;
    if (stack_.size() == 1) {
        endDocument();
        stack_.pop_back();
        return;
    }
    const Dest dest = stack_.back().dest;
    const Dest outer = stack_[stack_.size() - 2].dest;
    if (dest == Dest::ColorTable && outer != Dest::ColorTable &&
        (red_ >= 0 || green_ >= 0 || blue_ >= 0)) {
        colors_.push_back(QColor(std::max(red_, 0), std::max(green_, 0), std::max(blue_, 0)));
        red_ = green_ = blue_ = -1;
    }
    if (dest == Dest::Pn && outer != Dest::Pn) pnOwner_ = -1;
    if (dest == Dest::Pict && outer != Dest::Pict) endPicture();
    stack_.pop_back();
}

// Consumes the rest of the current group, its closing brace included,
// without looking at its content.
void Reader::skipGroup()
{
    int depth = 1;
    while (p_ < end_) {
        const char c = *p_++;
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0) {
                closeGroup();
                return;
            }
        } else if (c == '\\' && p_ < end_) {
            if (!isLetter(*p_)) {
                ++p_;
                continue;
            }
            const char* name = p_;
            while (p_ < end_ && isLetter(*p_))
                ++p_;
            const bool bin = p_ - name == 3 && std::string_view(name, 3) == "bin";
            qint64 value = 0;
            while (p_ < end_ && isDigit(*p_)) {
                if (value < 0x80000000LL) value = value * 10 + (*p_ - '0');
                ++p_;
            }
            if (p_ < end_ && *p_ == ' ') ++p_;
            if (bin) p_ += std::min<qint64>(value, end_ - p_);
        }
    }
}

void Reader::controlSymbol(char c)
{
    if (stack_.empty()) return;
    switch (c) {
    case '*':
        ignorableNext_ = true;
        return;
    case '\r':
    case '\n':
        if (state().dest == Dest::Body) endParagraph();
        return;
    default:
        break;
    }
    ignorableNext_ = false;
    if (ucSkip_ > 0) {
        --ucSkip_;
        if (c == '\'' && p_ + 1 < end_ && hexValue(p_[0]) >= 0 && hexValue(p_[1]) >= 0) p_ += 2;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        addBytes(&c, 1);
        break;
    case '\'': {
        if (end_ - p_ < 2) break;
        const int hi = hexValue(p_[0]);
        const int lo = hexValue(p_[1]);
        if (hi < 0 || lo < 0) break;
        p_ += 2;
        const char byte = char(hi * 16 + lo);
        addBytes(&byte, 1);
        break;
    }
    case '~':
        addChar(0x00A0);
        break;
    case '-':
        addChar(0x00AD);
        break;
    case '_':
        addChar(0x2011);
        break;
    case '\t':
        addChar(u'\t');
        break;
    default:
        break;
    }
}

void Reader::controlWord(const char* name, int length, bool hasParam, int param)
{
    if (stack_.empty()) return;
    const auto& table = keywords();
    const auto it = table.find(std::string_view(name, size_t(length)));
    const Entry* entry = it == table.end() ? nullptr : &it->second;

    if (entry && entry->kw == Kw::Bin) {
        // Binary data (of a picture, mostly): never text.
        const qint64 length = std::min<qint64>(std::max(param, 0), end_ - p_);
        if (state().dest == Dest::Pict) addPictData(p_, qsizetype(length), false);
        p_ += length;
        return;
    }
    if (ucSkip_ > 0) {
        --ucSkip_;
        return;
    }
    if (ignorableNext_) {
        ignorableNext_ = false;
        if (!entry || (entry->kw != Kw::Pn && entry->kw != Kw::ListTable &&
                       entry->kw != Kw::ListOverrideTable && entry->kw != Kw::ShpPict &&
                       entry->kw != Kw::NestTableProps)) {
            skipGroup();
            return;
        }
    }
    if (!entry) return;

    State& s = state();
    CharState& ch = s.chars;
    ParaState& para = s.para;
    const bool on = !hasParam || param != 0;
    ParaState& pn = (s.dest == Dest::Pn && pnOwner_ >= 0 && pnOwner_ < int(stack_.size()))
                        ? stack_[size_t(pnOwner_)].para
                        : para;

    switch (entry->kw) {
    case Kw::Skip:
        skipGroup();
        break;
    case Kw::Ansi:
        docCodePage_ = 1252;
        break;
    case Kw::Mac:
        docCodePage_ = 10000;
        break;
    case Kw::Pc:
        docCodePage_ = 437;
        break;
    case Kw::Pca:
        docCodePage_ = 850;
        break;
    case Kw::AnsiCpg:
        if (hasParam && param > 0) docCodePage_ = param;
        break;
    case Kw::Uc:
        if (hasParam) s.uc = std::clamp(param, 0, 10);
        break;
    case Kw::U: {
        if (s.dest == Dest::Body) {
            // A value outside the 16 bits of a UTF-16 unit gives nothing.
            if (param >= -32768 && param <= 65535 && param != 0)
                addChar(char16_t(param < 0 ? param + 65536 : param));
        } else if (s.dest == Dest::FontTable && currentFont_ >= 0) {
            Font& font = fonts_[size_t(currentFont_)];
            if (!font.named && font.text.size() < 256) {
                const int cp = font.codePage > 0 ? font.codePage : docCodePage_;
                font.text += text::fromCodepage(cp, font.name);
                font.name.clear();
                font.text += QChar(char16_t(param < 0 ? param + 65536 : param));
                formatValid_ = false;
            }
        }
        ucSkip_ = s.uc;
        break;
    }
    case Kw::Bin:
        break;
    case Kw::FontTbl:
        s.dest = Dest::FontTable;
        break;
    case Kw::ColorTbl:
        s.dest = Dest::ColorTable;
        red_ = green_ = blue_ = -1;
        break;
    case Kw::Pn:
        s.dest = Dest::Pn;
        pnOwner_ = int(stack_.size()) - 2;
        if (pnOwner_ >= 0) stack_[size_t(pnOwner_)].para.pnGroup = ++pnGroups_;
        break;
    case Kw::ListTable:
        s.dest = Dest::ListTable;
        break;
    case Kw::ListOverrideTable:
        s.dest = Dest::ListOverrides;
        break;
    case Kw::List:
        if (s.dest == Dest::ListTable) lists_.emplace_back();
        break;
    case Kw::ListLevel:
        if (s.dest == Dest::ListTable && !lists_.empty() && lists_.back().levels.size() < 16)
            lists_.back().levels.emplace_back();
        break;
    case Kw::LevelNfc:
        if (s.dest == Dest::ListTable && !lists_.empty() && !lists_.back().levels.empty())
            lists_.back().levels.back().nfc = param;
        break;
    case Kw::LevelStartAt:
        if (s.dest == Dest::ListTable && !lists_.empty() && !lists_.back().levels.empty())
            lists_.back().levels.back().start = std::clamp(param, 0, 32767);
        break;
    case Kw::Deff:
        if (s.dest == Dest::Body) defaultFont_ = std::max(param, 0);
        break;
    case Kw::ListOverride:
        overrideListId_ = 0;
        overrideLs_ = 0;
        break;
    case Kw::ListId:
        if (s.dest == Dest::ListTable && !lists_.empty()) {
            lists_.back().id = param;
        } else if (s.dest == Dest::ListOverrides) {
            overrideListId_ = param;
            if (overrideLs_ != 0) overrideToList_.insert(overrideLs_, param);
        }
        break;
    case Kw::Ls:
        if (s.dest == Dest::ListOverrides) {
            overrideLs_ = param;
            if (overrideListId_ != 0) overrideToList_.insert(param, overrideListId_);
        } else {
            para.ls = std::max(param, 0);
        }
        break;
    case Kw::Ilvl:
        para.level = std::clamp(param, 0, 8);
        break;
    case Kw::Pict:
        if (s.dest != Dest::Body || s.chars.hidden) {
            skipGroup();
            break;
        }
        s.dest = Dest::Pict;
        pict_ = Pict{};
        break;
    case Kw::ShpPict:
        // Word's picture, followed by {\nonshppict} with the same picture for
        // older readers: that one is read only when this one showed nothing.
        shpPictPending_ = true;
        break;
    case Kw::NonShpPict:
        if (!shpPictPending_) skipGroup();
        shpPictPending_ = false;
        break;
    case Kw::PngBlip:
    case Kw::JpegBlip:
    case Kw::WMetafile:
    case Kw::EmfBlip:
    case Kw::DiBitmap:
    case Kw::OtherPict:
        if (s.dest == Dest::Pict) {
            static constexpr Pict::Kind kKinds[] = {Pict::Png, Pict::Jpeg, Pict::Wmf,
                                                    Pict::Emf, Pict::Dib,  Pict::Unknown};
            pict_.kind = kKinds[int(entry->kw) - int(Kw::PngBlip)];
        }
        break;
    case Kw::PicW:
        if (s.dest == Dest::Pict) pict_.picw = std::clamp(param, 0, 1 << 20);
        break;
    case Kw::PicH:
        if (s.dest == Dest::Pict) pict_.pich = std::clamp(param, 0, 1 << 20);
        break;
    case Kw::PicWGoal:
        if (s.dest == Dest::Pict) pict_.goalw = std::clamp(param, 0, kMaxTwips);
        break;
    case Kw::PicHGoal:
        if (s.dest == Dest::Pict) pict_.goalh = std::clamp(param, 0, kMaxTwips);
        break;
    case Kw::PicScaleX:
        if (s.dest == Dest::Pict) pict_.scalex = std::clamp(param, 1, 1000);
        break;
    case Kw::PicScaleY:
        if (s.dest == Dest::Pict) pict_.scaley = std::clamp(param, 1, 1000);
        break;
    case Kw::Plain: {
        // RTF's own defaults, as the rich edit applies them: plain 12 pt text
        // in the automatic colour; the font stays.
        const int font = ch.font;
        ch = CharState{};
        ch.font = font;
        ch.halfPoints = 24;
        ch.bold = ch.italic = ch.underline = ch.strike = 0;
        ch.vertical = 0;
        break;
    }
    case Kw::F:
        if (s.dest == Dest::FontTable) {
            auto found = fontIndex_.constFind(param);
            if (found == fontIndex_.constEnd()) {
                found = fontIndex_.insert(param, int(fonts_.size()));
                fonts_.emplace_back();
            }
            currentFont_ = *found;
            formatValid_ = false;
        } else if (hasParam) {
            ch.font = std::max(param, 0);
        }
        break;
    case Kw::FCharset:
        if (s.dest == Dest::FontTable && currentFont_ >= 0) {
            if (const int cp = text::codepageOfCharset(param))
                fonts_[size_t(currentFont_)].codePage = cp;
        }
        break;
    case Kw::Cpg:
        if (s.dest == Dest::FontTable && currentFont_ >= 0 && param > 0)
            fonts_[size_t(currentFont_)].codePage = param;
        break;
    case Kw::Fs:
        ch.halfPoints = hasParam && param > 0 ? std::min(param, kMaxHalfPoints) : -1;
        break;
    case Kw::B:
        ch.bold = on;
        break;
    case Kw::I:
        ch.italic = on;
        break;
    case Kw::Ul:
        ch.underline = on;
        break;
    case Kw::UlNone:
        ch.underline = 0;
        break;
    case Kw::Strike:
        ch.strike = on;
        break;
    case Kw::Cf:
        ch.color = std::max(param, 0);
        break;
    case Kw::Highlight:
        // Colour 0, the automatic one, is no background.
        ch.background = param > 0 ? param : -1;
        break;
    case Kw::Super:
        ch.vertical = on ? 1 : 0;
        break;
    case Kw::Sub:
        ch.vertical = on ? 2 : 0;
        break;
    case Kw::NoSuperSub:
        ch.vertical = 0;
        break;
    case Kw::Hidden:
        ch.hidden = on;
        break;
    case Kw::Red:
        red_ = std::clamp(param, 0, 255);
        break;
    case Kw::Green:
        green_ = std::clamp(param, 0, 255);
        break;
    case Kw::Blue:
        blue_ = std::clamp(param, 0, 255);
        break;
    case Kw::Pard:
        para = ParaState{};
        break;
    case Kw::Ql:
        para.align = 0;
        break;
    case Kw::Qr:
        para.align = 1;
        break;
    case Kw::Qc:
        para.align = 2;
        break;
    case Kw::Qj:
        para.align = 3;
        break;
    case Kw::Li:
        para.left = clampTwips(param);
        break;
    case Kw::Ri:
        para.right = clampTwips(param);
        break;
    case Kw::Fi:
        para.first = clampTwips(param);
        break;
    case Kw::Sb:
        para.before = std::clamp(param, 0, kMaxTwips);
        break;
    case Kw::Sa:
        para.after = std::clamp(param, 0, kMaxTwips);
        break;
    case Kw::PnBullet:
        pn.pn = QTextListFormat::ListDisc;
        break;
    case Kw::PnBody:
        if (pn.pn == 0 || pn.pn == QTextListFormat::ListDisc) pn.pn = QTextListFormat::ListDecimal;
        break;
    case Kw::PnCont:
        pn.pn = 0;
        break;
    case Kw::PnDec:
        pn.pn = QTextListFormat::ListDecimal;
        break;
    case Kw::PnUcLtr:
        pn.pn = QTextListFormat::ListUpperAlpha;
        break;
    case Kw::PnLcLtr:
        pn.pn = QTextListFormat::ListLowerAlpha;
        break;
    case Kw::PnUcRm:
        pn.pn = QTextListFormat::ListUpperRoman;
        break;
    case Kw::PnLcRm:
        pn.pn = QTextListFormat::ListLowerRoman;
        break;
    case Kw::PnStart:
        pn.pnStart = std::clamp(param, 0, 32767);
        break;
    case Kw::Par:
    case Kw::Page:
        if (s.dest == Dest::Body) endParagraph();
        break;
    case Kw::Trowd:
        if (s.dest == Dest::Body) {
            rowCells_.clear();
            nextCell_ = CellDef{};
        }
        break;
    case Kw::Cellx:
        if (s.dest == Dest::Body && int(rowCells_.size()) < kMaxColumns) {
            // A cell ends right of the one before it (of the row's start for
            // the first): an edge left of it, or none (\cellx alone), would
            // make a column no cell stands in.
            int right = std::clamp(param, 0, kMaxTwips);
            const int left = rowCells_.empty() ? 0 : rowCells_.back().right;
            if (right <= left + kEdgeSlack) right = left + kNarrowestCell;
            nextCell_.right = right;
            rowCells_.push_back(nextCell_);
        }
        nextCell_ = CellDef{};
        break;
    case Kw::ClMgf:
        nextCell_.across = 1;
        break;
    case Kw::ClMrg:
        nextCell_.across = 2;
        break;
    case Kw::ClVmgf:
        nextCell_.down = 1;
        break;
    case Kw::ClVmrg:
        nextCell_.down = 2;
        break;
    case Kw::NestCell:
        // A cell of a table within this one: the inner table is read as
        // rows of text, its cells apart by tabs.
        if (s.dest == Dest::Body && !s.chars.hidden) {
            flushRun();
            nestedCellEnded_ = true;
        }
        break;
    case Kw::NestRow:
    case Kw::NestTableProps:
        if (s.dest == Dest::Body && !s.chars.hidden) {
            nestedCellEnded_ = false;
            endParagraph();
            nestedRowEnded_ = true;
        }
        if (entry->kw == Kw::NestTableProps) skipGroup();
        break;
    case Kw::Intbl:
        para.inTable = true;
        break;
    case Kw::Row:
        if (s.dest == Dest::Body && table_) {
            if (inCell_) endCell(); // content after the last \cell: one more cell
            if (!rowDone_) finishRow();
        }
        break;
    case Kw::Cell:
        if (s.dest == Dest::Body && !s.chars.hidden) {
            para.inTable = true;
            syncTable();
            endCell();
        }
        break;
    case Kw::Line:
        if (s.dest == Dest::Body) addChar(QChar::LineSeparator);
        break;
    case Kw::Tab:
        if (s.dest == Dest::Body) addChar(u'\t');
        break;
    case Kw::Char:
        if (s.dest == Dest::Body) addChar(entry->ch);
        break;
    }
}

void Reader::addBytes(const char* data, qsizetype length)
{
    State& s = state();
    switch (s.dest) {
    case Dest::Body: {
        if (s.chars.hidden) return;
        beginText();
        const int cp = currentCodePage();
        if (cp != bytesCodePage_) {
            decodeBytes();
            bytesCodePage_ = cp;
        }
        for (qsizetype i = 0; i < length; ++i) {
            const char c = data[i];
            if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
                bytes_.append(c);
            } else if (c == '\t') {
                decodeBytes();
                run_ += u'\t';
            }
        }
        break;
    }
    case Dest::FontTable:
        if (currentFont_ < 0) return;
        for (qsizetype i = 0; i < length; ++i) {
            Font& font = fonts_[size_t(currentFont_)];
            formatValid_ = false;
            if (data[i] == ';')
                font.named = true;
            else if (!font.named && font.name.size() < 256)
                font.name.append(data[i]);
        }
        break;
    case Dest::Pict:
        addPictData(data, length, true);
        break;
    case Dest::ColorTable:
        for (qsizetype i = 0; i < length; ++i) {
            if (data[i] != ';') continue;
            if (red_ >= 0 || green_ >= 0 || blue_ >= 0)
                colors_.push_back(
                    QColor(std::max(red_, 0), std::max(green_, 0), std::max(blue_, 0)));
            else
                colors_.push_back(QColor());
            red_ = green_ = blue_ = -1;
            formatValid_ = false;
        }
        break;
    default:
        break;
    }
}

void Reader::addPictData(const char* data, qsizetype length, bool hex)
{
    Pict& pict = pict_;
    if (pict.tooLarge || pict.kind == Pict::Unknown) return;
    if (pict.data.size() + (hex ? length / 2 : length) > kMaxPictBytes) {
        pict.tooLarge = true;
        pict.data = QByteArray();
        return;
    }
    if (!hex) {
        pict.data.append(data, length);
        return;
    }
    if (pict.data.capacity() < pict.data.size() + length / 2)
        pict.data.reserve(std::max(pict.data.size() * 2, pict.data.size() + length / 2));
    for (qsizetype i = 0; i < length; ++i) {
        const int v = hexValue(data[i]);
        if (v < 0) continue; // spaces, and anything else that is not a digit
        if (pict.nibble < 0) {
            pict.nibble = v;
        } else {
            pict.data.append(char(pict.nibble << 4 | v));
            pict.nibble = -1;
        }
    }
}

// The picture goes in at the place of its group, in pixels of 96 per inch:
// its goal size when it has one (twips), else its own size, then scaled.
void Reader::endPicture()
{
    Pict pict = std::move(pict_);
    pict_ = Pict{};
    if (pict.tooLarge || pict.data.isEmpty()) return;
    const QByteArray& data = pict.data;
    QTextImageFormat format;
    QImage converted;
    double naturalW = pict.picw, naturalH = pict.pich;
    switch (pict.kind) {
    case Pict::Png:
    case Pict::Jpeg:
        format = addImageFile(doc_, data);
        break;
    case Pict::Wmf:
        // picw and pich of a metafile are in hundredths of a millimetre.
        naturalW = pict.picw * 96.0 / 2540;
        naturalH = pict.pich * 96.0 / 2540;
        try {
            converted = picture::metafile::render(data);
        } catch (const picture::Error&) {
        }
        break;
    case Pict::Dib: {
        // The device-independent bitmap of a bitmap file, without its file
        // header: the bitmap reader finds the pixels after the palette.
        QByteArray file("BM", 2);
        const quint32 size = quint32(data.size() + 14);
        for (int i = 0; i < 4; ++i)
            file.append(char(size >> (8 * i) & 0xFF));
        file.append(8, '\0');
        file.append(data);
        try {
            converted = picture::bmp::read(file);
        } catch (const picture::Error&) {
        }
        break;
    }
    default: // an enhanced metafile or another kind nothing here can draw
        return;
    }
    if (!converted.isNull()) format = addImage(doc_, converted);
    if (format.name().isEmpty()) return;

    double w = pict.goalw > 0 ? twipsToPixels(pict.goalw) : naturalW;
    double h = pict.goalh > 0 ? twipsToPixels(pict.goalh) : naturalH;
    if (!(w > 0)) w = format.width();
    if (!(h > 0)) h = format.height();
    format.setWidth(w * pict.scalex / 100);
    format.setHeight(h * pict.scaley / 100);

    beginText();
    flushRun();
    cursor_.insertImage(format);
    shpPictPending_ = false;
}

// Characters that must not go into a run: controls, and those that the
// document keeps for its own structure (paragraph and frame marks, objects).
static bool isUnwanted(char16_t c)
{
    return (c < 0x20 && c != u'\t') || c == 0x7F || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1 ||
           c == 0xFFFC;
}

void Reader::addChar(char16_t c)
{
    if (state().dest != Dest::Body || state().chars.hidden || isUnwanted(c)) return;
    beginText();
    decodeBytes();
    run_ += QChar(c);
}

void Reader::beginText()
{
    if (table_ || state().para.inTable) syncTable();
    if (paragraphPending_) {
        cursor_.insertBlock(QTextBlockFormat(), charFormat(state().chars));
        paragraphPending_ = false;
    }
    if (!(state().chars == runState_)) {
        flushRun();
        runState_ = state().chars;
    }
    if (nestedCellEnded_) {
        nestedCellEnded_ = false;
        decodeBytes();
        run_ += u'\t';
    }
}

// Content comes: into the table's cell when its paragraph is \intbl, after
// the table when it is not.
void Reader::syncTable()
{
    const bool in = state().para.inTable;
    if (table_ && !in) {
        closeTable();
    } else if (in) {
        if (!table_) openTable();
        enterCell();
    }
}

void Reader::openTable()
{
    flushRun();
    // At the end of the paragraph before: the table comes after it.
    paragraphPending_ = false;
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(Qt::black);
    format.setBorderCollapse(true);
    format.setCellPadding(3);
    format.setCellSpacing(0);
    // One column to begin with: the rows' edges make the others.
    table_ = cursor_.insertTable(1, 1, format);
    edges_.clear();
    down_.assign(1, Down{});
    row_ = cell_ = 0;
    inCell_ = false;
    rowDone_ = false;
    lastList_ = nullptr;
    startRow();
}

void Reader::closeTable()
{
    flushRun();
    if (!rowDone_) finishRow(); // the last row without its \row
    endTable();
    cursor_ = table_->lastCursorPosition();
    cursor_.movePosition(QTextCursor::NextBlock);
    table_ = nullptr;
    inCell_ = false;
    paragraphPending_ = false;
    lastList_ = nullptr;
}

// The merges still going on are made, the spare rows go.
void Reader::endTable()
{
    for (int c = 0; c < int(down_.size()); ++c)
        endMergeDown(c);
    if (table_->rows() > row_ + 1) table_->removeRows(row_ + 1, table_->rows() - row_ - 1);
}

// The table's columns are the right edges of all its rows' cells: a row
// whose cell ends between two edges splits that column, and the cells of
// the rows before it that stood in it then span both parts.
int Reader::columnOfEdge(int right)
{
    const auto at = std::lower_bound(edges_.begin(), edges_.end(), right - kEdgeSlack);
    const int k = int(at - edges_.begin());
    if (at != edges_.end() && *at <= right + kEdgeSlack) return k;
    const int columns = table_->columns();
    if (k == int(edges_.size()) && columns > k) { // a column no edge was given for yet
        edges_.push_back(right);
        columnWidths();
        return k;
    }
    if (columns >= kMaxColumns) return std::min(k, columns - 1);
    if (k == columns) {
        table_->appendColumns(1);
        down_.push_back(Down{});
    } else if (row_ >= kMaxRowsToSplit) {
        // Past its first rows a table keeps its columns: the edge goes with
        // the nearest one, so that the rows before are not all merged again.
        return k > 0 && right - edges_[size_t(k) - 1] < edges_[size_t(k)] - right ? k - 1 : k;
    } else {
        table_->insertColumns(k, 1);
        // Qt widens the cells that spanned across the new column; those that
        // began at the column it split are widened here.
        for (int r = 0; r < row_; ++r) {
            const QTextTableCell cell = table_->cellAt(r, k + 1);
            if (cell.row() == r && cell.column() == k + 1)
                mergeCells(r, k, cell.rowSpan(), cell.columnSpan() + 1);
        }
        down_.insert(down_.begin() + k, Down{});
        std::swap(down_[size_t(k)], down_[size_t(k) + 1]);
        for (int c = 0; c <= k; ++c)
            if (down_[size_t(c)].row >= 0 && c + down_[size_t(c)].span > k) ++down_[size_t(c)].span;
    }
    edges_.insert(edges_.begin() + k, right);
    columnWidths();
    return k;
}

void Reader::columnWidths()
{
    QList<QTextLength> widths;
    int left = 0;
    for (int right : edges_) {
        widths << QTextLength(QTextLength::FixedLength, twipsToPixels(right - left));
        left = right;
    }
    // One for every column: Qt copies the width of the column before a new
    // one, and reads past the end of a shorter list.
    while (widths.size() < table_->columns())
        widths << QTextLength();
    QTextTableFormat format = table_->format();
    format.setColumnWidthConstraints(widths);
    table_->setFormat(format);
}

// Places the cells of the row that starts by the edges of its \trowd.
void Reader::startRow()
{
    rowDefs_ = rowCells_;
    placed_.clear();
    for (const CellDef& def : rowDefs_) // first every edge, so that no column moves later
        columnOfEdge(def.right);
    for (const CellDef& def : rowDefs_) {
        const int start = nextColumn();
        const int end = std::max(columnOfEdge(def.right), start);
        placed_.push_back({start, end - start + 1});
    }
}

// The column after the row's last placed cell, made when the table has none.
int Reader::nextColumn()
{
    const int next = placed_.empty() ? 0 : placed_.back().column + placed_.back().span;
    const int columns = table_->columns();
    if (next < columns) return next;
    if (columns >= kMaxColumns) return columns - 1; // the rest goes into the last cell
    table_->appendColumns(1);
    down_.push_back(Down{});
    return columns;
}

void Reader::enterCell()
{
    if (inCell_) return;
    flushRun();
    if (rowDone_) {
        // Rows come in doubling batches, the spare ones go when the table
        // ends: Qt counts a table's cells again after each change of its rows.
        if (++row_ >= table_->rows()) table_->appendRows(table_->rows());
        cell_ = 0;
        rowDone_ = false;
        startRow();
    }
    // More cells than the row defines: each in the column after.
    while (size_t(cell_) >= placed_.size())
        placed_.push_back({nextColumn(), 1});
    cursor_ = table_->cellAt(row_, placed_[size_t(cell_)].column).lastCursorPosition();
    inCell_ = true;
    paragraphPending_ = false;
    lastList_ = nullptr;
}

// \cell: the cell's last paragraph takes its attributes; the next content
// goes into the next cell.
void Reader::endCell()
{
    flushRun();
    // "a\par\cell": the cell's last paragraph is an empty one, and is
    // kept. The mark that ends the row of a table within the cell opens none.
    if (paragraphPending_ && inCell_ && !nestedRowEnded_)
        cursor_.insertBlock(QTextBlockFormat(), charFormat(state().chars));
    paragraphPending_ = false;
    nestedRowEnded_ = false;
    nestedCellEnded_ = false;
    applyParagraph();
    ++cell_;
    inCell_ = false;
}

// As QTextTable::mergeCells, without the space or the empty paragraph Qt
// puts before the content that comes into a cell that was empty.
void Reader::mergeCells(int row, int column, int rows, int columns)
{
    const QTextTableCell first = table_->cellAt(row, column);
    const bool empty = first.firstPosition() == first.lastPosition();
    table_->mergeCells(row, column, rows, columns);
    const QTextTableCell cell = table_->cellAt(row, column);
    if (!empty || cell.firstPosition() == cell.lastPosition()) return;
    QTextCursor at(&doc_);
    at.setPosition(cell.firstPosition());
    const QTextBlock block = at.block();
    if (block.length() > 1) {
        if (doc_.characterAt(cell.firstPosition()) != u' ') return;
        at.deleteChar();
        return;
    }
    // An empty paragraph before the content: the content's paragraph takes
    // its place, attributes and all.
    const QTextBlock next = block.next();
    if (!next.isValid() || next.position() > cell.lastPosition()) return;
    // (Not its mark's format: the first paragraph's mark of a cell is the
    // cell's own, which holds the merge.)
    const QTextBlockFormat format = next.blockFormat();
    at.deleteChar();
    at.setBlockFormat(format);
}

// The row's content is in: its cells that span columns, or that \clmrg and
// \clvmrg join to the cell before or above, are merged.
void Reader::finishRow()
{
    rowDone_ = true;
    const int columns = table_->columns();
    down_.resize(size_t(columns));
    std::vector<bool> going(size_t(columns), false); // a merge down goes on at the column
    size_t i = 0;
    while (i < placed_.size()) {
        const CellDef def = i < rowDefs_.size() ? rowDefs_[i] : CellDef{};
        const int start = placed_[i].column;
        int end = start + placed_[i].span - 1;
        size_t j = i + 1;
        for (; j < placed_.size() && j < rowDefs_.size() && rowDefs_[j].across == 2; ++j)
            end = std::max(end, placed_[j].column + placed_[j].span - 1);
        i = j;
        const int span = end - start + 1;
        if (start >= columns || end >= columns) continue;
        Down& down = down_[size_t(start)];
        if (def.down == 2 && down.row >= 0 && down.span == span) {
            down.last = row_; // merged once the merge ends
            going[size_t(start)] = true;
            continue;
        }
        endMergeDown(start);
        if (span > 1) mergeCells(row_, start, 1, span);
        if (def.down == 1) {
            down = Down{row_, span, row_};
            going[size_t(start)] = true;
        }
    }
    for (int c = 0; c < columns; ++c)
        if (!going[size_t(c)]) endMergeDown(c);
}

// The cells of a merge down are merged when it ends, all at once: merging
// them row by row would take each row's cells of the merge again.
void Reader::endMergeDown(int column)
{
    Down& down = down_[size_t(column)];
    if (down.row >= 0 && down.last > down.row)
        mergeCells(down.row, column, down.last - down.row + 1, down.span);
    down = Down{};
}

void Reader::decodeBytes()
{
    if (bytes_.isEmpty()) return;
    if (bytesCodePage_ == 1252)
        run_ += text::fromCp1252(bytes_);
    else {
        QString decoded = text::fromCodepage(bytesCodePage_, bytes_);
        decoded.removeIf([](QChar c) { return isUnwanted(c.unicode()); });
        run_ += decoded;
    }
    bytes_.clear();
}

void Reader::flushRun()
{
    decodeBytes();
    if (run_.isEmpty()) return;
    cursor_.insertText(run_, charFormat(runState_));
    run_.clear();
}

void Reader::endParagraph()
{
    if (table_ || state().para.inTable) syncTable();
    flushRun();
    if (paragraphPending_) // the previous paragraph mark is followed by an empty paragraph
        cursor_.insertBlock(QTextBlockFormat(), charFormat(state().chars));
    applyParagraph();
    paragraphPending_ = true;
    nestedRowEnded_ = false;
}

void Reader::endDocument()
{
    flushRun();
    // The document's last paragraph mark ends the text: it opens no new
    // paragraph. A last paragraph without one still takes its attributes,
    // before the cells of a table left open merge: in a cell's first
    // paragraph they would take the place of the cell's merge.
    // A text that ends with a table's \row has no paragraph after it: the
    // cursor stands in the row's last cell, merged by then, whose mark
    // would lose the merge.
    if (!paragraphPending_ && !(table_ && rowDone_)) applyParagraph();
    paragraphPending_ = false;
    if (table_ && !rowDone_) finishRow();
    if (table_) endTable();
}

void Reader::applyParagraph()
{
    const ParaState& para = state().para;
    const int style = listStyleOf(para);
    if (!blockValid_ || !(blockState_ == para) || blockListed_ != (style != 0)) {
        QTextBlockFormat format;
        static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter,
                                                   Qt::AlignJustify};
        format.setAlignment(kAlign[para.align]);
        setIndents(format, style != 0, Indents{para.left, para.first, para.right});
        if (para.before > 0) format.setTopMargin(twipsToPixels(para.before));
        if (para.after > 0) format.setBottomMargin(twipsToPixels(para.after));
        blockState_ = para;
        blockListed_ = style != 0;
        blockFormat_ = format;
        blockValid_ = true;
    }
    cursor_.setBlockFormat(blockFormat_);
    cursor_.setBlockCharFormat(charFormat(state().chars));

    if (style == 0) {
        lastList_ = nullptr;
        return;
    }
    const QTextBlock block = cursor_.block();
    QTextList* list = nullptr;
    if (para.ls > 0) {
        // Word numbers a list on across other paragraphs: one list per
        // override and level.
        const int key = para.ls * 16 + para.level;
        // An item numbers the levels below its own afresh.
        for (int deeper = para.level + 1; deeper < 16; ++deeper)
            wordLists_.remove(para.ls * 16 + deeper);
        list = wordLists_.value(key);
        if (list && list->format().style() != style) list = nullptr;
        if (!list) {
            QTextListFormat lf;
            lf.setStyle(QTextListFormat::Style(style));
            lf.setIndent(0);
            const int start = listStartOf(para);
            if (start != 1 && style != QTextListFormat::ListDisc) lf.setProperty(kListStart, start);
            list = cursor_.createList(lf);
            wordLists_.insert(key, list);
        } else {
            list->add(block);
        }
    } else if (lastList_ && lastListKey_ == style &&
               (lastPnGroup_ == para.pnGroup ||
                para.pnStart == listStart(lastList_->format()) + lastList_->count())) {
        // The same {\*\pn} group, or a new one (after a \pard) whose number
        // goes on from the list: one list.
        list = lastList_;
        list->add(block);
    } else {
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::Style(style));
        lf.setIndent(0);
        if (para.pnStart != 1 && style != QTextListFormat::ListDisc)
            lf.setProperty(kListStart, para.pnStart);
        list = cursor_.createList(lf);
    }
    lastList_ = para.ls > 0 ? nullptr : list;
    lastListKey_ = style;
    lastPnGroup_ = para.pnGroup;
}

int Reader::listStyleOf(const ParaState& para) const
{
    if (para.ls > 0) {
        const int id = overrideToList_.value(para.ls, 0);
        for (const ListDef& def : lists_) {
            if (def.id != id || def.levels.empty()) continue;
            const size_t level = std::min(size_t(para.level), def.levels.size() - 1);
            return styleOfNfc(def.levels[level].nfc);
        }
        return QTextListFormat::ListDisc; // a list we know nothing of: the usual bullet
    }
    return para.pn;
}

int Reader::listStartOf(const ParaState& para) const
{
    const int id = overrideToList_.value(para.ls, 0);
    for (const ListDef& def : lists_) {
        if (def.id != id || def.levels.empty()) continue;
        return def.levels[std::min(size_t(para.level), def.levels.size() - 1)].start;
    }
    return 1;
}

int Reader::currentCodePage() const
{
    const int font = stack_.back().chars.font >= 0 ? stack_.back().chars.font : defaultFont_;
    if (font >= 0) {
        const int index = fontIndex_.value(font, -1);
        if (index >= 0 && fonts_[size_t(index)].codePage > 0) return fonts_[size_t(index)].codePage;
    }
    return docCodePage_;
}

QString Reader::fontName(const Font& font) const
{
    const int cp = font.codePage > 0 ? font.codePage : docCodePage_;
    return (font.text + text::fromCodepage(cp, font.name)).trimmed();
}

QTextCharFormat Reader::charFormat(const CharState& chars)
{
    if (!formatValid_) {
        formats_.clear();
        formatValid_ = true;
    }
    for (const auto& [state, format] : formats_)
        if (state == chars) return format;
    // A document of many formats keeps the cache small: it starts again.
    constexpr size_t kMaxFormats = 64;
    if (formats_.size() >= kMaxFormats) formats_.clear();
    QTextCharFormat f;
    // Text that names no font is in the document's default one (\deff),
    // when its font table has it.
    const int font = chars.font >= 0 ? chars.font : defaultFont_;
    if (font >= 0) {
        const int index = fontIndex_.value(font, -1);
        if (index >= 0) {
            const QString name = fontName(fonts_[size_t(index)]);
            if (!name.isEmpty()) f.setFontFamilies(QStringList{name});
        }
    }
    if (chars.halfPoints > 0) f.setFontPointSize(chars.halfPoints / 2.0);
    if (chars.bold >= 0) f.setFontWeight(chars.bold ? QFont::Bold : QFont::Normal);
    if (chars.italic >= 0) f.setFontItalic(chars.italic);
    if (chars.underline >= 0) f.setFontUnderline(chars.underline);
    if (chars.strike >= 0) f.setFontStrikeOut(chars.strike);
    if (chars.vertical >= 0) {
        static constexpr QTextCharFormat::VerticalAlignment kVertical[] = {
            QTextCharFormat::AlignNormal, QTextCharFormat::AlignSuperScript,
            QTextCharFormat::AlignSubScript};
        f.setVerticalAlignment(kVertical[chars.vertical]);
    }
    if (chars.color >= 0 && size_t(chars.color) < colors_.size() &&
        colors_[size_t(chars.color)].isValid())
        f.setForeground(colors_[size_t(chars.color)]);
    if (chars.background > 0 && size_t(chars.background) < colors_.size() &&
        colors_[size_t(chars.background)].isValid())
        f.setBackground(colors_[size_t(chars.background)]);
    formats_.emplace_back(chars, f);
    return f;
}

} // namespace rtf
