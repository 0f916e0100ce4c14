// A one-line edit box bound to one field of a data source's current row: it
// shows the field, puts the dataset into edit when the user starts typing,
// and writes its text into the field when the row is stored or the box is
// left.
#pragma once

#include "toolkit/dataset/FieldDataLink.h"

#include <QLineEdit>

namespace ds {
class DataSource;
class Field;
} // namespace ds

namespace dbctrls {

class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);
    ~DBEdit() override;

    void setDataSource(ds::DataSource* source);
    ds::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataField(const QString& name);
    const QString& dataField() const { return link_.fieldName(); }
    ds::Field* field() const { return link_.field(); }

    // A read-only box shows the field and never writes it. Hides
    // QLineEdit::setReadOnly: the box is also read-only while it cannot
    // write (no field, a field that cannot change, a dataset that may not be
    // put into edit).
    void setReadOnly(bool on);
    bool readOnly() const { return link_.readOnly(); }

    // The maximum length given explicitly; 0 takes it from the field
    // (a text field's size in characters).
    void setMaxLength(int length);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void dataChanged();
    void editingChanged();
    void activeChanged();
    void updateData();
    void userEdited(const QString& text);
    bool startEditing();
    bool acceptsText(const QString& text) const;
    void updateReadOnly();
    void updateMaxLength();
    void showField();

    ds::FieldDataLink link_;
    int maxLength_ = 0;
    bool showing_ = false; // the box itself is putting the field's text in
    QString accepted_;     // the text before the last change by the user
};

} // namespace dbctrls
