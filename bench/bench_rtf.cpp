// Rich text in and out of a QTextDocument for a 1 MB RTF body (about 4,000
// paragraphs: runs of several fonts, sizes, colours and styles, aligned
// paragraphs, bullets, indents, accented and non-Latin text), against Qt's
// own HTML import and export of the same document. Compare ReadRtf with
// SetHtml and WriteRtf with ToHtml: the target is a ratio of at most 1.
// Writes no files.
#include "toolkit/rtf/Paragraph.h"
#include "toolkit/rtf/Rtf.h"

#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace {

QByteArray makeBody()
{
    QTextDocument doc;
    QTextCursor c(&doc);
    const char* families[] = {"Arial", "Times New Roman", "MS Sans Serif", "Comic Sans MS"};
    const QColor colors[] = {QColor(0, 0, 128), QColor(255, 0, 0), QColor(0, 128, 0), QColor()};
    const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                    Qt::AlignJustify};
    QTextList* list = nullptr;
    QByteArray rtf;
    for (int i = 0; rtf.size() < 1024 * 1024; ++i) {
        QTextBlockFormat bf;
        bf.setAlignment(aligns[i % 4]);
        const bool bullet = i % 7 < 3;
        rtf::setIndents(bf, bullet,
                        rtf::Indents{bullet ? 200 : 360 * (i % 3), bullet ? -200 : 0, 0});
        if (i == 0)
            c.setBlockFormat(bf);
        else
            c.insertBlock(bf);
        if (bullet) {
            if (list)
                list->add(c.block());
            else
                list = c.createList(QTextListFormat::ListDisc);
        } else {
            list = nullptr;
        }
        for (int r = 0; r < 4; ++r) {
            QTextCharFormat cf;
            cf.setFontFamilies({families[(i + r) % 4]});
            cf.setFontPointSize(8 + (i + r) % 5 * 2);
            cf.setFontWeight((i + r) % 3 == 0 ? QFont::Bold : QFont::Normal);
            cf.setFontItalic((i + r) % 4 == 1);
            cf.setFontUnderline((i + r) % 5 == 2);
            if (colors[(i + r) % 4].isValid()) cf.setForeground(colors[(i + r) % 4]);
            c.insertText(QStringLiteral("Verser %1 cl de rhum agricole, ajouter la menthe fraîche "
                                        "et le sucre de canne ; piler — «doucement» ")
                             .arg(i + r),
                         cf);
        }
        c.insertText(QString::fromUtf8("Ωμέγα 日本 "));
        if (i % 50 == 49) rtf = rtf::write(doc);
    }
    return rtf::write(doc);
}

const QByteArray& body()
{
    static const QByteArray b = makeBody();
    return b;
}

const QString& html()
{
    static const QString h = [] {
        QTextDocument doc;
        rtf::read(body(), doc);
        return doc.toHtml();
    }();
    return h;
}

void ReadRtf(benchmark::State& state)
{
    for (auto _ : state) {
        QTextDocument doc;
        rtf::read(body(), doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * body().size());
}

void SetHtml(benchmark::State& state)
{
    for (auto _ : state) {
        QTextDocument doc;
        doc.setHtml(html());
        benchmark::DoNotOptimize(doc.characterCount());
    }
}

void WriteRtf(benchmark::State& state)
{
    QTextDocument doc;
    rtf::read(body(), doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(rtf::write(doc).size());
}

void ToHtml(benchmark::State& state)
{
    QTextDocument doc;
    rtf::read(body(), doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.toHtml().size());
}

BENCHMARK(ReadRtf)->Unit(benchmark::kMillisecond);
BENCHMARK(SetHtml)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteRtf)->Unit(benchmark::kMillisecond);
BENCHMARK(ToHtml)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::printf("RTF body: %lld bytes, HTML: %lld characters\n", qint64(body().size()),
                qint64(html().size()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
