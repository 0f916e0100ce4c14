// The edit box's side of its field link: what it shows, when it asks the data
// source for edit, and when it hands its text over.
#include "toolkit/dbctrls/DBEdit.h"

#include "toolkit/dbctrls/TypedText.h"

#include "toolkit/dataset/DataSet.h"
#include "toolkit/dataset/DataSource.h"
#include "toolkit/dataset/Field.h"
#include "toolkit/ui/Ui.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace dbctrls {

namespace {

constexpr int kUnlimited = 32767; // QLineEdit's own default

// A key that may change the text without typing a character.
bool isTextCommand(const QKeyEvent* event)
{
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) return true;
    for (auto command :
         {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo,
          QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord,
          QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine})
        if (event->matches(command)) return true;
    return false;
}

} // namespace

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent)
{
    link_.onDataChange = [this] { dataChanged(); };
    link_.onEditingChange = [this] { editingChanged(); };
    link_.onUpdateData = [this] { updateData(); };
    link_.onActiveChange = [this] { activeChanged(); };
    // Paste from the context menu, drops and input methods reach the box
    // without a key press; they are caught after the change.
    connect(this, &QLineEdit::textEdited, this, &DBEdit::userEdited);
    QLineEdit::setReadOnly(true);
    QLineEdit::setMaxLength(kUnlimited);
}

DBEdit::~DBEdit()
{
    // Pending input goes with the box; the link must not call back into it.
    link_.onDataChange = nullptr;
    link_.onEditingChange = nullptr;
    link_.onUpdateData = nullptr;
    link_.onActiveChange = nullptr;
}

void DBEdit::setDataSource(ds::DataSource* source)
{
    link_.setDataSource(source);
    activeChanged();
    showField();
}

void DBEdit::setDataField(const QString& name)
{
    link_.setFieldName(name);
    activeChanged();
    showField();
}

void DBEdit::setReadOnly(bool on)
{
    link_.setReadOnly(on);
    updateReadOnly();
}

void DBEdit::setMaxLength(int length)
{
    maxLength_ = length;
    updateMaxLength();
}

void DBEdit::updateMaxLength()
{
    int length = maxLength_;
    if (length <= 0) {
        const ds::Field* f = link_.field();
        length = f && f->type() == ds::FieldType::String && f->size() > 0 ? f->size() : kUnlimited;
    }
    QLineEdit::setMaxLength(length);
}

void DBEdit::updateReadOnly()
{
    const ds::DataSource* source = dataSource();
    // A browsing dataset can still be written: the first key puts it into
    // edit, when its data source lets controls do so.
    const bool writable =
        link_.canModify() && source &&
        (link_.editing() || (source->autoEdit() && source->state() == ds::State::Browse));
    QLineEdit::setReadOnly(!writable);
}

void DBEdit::showField()
{
    const ds::Field* f = link_.field();
    QString value;
    if (f && f->type() != ds::FieldType::Blob) value = f->editText();
    // Only a different text is put in, so the cursor and the selection stay
    // where the user left them when the dataset goes into edit.
    if (text() != value) {
        showing_ = true;
        setText(value);
        showing_ = false;
    }
    accepted_ = text();
}

void DBEdit::dataChanged()
{
    showField();
}

void DBEdit::editingChanged()
{
    updateReadOnly();
}

void DBEdit::activeChanged()
{
    updateMaxLength();
    updateReadOnly();
}

void DBEdit::updateData()
{
    if (ds::Field* f = link_.field()) f->setAsString(text());
    accepted_ = text();
}

bool DBEdit::acceptsText(const QString& value) const
{
    const ds::Field* f = link_.field();
    if (!f) return true;
    for (QChar c : value)
        if (!f->isValidChar(c)) return false;
    return true;
}

bool DBEdit::startEditing()
{
    if (link_.editing()) return true;
    link_.edit();
    updateReadOnly();
    return link_.editing();
}

void DBEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && link_.isModified()) {
        // Escape drops what was typed and shows the field again.
        link_.reset();
        selectAll();
        event->accept();
        return;
    }
    updateReadOnly(); // the data source's automatic edit may have been switched
    if (!isReadOnly()) {
        const bool typing = isTypedText(event);
        if (typing && !acceptsText(event->text())) {
            ui::beep(); // the column cannot hold that character
            event->accept();
            return;
        }
        if ((typing || isTextCommand(event)) && !startEditing()) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void DBEdit::userEdited(const QString& value)
{
    if (showing_) return;
    if (!acceptsText(value)) {
        // A paste or a drop that the column cannot hold.
        const int cursor = cursorPosition();
        showing_ = true;
        setText(accepted_);
        showing_ = false;
        setCursorPosition(qMin(cursor, int(accepted_.size())));
        ui::beep();
        return;
    }
    if (!link_.editing()) {
        const int cursor = cursorPosition();
        if (!startEditing()) {
            showField();
            return;
        }
        // Going into edit showed the field again; the user's text stays.
        showing_ = true;
        setText(value);
        showing_ = false;
        setCursorPosition(cursor);
    }
    link_.modified();
    accepted_ = text();
}

void DBEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Leaving the box for another control of the window writes the text.
    // Another window coming to the front (an error box among them) does not.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (!link_.isModified() || !link_.active() || !link_.editing()) return;
    try {
        link_.updateRecord();
    } catch (...) {
        selectAll();
        setFocus();
        throw;
    }
}

} // namespace dbctrls
