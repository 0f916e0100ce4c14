// The rich-text editor's operations over QTextEdit and its document. Units:
// the attributes are in points; the document keeps indents as pixels at 96
// per inch (toolkit/rtf/Paragraph.h), the rich edit in twips.
#include "toolkit/dbctrls/RichEdit.h"

#include "toolkit/rtf/Html.h"
#include "toolkit/rtf/Images.h"
#include "toolkit/rtf/Paragraph.h"
#include "toolkit/rtf/Rtf.h"
#include "toolkit/text/Codepage.h"
#include "toolkit/text/SystemError.h"
#include "toolkit/ui/Ui.h"

#include <cmath>
#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPaintEvent>
#include <QSaveFile>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextList>

namespace dbctrls {

namespace {

// The clipboard formats taken as RTF, tried in this order on paste; canInsertFromMimeData accepts
// any of them, and createMimeDataFromSelection writes the first two under the same bytes.
const char* const kRtfMimeTypes[] = {"text/rtf", "application/rtf", "text/richtext"};

// The largest font the rich edit takes, in points.
constexpr int kMaxPoints = 1638;

// A twips value in whole points, truncated as the rich edit does.
int toPoints(int twips)
{
    // Integer division truncates toward zero: 250 twips gives 12 points, and -250 gives -12, not
    // -13.
    return twips / 20;
}

// Only the three marker styles without numbers count, so setNumbering never joins or keeps a
// numbered list when bullets are asked for.
bool isBulletStyle(int style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
           style == QTextListFormat::ListSquare;
}

QString decodePlainText(QByteArray bytes)
{
    // A UTF-8 byte order mark is dropped so it does not become a character at the start of the
    // text.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    // Stateless: the whole buffer is decoded in one call, and hasError afterwards tells whether
    // any sequence in it was invalid.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Bytes that are not valid UTF-8 are read again from the start as Windows-1252, so one stray
    // byte makes the whole text a Windows-1252 reading.
    if (utf8.hasError()) text = text::fromCp1252(bytes);
    // CRLF is replaced before lone CR, so "a\r\nb" becomes "a\nb", one line break rather than two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    // Characters the document keeps for its own structure.
    text.removeIf([](QChar c) {
        return c.unicode() == 0 || c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1 ||
               c.unicode() == 0xFFFC;
    });
    return text;
}

// A page saved by a browser or an office program: by its name, or by its
// first tag when the name says nothing.
bool isHtmlFile(const QString& path, const QByteArray& bytes)
{
    // An RTF header decides before the name does: an .htm file holding RTF goes to the RTF reader.
    if (bytes.startsWith("{\\rtf")) return false;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm") ||
        suffix == QLatin1String("xhtml"))
        return true;
    // Only the first 512 bytes are looked at, trimmed and lower-cased; trimming leaves a byte
    // order mark in place, hence the second check.
    QByteArray head = bytes.left(512).trimmed().toLower();
    // After the mark the head is trimmed again, so whitespace between the mark and the first tag
    // is skipped too.
    if (head.startsWith("\xEF\xBB\xBF")) head = head.mid(3).trimmed();
    return head.startsWith("<!doctype html") || head.startsWith("<html");
}

} // namespace

RichEdit::RichEdit(QWidget* parent) : QTextEdit(parent)
{
    // The document's own margin is kept to one pixel; further space around the text comes from the
    // viewport margins set by setFormattingRect.
    document()->setDocumentMargin(1);
    // Installed before any content is read, so pictures loaded later resolve through this
    // document's handler.
    rtf::installImageHandler(*document());
    // The formatting rectangle's margins are painted as the text area.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // textChanged goes through contentsChanged, which drops it while replaceContent is running.
    connect(this, &QTextEdit::textChanged, this, &RichEdit::contentsChanged);
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichEdit::selectionChange);
}

void RichEdit::setReadOnly(bool on)
{
    QTextEdit::setReadOnly(on);
    if (on) {
        // Keyboard selection is added to mouse selection, so read-only text can still be selected
        // and copied with the keys; switching read-only off leaves QTextEdit's own editing flags.
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // The viewport is given the text cursor shape explicitly while read-only.
        viewport()->setCursor(Qt::IBeamCursor);
    }
}

void RichEdit::setControlFont(const QFont& font, const QColor& color)
{
    // The font becomes the widget font and the color the palette's Text role, which controlColor
    // reads back for text with no color of its own.
    setFont(font);
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

QColor RichEdit::controlColor() const
{
    return palette().color(QPalette::Text);
}

void RichEdit::contentsChanged()
{
    // silenced_ is a counter, not a flag, so nested replaceContent calls stay quiet until the
    // outermost one ends.
    if (silenced_ == 0) change();
}

void RichEdit::change()
{
    emit changed();
}

void RichEdit::replaceContent(const std::function<void()>& fill)
{
    {
        ++silenced_;
        // The guard lowers the counter even when fill throws; the exception then passes on and no
        // changed signal is sent.
        const auto loud = qScopeGuard([this] { --silenced_; });
        fill();
        // The cursor goes to the start of the new content while still silenced, so that move emits
        // no changed signal either.
        QTextCursor start(document());
        setTextCursor(start);
    }
    // One changed signal for the whole replacement, sent after the counter is back to its earlier
    // value.
    change();
}

// --- paragraph attributes --------------------------------------------------

ParagraphAttributes RichEdit::paragraph() const
{
    // The paragraph holding the selection's start stands for the whole selection.
    const QTextBlock block = document()->findBlock(textCursor().selectionStart());
    const QTextBlockFormat format = block.blockFormat();
    ParagraphAttributes p;
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    // Anything not matched here, AlignLeft included, leaves the alignment ParagraphAttributes
    // starts with.
    if (align & Qt::AlignJustify)
        p.alignment = Alignment::Justify;
    else if (align & Qt::AlignHCenter)
        p.alignment = Alignment::Center;
    else if (align & Qt::AlignRight)
        p.alignment = Alignment::Right;
    // A paragraph in any list, numbered or not, reads as Bullet.
    p.numbering = block.textList() ? Numbering::Bullet : Numbering::None;
    const rtf::Indents in = rtf::indents(format, block.textList() != nullptr);
    // Twips from rtf::indents: the first line starts at left + first, the following lines sit
    // -first past it. Example: left 400, first -200 gives firstIndent 10 and leftIndent 10 points.
    p.firstIndent = toPoints(in.left + in.first);
    p.leftIndent = toPoints(-in.first);
    p.rightIndent = toPoints(in.right);
    return p;
}

template <typename Change> void RichEdit::changeParagraphs(Change change)
{
    // Every block from the one holding the selection's start through the one holding its end is
    // changed, inside one edit block, so one undo reverts them all.
    const QTextCursor selection = textCursor();
    const int end = selection.selectionEnd();
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (QTextBlock b = document()->findBlock(selection.selectionStart());
         b.isValid() && b.position() <= end; b = b.next()) {
        QTextBlockFormat format = b.blockFormat();
        change(b, format);
        // change edits a copy; the format takes effect only when written back through a cursor on
        // the block.
        QTextCursor(b).setBlockFormat(format);
    }
    edit.endEditBlock();
}

void RichEdit::setParagraphAlignment(Alignment alignment)
{
    // Indexed by the enum's numeric value, so the table's order must match the order of
    // Alignment's values.
    static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter,
                                               Qt::AlignJustify};
    changeParagraphs(
        [&](const QTextBlock&, QTextBlockFormat& f) { f.setAlignment(kAlign[int(alignment)]); });
}

void RichEdit::setFirstIndent(int points)
{
    changeParagraphs([&](const QTextBlock& b, QTextBlockFormat& f) {
        const bool inList = b.textList() != nullptr;
        rtf::Indents in = rtf::indents(f, inList);
        // The first line moves; the following lines keep their offset from it.
        in.left = points * 20 - in.first;
        rtf::setIndents(f, inList, in);
    });
}

void RichEdit::setLeftIndent(int points)
{
    changeParagraphs([&](const QTextBlock& b, QTextBlockFormat& f) {
        const bool inList = b.textList() != nullptr;
        rtf::Indents in = rtf::indents(f, inList);
        // Example: left 400, first -200; setLeftIndent(5) gives first -100 and left 300, so the
        // first line stays at 200 and the rest move to 300.
        const int start = in.left + in.first; // the first line stays
        in.first = -points * 20;
        in.left = start + points * 20;
        rtf::setIndents(f, inList, in);
    });
}

void RichEdit::setRightIndent(int points)
{
    changeParagraphs([&](const QTextBlock& b, QTextBlockFormat& f) {
        const bool inList = b.textList() != nullptr;
        rtf::Indents in = rtf::indents(f, inList);
        // Only the right indent changes; the left and first-line values go back as read.
        in.right = points * 20;
        rtf::setIndents(f, inList, in);
    });
}

void RichEdit::setNumbering(Numbering numbering)
{
    // The edit blocks opened by setLeftIndent nest inside this one, so one undo reverts both the
    // indent change and the list change.
    QTextCursor edit(document());
    edit.beginEditBlock();
    if (numbering == Numbering::Bullet) {
        // Bullets need at least 10 points between the first line and the rest; paragraph reads
        // only the block at the selection's start, so that block decides for all. Removing
        // numbering sets the offset to 0.
        if (paragraph().leftIndent < 10) setLeftIndent(10);
    } else {
        setLeftIndent(0);
    }

    const QTextCursor selection = textCursor();
    const int end = selection.selectionEnd();
    const QTextBlock first = document()->findBlock(selection.selectionStart());
    // New bullets join a bullet list just above them.
    QTextList* list = nullptr;
    if (numbering == Numbering::Bullet) {
        // Only the paragraph just before the selection is looked at, and only if it is in a bullet
        // list.
        const QTextBlock above = first.previous();
        if (above.isValid() && above.textList() &&
            isBulletStyle(above.textList()->format().style()))
            list = above.textList();
    }
    for (QTextBlock b = first; b.isValid() && b.position() <= end; b = b.next()) {
        QTextList* current = b.textList();
        // A paragraph already in a bullet list stays in it; if no list was found above, that list
        // becomes the one later paragraphs of the selection join.
        if (numbering == Numbering::Bullet && current && isBulletStyle(current->format().style())) {
            if (!list) list = current;
            continue;
        }
        QTextBlockFormat format = b.blockFormat();
        if (current) {
            // Leaving a list may change the block's format, so the format is read again before
            // moveOutOfList adjusts it and it is written back.
            current->remove(b);
            format = b.blockFormat();
            rtf::moveOutOfList(format);
            QTextCursor(b).setBlockFormat(format);
        }
        // With Numbering::None each paragraph stops here, out of any list.
        if (numbering == Numbering::None) continue;
        rtf::moveIntoList(format);
        QTextCursor cursor(b);
        cursor.setBlockFormat(format);
        // The first paragraph without a list to join creates a disc list, and the paragraphs after
        // it join that list, so one selection gives one list.
        if (list) {
            list->add(b);
        } else {
            QTextListFormat lf;
            lf.setStyle(QTextListFormat::ListDisc);
            // Level 0, so the list format adds no indent level to the block's own indents.
            lf.setIndent(0);
            list = cursor.createList(lf);
        }
    }
    edit.endEditBlock();
}

// --- character attributes --------------------------------------------------
// The setters merge into the selection, or into the format of the text
// typed next when nothing is selected.

CharacterAttributes RichEdit::selection() const
{
    const QTextCursor cursor = textCursor();
    QTextCharFormat format;
    if (cursor.hasSelection()) {
        QTextCursor first(document());
        // A cursor's charFormat is the format of the character before its position, so start + 1
        // reads the selection's first character.
        first.setPosition(cursor.selectionStart() + 1);
        format = first.charFormat();
    } else {
        format = currentCharFormat();
    }
    // Properties the format leaves unset are taken from the document's default font.
    const QFont font = format.font().resolve(document()->defaultFont());
    CharacterAttributes s;
    s.fontName = font.family();
    // Point size when set, else pixels at 15 twips each (1440 twips per inch, 96 pixels per inch).
    // Example: 16 px gives 240 twips, 12 points; a font with neither size gives 0.
    const double twips =
        font.pointSizeF() > 0 ? font.pointSizeF() * 20 : std::max(font.pixelSize(), 0) * 15.0;
    s.size = toPoints(int(std::lround(twips)));
    // A character with no brush of its own shows in the control color.
    s.color =
        format.foreground().style() != Qt::NoBrush ? format.foreground().color() : controlColor();
    s.bold = font.bold();
    s.italic = font.italic();
    s.underline = font.underline();
    return s;
}

void RichEdit::setSelectionFontName(const QString& name)
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{name});
    // Merging changes only the property set in f, here the family, leaving the other attributes of
    // each character as they are.
    mergeCurrentCharFormat(f);
}

void RichEdit::setSelectionSize(int points)
{
    QTextCharFormat f;
    // Out-of-range sizes are clamped: 0 or less gives 1, 5000 gives 1638.
    f.setFontPointSize(std::clamp(points, 1, kMaxPoints));
    mergeCurrentCharFormat(f);
}

void RichEdit::setSelectionColor(const QColor& color)
{
    QTextCharFormat f;
    f.setForeground(color);
    mergeCurrentCharFormat(f);
}

void RichEdit::setSelectionBold(bool on)
{
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeCurrentCharFormat(f);
}

void RichEdit::setSelectionItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeCurrentCharFormat(f);
}

void RichEdit::setSelectionUnderline(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeCurrentCharFormat(f);
}

void RichEdit::setSelectionFont(const QFont& font, const QColor& color)
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{font.family()});
    // Pixel sizes convert at 0.75 points per pixel: 16 px gives 12 points; a font with neither
    // size leaves the size of the text untouched.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    if (points > 0) f.setFontPointSize(std::clamp(points, 1.0, double(kMaxPoints)));
    f.setFontWeight(font.bold() ? QFont::Bold : QFont::Normal);
    f.setFontItalic(font.italic());
    f.setFontUnderline(font.underline());
    f.setFontStrikeOut(font.strikeOut());
    // An invalid color leaves the text's color as it is.
    if (color.isValid()) f.setForeground(color);
    mergeCurrentCharFormat(f);
}

// --- selection and lines ---------------------------------------------------

int RichEdit::selectionStart() const
{
    return textCursor().selectionStart();
}

int RichEdit::selectionLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void RichEdit::setSelection(int start, int length)
{
    // characterCount includes the final paragraph separator, so last is the position after the
    // last character. Example: in "abc" (count 4), setSelection(2, 10) selects positions 2 to 3.
    const int last = document()->characterCount() - 1;
    QTextCursor c(document());
    c.setPosition(std::clamp(start, 0, last));
    // The first position is the anchor and the second the cursor end; a negative length therefore
    // selects backwards from start.
    c.setPosition(std::clamp(start + length, 0, last), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

int RichEdit::lineFromPosition(int position) const
{
    QTextDocument* doc = document();
    position = std::clamp(position, 0, doc->characterCount() - 1);
    const QTextBlock target = doc->findBlock(position);
    doc->documentLayout()->blockBoundingRect(target); // lays the text out up to it
    int line = 0;
    // Each block before the target adds its line count, at least one. Example: blocks of 3 and 1
    // lines, then a position on the second line of the third block: 3 + 1 + 1 = 5.
    for (QTextBlock b = doc->begin(); b.isValid() && b != target; b = b.next())
        line += std::max(1, b.layout()->lineCount());
    const QTextLine inBlock = target.layout()->lineForTextPosition(position - target.position());
    // A position that has no line in its block counts as the block's first line.
    return line + (inBlock.isValid() ? inBlock.lineNumber() : 0);
}

int RichEdit::lineStart(int line) const
{
    // A negative line, like one past the last line, gives -1.
    if (line < 0) return -1;
    QTextDocument* doc = document();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // A block not laid out yet has no lines: the text is laid out up
        // to it, not further, so that a line near the start of a long text
        // does not wait for the whole of it.
        int lines = b.layout()->lineCount();
        if (lines == 0) {
            layout->blockBoundingRect(b);
            lines = b.layout()->lineCount();
        }
        if (line < std::max(1, lines))
            return b.position() + (lines > 0 ? b.layout()->lineAt(line).textStart() : 0);
        line -= std::max(1, lines);
    }
    return -1;
}

// --- editing commands ------------------------------------------------------

bool RichEdit::canUndo() const
{
    // Undo is offered only when editable, matching undo, which does nothing on read-only text.
    return !isReadOnly() && document()->isUndoAvailable();
}

bool RichEdit::canPasteClipboard() const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // An empty clipboard gives no mime data, and so no paste.
    return data && canInsertFromMimeData(data);
}

void RichEdit::undo()
{
    if (!isReadOnly()) QTextEdit::undo();
}

void RichEdit::cut()
{
    // prepareEdit comes before the commands that change the content, cut and paste, and not before
    // copy.
    prepareEdit();
    QTextEdit::cut();
}

void RichEdit::copy()
{
    QTextEdit::copy();
}

void RichEdit::paste()
{
    prepareEdit();
    QTextEdit::paste();
}

void RichEdit::clear()
{
    // document()->clear also resets the formats, so the format of text typed next is saved and put
    // back around it.
    const QTextCharFormat keep = currentCharFormat();
    replaceContent([this] { document()->clear(); });
    setCurrentCharFormat(keep);
}

void RichEdit::keyPressEvent(QKeyEvent* event)
{
    // A read-only editor keeps its text, also against the undo keys.
    if (isReadOnly() &&
        (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))) {
        // Accepted, the undo and redo keys go neither to QTextEdit nor to the widgets holding the
        // editor.
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void RichEdit::paintEvent(QPaintEvent* event)
{
    // The numbers of blocks for which rtf::ownItemNumber holds are drawn after QTextEdit has
    // painted, so they lie on top of its output.
    QTextEdit::paintEvent(event);
    QTextDocument* doc = document();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    // Where QTextEdit puts the document in the viewport.
    const QPointF offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const QRectF dirty = event->rect();
    QPainter painter(viewport());
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (!rtf::ownItemNumber(block)) continue;
        const QRectF box = layout->blockBoundingRect(block).translated(offset);
        // Every block is visited on each paint; only those whose rectangle crosses the area being
        // repainted are drawn.
        if (box.bottom() < dirty.top() || box.top() > dirty.bottom()) continue;
        rtf::drawItemNumber(painter, block, box.topLeft(), palette().color(QPalette::Text));
    }
}

bool RichEdit::canInsertFromMimeData(const QMimeData* source) const
{
    for (const char* type : kRtfMimeTypes)
        if (source->hasFormat(QLatin1String(type))) return true;
    // RTF formats and images are accepted even when QTextEdit alone would refuse the data.
    return source->hasImage() || QTextEdit::canInsertFromMimeData(source);
}

QMimeData* RichEdit::createMimeDataFromSelection() const
{
    // Qt's own mime data lists a fixed set of formats: build a plain one.
    auto* data = new QMimeData;
    const QTextDocumentFragment fragment = textCursor().selection();
    data->setText(fragment.toPlainText());
    data->setHtml(fragment.toHtml());
    QTextDocument part;
    // The copy gets the editor's default font, so runs with no font of their own are written in
    // it.
    part.setDefaultFont(document()->defaultFont());
    QTextCursor(&part).insertFragment(fragment);
    // Pictures are copied into the part so the RTF writer finds the images its fragment names.
    rtf::copyImages(*document(), part);
    // The writer gets the control color, the color in which text with no color of its own is
    // shown.
    const QByteArray bytes = rtf::write(part, rtf::WriteOptions{controlColor()});
    data->setData(QStringLiteral("text/rtf"), bytes);
    data->setData(QStringLiteral("application/rtf"), bytes);
    return data;
}

void RichEdit::insertFromMimeData(const QMimeData* source)
{
    // Read-only text takes no drop or paste at all.
    if (isReadOnly() || !source) return;
    for (const char* type : kRtfMimeTypes) {
        if (!source->hasFormat(QLatin1String(type))) continue;
        QTextDocument part;
        part.setDefaultFont(document()->defaultFont());
        try {
            rtf::read(source->data(QLatin1String(type)), part);
        } catch (const rtf::Error&) {
            // RTF that cannot be read in one format falls through to the next RTF format, then to
            // HTML, image and Qt's own handling.
            continue;
        }
        insertDocument(part);
        return;
    }
    // HTML is read here rather than by Qt, so that its pictures come with it
    // and nothing is fetched.
    if (source->hasHtml()) {
        QTextDocument part;
        part.setDefaultFont(document()->defaultFont());
        rtf::readHtml(source->html(), part,
                      source->hasImage() ? qvariant_cast<QImage>(source->imageData()) : QImage());
        insertDocument(part);
        return;
    }
    if (source->hasImage()) {
        const QTextImageFormat image =
            rtf::addImage(*document(), qvariant_cast<QImage>(source->imageData()));
        // An empty name means addImage gave no image; an image over the picture budget is not
        // inserted either.
        if (image.name().isEmpty() ||
            !takesPictures(rtf::imageFile(*document(), image.name()).size()))
            return;
        QTextCursor cursor = textCursor();
        cursor.insertImage(image);
        setTextCursor(cursor);
        ensureCursorVisible();
        return;
    }
    // Everything else, plain text among it, is left to QTextEdit.
    QTextEdit::insertFromMimeData(source);
}

bool RichEdit::takesPictures(qsizetype incoming) const
{
    // Content without pictures is always taken, whatever the document already holds.
    if (incoming == 0) return true;
    const QTextCursor cursor = textCursor();
    // The selection is replaced by the insertion, so its pictures do not count. Example: a
    // document with 8 MB of pictures, 3 MB of them selected, taking 4 MB checks 9 MB against the
    // limit.
    const qsizetype kept =
        rtf::imageBytes(*document()) -
        rtf::imageBytes(*document(), cursor.selectionStart(), cursor.selectionEnd());
    if (kept + incoming <= rtf::kMaxTextImageBytes) return true;
    ui::showMessage(QStringLiteral("Ce contenu n'est pas ajouté : les images du texte "
                                   "dépasseraient %1 Mo.")
                        .arg(rtf::kMaxTextImageBytes >> 20));
    return false;
}

void RichEdit::insertDocument(const QTextDocument& part)
{
    // The pictures are checked before anything is copied, so a refused insertion leaves the
    // document as it was.
    if (!takesPictures(rtf::imageBytes(part))) return;
    // The images go in before the fragment, so the names the fragment uses resolve when it is
    // inserted.
    rtf::copyImages(part, *document());
    QTextCursor cursor = textCursor();
    cursor.insertFragment(QTextDocumentFragment(&part));
    setTextCursor(cursor);
    ensureCursorVisible();
}

// --- streaming -------------------------------------------------------------

bool RichEdit::readContent(const QByteArray& bytes, QTextDocument& document) const
{
    // Plain text takes any bytes, so with plain-text streaming RTF is never
    // tried.
    if (!plainTextStreaming_) {
        try {
            // false means RTF was read, true that plain text was used; loadFromBytes resets the
            // typing format only in the second case.
            rtf::read(bytes, document);
            return false;
        } catch (const rtf::Error&) {
        }
    }
    const bool undo = document.isUndoRedoEnabled();
    // Turning undo off also clears the document's undo history, so the plain text cannot be undone
    // back to what was there.
    document.setUndoRedoEnabled(false);
    // A failed RTF read may have filled part of the document, so it is emptied before the plain
    // text goes in.
    document.clear();
    QTextCursor(&document).insertText(decodePlainText(bytes));
    document.setUndoRedoEnabled(undo);
    return true;
}

void RichEdit::loadFromBytes(const QByteArray& bytes)
{
    replaceContent([&] {
        // After plain text the format of text typed next is reset, so no earlier format carries
        // into it.
        if (readContent(bytes, *document())) setCurrentCharFormat(QTextCharFormat());
    });
}

void RichEdit::reloadFromBytes(const QByteArray& bytes)
{
    // Read aside, then put in place by one edit of the document, which its
    // undo history keeps as one step.
    QTextDocument fresh;
    fresh.setDefaultFont(document()->defaultFont());
    readContent(bytes, fresh);
    replaceContent([&] {
        QTextCursor all(document());
        all.beginEditBlock();
        // All of the old content is removed in the same edit block the new content comes in, one
        // undo step.
        all.select(QTextCursor::Document);
        all.removeSelectedText();
        // What is left is one empty paragraph with the old first one's
        // format; an empty content has the formats of a new document.
        all.setBlockFormat(QTextBlockFormat());
        all.setBlockCharFormat(QTextCharFormat());
        rtf::copyImages(fresh, *document());
        // An empty reading inserts nothing, leaving the one paragraph with fresh formats.
        if (!fresh.isEmpty()) all.insertFragment(QTextDocumentFragment(&fresh));
        all.endEditBlock();
    });
}

QByteArray RichEdit::saveToBytes() const
{
    // Plain text is saved with CRLF line ends; decodePlainText reads both encodings below back.
    if (plainTextStreaming_) {
        QString text = toPlainText();
        text.replace(u'\n', QLatin1String("\r\n"));
        qsizetype bad = -1;
        const QByteArray ansi = text::toCp1252(text, &bad);
        // bad stays -1 only when every character fits Windows-1252; otherwise the whole text is
        // written as UTF-8 with no byte order mark.
        return bad < 0 ? ansi : text.toUtf8(); // UTF-8 when Windows-1252 cannot hold it
    }
    return rtf::write(*document(), rtf::WriteOptions{controlColor()});
}

void RichEdit::loadFromFile(const QString& path)
{
    QFile file(path);
    // An open failure throws FileError whose message holds the path in native separators and the
    // reason in French.
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(
            QStringLiteral("Impossible d'ouvrir le fichier « %1 ». %2")
                .arg(QDir::toNativeSeparators(path), text::frenchFileError(file.errorString()))
                .toStdString());
    const QByteArray bytes = file.readAll();
    // A read failure throws StreamError, distinct from the FileError for a file that cannot be
    // opened.
    if (file.error() != QFileDevice::NoError) throw StreamError("Failed to Load Stream");
    // A page goes through the importer pasted HTML goes through, not in as
    // its source text.
    if (!plainTextStreaming_ && isHtmlFile(path, bytes)) {
        replaceContent([&] { rtf::readHtmlFile(bytes, path, *document()); });
        return;
    }
    loadFromBytes(bytes);
    // Content whose pictures exceed the limit is loaded, then cleared, leaving an empty editor,
    // before FileError is thrown.
    if (rtf::imageBytes(*document()) > rtf::kMaxTextImageBytes) {
        clear();
        throw FileError(QStringLiteral("Le fichier « %1 » n'est pas ouvert : ses images "
                                       "dépassent %2 Mo.")
                            .arg(QDir::toNativeSeparators(path))
                            .arg(rtf::kMaxTextImageBytes >> 20)
                            .toStdString());
    }
}

void RichEdit::saveToFile(const QString& path) const
{
    QSaveFile file(path);
    // QSaveFile writes aside and replaces the file on commit; the fallback writes the file in
    // place where that cannot be done.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(
            QStringLiteral("Impossible de créer le fichier « %1 ». %2")
                .arg(QDir::toNativeSeparators(path), text::frenchFileError(file.errorString()))
                .toStdString());
    const QByteArray bytes = saveToBytes();
    // A short write or a failed commit throws StreamError; a QSaveFile not committed leaves the
    // existing file unchanged.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw StreamError("Failed to Save Stream");
}

void RichEdit::setContentText(const QString& text)
{
    replaceContent([&] {
        QTextDocument* doc = document();
        const bool undo = doc->isUndoRedoEnabled();
        // Turning undo off clears the undo history, so the text set here cannot be undone back to
        // the previous content.
        doc->setUndoRedoEnabled(false);
        doc->clear();
        QTextCursor(doc).insertText(text);
        doc->setUndoRedoEnabled(undo);
    });
    setCurrentCharFormat(QTextCharFormat());
}

// --- formatting rectangle --------------------------------------------------

QSize RichEdit::clientSize() const
{
    const QMargins m = viewportMargins();
    // The viewport's size plus its margins is the area the formatting rectangle is measured in.
    return viewport()->size() + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QRect RichEdit::formattingRect() const
{
    const QMargins m = viewportMargins();
    return QRect(QPoint(m.left(), m.top()), viewport()->size());
}

void RichEdit::setFormattingRect(const QRect& rect)
{
    const QSize client = clientSize();
    // Example: client 400 by 300, rect (10, 5, 380, 290) gives margins 10, 5, 10, 5; a rect
    // reaching past the client gives 0 on that side.
    const QMargins m(std::max(0, rect.x()), std::max(0, rect.y()),
                     std::max(0, client.width() - rect.x() - rect.width()),
                     std::max(0, client.height() - rect.y() - rect.height()));
    // Margins are set only when they differ, so an unchanged rectangle causes no new layout.
    if (m != viewportMargins()) setViewportMargins(m);
}

} // namespace dbctrls
