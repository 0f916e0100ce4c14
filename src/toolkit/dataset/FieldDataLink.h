// Binds one control to one field of the current row. The control hears of
// data changes (show the value again), editing changes (writable or not) and
// update data (write your pending input into the field; asked only after the
// control has marked the link modified).
#pragma once

#include "toolkit/dataset/DataLink.h"

#include <QString>
#include <functional>

namespace ds {

class FieldDataLink : public DataLink {
public:
    std::function<void()> onDataChange;
    std::function<void()> onEditingChange;
    std::function<void()> onUpdateData;
    std::function<void()> onActiveChange;

    void setFieldName(const QString& name);
    const QString& fieldName() const { return fieldName_; }
    Field* field() const { return field_; }

    // Dataset in edit or insert, the link not read-only and the field writable.
    bool editing() const { return editing_; }
    bool canModify() const;
    // Asks the data source to put the dataset into edit; returns editing().
    bool edit();
    void modified() { modified_ = true; }
    bool isModified() const { return modified_; }
    // Shows the field's data again, dropping what the control holds.
    void reset() { recordChanged(nullptr); }

protected:
    void activeChanged() override;
    void recordChanged(Field* field) override;
    void editingChanged() override;
    void updateData() override;
    void dataSourceChanged() override { activeChanged(); }

private:
    void updateField();
    void setEditing(bool on);

    QString fieldName_;
    Field* field_ = nullptr;
    bool editing_ = false;
    bool modified_ = false;
};

} // namespace ds
