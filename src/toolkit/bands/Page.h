// The prepared pages: what each page shows and where, in millimetres from the
// top left corner of the paper. Preview, printer and PDF all paint this, and
// tests read it.
#pragma once

#include "toolkit/bands/RichTextLayout.h"

#include <memory>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <variant>
#include <vector>

namespace bands {

// Every item names the layout element it comes from.

// One line of text, `rect` its extent; its baseline lies at the top of the
// rectangle plus the font's ascent.
struct TextItem {
    QString element;
    QRectF rect;
    QString text;
    QFont font;
    QColor color;
    // A page reference: when set, the text is the number of the page on
    // which the band anchored under this key was printed, filled in once
    // every page is laid out (Document::resolvePageReferences). The text
    // keeps its right edge when keepRight is set, else its left edge.
    QString pageOf;
    bool keepRight = false;
};

struct LineItem {
    QString element;
    QLineF line;
    double width = 0; // millimetres
    QColor color;
};

// The image is drawn scaled into the rectangle. A picture that came from a
// JPEG keeps its bytes and the size it was decoded to, so that a document
// holding many can let the decoded image go and decode it again when the page
// is painted (Document::holdPicture).
struct PictureItem {
    QString element;
    QRectF rect;
    QImage image;
    QByteArray jpeg;
    QSize pixels;

    // The image, decoded again from the JPEG when it was let go.
    QImage picture() const;
};

// The slice of a laid-out rich text that starts `from` millimetres below the
// top of the text and is as tall as `rect`.
struct RichTextItem {
    QString element;
    QRectF rect;
    std::shared_ptr<const RichTextLayout> layout;
    double from = 0;

    QString text() const { return layout ? layout->text(from, from + rect.height()) : QString(); }
    // The list markers of the slice, placed on the page.
    std::vector<RichTextLayout::Marker> markers() const
    {
        std::vector<RichTextLayout::Marker> shown;
        if (layout) shown = layout->markers(from, from + rect.height());
        for (RichTextLayout::Marker& marker : shown)
            marker.rect.translate(rect.left(), rect.top() - from);
        return shown;
    }
};

using Item = std::variant<TextItem, LineItem, PictureItem, RichTextItem>;

// The rectangle an item covers (a line's is flat or thin).
QRectF boundsOf(const Item& item);
// Moves an item by the offset.
void translate(Item& item, const QPointF& offset);

struct Page {
    std::vector<Item> items; // in painting order

    // Items of one kind, and the first item of an element (nullptr if none).
    template <class T> std::vector<const T*> all() const
    {
        std::vector<const T*> found;
        for (const Item& item : items)
            if (const T* t = std::get_if<T>(&item)) found.push_back(t);
        return found;
    }
    template <class T> const T* find(const QString& element) const
    {
        for (const Item& item : items)
            if (const T* t = std::get_if<T>(&item); t && t->element == element) return t;
        return nullptr;
    }
};

} // namespace bands
