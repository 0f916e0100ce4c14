// The RTF writer behind rtf::write: the body first, collecting the fonts
// and colours it uses, then the header with their tables.
#pragma once

#include "toolkit/rtf/Rtf.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QTextBlock>
#include <unordered_map>
#include <vector>

class QTextDocument;
class QTextCharFormat;
class QTextImageFormat;
class QTextFrame;
class QTextTable;

namespace rtf {

class Writer {
public:
    Writer(const QTextDocument& document, const WriteOptions& options);
    QByteArray run();

private:
    struct CharProps {
        int font = 0;
        int halfPoints = 24;
        int color = 0;
        int highlight = 0; // colour index, 0 for none
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strike = false;
        int vertical = 0;
        bool operator==(const CharProps&) const = default;
    };
    struct ParaProps {
        int align = 0;
        int left = 0;
        int first = 0;
        int right = 0;
        int before = 0;
        int after = 0;
        int list = 0; // QTextListFormat::Style, 0 for none
        bool operator==(const ParaProps&) const = default;
    };

    // In a table's cell, a paragraph is marked \intbl and the cell's last one
    // ends with \cell rather than \par.
    enum class Place { Body, Cell, CellEnd };
    void writeFrame(const QTextFrame& frame);
    void writeTable(const QTextTable& table);
    void writeBlock(const QTextBlock& block, Place place = Place::Body);
    void writeListText(const QTextBlock& block, int style);
    // Word's list table and its overrides, for the lists the body used.
    void writeListTable(QByteArray& out) const;
    // The nesting level of each list, from the indents of its items.
    void findListLevels();
    int listNumber(const QTextList* list); // \lsN, from 1
    void writePicture(const QTextImageFormat& format);
    void writeCharProps(const CharProps& props);
    void writeText(QStringView text);
    void word(const char* name);
    void word(const char* name, int param);
    const CharProps& propsOf(const QTextCharFormat& format, int formatIndex);
    int fontIndex(const QString& name);
    int colorIndex(const QColor& color);
    int symbolFont();

    const QTextDocument& doc_;
    WriteOptions options_;
    QFont defaultFont_;
    QByteArray body_;
    bool needSpace_ = false;

    QStringList fonts_;
    QHash<QString, int> fontIndex_;
    std::vector<QColor> colors_; // after the automatic colour at index 0
    std::unordered_map<int, CharProps> propsCache_;

    CharProps written_;
    bool charsKnown_ = false;
    ParaProps para_;
    bool paraKnown_ = false;
    const void* paraList_ = nullptr;

    // Each outermost list of the document is one list of Word's list table,
    // with its own override, so that readers number each on its own; the
    // lists nested in it are its deeper levels when they fit the level
    // (readers number a level afresh after each item above it), else lists
    // of their own.
    struct LevelOut {
        int style = 0;
        int start = 1;
        QString prefix, suffix;
        bool operator==(const LevelOut&) const = default;
    };
    struct ListOut {
        LevelOut levels[9];
        bool used[9] = {};
    };
    std::vector<ListOut> listsOut_;
    QHash<const QTextList*, int> listNumbers_;
    QHash<const QTextList*, int> listLevels_;
    QHash<const QTextList*, const QTextList*> listRoots_; // the outermost list around each
};

} // namespace rtf
