// Rich text that comes as HTML, pasted or dropped from a browser or an office
// program, read into a document as the editor keeps it: its pictures held by
// the document itself, never fetched from the network.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class QTextDocument;

namespace rtf {

// Replaces the document's content with the HTML. Pictures come from data:
// addresses and local files; one that can come from neither takes the
// picture the clipboard carries beside the HTML (`clipboardImage`) when the
// HTML has only that one, and is dropped otherwise. Once the pictures weigh
// more than a text may hold (kMaxTextImageBytes) the rest are left out
// undecoded: the caller refuses such a document whole. Nothing is loaded
// besides: no style sheet, no address on the network. Font sizes are put in
// points as the editor shows them: sizes in pixels converted, relative ones
// (headings, <small>, <font size>, em and per cent) scaled from the
// document's default font.
void readHtml(const QString& html, QTextDocument& document, const QImage& clipboardImage = {});

// An HTML file, read as readHtml reads pasted HTML: its bytes decoded as
// its charset says, pictures named relative to it taken from beside it.
void readHtmlFile(const QByteArray& bytes, const QString& path, QTextDocument& document);

} // namespace rtf
