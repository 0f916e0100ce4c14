// WMF rendering through libwmf's gd device, which draws into a true-colour
// image in memory; we copy its pixels out. libwmf reports failures by return
// codes (no callbacks that need a jump), and its own messages are silenced.
#include "toolkit/picture/Metafile.h"

#include "toolkit/picture/Error.h"
#include "toolkit/picture/Jpeg.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

#include <libwmf/api.h>
#include <libwmf/gd.h>

namespace picture::metafile {

namespace {

[[noreturn]] void invalid()
{
    throw InvalidPicture(QStringLiteral("Le métafichier n'est pas valide"));
}

class Api {
public:
    Api()
    {
        wmfAPI_Options options{};
        options.function = wmf_gd_function;
        const unsigned long flags =
            WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
        if (wmf_api_create(&api_, flags, &options) != wmf_E_None) api_ = nullptr;
    }
    ~Api()
    {
        if (opened_) wmf_mem_close(api_);
        if (api_) wmf_api_destroy(api_);
    }
    Api(const Api&) = delete;
    Api& operator=(const Api&) = delete;

    wmfAPI* get() const { return api_; }
    bool open(QByteArray& bytes)
    {
        opened_ = wmf_mem_open(api_, reinterpret_cast<unsigned char*>(bytes.data()),
                               long(bytes.size())) == wmf_E_None;
        return opened_;
    }

private:
    wmfAPI* api_ = nullptr;
    bool opened_ = false;
};

} // namespace

QImage render(const QByteArray& file)
{
    QByteArray bytes = file; // libwmf wants a writable buffer
    Api api;
    if (!api.get() || bytes.isEmpty() || !api.open(bytes)) invalid();

    // libwmf works in points. It frames the picture round what is drawn; a
    // placeable metafile names its own frame, which Windows shows whole.
    wmfD_Rect bbox{};
    if (wmf_scan(api.get(), 0, &bbox) != wmf_E_None) invalid();
    const auto* p = reinterpret_cast<const uchar*>(file.constData());
    if (file.size() >= 22 && qFromLittleEndian<quint32>(p) == 0x9AC6CDD7) {
        const double inch = qFromLittleEndian<quint16>(p + 14);
        const double w = qFromLittleEndian<qint16>(p + 10) - qFromLittleEndian<qint16>(p + 6);
        const double h = qFromLittleEndian<qint16>(p + 12) - qFromLittleEndian<qint16>(p + 8);
        if (inch > 0 && w > 0 && h > 0) {
            bbox.TL.x = std::min(bbox.TL.x, 0.f);
            bbox.TL.y = std::min(bbox.TL.y, 0.f);
            bbox.BR.x = std::max(bbox.BR.x, float(w / inch * 72));
            bbox.BR.y = std::max(bbox.BR.y, float(h / inch * 72));
        }
    }
    const double points = double(bbox.BR.x - bbox.TL.x) * double(bbox.BR.y - bbox.TL.y);
    if (!(points > 0)) invalid();
    // 96 dots per inch, unless a metafile claiming to be metres wide would
    // make a huge bitmap: then it is drawn smaller rather than refused.
    const double maxPixels = double(jpeg::kMaxPixels) / 4;
    const double dpi = std::min(96.0, 72 * std::sqrt(maxPixels / points));
    const auto width =
        unsigned(std::max(1.0, std::ceil((bbox.BR.x - bbox.TL.x) / 72 * dpi - 0.01)));
    const auto height =
        unsigned(std::max(1.0, std::ceil((bbox.BR.y - bbox.TL.y) / 72 * dpi - 0.01)));

    wmf_gd_t* ddata = WMF_GD_GetData(api.get());
    ddata->type = wmf_gd_image;
    ddata->bbox = bbox;
    ddata->width = width;
    ddata->height = height;
    if (wmf_play(api.get(), 0, &bbox) != wmf_E_None || !ddata->gd_image) invalid();

    const int* src = wmf_gd_image_pixels(ddata->gd_image);
    if (!src) invalid();
    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull()) invalid();
    for (unsigned y = 0; y < height; ++y) {
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (unsigned x = 0; x < width; ++x) {
            // gd's true colour: 7-bit alpha, 0 opaque, 127 transparent; lay it on white.
            const unsigned px = unsigned(src[size_t(y) * width + x]);
            const unsigned alpha = 127 - std::min(127u, (px >> 24) & 0x7F);
            auto mix = [alpha](unsigned c) { return (c * alpha + 255 * (127 - alpha)) / 127; };
            dst[x] =
                qRgb(int(mix((px >> 16) & 0xFF)), int(mix((px >> 8) & 0xFF)), int(mix(px & 0xFF)));
        }
    }
    return image;
}

} // namespace picture::metafile
