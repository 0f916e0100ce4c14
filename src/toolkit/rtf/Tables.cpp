// Nested tables made rows of paragraphs: the content of each cell that holds
// a table is read once into lines, then put back in place of the cell's
// content.
#include "toolkit/rtf/Tables.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <vector>

namespace rtf {

namespace {

struct Run {
    QString text;
    QTextCharFormat format;
};

struct Line {
    QTextBlockFormat format;
    std::vector<Run> runs;
};

// `join`: below 0, the block starts a line; else it goes on the last line
// after that many tabs.
void addBlock(const QTextBlock& block, std::vector<Line>& lines, int join)
{
    if (join < 0 || lines.empty()) {
        QTextBlockFormat format = block.blockFormat();
        format.clearProperty(QTextFormat::ObjectIndex); // no longer in a list
        lines.push_back({format, {}});
    } else if (join > 0) {
        lines.back().runs.push_back({QString(join, u'\t'), block.charFormat()});
    }
    std::vector<Run>& runs = lines.back().runs;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        runs.push_back({it.fragment().text(), it.fragment().charFormat()});
}

bool addFrame(QTextFrame::iterator it, std::vector<Line>& lines, int join);

void addTable(const QTextTable& table, std::vector<Line>& lines)
{
    for (int r = 0; r < table.rows(); ++r) {
        int tabs = -1; // the row's first cell starts a line
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.row() != r || cell.column() != c) continue; // covered by a merged cell
            if (tabs >= 0) {
                ++tabs;
                // Empty cells at the end of a row leave no tabs behind.
                if (cell.firstPosition() == cell.lastPosition()) continue;
            }
            // After a table's rows, the next cell starts a line of its own.
            tabs = addFrame(cell.begin(), lines, tabs) ? -1 : 0;
        }
    }
}

// The content from `it` to the end of its frame or cell; its first
// paragraph joins the last line as addBlock says. True when it ends with a
// table.
bool addFrame(QTextFrame::iterator it, std::vector<Line>& lines, int join)
{
    bool afterTable = false;
    bool endsWithTable = false;
    for (; !it.atEnd(); ++it) {
        if (const QTextFrame* frame = it.currentFrame()) {
            if (const auto* table = qobject_cast<const QTextTable*>(frame))
                addTable(*table, lines);
            else
                addFrame(frame->begin(), lines, -1);
            join = -1;
            afterTable = endsWithTable = true;
            continue;
        }
        const QTextBlock block = it.currentBlock();
        QTextFrame::iterator next = it;
        ++next;
        const bool beforeTable = !next.atEnd() && next.currentFrame();
        if (block.length() <= 1 && (afterTable || beforeTable)) {
            afterTable = false;
            continue; // only the place the table stood in
        }
        addBlock(block, lines, join);
        join = -1;
        afterTable = endsWithTable = false;
    }
    return endsWithTable;
}

void flattenCell(QTextDocument& document, const QTextTableCell& cell)
{
    std::vector<Line> lines;
    addFrame(cell.begin(), lines, -1);
    QTextCursor cursor(&document);
    cursor.setPosition(cell.firstPosition());
    cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    bool first = true;
    for (const Line& line : lines) {
        if (first)
            cursor.setBlockFormat(line.format);
        else
            cursor.insertBlock(line.format,
                               line.runs.empty() ? QTextCharFormat() : line.runs.front().format);
        first = false;
        for (const Run& run : line.runs) {
            if (run.format.isImageFormat()) {
                for (qsizetype i = 0; i < run.text.size(); ++i)
                    cursor.insertImage(run.format.toImageFormat());
            } else {
                cursor.insertText(run.text, run.format);
            }
        }
    }
}

void flattenIn(QTextDocument& document, QTextFrame& frame)
{
    for (QTextFrame* child : frame.childFrames()) {
        auto* table = qobject_cast<QTextTable*>(child);
        if (!table) {
            flattenIn(document, *child);
            continue;
        }
        // The cells that hold a table, found before any is changed.
        std::vector<QTextTableCell> cells;
        for (QTextFrame* inner : table->childFrames()) {
            const QTextTableCell cell = table->cellAt(inner->firstPosition() - 1);
            if (cell.isValid() &&
                (cells.empty() || cells.back().firstPosition() != cell.firstPosition()))
                cells.push_back(cell);
        }
        // From the last, so that the places of the others hold.
        for (auto it = cells.rbegin(); it != cells.rend(); ++it)
            flattenCell(document, table->cellAt(it->row(), it->column()));
    }
}

} // namespace

void flattenNestedTables(QTextDocument& document)
{
    flattenIn(document, *document.rootFrame());
}

} // namespace rtf
