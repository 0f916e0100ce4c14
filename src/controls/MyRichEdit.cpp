// The data-aware rich edit's state machine: body loaded and the link's
// editing state decide whether the editor is writable; the saved value
// lets the switch into edit leave the text and its caret alone.
#include "controls/MyRichEdit.h"

#include "toolkit/dataset/DataSource.h"
#include "toolkit/dataset/Field.h"
#include "toolkit/ui/Ui.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTextDocument>

namespace {

// The character a key press types, numbered as Windows numbers it (Enter 13,
// Ctrl+Enter 10, Ctrl+letter 1 to 26, Escape 27, else the character's code),
// or -1 for a key that types none (arrows, function keys, ...).
int typedCharacter(const QKeyEvent* event)
{
    const auto mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return ctrl ? -1 : 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ctrl ? 10 : 13;
    default:
        break;
    }
    if (ctrl && !(mods & Qt::AltModifier) && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
        return event->key() - Qt::Key_A + 1;
    const QString text = event->text();
    if (text.isEmpty() || (mods & (Qt::ControlModifier | Qt::MetaModifier))) return -1;
    const char16_t c = text.at(0).unicode();
    return c >= 0x20 && c != 0x7F ? int(c) : -1;
}

} // namespace

TMyRichEdit::TMyRichEdit(QWidget* parent)
    : dbctrls::RichEdit(parent), link_(std::make_unique<ds::FieldDataLink>())
{
    RichEdit::setReadOnly(true);
    link_->onDataChange = [this] { DataChange(); };
    link_->onEditingChange = [this] { EditingChange(); };
    link_->onUpdateData = [this] { UpdateData(); };
    // every change of the text or of its formats, whether undoable or not
    connect(document(), &QTextDocument::contentsChange, this, [this] { ++edits_; });
}

TMyRichEdit::~TMyRichEdit()
{
    // The link goes first: nothing it hears from now on reaches the editor.
    link_->onDataChange = nullptr;
    link_->onEditingChange = nullptr;
    link_->onUpdateData = nullptr;
    link_.reset();
}

ds::DataSource* TMyRichEdit::DataSource() const
{
    return link_->dataSource();
}

void TMyRichEdit::setDataSource(ds::DataSource* source)
{
    link_->setDataSource(source);
}

QString TMyRichEdit::DataField() const
{
    return link_->fieldName();
}

void TMyRichEdit::setDataField(const QString& name)
{
    link_->setFieldName(name);
}

bool TMyRichEdit::ReadOnly() const
{
    return link_->readOnly();
}

void TMyRichEdit::setReadOnly(bool on)
{
    link_->setReadOnly(on);
}

void TMyRichEdit::setAutoDisplay(bool on)
{
    if (autoDisplay_ == on) return;
    autoDisplay_ = on;
    if (on) LoadBody();
}

void TMyRichEdit::myDataChange()
{
    if (OnMyDataChange) OnMyDataChange(this);
}

void TMyRichEdit::DataChange()
{
    ds::Field* field = link_->field();
    if (!field) {
        setContentText(QString());
        bodyLoaded_ = false;
    } else if (!field->isBlob()) {
        // The same text again (the switch into edit re-announces the record)
        // is left alone, with its caret.
        const QString text =
            focused_ && link_->canModify() ? field->editText() : field->displayText();
        if (text != toPlainText()) setContentText(text);
        myDataChange();
        bodyLoaded_ = true;
    } else if (autoDisplay_ || (link_->editing() && bodyLoaded_)) {
        // While StartEditing switches the dataset into edit, the record is
        // announced again with the value the editor already shows: keep the
        // text, its caret and its selection.
        if (!savedValue_.isEmpty() && savedValue_ == field->asBytes()) return;
        // The same value again, and the editor untouched since it read it
        // (the row put into edit by whoever opened the card, an edit
        // cancelled with nothing changed): there is nothing to read.
        if (bodyLoaded_ && edits_ == loadedEdits_ && loadedValue_ == field->value()) {
            myDataChange();
            updateEditorReadOnly();
            return;
        }
        bodyLoaded_ = false;
        LoadBody();
        myDataChange();
    } else {
        setContentText(QStringLiteral("(%1)").arg(field->displayName()));
        myDataChange();
        bodyLoaded_ = false;
    }
    updateEditorReadOnly();
    update();
    viewport()->update();
}

void TMyRichEdit::LoadBody()
{
    ds::Field* field = link_->field();
    if (bodyLoaded_ || !field || !field->isBlob()) return;
    try {
        const db::Value value = field->value();
        const QByteArray bytes = value.toBytes();
        if (undoableLoad_)
            reloadFromBytes(bytes);
        else
            loadFromBytes(bytes);
        bodyLoaded_ = true;
        loadedValue_ = value;
        loadedEdits_ = edits_;
    } catch (const dbctrls::StreamError& e) {
        setContentText(QStringLiteral("(%1)").arg(QString::fromUtf8(e.what())));
        bodyLoaded_ = false;
    }
    updateEditorReadOnly();
}

void TMyRichEdit::EditingChange()
{
    updateEditorReadOnly();
}

void TMyRichEdit::updateEditorReadOnly()
{
    RichEdit::setReadOnly(!(link_->editing() && bodyLoaded_));
    // Input methods deliver whole strings without key presses; they start
    // editing as typing does (inputMethodEvent), so they stay enabled while
    // the column could be edited.
    setAttribute(Qt::WA_InputMethodEnabled, bodyLoaded_ && link_->canModify());
}

void TMyRichEdit::StartEditing()
{
    if (link_->editing()) return;
    ds::Field* field = link_->field();
    if (field && field->isBlob()) savedValue_ = field->asBytes();
    const auto forget = qScopeGuard([this] { savedValue_.clear(); });
    link_->edit();
}

void TMyRichEdit::change()
{
    if (bodyLoaded_) link_->modified();
    bodyLoaded_ = true;
    RichEdit::change();
}

void TMyRichEdit::UpdateData()
{
    ds::Field* field = link_->field();
    if (!field) return;
    if (field->isBlob())
        field->setAsBytes(saveToBytes());
    else
        field->setAsString(toPlainText());
}

void TMyRichEdit::beep()
{
    ui::beep();
}

void TMyRichEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const auto mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    if (bodyLoaded_ && (key == Qt::Key_Delete || key == Qt::Key_Backspace ||
                        (key == Qt::Key_Insert && (mods & Qt::ShiftModifier)) ||
                        (ctrl && (key == Qt::Key_V || key == Qt::Key_X))))
        StartEditing();

    const int ch = typedCharacter(event);
    if (ch >= 0) {
        if (!bodyLoaded_) {
            // Only Enter does something here: it shows the body.
            if (ch == 13) LoadBody();
            event->accept();
            return;
        }
        const ds::Field* field = link_->field();
        if (ch >= 32 && ch <= 255 && field && !field->isValidChar(QChar(ch))) {
            beep();
            event->accept();
            return;
        }
        if (ch == 27) {
            // Throws away what was typed here since the last write-back;
            // Ctrl+Z brings it back.
            undoableLoad_ = true;
            const auto done = qScopeGuard([this] { undoableLoad_ = false; });
            link_->reset();
            event->accept();
            return;
        }
        if (ch == 8 || ch == 9 || ch == 10 || ch == 13 || ch == 22 || ch == 24 || ch >= 32)
            StartEditing();
    }
    RichEdit::keyPressEvent(event);
}

void TMyRichEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (bodyLoaded_ && (!event->commitString().isEmpty() || !event->preeditString().isEmpty()))
        StartEditing();
    RichEdit::inputMethodEvent(event);
}

void TMyRichEdit::setFocused(bool focused)
{
    if (focused_ == focused) return;
    focused_ = focused;
    const ds::Field* field = link_->field();
    if (!field || !field->isBlob())
        link_->reset(); // a plain column switches between display and edit text
}

void TMyRichEdit::focusInEvent(QFocusEvent* event)
{
    setFocused(true);
    RichEdit::focusInEvent(event);
}

void TMyRichEdit::focusOutEvent(QFocusEvent* event)
{
    // A popup (the context menu) or another window taking over does not
    // leave the control.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) {
        try {
            link_->updateRecord();
        } catch (...) {
            setFocus();
            throw;
        }
        setFocused(false);
    }
    RichEdit::focusOutEvent(event);
}

bool TMyRichEdit::focusNextPrevChild(bool next)
{
    // Tab is typed into the text, also while the editor is still read-only
    // (it starts editing): it does not move the focus.
    return tabChangesFocus() && RichEdit::focusNextPrevChild(next);
}

void TMyRichEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !bodyLoaded_) {
        LoadBody();
        event->accept();
        return;
    }
    RichEdit::mouseDoubleClickEvent(event);
}
