// A small RTF writer for the sample bodies: documents shaped the way the
// Windows rich edit control (WordPad) streams them, one Arial font, the Symbol
// font for bullets, a colour table and Windows-1252 text escaped as \'hh.
#pragma once

#include "SampleError.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

namespace mkdb {

class RtfBuilder {
public:
    struct Format {
        bool bold = false;
        bool italic = false;
        int colour = 0; // index in the colour table; 0 is the automatic colour
        int size = 20;  // half-points, as \fs counts them
    };
    enum class Paragraph { Plain, Bullet };

    // colours become entries 1, 2, ... of the colour table.
    explicit RtfBuilder(const QList<QColor>& colours = {});

    // A paragraph of the given kind, closed by the next one or by document().
    void beginParagraph(Paragraph kind = Paragraph::Plain);
    void addText(const QString& text, const Format& format);
    void endParagraph();

    // The whole document, closing the open paragraph if any.
    QByteArray document();

    // Text as RTF: \ { } escaped, a tab as \tab, bytes above 127 as \'hh in
    // Windows-1252. Throws SampleError for a character the code page lacks or a
    // line break (paragraphs are made with beginParagraph).
    static QByteArray escape(QStringView text);

private:
    void control(const char* word, int value);
    void control(const char* word);

    QList<QColor> colours_;
    QByteArray body_;
    Format current_;
    bool started_ = false;     // \viewkind4\uc1\pard written
    bool fontWritten_ = false; // \f0 written before the first text
    bool open_ = false;        // a paragraph is open
    bool delimit_ = false;     // the body ends with a control word
    Paragraph kind_ = Paragraph::Plain;
    bool numbering_ = false; // the \pn group stands since the last \pard
};

} // namespace mkdb
