// libFuzzer target for the importer of pasted HTML: any text must import
// without a fault (lists, tables, nested ones, sizes and pictures from data:
// addresses included) and lay out as the editor lays it out; what the RTF
// writer makes of the result must read back to the same text.
#include "toolkit/rtf/Html.h"
#include "toolkit/rtf/Images.h"
#include "toolkit/rtf/Rtf.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <QAbstractTextDocumentLayout>
#include <QByteArray>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QTextDocument>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv); // fonts need it
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte chooses whether the clipboard carries a picture beside
    // the HTML, as a browser's does when one picture is copied.
    const bool withImage = size > 0 && (data[0] & 1);
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QImage image;
    if (withImage) {
        image = QImage(8, 6, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
    }
    QTextDocument first;
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    font.setBold(true);
    first.setDefaultFont(font); // the editor's
    rtf::readHtml(html, first, image);
    rtf::installImageHandler(first);
    first.setTextWidth(400);
    (void)first.documentLayout()->documentSize();

    const QByteArray once = rtf::write(first);
    QTextDocument second;
    second.setDefaultFont(font);
    rtf::read(once, second);
    if (second.toPlainText() != first.toPlainText() || second.blockCount() != first.blockCount()) {
        std::fprintf(stderr, "the imported text is not the text stored\n");
        std::abort();
    }
    return 0;
}
