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
};

} // namespace rtf
