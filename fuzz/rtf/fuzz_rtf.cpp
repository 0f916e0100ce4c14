// libFuzzer target for the RTF reader: any bytes must read without a fault
// (pictures of every kind and tables included) and lay out as the editor
// lays them out; what the writer makes of the result must read back to the
// same text, and settle after one round (writing what was read gives the
// same bytes).
#include "toolkit/rtf/Images.h"
#include "toolkit/rtf/Rtf.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <QAbstractTextDocumentLayout>
#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv); // fonts need it
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument first;
    try {
        rtf::read(bytes, first);
    } catch (const rtf::Error&) {
        return 0;
    }
    rtf::installImageHandler(first);
    first.setTextWidth(400);
    (void)first.documentLayout()->documentSize();
    const QByteArray once = rtf::write(first);
    QTextDocument second;
    rtf::read(once, second);
    if (second.toPlainText() != first.toPlainText() || second.blockCount() != first.blockCount()) {
        std::fprintf(stderr, "write then read changed the text\n");
        std::abort();
    }
    const QByteArray twice = rtf::write(second);
    QTextDocument third;
    rtf::read(twice, third);
    if (rtf::write(third) != twice) {
        std::fprintf(stderr, "writing what was read does not settle\n");
        std::abort();
    }
    return 0;
}
