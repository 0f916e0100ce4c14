// A picture in a band. What it shows and where come from a source given by
// the layout; without one, an image set on the element is placed by its
// flags: Stretch scales it to the box keeping its proportions; otherwise it
// keeps its own size, scaled down to fit the box unless AutoSize lets the box
// follow the picture; Center centres it in the box, else it sits top left.
#pragma once

#include "toolkit/bands/Element.h"

#include <functional>
#include <QImage>

namespace bands {

class Picture : public Element {
    Q_OBJECT
public:
    explicit Picture(Band* band) : Element(band) {}

    struct Placed {
        QImage image; // null: nothing printed
        QRectF rect;  // millimetres, relative to the band
        // The JPEG the image was decoded from, if it was: a long document
        // then keeps these bytes rather than the decoded image.
        QByteArray jpeg;
    };
    // Called each time the element is printed, with the element's box.
    std::function<Placed(const QRectF& box)> source;

    void setImage(const QImage& image) { image_ = image; }
    const QImage& image() const { return image_; }
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on) { autoSize_ = on; }
    bool center() const { return center_; }
    void setCenter(bool on) { center_ = on; }
    bool stretch() const { return stretch_; }
    void setStretch(bool on) { stretch_ = on; }

    // Where an image of that many pixels at that resolution goes in the box.
    QRectF place(const QImage& image, const QRectF& box) const;

    Printed print(const PrintContext& context) const override;

private:
    QImage image_;
    bool autoSize_ = false;
    bool center_ = false;
    bool stretch_ = false;
};

} // namespace bands
