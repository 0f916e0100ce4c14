// Painting the skinned controls: a whole skinned panel at the main window's
// size and at full-HD size, and one push button, each rendered into an image
// as a repaint would draw it. Runs offscreen; writes no file.
#include "controls/MyButton.h"
#include "controls/MyPanel.h"
#include "toolkit/ui/Fonts.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QImage>
#include <QPainter>

namespace {

void paintPanel(benchmark::State& state)
{
    QWidget window;
    window.resize(int(state.range(0)), int(state.range(1)));
    TMyPanel panel(&window);
    QImage target(window.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        panel.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetLabel(QStringLiteral("%1 tiles")
                       .arg(TMyPanel::tiling(panel.size(), QSize(389, 235)).size())
                       .toStdString());
}
BENCHMARK(paintPanel)->Args({688, 443})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

void paintButton(benchmark::State& state)
{
    QWidget window;
    window.resize(200, 60);
    TMyPanel panel(&window);
    TMyButton button(&panel);
    button.setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 11, true));
    button.setCaption(QStringLiteral("&Supprimer"));
    button.setEnabled(state.range(0) != 0);
    QImage target(button.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        button.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetLabel(state.range(0) ? "enabled" : "disabled, engraved caption");
}
BENCHMARK(paintButton)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
