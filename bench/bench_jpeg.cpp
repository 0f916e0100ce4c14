// JPEG encoding and decoding of a 3000 x 2000 photograph-like picture (smooth
// light, textures and grain) through the picture library, against
// libjpeg-turbo's own command-line tools on the same picture in the same run:
// EncodeOurs against `cjpeg -quality 50 -baseline`, DecodeOurs against
// `djpeg`. The tools' times include starting the process and reading the
// input file from the page cache. The target is a ratio of at most 1.1; the
// program prints the ratios of the medians at the end. Writes its input
// files to a temporary folder that it removes.
#include "toolkit/picture/Jpeg.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <map>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

QImage makePhoto()
{
    QImage image(3000, 2000, QImage::Format_RGB888);
    QRandomGenerator rng(1234);
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            // Light falling across the scene, a few large shapes with
            // texture, and sensor grain.
            const double light = 0.55 + 0.35 * std::sin(x / 900.0) * std::cos(y / 700.0);
            const double texture = 18 * std::sin(x / 7.0 + std::sin(y / 23.0) * 3) *
                                   std::cos(y / 11.0 + std::sin(x / 31.0) * 2);
            const bool glass = std::hypot(x - 1800.0, y - 1000.0) < 600;
            const double grain = int(rng.bounded(17)) - 8;
            const double base[3] = {glass ? 210.0 : 120.0, glass ? 150.0 : 140.0,
                                    glass ? 60.0 : 110.0};
            for (int c = 0; c < 3; ++c) {
                const double v = base[c] * light + texture * (c + 1) / 3 + grain;
                row[3 * x + c] = uchar(std::clamp(v, 0.0, 255.0));
            }
        }
    }
    return image;
}

struct Files {
    QTemporaryDir dir;
    QImage photo = makePhoto();
    QByteArray jpeg;
    QString ppmPath = dir.filePath("photo.ppm");
    QString jpegPath = dir.filePath("photo.jpg");

    Files()
    {
        QFile ppm(ppmPath);
        ppm.open(QIODevice::WriteOnly);
        ppm.write(QByteArray("P6\n3000 2000\n255\n"));
        for (int y = 0; y < photo.height(); ++y)
            ppm.write(reinterpret_cast<const char*>(photo.constScanLine(y)), 3 * 3000);
        jpeg = picture::jpeg::encode(photo);
        QFile out(jpegPath);
        out.open(QIODevice::WriteOnly);
        out.write(jpeg);
    }
};

Files& files()
{
    static Files f;
    return f;
}

// Runs a command without a shell and waits for it.
void run(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot run %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(1);
    }
}

void EncodeOurs(benchmark::State& state)
{
    const QImage& photo = files().photo;
    for (auto _ : state)
        benchmark::DoNotOptimize(picture::jpeg::encode(photo, 50));
}

void EncodeCjpeg(benchmark::State& state)
{
    const std::string in = files().ppmPath.toStdString();
    for (auto _ : state)
        run({"cjpeg", "-quality", "50", "-baseline", "-outfile", "/dev/null", in});
}

void DecodeOurs(benchmark::State& state)
{
    const QByteArray& jpeg = files().jpeg;
    for (auto _ : state)
        benchmark::DoNotOptimize(picture::jpeg::decode(jpeg));
}

void DecodeDjpeg(benchmark::State& state)
{
    const std::string in = files().jpegPath.toStdString();
    for (auto _ : state)
        run({"djpeg", "-outfile", "/dev/null", in});
}

// The tools run in other processes: wall-clock time is the fair measure.
#define PHOTO_BENCH(f)                                                                             \
    BENCHMARK(f)                                                                                   \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseRealTime()                                                                            \
        ->Repetitions(5)                                                                           \
        ->ReportAggregatesOnly()

PHOTO_BENCH(EncodeOurs);
PHOTO_BENCH(EncodeCjpeg);
PHOTO_BENCH(DecodeOurs);
PHOTO_BENCH(DecodeDjpeg);

// Keeps the medians to print the ratios after the usual report.
class Reporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> medians;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.aggregate_name == "median")
                medians[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    files(); // make the picture and its files before timing anything
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* ours, const char* tool) {
        if (reporter.medians.count(ours) && reporter.medians.count(tool))
            std::printf("%s / %s = %.3f\n", ours, tool,
                        reporter.medians[ours] / reporter.medians[tool]);
    };
    ratio("EncodeOurs", "EncodeCjpeg");
    ratio("DecodeOurs", "DecodeDjpeg");
    benchmark::Shutdown();
}
