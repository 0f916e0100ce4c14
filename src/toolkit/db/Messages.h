// What a person reads when the engine refuses something: one French
// sentence for the failures a user can meet, the engine's own report
// kept after it for whoever has to look into the cause.
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace db {

// Why the system refused a read or a write, in French, as the end of a
// sentence ("il n'y a plus de place sur le disque"), from the system's error
// number or, from a server, its text in English; empty when not one a user
// can act on.
QString systemCause(long systemError, const std::string& systemText = {});

// The French sentence for the first failure of `codes` the program knows,
// in order of how much it tells the user; a general one otherwise. A file
// that could not be written for a reason the user can act on (a full disk,
// a file-size limit) is named, with the reason.
QString frenchSummary(const std::vector<long>& codes, long systemError = 0,
                      const std::string& systemText = {}, const QString& engineReport = {});

// The text of the error: the sentence, then the engine's report.
QString frenchText(const std::vector<long>& codes, const QString& engineReport,
                   long systemError = 0, const std::string& systemText = {});

// The engine's report kept after the sentence of a text frenchText made;
// empty when there is none.
QString engineReportOf(const QString& text);

} // namespace db
