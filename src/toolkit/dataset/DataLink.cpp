/*
 * Keeps a link registered with at most one data source and turns the source's events into virtual
 * notifications. setDataSource unregisters from the old source before registering with the new
 * one, and the destructor unregisters as well. Dataset, scroll, record and write-back events reach
 * subclasses only while the source's dataset is open. recordChanged is held back while the link is
 * handing over its own input.
 */
#include "toolkit/dataset/DataLink.h"

#include "toolkit/dataset/DataSet.h"
#include "toolkit/dataset/DataSource.h"

namespace ds {

DataLink::~DataLink()
{
    if (source_)
        source_->removeLink(this);
}

void DataLink::setDataSource(DataSource* source)
{
    if (source_ == source)
        return;
    if (source_)
        source_->removeLink(this);
    source_ = source;
    if (source_)
        source_->addLink(this);
    dataSourceChanged();
}

DataSet* DataLink::dataSet() const
{
    return source_ ? source_->dataSet() : nullptr;
}

bool DataLink::active() const
{
    DataSet* d = dataSet();
    return d && d->active();
}

void DataLink::setReadOnly(bool on)
{
    if (readOnly_ == on)
        return;
    readOnly_ = on;
    editingChanged();
}

void DataLink::updateRecord()
{
    // The flag is cleared on normal return and on exception alike, so a failed write never leaves
    // recordChanged muted.
    updating_ = true;
    try {
        updateData();
    } catch (...) {
        updating_ = false;
        throw;
    }
    updating_ = false;
}

void DataLink::dispatch(Event event, Field* field)
{
    switch (event) {
    case Event::ActiveChanged:
        activeChanged();
        break;
    case Event::DataSetChanged:
        if (active())
            dataSetChanged();
        break;
    case Event::Scrolled:
        if (active())
            dataSetScrolled();
        break;
    case Event::RecordChanged:
        if (active() && !updating_)
            recordChanged(field);
        break;
    case Event::StateChanged:
        editingChanged();
        break;
    case Event::UpdateRecord:
        if (active())
            updateRecord();
        break;
    }
}

void DataLink::sourceDestroyed()
{
    source_ = nullptr;
    dataSourceChanged();
}

} // namespace ds
