// Rows kept in memory only: nothing is read from or written to a database,
// and closing drops them.
#pragma once

#include "toolkit/dataset/DataSet.h"

namespace ds {

class MemData : public DataSet {
    Q_OBJECT
public:
    explicit MemData(QObject* parent = nullptr) : DataSet(parent) {}

protected:
    void doOpen() override {}
    void doPost(Row&, bool, const Row*) override {}
    void doDelete(const Row&) override {}
};

} // namespace ds
