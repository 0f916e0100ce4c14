// Code pages other than 1252 go through the converters of the Qt build
// (ICU). A converter is opened once per page and thread, then kept.
#include "toolkit/text/WindowsCodepages.h"

#include "toolkit/text/Codepage.h"

#include <QStringDecoder>
#include <unordered_map>

namespace text {

namespace {

// Gives the converter name for a code page number; any other number gives nullptr, which leaves
// fromCodepage on its Windows-1252 path.
const char* codepageName(int codePage)
{
    switch (codePage) {
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 874:
        return "windows-874";
    case 932:
        return "windows-932";
    case 936:
        return "windows-936";
    case 949:
        return "windows-949";
    case 950:
        return "windows-950";
    case 1250:
        return "windows-1250";
    case 1251:
        return "windows-1251";
    case 1253:
        return "windows-1253";
    case 1254:
        return "windows-1254";
    case 1255:
        return "windows-1255";
    case 1256:
        return "windows-1256";
    case 1257:
        return "windows-1257";
    case 1258:
        return "windows-1258";
    case 10000:
        return "macintosh";
    default:
        return nullptr;
    }
}

QStringDecoder* decoderFor(int codePage)
{
    // The decoders keep conversion state, so each thread has its own map. A page whose converter
    // fails to open is stored as an invalid decoder, so later calls return nullptr without opening
    // it again.
    thread_local std::unordered_map<int, QStringDecoder> decoders;
    auto it = decoders.find(codePage);
    if (it == decoders.end()) {
        const char* name = codepageName(codePage);
        // A page with no name gets a default-constructed decoder, which is invalid.
        it = decoders.emplace(codePage, name ? QStringDecoder(name) : QStringDecoder()).first;
    }
    // The pointer stays usable after later insertions because unordered_map never moves its
    // elements.
    return it->second.isValid() ? &it->second : nullptr;
}

} // namespace

QString fromCodepage(int codePage, QByteArrayView bytes)
{
    if (codePage != 1252) {
        if (QStringDecoder* d = decoderFor(codePage)) {
            // The state is reset so that a partial multi-byte sequence left at the end of an
            // earlier call is not joined to these bytes.
            d->resetState();
            return d->decode(bytes);
        }
    }
    // Reached for 1252 and for every page without a working converter.
    return fromCp1252(bytes);
}

// Unknown charsets give 0; fromCodepage(0, ...) then finds no converter name and decodes as
// Windows-1252.
int codepageOfCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0;
    }
}

} // namespace text
