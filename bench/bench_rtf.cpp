// Rich text in and out of a QTextDocument for a 1 MB RTF body (about 4,000
// paragraphs: runs of several fonts, sizes, colours and styles, aligned
// paragraphs, bullets, indents, accented and non-Latin text), against Qt's
// own HTML import and export of the same document. Compare ReadRtf with
// SetHtml and WriteRtf with ToHtml: the target is a ratio of at most 1.
// The *Pictures benchmarks do the same for a 1 MB body that holds ten
// pictures (PNG) and a table of 40 rows; Qt's HTML names the pictures
// without holding their bytes, which favours it. Writes no files.
#include "toolkit/rtf/Html.h"
#include "toolkit/rtf/Images.h"
#include "toolkit/rtf/Paragraph.h"
#include "toolkit/rtf/Rtf.h"

#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

namespace {

QByteArray makeBody(qsizetype target = 1024 * 1024)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    const char* families[] = {"Arial", "Times New Roman", "MS Sans Serif", "Comic Sans MS"};
    const QColor colors[] = {QColor(0, 0, 128), QColor(255, 0, 0), QColor(0, 128, 0), QColor()};
    const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                    Qt::AlignJustify};
    QTextList* list = nullptr;
    QByteArray rtf;
    for (int i = 0; rtf.size() < target; ++i) {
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

// Text, then ten noisy 120 x 90 pictures spread through it (PNG does not
// shrink them much) and a table of 40 rows of 4 cells at the end: 1 MB.
QByteArray makePictureBody()
{
    QTextDocument doc;
    rtf::read(makeBody(330 * 1024), doc);
    const int blocks = doc.blockCount();
    quint32 seed = 12345;
    for (int i = 0; i < 10; ++i) {
        QImage image(120, 90, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                image.setPixel(x, y, seed >> 8);
            }
        QTextCursor at(doc.findBlockByNumber(blocks * i / 10));
        at.insertImage(rtf::addImage(doc, image));
    }
    QTextCursor end(&doc);
    end.movePosition(QTextCursor::End);
    QTextTable* table = end.insertTable(40, 4);
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 4; ++c)
            table->cellAt(r, c).firstCursorPosition().insertText(
                QStringLiteral("Rhum %1, menthe %2").arg(r).arg(c));
    return rtf::write(doc);
}

const QByteArray& body()
{
    static const QByteArray b = makeBody();
    return b;
}

const QByteArray& pictureBody()
{
    static const QByteArray b = makePictureBody();
    return b;
}

QString htmlOf(const QByteArray& rtf)
{
    QTextDocument doc;
    rtf::read(rtf, doc);
    return doc.toHtml();
}

const QString& html()
{
    static const QString h = htmlOf(body());
    return h;
}

const QString& pictureHtml()
{
    static const QString h = htmlOf(pictureBody());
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

void ReadRtfPictures(benchmark::State& state)
{
    for (auto _ : state) {
        QTextDocument doc;
        rtf::read(pictureBody(), doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * pictureBody().size());
}

void SetHtmlPictures(benchmark::State& state)
{
    for (auto _ : state) {
        QTextDocument doc;
        doc.setHtml(pictureHtml());
        benchmark::DoNotOptimize(doc.characterCount());
    }
}

void WriteRtfPictures(benchmark::State& state)
{
    QTextDocument doc;
    rtf::read(pictureBody(), doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(rtf::write(doc).size());
}

void ToHtmlPictures(benchmark::State& state)
{
    QTextDocument doc;
    rtf::read(pictureBody(), doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.toHtml().size());
}

// The worst inputs for the readers: HTML tables nested as deep as the
// argument, each in the second cell of the one around it (about 34 bytes a
// level), and unclosed cells that nest without end; an RTF table of as
// many rows as the argument whose first column merges down two rows at a
// time (about 80 bytes a row). Time grows with the size, never faster.
void ReadHtmlNestedTables(benchmark::State& state)
{
    const int depth = int(state.range(0));
    const QString html = QStringLiteral("<table><tr><td>a</td><td>").repeated(depth) + "z" +
                         QStringLiteral("</td></tr></table>").repeated(depth);
    for (auto _ : state) {
        QTextDocument doc;
        rtf::readHtml(html, doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * html.size());
}

void ReadHtmlUnclosedCells(benchmark::State& state)
{
    const QString html = QStringLiteral("<table><tr><td>a").repeated(int(state.range(0)));
    for (auto _ : state) {
        QTextDocument doc;
        rtf::readHtml(html, doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * html.size());
}

void ReadRtfMergedRows(benchmark::State& state)
{
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < state.range(0); ++i)
        rtf += i % 2 == 0 ? "\\trowd\\clvmgf\\cellx2000\\cellx4000\\cellx6000\\pard\\intbl a"
                            "\\cell b\\cell c\\cell\\row\r\n"
                          : "\\trowd\\clvmrg\\cellx2000\\cellx4000\\cellx6000\\pard\\intbl "
                            "\\cell b\\cell c\\cell\\row\r\n";
    rtf += '}';
    for (auto _ : state) {
        QTextDocument doc;
        rtf::read(rtf, doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}

BENCHMARK(ReadRtf)->Unit(benchmark::kMillisecond);
BENCHMARK(SetHtml)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteRtf)->Unit(benchmark::kMillisecond);
BENCHMARK(ToHtml)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadRtfPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(SetHtmlPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteRtfPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(ToHtmlPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadHtmlNestedTables)
    ->Arg(16)
    ->Arg(64)
    ->Arg(1024)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ReadHtmlUnclosedCells)->Arg(1024)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadRtfMergedRows)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::printf("RTF body: %lld bytes, HTML: %lld characters\n", qint64(body().size()),
                qint64(html().size()));
    std::printf("RTF body with pictures and a table: %lld bytes, HTML: %lld characters\n",
                qint64(pictureBody().size()), qint64(pictureHtml().size()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
