// The tie between something that shows data (a control, a detail query) and a
// data source. Subclasses override the notifications they care about.
#pragma once

#include "toolkit/dataset/Events.h"

namespace ds {

class DataSet;
class DataSource;
class Field;

class DataLink {
public:
    DataLink() = default;
    virtual ~DataLink();
    DataLink(const DataLink&) = delete;
    DataLink& operator=(const DataLink&) = delete;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return source_; }
    DataSet* dataSet() const;
    bool active() const; // a data source whose dataset is open

    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool on);

    // Asks every control on the link to hand over pending input (the dataset
    // is about to write the row).
    void updateRecord();

    // Called by the data source.
    void dispatch(Event event, Field* field);
    void sourceDestroyed();

protected:
    virtual void activeChanged() {}
    virtual void dataSetChanged() { recordChanged(nullptr); }
    virtual void dataSetScrolled() { dataSetChanged(); }
    virtual void recordChanged(Field*) {}
    virtual void editingChanged() {}
    virtual void updateData() {}
    virtual void dataSourceChanged() { activeChanged(); }

private:
    DataSource* source_ = nullptr;
    bool readOnly_ = false;
    bool updating_ = false; // set while this link hands over its own input
};

} // namespace ds
