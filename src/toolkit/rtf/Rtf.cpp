// The two entry points of the RTF module.
#include "toolkit/rtf/Rtf.h"

#include "toolkit/rtf/Paragraph.h"
#include "toolkit/rtf/Reader.h"
#include "toolkit/rtf/Writer.h"

#include <QScopeGuard>
#include <QTextDocument>

namespace rtf {

void read(const QByteArray& bytes, QTextDocument& document)
{
    if (!bytes.startsWith("{\\rtf")) throw Error("Ce texte n'est pas au format RTF");
    // No undo steps for a whole new content; one edit block, so a view lays
    // the text out once.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    const auto restore = qScopeGuard([&] { document.setUndoRedoEnabled(undo); });
    document.clear();
    Reader(bytes, document).run();
    markListStarts(document);
}

QByteArray write(const QTextDocument& document, const WriteOptions& options)
{
    return Writer(document, options).run();
}

} // namespace rtf
