// A label's text.
#include "toolkit/bands/Label.h"

namespace bands {

Label::Label(Band* band) : TextElement(band)
{
    setWordWrap(true);
}

QString Label::text(const PrintContext&) const
{
    return caption_;
}

} // namespace bands
