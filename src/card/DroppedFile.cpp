#include "card/DroppedFile.h"

#include "toolkit/picture/Picture.h"

#include <algorithm>
#include <QFile>

namespace card {

namespace {

// Text holds no control character but tab, line feed, form feed and
// carriage return.
bool binaryByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 && u != '\t' && u != '\n' && u != '\f' && u != '\r';
}

} // namespace

DroppedFile droppedFileKind(const QString& path)
{
    if (picture::hasPictureExtension(path)) return DroppedFile::Picture;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return DroppedFile::Text;
    // Read in pieces: a large binary file shows what it is in its first one.
    bool first = true;
    while (!file.atEnd()) {
        const QByteArray piece = file.read(64 * 1024);
        if (piece.isEmpty()) break; // a read error: the loader reports it
        // RTF may carry binary data of its own (\bin); the reader takes it.
        if (first && piece.startsWith("{\\rtf")) return DroppedFile::Text;
        first = false;
        if (std::any_of(piece.begin(), piece.end(), binaryByte)) return DroppedFile::Other;
    }
    return DroppedFile::Text;
}

} // namespace card
