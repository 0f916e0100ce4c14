// The other code pages an RTF document may name: \ansicpg for the whole
// document, \fcharset or \cpg for the text in one font.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace text {

// Text of bytes in a Windows code page (874, 932, 936, 949, 950, 1250 to
// 1258) or one of the older pages RTF names (437, 850, 10000 Mac Roman).
// 1252, and a page this system does not know, decode as Windows-1252.
QString fromCodepage(int codePage, QByteArrayView bytes);

// The code page of a Windows character set number (\fcharset): 1252 for
// ANSI, or 0 when the set names none (default, symbol and unknown sets: the
// text then follows the document's code page).
int codepageOfCharset(int charset);

} // namespace text
