// The number of the page on which another band was printed, as a table of
// contents shows it: the band is anchored under a key (Band::anchor), and the
// reference names the same key when it is printed. The number is known only
// once every page is laid out; until then the text holds the room of three
// digits.
#pragma once

#include "toolkit/bands/TextElement.h"

#include <functional>

namespace bands {

class PageReference : public TextElement {
    Q_OBJECT
public:
    explicit PageReference(Band* band) : TextElement(band) {}

    // The anchor's key, asked each time the element is printed (typically
    // from the current row); an empty key prints nothing.
    std::function<QString()> key;

    Printed print(const PrintContext& context) const override;

protected:
    QString text(const PrintContext& context) const override;
};

} // namespace bands
