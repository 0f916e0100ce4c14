// The RTF reader behind rtf::read: one pass over the bytes, building the
// document with a cursor as it goes.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextList>
#include <QTextListFormat>
#include <vector>

class QTextDocument;
class QTextList;
class QTextTable;

namespace rtf {

class Reader {
public:
    Reader(const QByteArray& bytes, QTextDocument& document);
    void run();

private:
    // Where the text of a group goes.
    enum class Dest : quint8 { Body, FontTable, ColorTable, Pn, ListTable, ListOverrides, Pict };

    // Character attributes; -1 is "not set by the document".
    struct CharState {
        int font = -1;
        int halfPoints = -1;
        int color = -1;
        int background = -1; // highlight or character shading; -1 for none
        qint8 bold = -1;
        qint8 italic = -1;
        qint8 underline = -1;
        qint8 strike = -1;
        qint8 vertical = -1; // 0 normal, 1 superscript, 2 subscript
        bool hidden = false;
        bool operator==(const CharState&) const = default;
    };

    struct ParaState {
        qint8 align = 0; // 0 left, 1 right, 2 centre, 3 justified
        int left = 0;
        int first = 0;
        int right = 0;
        int before = 0;
        int after = 0;
        int ls = 0; // Word's list override number, 0 for none
        int level = 0;
        qint8 pn = 0;         // 0 none, else a QTextListFormat::Style from \pn
        int pnGroup = 0;      // which {\*\pn} group set it: each one starts a list,
        int pnStart = 1;      // unless its first number goes on from the list before
        bool inTable = false; // \intbl: the paragraph is in a table's cell
        bool operator==(const ParaState&) const = default;
    };

    struct State {
        CharState chars;
        ParaState para;
        Dest dest = Dest::Body;
        int uc = 1;
    };

    struct Font {
        QString text;    // the name as far as decoded (up to a \uN)
        QByteArray name; // bytes of the name still to decode
        int codePage = 0;
        bool named = false; // the name's closing ';' was seen
    };

    // A {\pict} group being read: its data, hex or \bin, and its sizes.
    struct Pict {
        enum Kind : quint8 { Unknown, Png, Jpeg, Wmf, Emf, Dib };
        Kind kind = Unknown;
        int picw = 0, pich = 0;         // pixels; for a metafile, hundredths of a millimetre
        int goalw = 0, goalh = 0;       // the shown size, in twips
        int scalex = 100, scaley = 100; // percent
        QByteArray data;
        int nibble = -1; // the high half of a byte whose low half is still to come
        bool tooLarge = false;
    };

    // A cell as \trowd defines it: its right edge, in twips, and whether
    // it is merged with the cells after or below it (1, \clmgf and
    // \clvmgf) or with those before or above it (2, \clmrg and \clvmrg).
    struct CellDef {
        int right = 0;
        quint8 across = 0;
        quint8 down = 0;
    };
    // Where a cell of the row stands among the table's columns.
    struct Placed {
        int column;
        int span;
    };
    // A merge down that goes on at a column: the row it began in, the
    // columns it spans and the last row it takes so far.
    struct Down {
        int row = -1;
        int span = 0;
        int last = -1;
    };

    struct ListLevel {
        int nfc = 0;
        int start = 1; // \levelstartat
    };
    struct ListDef {
        int id = 0;
        std::vector<ListLevel> levels;
    };

    void parse();
    void openGroup();
    void closeGroup();
    void skipGroup();
    void controlWord(const char* name, int length, bool hasParam, int param);
    void controlSymbol(char c);
    void ignorableDestination(const char* name, int length);

    void addBytes(const char* data, qsizetype length);
    void addByte(char byte);
    void addChar(char16_t c);
    void decodeBytes();
    void flushRun();
    void beginText();
    void endParagraph();
    void endDocument();
    void applyParagraph();
    void addPictData(const char* data, qsizetype length, bool hex);
    void endPicture();
    void syncTable();
    void openTable();
    void closeTable();
    void enterCell();
    void endCell();
    void startRow();
    void finishRow();
    int nextColumn();
    int columnOfEdge(int right);
    void mergeCells(int row, int column, int rows, int columns);
    void endTable();
    void endMergeDown(int column);
    void columnWidths();
    QTextCharFormat charFormat(const CharState& chars);
    int listStyleOf(const ParaState& para) const;
    int listStartOf(const ParaState& para) const; // of a Word list (\ls)
    int currentCodePage() const;
    QString fontName(const Font& font) const;

    State& state() { return stack_.back(); }
    bool inBody() const { return stack_.back().dest == Dest::Body && !stack_.back().chars.hidden; }

    const char* p_;
    const char* end_;
    QTextDocument& doc_;
    QTextCursor cursor_;

    std::vector<State> stack_;
    int overflowDepth_ = 0;      // groups beyond the depth we keep state for
    bool ignorableNext_ = false; // after \*: skip the group unless the word is known
    int ucSkip_ = 0;             // fallback characters still to skip after \uN
    int pnOwner_ = -1;           // the group whose paragraph a {\*\pn} group describes
    int pnGroups_ = 0;           // {\*\pn} groups seen so far

    int docCodePage_ = 1252;
    int defaultFont_ = -1; // \deff
    std::vector<Font> fonts_;
    QHash<int, int> fontIndex_; // \fN to its place in fonts_
    int currentFont_ = -1;      // entry being read in the font table
    std::vector<QColor> colors_;
    int red_ = -1, green_ = -1, blue_ = -1;

    Pict pict_;
    bool shpPictPending_ = false; // a {\*\shppict} showed nothing: its {\nonshppict} is read

    std::vector<ListDef> lists_;
    QHash<int, int> overrideToList_; // \lsN to \listid
    int overrideListId_ = 0;
    int overrideLs_ = 0;

    // Text read but not yet in the document, all in the attributes of runState_.
    QString run_;
    QByteArray bytes_;
    int bytesCodePage_ = 1252;
    CharState runState_;
    // The formats made so far, by attributes: a document goes back and forth
    // between a few of them, and the same format object each time spares
    // building it again and the document hashing it again. Emptied when the
    // font or colour table changes.
    std::vector<std::pair<CharState, QTextCharFormat>> formats_;
    bool formatValid_ = false;
    // The paragraph format last made, with the attributes it was made of.
    ParaState blockState_;
    bool blockListed_ = false;
    QTextBlockFormat blockFormat_;
    bool blockValid_ = false;

    bool paragraphPending_ = false; // \par seen; the next text opens a paragraph
    // The table being read: the paragraphs marked \intbl go into its cells.
    QTextTable* table_ = nullptr;
    int row_ = 0, cell_ = 0;        // the cell (of its row) the next content goes into
    bool inCell_ = false;           // the cursor stands in that cell
    bool rowDone_ = false;          // \row seen: more content in a table opens a row
    std::vector<CellDef> rowCells_; // the cells of the last \trowd
    CellDef nextCell_;              // what the next \cellx ends
    std::vector<CellDef> rowDefs_;  // the cells of the row being read
    std::vector<Placed> placed_;    // where they stand
    std::vector<int> edges_;        // the right edges of the table's columns, in twips
    std::vector<Down> down_;        // a column's merge down going on, if any
    bool nestedCellEnded_ = false;  // \nestcell: the row's next content follows a tab
    bool nestedRowEnded_ = false;   // \nestrow: the paragraph pending is no empty one
    // A list's object goes when its last item leaves it (a paragraph whose
    // attributes are given again): these follow it.
    QPointer<QTextList> lastList_;
    int lastListKey_ = 0;
    int lastPnGroup_ = 0;
    QHash<int, QPointer<QTextList>> wordLists_;
};

} // namespace rtf
