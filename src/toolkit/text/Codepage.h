// Windows single-byte code pages. The database stores text as Windows-1252
// bytes (the connection names no character set), and RTF escapes bytes in
// the document's code page.
#pragma once

#include <QByteArray>
#include <QString>

namespace text {

// Windows-1252 bytes to text. Every byte maps to one character; the five bytes
// the code page leaves undefined map to the C1 control of the same value, so
// that fromCp1252(toCp1252(s)) gives s back for everything this module emits.
QString fromCp1252(QByteArrayView bytes);

// True when the character has a Windows-1252 byte.
bool isCp1252(QChar c);

// Text to Windows-1252 bytes. When a character has no byte, *badIndex (if
// given) receives its position and the result is empty.
QByteArray toCp1252(QStringView text, qsizetype* badIndex = nullptr);

// The byte of one character, or -1 when it has none.
int cp1252Byte(QChar c);

} // namespace text
