// Connects data-aware controls to one dataset. Its links hear of everything
// the dataset does; it puts the dataset into edit when a control asks.
#pragma once

#include "toolkit/dataset/Events.h"

#include <QList>
#include <QObject>

namespace ds {

class DataLink;
class DataSet;
class Field;
enum class State;

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    ~DataSource() override;

    void setDataSet(DataSet* dataSet);
    DataSet* dataSet() const { return dataSet_; }

    // When true (the default), typing in a control puts the dataset into edit.
    bool autoEdit() const { return autoEdit_; }
    void setAutoEdit(bool on) { autoEdit_ = on; }

    State state() const;
    // Puts a browsing dataset into edit when autoEdit is on.
    void edit();

    // Used by links and the dataset.
    void addLink(DataLink* link);
    void removeLink(DataLink* link);
    void notify(Event event, Field* field);
    void dataSetDestroyed();

private:
    DataSet* dataSet_ = nullptr;
    bool autoEdit_ = true;
    QList<DataLink*> links_;
};

} // namespace ds
