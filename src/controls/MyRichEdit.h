// TMyRichEdit: a rich-text editor bound to one column of the current record.
// It shows the column as soon as the record changes, stays read-only until
// the user's first real change (which then puts the dataset into edit
// without reloading the text or moving the caret), and writes its whole
// content back as RTF when the record is written or the control is left,
// only when it changed.
#pragma once

#include "toolkit/dataset/FieldDataLink.h"
#include "toolkit/db/Value.h"
#include "toolkit/dbctrls/RichEdit.h"

#include <functional>
#include <memory>
#include <QByteArray>

namespace ds {
class DataSource;
}

class TMyRichEdit : public dbctrls::RichEdit {
    Q_OBJECT
public:
    explicit TMyRichEdit(QWidget* parent = nullptr);
    ~TMyRichEdit() override;

    // The bound column. The data source reference goes empty when the data
    // source is destroyed.
    ds::DataSource* DataSource() const;
    void setDataSource(ds::DataSource* source);
    QString DataField() const;
    void setDataField(const QString& name);
    // The field link's read-only flag: when set, the control never puts the
    // dataset into edit and stays read-only. The editor's own state is
    // isReadOnly(); this hides RichEdit::setReadOnly.
    bool ReadOnly() const;
    void setReadOnly(bool on);
    // When true (the default) the column is shown at every data change;
    // when false a blob column shows "(label)" until Enter or a double-click.
    bool AutoDisplay() const { return autoDisplay_; }
    void setAutoDisplay(bool on);

    // Fired, with the control as sender, after it has shown new column data.
    std::function<void(QObject* sender)> OnMyDataChange;

    // Loads the bound blob column into the editor if it is not loaded yet.
    virtual void LoadBody();

    // The control's field link, for whoever asks a control for its link.
    ds::FieldDataLink* DataLink() const { return link_.get(); }

protected:
    // Puts the dataset into edit before the first change of the content.
    void StartEditing();

    void change() override;
    void prepareEdit() override { StartEditing(); }
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void DataChange();
    void EditingChange();
    void UpdateData();
    void setFocused(bool focused);
    void updateEditorReadOnly();
    void myDataChange();
    static void beep();

    std::unique_ptr<ds::FieldDataLink> link_;
    bool autoDisplay_ = true;
    bool focused_ = false;
    bool bodyLoaded_ = false;   // the editor holds the column's current content
    QByteArray savedValue_;     // the column's stored bytes while StartEditing asks for edit
    bool undoableLoad_ = false; // Escape's reload: one step the user can undo
    db::Value loadedValue_;     // the column's value LoadBody last read into the editor
    quint64 edits_ = 0;         // changes of the document so far
    quint64 loadedEdits_ = 0;   // edits_ just after that reading
};
