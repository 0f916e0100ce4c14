// Fuzz target: reading a picture column's value (JPEG, bitmap behind the
// optional 8-byte header, bitmap). Any outcome but a picture or
// InvalidPicture is a fault; the sanitizers catch the rest.
#include "toolkit/picture/Picture.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray value =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const picture::Picture p = picture::readColumnValue(value);
        if (!p.isEmpty()) {
            // Touch every pixel row, and write the bitmap back out.
            volatile uchar sink = 0;
            for (int y = 0; y < p.image().height(); ++y)
                sink = sink + p.image().constScanLine(y)[0];
            if (p.kind() == picture::Kind::Bitmap) (void)picture::bmp::write(p.image());
        }
    } catch (const picture::InvalidPicture&) {
    }
    return 0;
}
