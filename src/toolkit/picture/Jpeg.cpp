// libjpeg is a C library that reports errors through a callback which must not
// return. Our callback longjmps back into the small C-style functions below;
// those functions hold no C++ objects with destructors, so nothing is skipped
// by the jump. Only after they have returned is a C++ exception thrown.
#include "toolkit/picture/Jpeg.h"

#include "toolkit/picture/Error.h"

#include <QtEndian>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace picture::jpeg {

namespace {

struct ErrorManager {
    jpeg_error_mgr pub; // first, so a j_common_ptr's err casts to us
    std::jmp_buf jump;
    // The first warning that says pixels were lost, while they are read;
    // once every row is out, what follows the picture in the file (bytes
    // some cameras and editors leave before the end marker) loses none.
    int damage = 0;
    // The file ended early, while the rows were read. In a one-scan file the
    // decoder then also lacks data (a damage warning) unless only the end
    // marker is missing; in a file of several scans, later scans are lost.
    bool endMissing = false;
    bool rowsRead = false;
};

void errorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::longjmp(err->jump, 1);
}

// Warnings that mean coded data was missing or could not be decoded. Those
// on the side data (an unknown JFIF revision, an odd colour transform or ICC
// marker) do not.
bool isDamage(int code)
{
    switch (code) {
    case JWRN_HIT_MARKER:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
        return true;
    default:
        return false;
    }
}

// Warnings are counted and the first damage noted; nothing is printed.
void emitMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0) return; // trace messages
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    ++err->pub.num_warnings;
    if (err->rowsRead) return;
    if (err->pub.msg_code == JWRN_JPEG_EOF) err->endMissing = true;
    if (!err->damage && isDamage(err->pub.msg_code)) err->damage = err->pub.msg_code;
}

void setUpErrors(ErrorManager& err)
{
    jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.pub.emit_message = emitMessage;
    err.damage = 0;
    err.endMissing = false;
    err.rowsRead = false;
}

[[noreturn]] void fail(int code)
{
    throw InvalidPicture(QStringLiteral("JPEG error #%1").arg(code));
}

// ---- decoding ---------------------------------------------------------------

struct Decoder {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    bool created = false;
    bool multiScan = false; // progressive, or one scan per colour
    ~Decoder()
    {
        if (created) jpeg_destroy_decompress(&cinfo);
    }
};

// Reads the header and fixes the output settings. False on a libjpeg error.
bool readHeader(Decoder* d, const unsigned char* data, unsigned long size)
{
    setUpErrors(d->err);
    d->cinfo.err = &d->err.pub;
    if (setjmp(d->err.jump)) return false;
    jpeg_create_decompress(&d->cinfo);
    d->created = true;
    jpeg_mem_src(&d->cinfo, data, size);
    jpeg_read_header(&d->cinfo, TRUE);

    const J_COLOR_SPACE in = d->cinfo.jpeg_color_space;
    // libjpeg cannot turn CMYK into RGB; we take CMYK and convert it ourselves.
    d->cinfo.out_color_space = (in == JCS_CMYK || in == JCS_YCCK) ? JCS_CMYK : JCS_RGB;
    d->cinfo.scale_num = 1;
    d->cinfo.scale_denom = 1;
    d->cinfo.dct_method = JDCT_ISLOW;
    d->cinfo.do_fancy_upsampling = TRUE;
    d->cinfo.do_block_smoothing = FALSE;
    d->cinfo.buffered_image = FALSE;
    d->cinfo.quantize_colors = FALSE;
    jpeg_calc_output_dimensions(&d->cinfo);
    return true;
}

// Decodes every row into rows[0..height). `scratch` holds one CMYK row when
// the output is CMYK. False on a libjpeg error.
bool readRows(Decoder* d, unsigned char** rows, unsigned char* scratch)
{
    if (setjmp(d->err.jump)) return false;
    jpeg_start_decompress(&d->cinfo);
    d->multiScan = jpeg_has_multiple_scans(&d->cinfo);
    const bool cmyk = d->cinfo.out_color_space == JCS_CMYK;
    const bool inverted = cmyk && d->cinfo.saw_Adobe_marker; // Adobe writes CMYK inverted
    const JDIMENSION width = d->cinfo.output_width;
    while (d->cinfo.output_scanline < d->cinfo.output_height) {
        unsigned char* out = rows[d->cinfo.output_scanline];
        JSAMPROW row = cmyk ? scratch : out;
        if (jpeg_read_scanlines(&d->cinfo, &row, 1) != 1) {
            // Only a suspending source stops early, and ours never suspends;
            // should it happen, the rows left are black.
            for (JDIMENSION y = d->cinfo.output_scanline; y < d->cinfo.output_height; ++y)
                std::memset(rows[y], 0, size_t(width) * 3);
            return true;
        }
        if (cmyk) {
            for (JDIMENSION x = 0; x < width; ++x) {
                unsigned c = scratch[4 * x], m = scratch[4 * x + 1];
                unsigned y = scratch[4 * x + 2], k = scratch[4 * x + 3];
                if (!inverted) {
                    c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
                }
                out[3 * x] = static_cast<unsigned char>(c * k / 255);
                out[3 * x + 1] = static_cast<unsigned char>(m * k / 255);
                out[3 * x + 2] = static_cast<unsigned char>(y * k / 255);
            }
        }
    }
    d->err.rowsRead = true;
    jpeg_finish_decompress(&d->cinfo);
    return true;
}

// ---- encoding ---------------------------------------------------------------

// A growing malloc'd buffer as libjpeg's destination; freed by its owner
// whatever happens, so an error half-way leaks nothing.
struct Destination {
    jpeg_destination_mgr pub; // first
    unsigned char* buffer = nullptr;
    size_t capacity = 0;
    size_t length = 0;
};

void initDestination(j_compress_ptr) {}

boolean emptyBuffer(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<Destination*>(cinfo->dest);
    const size_t grown = dest->capacity * 2;
    auto* bigger = static_cast<unsigned char*>(std::realloc(dest->buffer, grown));
    if (!bigger) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 10);
    dest->buffer = bigger;
    dest->pub.next_output_byte = bigger + dest->capacity;
    dest->pub.free_in_buffer = grown - dest->capacity;
    dest->capacity = grown;
    return TRUE;
}

void termDestination(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<Destination*>(cinfo->dest);
    dest->length = dest->capacity - dest->pub.free_in_buffer;
}

struct Encoder {
    jpeg_compress_struct cinfo;
    ErrorManager err;
    Destination dest;
    bool created = false;
    ~Encoder()
    {
        if (created) jpeg_destroy_compress(&cinfo);
        std::free(dest.buffer);
    }
};

bool compress(Encoder* e, const unsigned char* pixels, qsizetype stride, int width, int height,
              J_COLOR_SPACE space, int components, int quality)
{
    setUpErrors(e->err);
    e->cinfo.err = &e->err.pub;
    if (setjmp(e->err.jump)) return false;
    jpeg_create_compress(&e->cinfo);
    e->created = true;

    e->dest.pub.init_destination = initDestination;
    e->dest.pub.empty_output_buffer = emptyBuffer;
    e->dest.pub.term_destination = termDestination;
    e->cinfo.dest = &e->dest.pub;
    // Start near the size a quality-50 photograph compresses to, so the
    // buffer rarely grows.
    e->dest.capacity = std::max<size_t>(size_t(width) * size_t(height) / 8, 4096);
    e->dest.buffer = static_cast<unsigned char*>(std::malloc(e->dest.capacity));
    if (!e->dest.buffer) ERREXIT1(&e->cinfo, JERR_OUT_OF_MEMORY, 10);
    e->dest.pub.next_output_byte = e->dest.buffer;
    e->dest.pub.free_in_buffer = e->dest.capacity;

    e->cinfo.image_width = JDIMENSION(width);
    e->cinfo.image_height = JDIMENSION(height);
    e->cinfo.input_components = components;
    e->cinfo.in_color_space = space;
    jpeg_set_defaults(&e->cinfo);
    jpeg_set_quality(&e->cinfo, quality, TRUE);
    jpeg_start_compress(&e->cinfo, TRUE);
    while (e->cinfo.next_scanline < e->cinfo.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(pixels + stride * e->cinfo.next_scanline);
        jpeg_write_scanlines(&e->cinfo, &row, 1);
    }
    jpeg_finish_compress(&e->cinfo);
    return true;
}

} // namespace

QImage decode(const QByteArray& data, Damage damage)
{
    Decoder d;
    std::memset(&d.cinfo, 0, sizeof d.cinfo);
    if (!readHeader(&d, reinterpret_cast<const unsigned char*>(data.constData()),
                    static_cast<unsigned long>(data.size())))
        fail(d.err.pub.msg_code);

    const qint64 width = d.cinfo.output_width;
    const qint64 height = d.cinfo.output_height;
    if (width * height > kMaxPixels) fail(JERR_IMAGE_TOO_BIG);
    QImage image(int(width), int(height), QImage::Format_RGB888);
    if (image.isNull()) fail(JERR_OUT_OF_MEMORY);

    std::vector<unsigned char*> rows(static_cast<size_t>(height));
    for (qint64 y = 0; y < height; ++y)
        rows[size_t(y)] = image.scanLine(int(y));
    std::vector<unsigned char> scratch(d.cinfo.out_color_space == JCS_CMYK ? size_t(width) * 4 : 0);
    if (!readRows(&d, rows.data(), scratch.data())) fail(d.err.pub.msg_code);
    if (damage == Damage::Refused) {
        if (d.err.damage) fail(d.err.damage);
        if (d.err.endMissing && d.multiScan) fail(JWRN_JPEG_EOF);
    }

    if (d.cinfo.density_unit == 1 && d.cinfo.X_density > 0 && d.cinfo.Y_density > 0) {
        image.setDotsPerMeterX(qRound(d.cinfo.X_density / 0.0254));
        image.setDotsPerMeterY(qRound(d.cinfo.Y_density / 0.0254));
    } else if (d.cinfo.density_unit == 2 && d.cinfo.X_density > 0 && d.cinfo.Y_density > 0) {
        image.setDotsPerMeterX(d.cinfo.X_density * 100);
        image.setDotsPerMeterY(d.cinfo.Y_density * 100);
    }
    return image;
}

QByteArray encode(const QImage& source, int quality)
{
    if (source.isNull())
        throw InvalidPicture(QStringLiteral("JPEG error #%1").arg(int(JERR_EMPTY_IMAGE)));

    // A 32-bit picture goes in as it is, libjpeg skipping the fourth byte;
    // any other format is converted to 24 bits first.
    QImage image;
    J_COLOR_SPACE space = JCS_RGB;
    int components = 3;
    if (source.format() == QImage::Format_RGB32 && Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        image = source;
        space = JCS_EXT_BGRX;
        components = 4;
    } else if (source.format() == QImage::Format_RGB888) {
        image = source;
    } else {
        image = source.convertToFormat(QImage::Format_RGB888);
    }

    Encoder e;
    std::memset(&e.cinfo, 0, sizeof e.cinfo);
    if (!compress(&e, image.constBits(), image.bytesPerLine(), image.width(), image.height(), space,
                  components, quality))
        fail(e.err.pub.msg_code);
    return QByteArray(reinterpret_cast<const char*>(e.dest.buffer), qsizetype(e.dest.length));
}

} // namespace picture::jpeg
