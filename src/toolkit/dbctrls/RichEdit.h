// The toolkit's rich-text editor: a QTextEdit with the operations of the
// rich edit the program was built on: paragraph and character attributes
// of the selection in points, with the rich edit's meaning of the indents;
// lines counted as shown; clipboard, undo, streaming the whole content in
// and out as RTF or plain text; the formatting rectangle.
#pragma once

#include <functional>
#include <QColor>
#include <QString>
#include <QTextEdit>
#include <stdexcept>

namespace dbctrls {

// Streaming the content in or out failed: "Failed to Load Stream",
// "Failed to Save Stream".
class StreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A notes file that cannot be opened or created; the text names the file
// and the system's reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Paragraph alignment, numbered as the rich edit numbers it.
enum class Alignment { Left = 0, Right = 1, Center = 2, Justify = 3 };
enum class Numbering { None, Bullet };

// In whole points. firstIndent: the first line, from the left edge of the
// text; leftIndent: the following lines, relative to the first line;
// rightIndent: from the right edge.
struct ParagraphAttributes {
    Alignment alignment = Alignment::Left;
    Numbering numbering = Numbering::None;
    int firstIndent = 0;
    int leftIndent = 0;
    int rightIndent = 0;
};

struct CharacterAttributes {
    QString fontName;
    int size = 0; // points
    QColor color;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

class RichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit RichEdit(QWidget* parent = nullptr);

    // The editor's own read-only state: typing and editing commands are
    // refused, the caret, keyboard selection and copying still work. Hides
    // QTextEdit::setReadOnly, which would drop the caret.
    void setReadOnly(bool on);

    // The control's font and text colour: what text that sets none of its
    // own is shown in, and what the RTF of such text is written with.
    void setControlFont(const QFont& font, const QColor& color);
    QColor controlColor() const;

    // Streams use plain text instead of RTF when true (false by default).
    bool plainTextStreaming() const { return plainTextStreaming_; }
    void setPlainTextStreaming(bool on) { plainTextStreaming_ = on; }

    // Paragraph attributes of the selection's first paragraph; the setters
    // act on every paragraph of the selection.
    ParagraphAttributes paragraph() const;
    void setParagraphAlignment(Alignment alignment);
    // Bullets on raise a left indent below 10 points to 10; off sets it to 0.
    void setNumbering(Numbering numbering);
    void setFirstIndent(int points);
    void setLeftIndent(int points);
    void setRightIndent(int points);

    // Character attributes of the selection's first character, or of the
    // text typed next when nothing is selected; attributes the text does not
    // set come from the control's font. The setters act on the selection,
    // or on the text typed next.
    CharacterAttributes selection() const;
    void setSelectionFontName(const QString& name);
    void setSelectionSize(int points);
    void setSelectionColor(const QColor& color);
    void setSelectionBold(bool on);
    void setSelectionItalic(bool on);
    void setSelectionUnderline(bool on);
    // Name, size and style of the font, and the colour (the font dialog's choice).
    void setSelectionFont(const QFont& font, const QColor& color);

    int selectionStart() const;
    int selectionLength() const;
    void setSelection(int start, int length);
    // The line (from 0) that holds a character position, wrapped lines
    // counted as shown; the position of a line's first character, or -1
    // past the last line.
    int lineFromPosition(int position) const;
    int lineStart(int line) const;

    bool canUndo() const;
    // Whether the clipboard holds something the editor can paste, whatever
    // its format.
    bool canPasteClipboard() const;
    // The editing commands; cut and paste first call prepareEdit().
    void undo();
    void cut();
    void copy();
    void paste();
    // Empties the content; the text typed next keeps the current format.
    void clear();

    // The whole content. Loading reads RTF, then plain text when the bytes
    // are not RTF (the other way round with plain-text streaming); saving
    // writes RTF (plain text with plain-text streaming). Files: FileError
    // when one cannot be opened or created, StreamError "Failed to Load
    // Stream" or "Failed to Save Stream" when reading or writing fails.
    // An HTML file is read as pasted HTML is (rtf::readHtmlFile).
    void loadFromBytes(const QByteArray& bytes);
    // The same, as one step of the undo history: undo brings back the
    // content it replaced, where loadFromBytes starts a new history.
    void reloadFromBytes(const QByteArray& bytes);
    QByteArray saveToBytes() const;
    // Throws FileError, and leaves the editor empty, when the file's pictures
    // weigh more than a text may hold.
    void loadFromFile(const QString& path);
    void saveToFile(const QString& path) const;

    // Replaces the content with plain text in the control's font.
    void setContentText(const QString& text);

    // Runs the change notification as if the content had changed, for a
    // command that wants its formatting treated as an edit.
    void notifyChange() { change(); }

    // Where the text is laid out, in the editor's client coordinates (the
    // area inside the frame and scroll bars).
    QRect formattingRect() const;
    void setFormattingRect(const QRect& rect);
    QSize clientSize() const;

signals:
    // Every change of the content, typed or loaded (OnChange).
    void changed();
    // The caret or the selection moved (OnSelectionChange).
    void selectionChange();

protected:
    // Runs at every change of the content, then emits changed(). A whole
    // load or replacement counts as one change.
    virtual void change();
    // Runs before cut and paste change anything.
    virtual void prepareEdit() {}

    void keyPressEvent(QKeyEvent* event) override;
    // Draws the numbers Qt's layout leaves out (rtf::markListStarts).
    void paintEvent(QPaintEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Replaces the whole content with what `fill` puts in the document, as
    // one change, the caret at the start.
    void replaceContent(const std::function<void()>& fill);
    void contentsChanged();
    // Fills `document` from the bytes as the loads read them; true when
    // they were read as plain text.
    bool readContent(const QByteArray& bytes, QTextDocument& document) const;
    // Inserts another document's content, pictures included, at the caret.
    void insertDocument(const QTextDocument& part);
    // False, after telling the user, when pictures of `incoming` bytes in
    // place of the selection would make the text heavier than it may be.
    bool takesPictures(qsizetype incoming) const;
    // Applies `change` to the block format of each paragraph of the selection.
    template <typename Change> void changeParagraphs(Change change);

    bool plainTextStreaming_ = false;
    int silenced_ = 0; // while > 0, content changes are not reported one by one
};

} // namespace dbctrls
