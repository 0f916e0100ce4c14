// Stores the sample collection into a database written by createDatabase.
#pragma once

#include "SampleCollection.h"

#include <QString>

namespace mkdb {

// Keys come from GEN_FAMILLE and GEN_RECETTES, as the program draws them.
void writeCollection(const QString& path, const QString& user, const QString& password,
                     const QList<SampleFamily>& families);

} // namespace mkdb
