// A bound on how deep the elements of pasted HTML nest. Qt's importer looks
// at every ancestor of each element it reads, which makes a deep document
// cost the square of its size.
#pragma once

#include <QString>

namespace rtf {

// Elements nested deeper than this lose their tags; their text and the
// elements inside them stay, in the nearest element kept.
constexpr int kMaxHtmlDepth = 64;

// The HTML with the tags of every element deeper than `maxDepth` left out.
// One pass; elements a browser closes by itself (an unclosed <p>, <li>,
// <td>, <tr>) are closed where it would close them.
QString boundNesting(const QString& html, int maxDepth = kMaxHtmlDepth);

} // namespace rtf
