// The cocktail card on a short cocktail and on one whose preparation is about
// 1 MB of RTF (10,000 paragraphs) with a 1600 x 1200 picture. Measured:
// opening the card (created, row put into edit, shown, painted) and closing
// it (the edit cancelled, the row read again), also with its Preparation
// page shown; one keystroke typed at the end of the long body, with
// everything it sets off (format bar, ruler and status bar brought in line,
// edit commands updated); SelectionChange alone there.
// The collection is written into a temporary folder at every run.
#include "card/FicheRecettes.h"
#include "controls/MyRichEdit.h"
#include "data/DataModule.h"
#include "support/TempDatabase.h"
#include "support/TestDataModule.h"
#include "toolkit/picture/Jpeg.h"
#include "toolkit/ui/Fonts.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr int kParagraphs = 10000;

QByteArray longPreparation()
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}"
                     "{\\colortbl;\\red0\\green0\\blue128;}\\pard\\f0\\fs20 ";
    for (int i = 1; i <= kParagraphs; ++i)
        rtf += "\\b " + QByteArray::number(i) +
               ".\\b0  M\\'e9langer \\i d\\'e9licatement\\i0  le sirop, le jus de citron vert "
               "et le rhum ambr\\'e9 dans un shaker avec de la glace\\cf1  puis servir\\cf0\\par ";
    return rtf + "}";
}

QByteArray photo()
{
    QImage image(1600, 1200, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 1600, 1200);
    gradient.setColorAt(0, QColor(250, 230, 200));
    gradient.setColorAt(1, QColor(180, 40, 60));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    return picture::jpeg::encode(image);
}

// One family with one cocktail, the data module opened as at start-up.
class Collection {
public:
    Collection()
    {
        openAsAtStartUp(dm_, tmp_.path());
        dm_.IBFAMILLE->append();
        dm_.IBFAMILLE->fieldByName("FAMILLE").setAsString("Rhum");
        dm_.IBFAMILLE->post();
        ds::Query& r = *dm_.IBRECETTES;
        r.append();
        r.fieldByName("IDFAMILLE").setAsFloat(dm_.IBFAMILLE->fieldByName("IDFAMILLE").asFloat());
        r.fieldByName("DESCRIPTION").setAsString("Planteur");
        r.fieldByName("QUALITE").setAsInteger(1);
        r.fieldByName("DIFFICULTE").setAsInteger(1);
        r.fieldByName("INGREDIENTS").setAsBytes("{\\rtf1\\ansi Rhum ambr\\'e9\\par}");
        r.fieldByName("PREPARATION").setAsBytes(longPreparation());
        r.fieldByName("IMAGE").setAsBytes(photo());
        r.post();
        r.append();
        r.fieldByName("IDFAMILLE").setAsFloat(dm_.IBFAMILLE->fieldByName("IDFAMILLE").asFloat());
        r.fieldByName("DESCRIPTION").setAsString("Mojito");
        r.fieldByName("INGREDIENTS").setAsBytes("{\\rtf1\\ansi Rhum blanc\\par Menthe\\par}");
        r.fieldByName("PREPARATION").setAsBytes("{\\rtf1\\ansi Piler la menthe.\\par}");
        r.post();
    }

private:
    TempDatabase tmp_;
    TDM dm_;
};

// Argument 0: a short cocktail without picture; 1: the long one.
void BM_OpenAndCloseCard(benchmark::State& state)
{
    DM->IBRECETTES->locate("DESCRIPTION", state.range(0) ? "Planteur" : "Mojito");
    for (auto _ : state) {
        TFrmFicheRecettes card(nullptr);
        DM->IBRECETTES->edit();
        card.show();
        card.repaint();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_OpenAndCloseCard)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same, with the Preparation page shown and painted before the card
// closes: the whole wait of someone who opens the card to read the steps.
void BM_OpenCardShowPreparation(benchmark::State& state)
{
    DM->IBRECETTES->locate("DESCRIPTION", state.range(0) ? "Planteur" : "Mojito");
    for (auto _ : state) {
        TFrmFicheRecettes card(nullptr);
        DM->IBRECETTES->edit();
        card.show();
        card.repaint();
        QCoreApplication::processEvents();
        card.BtnPreparationClick();
        card.repaint();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_OpenCardShowPreparation)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The card on its Preparation page, the caret at the end of the long body.
struct OpenCard {
    OpenCard() : card(std::make_unique<TFrmFicheRecettes>(nullptr))
    {
        DM->IBRECETTES->locate("DESCRIPTION", "Planteur");
        DM->IBRECETTES->edit();
        card->show();
        card->BtnPreparationClick();
        TMyRichEdit* e = card->EditPreparation;
        e->setSelection(e->document()->characterCount() - 1, 0);
        QCoreApplication::processEvents();
    }
    std::unique_ptr<TFrmFicheRecettes> card;
};

void BM_KeystrokeAtEndOfLongBody(benchmark::State& state)
{
    OpenCard open;
    TMyRichEdit* e = open.card->EditPreparation;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(e, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(e, &release);
        QCoreApplication::processEvents(); // the idle-time update of the edit commands
    }
}
BENCHMARK(BM_KeystrokeAtEndOfLongBody)->Unit(benchmark::kMicrosecond);

void BM_SelectionChangeAtEndOfLongBody(benchmark::State& state)
{
    OpenCard open;
    for (auto _ : state)
        open.card->SelectionChange();
}
BENCHMARK(BM_SelectionChangeAtEndOfLongBody)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::registerFonts();
    benchmark::Initialize(&argc, argv);
    const Collection collection; // goes before the application
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
