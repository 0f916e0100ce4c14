// The system's reason for a failed file operation, in French whatever the
// session's language.
#pragma once

#include <QString>

namespace text {

// `reason` as a file device reports it (the system's own wording of the
// error code in the session's language): the French wording of that code
// when it is one a person meets with files; otherwise `reason` unchanged.
QString frenchFileError(const QString& reason);

} // namespace text
