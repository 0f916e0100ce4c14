/*
 * Mirrors a dataset's state for one control: each notification from the dataset looks the named
 * field up again or works out editing again, then calls the matching callback. Editing needs the
 * dataset in edit and canModify(), and modified_ lets updateData write only input the control has
 * marked.
 */
#include "toolkit/dataset/FieldDataLink.h"

#include "toolkit/dataset/DataSet.h"
#include "toolkit/dataset/DataSource.h"

namespace ds {

void FieldDataLink::setFieldName(const QString& name)
{
    if (fieldName_ == name)
        return;
    fieldName_ = name;
    // The field is looked up first because editingChanged asks canModify, which reads field_.
    updateField();
    editingChanged();
    recordChanged(nullptr);
}

void FieldDataLink::updateField()
{
    DataSet* d = dataSet();
    field_ = (d && d->active() && !fieldName_.isEmpty()) ? d->findField(fieldName_) : nullptr;
}

bool FieldDataLink::canModify() const
{
    return !readOnly() && field_ && field_->canModify();
}

bool FieldDataLink::edit()
{
    if (canModify() && dataSource())
        dataSource()->edit();
    return editing_;
}

void FieldDataLink::setEditing(bool on)
{
    if (editing_ == on)
        return;
    editing_ = on;
    // A switch in either direction drops the mark of unwritten input.
    modified_ = false;
    if (onEditingChange)
        onEditingChange();
}

void FieldDataLink::activeChanged()
{
    updateField();
    editingChanged();
    if (onActiveChange)
        onActiveChange();
    recordChanged(nullptr);
}

void FieldDataLink::editingChanged()
{
    DataSet* d = dataSet();
    setEditing(d && d->editing() && canModify());
}

void FieldDataLink::recordChanged(Field* field)
{
    // A null field means the whole row changed. A change to another field is ignored.
    if (field == nullptr || field == field_) {
        if (onDataChange)
            onDataChange();
        modified_ = false;
    }
}

void FieldDataLink::updateData()
{
    if (!modified_)
        return;
    if (field_ && onUpdateData)
        onUpdateData();
    modified_ = false;
}

} // namespace ds
