// Rich Text Format in and out of a QTextDocument: read what Windows' rich
// edit, WordPad, Word, LibreOffice and pandoc write; write as the rich edit
// writes, which they all read back.
#pragma once

#include <QByteArray>
#include <QColor>
#include <stdexcept>

class QTextDocument;

namespace rtf {

// The bytes are not RTF at all (they do not start with "{\rtf"); the caller
// falls back to plain text. Damaged RTF is read as far as it goes instead.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replaces the document's content. Attributes the RTF does not set (no \f,
// no \fs, automatic colour) are left unset, so the text shows in the
// document's default font and the view's text colour.
void read(const QByteArray& bytes, QTextDocument& document);

struct WriteOptions {
    // Colour written for text whose colour is unset; invalid writes the
    // automatic colour (\cf0), which leaves it to the reader's default.
    QColor defaultColor;
};

// The whole document, every character attribute resolved against the
// document's default font so that another reader shows the same look.
QByteArray write(const QTextDocument& document, const WriteOptions& options = {});

} // namespace rtf
