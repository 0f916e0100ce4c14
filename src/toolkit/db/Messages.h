// What a person reads when the engine refuses something: one French
// sentence for the failures a user can meet, the engine's own report
// kept after it for whoever has to look into the cause.
#pragma once

#include <QString>
#include <vector>

namespace db {

// The French sentence for the first failure of `codes` the program knows,
// in order of how much it tells the user; a general one otherwise.
QString frenchSummary(const std::vector<long>& codes);

// The text of the error: the sentence, then the engine's report.
QString frenchText(const std::vector<long>& codes, const QString& engineReport);

} // namespace db
