// A text in a band: the part shared by labels, data texts, the system date
// and expressions. An auto-sized text is as wide as it is; with word wrap, one
// that would run past the band's right edge is broken into lines between its
// left and that edge and grows downward. An auto-sized line that would still
// run too far right (PrintContext::textLimit) moves left to end there, whole;
// a fixed-size one, or one wider than all the room, ends in an ellipsis.
#pragma once

#include "toolkit/bands/Element.h"

#include <functional>
#include <QColor>
#include <QFont>

namespace bands {

class TextElement : public Element {
    Q_OBJECT
public:
    explicit TextElement(Band* band);

    const QFont& font() const { return font_; }
    void setFont(const QFont& font) { font_ = font; }
    const QColor& color() const { return color_; }
    void setColor(const QColor& color) { color_ = color; }

    // Width (and height) follow the text.
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on) { autoSize_ = on; }
    // Left, right or centred: within the element's box, or within the band
    // when alignToBand is set.
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment) { alignment_ = alignment; }
    bool alignToBand() const { return alignToBand_; }
    void setAlignToBand(bool on) { alignToBand_ = on; }
    // Whether an auto-sized text too long for the band wraps (labels and
    // data texts) or stays on one line (the date, expressions).
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on) { wordWrap_ = on; }

    // Called each time the element is printed, with the text about to be
    // printed, which it may replace.
    std::function<void(QString& text)> onPrint;

    Printed print(const PrintContext& context) const override;

protected:
    // The text before onPrint sees it.
    virtual QString text(const PrintContext& context) const = 0;

private:
    QFont font_;
    QColor color_ = Qt::black;
    bool autoSize_ = true;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    bool alignToBand_ = false;
    bool wordWrap_ = false;
};

} // namespace bands
