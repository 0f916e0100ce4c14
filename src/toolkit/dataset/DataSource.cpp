#include "toolkit/dataset/DataSource.h"

#include "toolkit/dataset/DataLink.h"
#include "toolkit/dataset/DataSet.h"

namespace ds {

DataSource::DataSource(QObject* parent) : QObject(parent) {}

DataSource::~DataSource()
{
    setDataSet(nullptr);
    const auto links = links_;
    links_.clear();
    for (DataLink* l : links)
        l->sourceDestroyed();
}

void DataSource::setDataSet(DataSet* dataSet)
{
    if (dataSet_ == dataSet)
        return;
    if (dataSet_)
        dataSet_->removeSource(this);
    dataSet_ = dataSet;
    if (dataSet_)
        dataSet_->addSource(this);
    notify(Event::ActiveChanged, nullptr);
}

State DataSource::state() const
{
    return dataSet_ ? dataSet_->state() : State::Inactive;
}

void DataSource::edit()
{
    if (autoEdit_ && dataSet_ && dataSet_->state() == State::Browse)
        dataSet_->edit();
}

void DataSource::addLink(DataLink* link)
{
    if (!links_.contains(link))
        links_.append(link);
}

void DataSource::removeLink(DataLink* link)
{
    links_.removeAll(link);
}

void DataSource::notify(Event event, Field* field)
{
    // A link may come or go while we tell the others (a window reacting to
    // a change may close a dialog); tell only those still here.
    const auto links = links_;
    for (DataLink* l : links)
        if (links_.contains(l))
            l->dispatch(event, field);
}

void DataSource::dataSetDestroyed()
{
    dataSet_ = nullptr;
    notify(Event::ActiveChanged, nullptr);
}

} // namespace ds
