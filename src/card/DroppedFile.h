// What a file dropped on the cocktail card is taken for: a picture for the
// Illustration page, a rich or plain text for the editor shown last, or
// neither, refused.
#pragma once

#include <QString>

namespace card {

enum class DroppedFile { Picture, Text, Other };

// A picture by its name, as the picture control chooses picture files; a
// text by its content: RTF, or bytes free of the control characters that
// only binary data holds. A file that cannot be read is taken for a text,
// so that loading it reports why.
DroppedFile droppedFileKind(const QString& path);

} // namespace card
