// The part every band element shares.
#include "toolkit/bands/Element.h"

#include "toolkit/bands/Band.h"

namespace bands {

Element::Element(Band* band) : QObject(band) {}

Band* Element::band() const
{
    return qobject_cast<Band*>(parent());
}

} // namespace bands
