// A shared collection: opening the 100,000-cocktail family until its first
// row is there, through a private Firebird server on this machine (the
// loopback network, the remote provider) against the embedded engine, the
// program's local mode. Each is measured twice: the list read as before, and
// the list read with the fresh snapshot the program now takes when a family
// is chosen (readAgain: commit, families and cocktails read again).
//
// The collection (one family of 100,000 cocktails with 2 KB pictures and
// both bodies, one of 10) is written once into /tmp/brimvale-bench-server.gdb
// and reused (delete it to rebuild); the server gets a copy of its own, since
// one file cannot be open in the embedded engine and in a server at once.
// The private server is the tests' own (tests/support/FirebirdServer).
#include "data/DataModule.h"
#include "mkdb/Schema.h"
#include "support/FirebirdServer.h"
#include "support/TestDataModule.h"
#include "toolkit/db/Statement.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString kPath = QStringLiteral("/tmp/brimvale-bench-server.gdb");
constexpr double kSmall = 1;
constexpr double kLarge = 2;
constexpr int kCocktails = 100000;

QByteArray body(int i)
{
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\b "
                          "Ingr\\'e9dients\\b0\\par 4 cl de rhum blanc n\\'b0%1\\par "
                          "2 cl de jus de citron vert\\par 1 cl de sirop de sucre de canne\\par}")
        .arg(i)
        .toLatin1()
        .repeated(2);
}

void buildDatabase()
{
    if (QFile::exists(kPath)) return;
    mkdb::createDatabase(kPath, "sysdba", "vermouths");
    db::Attachment a;
    a.connect(kPath, "sysdba", "vermouths");
    db::Transaction t;
    t.start(a);
    {
        db::Statement fam(a, "insert into FAMILLE (IDFAMILLE, FAMILLE) values (:K, :N)");
        db::Statement rec(a, "insert into RECETTES (IDRECETTE, IDFAMILLE, DESCRIPTION, "
                             "QUALITE, DIFFICULTE, INGREDIENTS, PREPARATION, IMAGE) values "
                             "(:K, :F, :D, 1, 1, :I, :P, :IMG)");
        QByteArray picture(2048, 'x');
        picture[0] = char(0xFF);
        picture[1] = char(0xD8);
        double key = 1;
        for (auto [family, count] : {std::pair{kSmall, 10}, std::pair{kLarge, kCocktails}}) {
            fam.setParam("K", family);
            fam.setParam("N", QStringLiteral("F%1").arg(count, 6, 10, QChar(u'0')));
            fam.execute(t);
            for (int i = 0; i < count; ++i) {
                rec.setParam("K", key++);
                rec.setParam("F", family);
                rec.setParam("D", QStringLiteral("Cocktail %1").arg(i, 6, 10, QChar(u'0')));
                rec.setParam("I", body(i));
                rec.setParam("P", body(i + 1));
                rec.setParam("IMG", picture);
                rec.execute(t);
            }
        }
        db::Statement gen(a, "SET GENERATOR GEN_RECETTES TO 200000");
        gen.execute(t);
    }
    t.commit();
}

struct Modules {
    QTemporaryDir serverFiles;
    TDM embedded;
    TDM remote;
    Modules()
    {
        buildDatabase();
        const QString copy = serverFiles.filePath("COCKTAILS.GDB");
        QFile::copy(kPath, copy);
        openAsAtStartUp(embedded, kPath);
        openAsAtStartUp(remote, FirebirdServer::shared().pathOf(copy));
    }
};

Modules& modules()
{
    static Modules m;
    return m;
}

// range(0): 0 embedded, 1 server; range(1): 1 with the fresh snapshot.
void BM_OpenLargeFamilyFirstRow(benchmark::State& state)
{
    TDM& dm = state.range(0) ? modules().remote : modules().embedded;
    const bool fresh = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        dm.IBFAMILLE->locate("IDFAMILLE", kSmall);
        state.ResumeTiming();
        dm.IBFAMILLE->locate("IDFAMILLE", kLarge);
        if (fresh) dm.readAgain();
        benchmark::DoNotOptimize(dm.IBRECETTES->fieldByName("DESCRIPTION").asString());
    }
    if (dm.IBRECETTES->fieldByName("DESCRIPTION").asString() != "Cocktail 000000")
        state.SkipWithError("unexpected first row");
    state.SetLabel(std::string(state.range(0) ? "local server" : "embedded") +
                   (fresh ? ", read again" : ""));
}
BENCHMARK(BM_OpenLargeFamilyFirstRow)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
