/*
 * Lets the user export a cocktail or a family. addExportCommands puts two actions on the window;
 * each turns the current recipe or family row into a Selection and calls exportSelection.
 * exportSelection shows TFrmExporter to pick a format, asks for a destination, and calls
 * writeExport under a wait cursor, then reports how many cocktails were written. writeExport
 * streams the selected cards through forEachCard into the writer for the chosen format.
 */
#include "exchangeui/Exporter.h"

#include "data/DataModule.h"
#include "exchange/BrimvaleJson.h"
#include "exchange/Cards.h"
#include "exchange/WebPages.h"
#include "toolkit/ui/Ui.h"

#include <QAction>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QVBoxLayout>

// The RTF choices export a single text body, so they are enabled only when oneCocktail is true.
// JSON starts checked, so a choice always exists.
TFrmExporter::TFrmExporter(QWidget* owner, const QString& what, bool oneCocktail) : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmExporter"));
    setWindowTitle(QStringLiteral("Exporter"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("Exporter %1 :").arg(what), this);
    auto* choices = new QVBoxLayout(box);
    RbJson = new QRadioButton(QStringLiteral("Fichier &JSON Brimvale (tout ce que tient chaque "
                                             "cocktail, pour une autre collection)"),
                              box);
    RbPages = new QRadioButton(
        QStringLiteral("&Pages web (un dossier : une page par cocktail et un sommaire)"), box);
    RbRtfIngredients = new QRadioButton(QStringLiteral("Texte RTF des &ingrédients"), box);
    RbRtfPreparation = new QRadioButton(QStringLiteral("Texte RTF de la p&réparation"), box);
    RbJson->setObjectName(QStringLiteral("RbJson"));
    RbPages->setObjectName(QStringLiteral("RbPages"));
    RbRtfIngredients->setObjectName(QStringLiteral("RbRtfIngredients"));
    RbRtfPreparation->setObjectName(QStringLiteral("RbRtfPreparation"));
    RbJson->setChecked(true);
    RbRtfIngredients->setEnabled(oneCocktail);
    RbRtfPreparation->setEnabled(oneCocktail);
    for (QRadioButton* b : {RbJson, RbPages, RbRtfIngredients, RbRtfPreparation})
        choices->addWidget(b);
    layout->addWidget(box);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnExporter = new QPushButton(QStringLiteral("&Exporter…"), this);
    BtnExporter->setObjectName(QStringLiteral("BtnExporter"));
    BtnExporter->setDefault(true);
    BtnAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
    BtnAnnuler->setObjectName(QStringLiteral("BtnAnnuler"));
    buttons->addWidget(BtnExporter);
    buttons->addWidget(BtnAnnuler);
    layout->addLayout(buttons);
    // Both buttons only close the dialog; the caller reads format() afterwards.
    connect(BtnExporter, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
}

// The buttons are checked in order, with JSON as the fallback.
TFrmExporter::Format TFrmExporter::format() const
{
    if (RbPages->isChecked()) return Format::Pages;
    if (RbRtfIngredients->isChecked()) return Format::RtfIngredients;
    if (RbRtfPreparation->isChecked()) return Format::RtfPreparation;
    return Format::Json;
}

namespace exchangeui {

namespace {

// QSaveFile writes to a temporary file and replaces the destination only on commit, so a failed
// write leaves an existing file as it was.
void saveFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw exchange::Error(QStringLiteral("Le fichier %1 ne peut pas être écrit : %2")
                                  .arg(path, file.errorString()));
}

} // namespace

int writeExport(db::Attachment& attachment, db::Transaction& transaction,
                const exchange::Selection& selection, TFrmExporter::Format format,
                const QString& destination)
{
    using Format = TFrmExporter::Format;
    // The JSON writer streams into the open QSaveFile as cards arrive. If anything throws before
    // commit, the save file is discarded and the destination keeps its old contents.
    if (format == Format::Json) {
        QSaveFile file(destination);
        if (!file.open(QIODevice::WriteOnly))
            throw exchange::Error(QStringLiteral("Le fichier %1 ne peut pas être écrit : %2")
                                      .arg(destination, file.errorString()));
        exchange::JsonWriter writer(file, exchange::qualityTexts(attachment, transaction),
                                    exchange::difficultyTexts(attachment, transaction));
        exchange::forEachCard(attachment, transaction, selection,
                              [&](const exchange::Card& c) { writer.add(c); });
        writer.finish();
        if (!file.commit())
            throw exchange::Error(QStringLiteral("Le fichier %1 ne peut pas être écrit : %2")
                                      .arg(destination, file.errorString()));
        return writer.count();
    }
    // For pages, the destination is a folder, which the writer makes when it is missing.
    if (format == Format::Pages) {
        exchange::WebPagesWriter writer(destination,
                                        exchange::qualityTexts(attachment, transaction),
                                        exchange::difficultyTexts(attachment, transaction));
        exchange::forEachCard(attachment, transaction, selection,
                              [&](const exchange::Card& c) { writer.add(c); });
        writer.finish();
        return writer.count();
    }
    QByteArray rtf;
    int count = 0;
    // Each card overwrites rtf with its chosen body, so a file is saved only when the selection
    // gave exactly one card. Any other count is returned with no file written.
    exchange::forEachCard(attachment, transaction, selection, [&](const exchange::Card& c) {
        ++count;
        rtf = exchange::bodyRtf(format == Format::RtfIngredients ? c.ingredients : c.preparation);
    });
    if (count == 1) saveFile(destination, rtf);
    return count;
}

void exportSelection(QWidget* parent, db::Attachment& attachment, db::Transaction& transaction,
                     const exchange::Selection& selection, const QString& what,
                     const QString& suggestedName)
{
    // The RTF choices are offered only when the selection names a cocktail.
    TFrmExporter chooser(parent, what, selection.cocktail.has_value());
    if (ui::exec(chooser) != QDialog::Accepted) return;
    const TFrmExporter::Format format = chooser.format();
    ui::FileDialogRequest request;
    request.confirmOverwrite = true;
    request.fileName = suggestedName;
    switch (format) {
    case TFrmExporter::Format::Json:
        request.title = QStringLiteral("Exporter en JSON Brimvale");
        request.filter = QStringLiteral("Fichiers JSON|*.json");
        request.defaultSuffix = QStringLiteral("json");
        break;
    case TFrmExporter::Format::Pages:
        request.title = QStringLiteral("Dossier des pages web à créer");
        // The destination is a folder to create or fill, so there is no overwrite question and no
        // file filter.
        request.confirmOverwrite = false;
        break;
    default:
        request.title = QStringLiteral("Exporter le texte en RTF");
        request.filter = QStringLiteral("Texte RTF|*.rtf");
        request.defaultSuffix = QStringLiteral("rtf");
        break;
    }
    const QString destination = ui::current().saveFileName(parent, request);
    if (destination.isEmpty()) return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    int count = 0;
    // The wait cursor is restored in both cases: when writeExport throws, before the error goes on
    // to the caller, and after it returns.
    try {
        count = writeExport(attachment, transaction, selection, format, destination);
    } catch (...) {
        QGuiApplication::restoreOverrideCursor();
        throw;
    }
    QGuiApplication::restoreOverrideCursor();
    // Zero and one both take the singular wording.
    ui::showMessage(
        count <= 1 ? QStringLiteral("%1 cocktail exporté vers %2.").arg(count).arg(destination)
                   : QStringLiteral("%1 cocktails exportés vers %2.").arg(count).arg(destination));
}

void addExportCommands(QWidget* window)
{
    auto* cocktail = new QAction(QStringLiteral("E&xporter ce cocktail…"), window);
    cocktail->setObjectName(QStringLiteral("ExporterCocktail"));
    cocktail->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // The shortcuts act only while focus is in window or one of its children.
    cocktail->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    auto* family = new QAction(QStringLiteral("Exporter cette &famille…"), window);
    family->setObjectName(QStringLiteral("ExporterFamille"));
    family->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    family->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(cocktail, &QAction::triggered, window, [window] {
        // With no current recipe there is nothing to export, so the command only beeps.
        if (DM->IBRECETTES->isEmpty()) {
            ui::beep();
            return;
        }
        // The key and name come from the current row. The name both labels the dialog and suggests
        // the file name. The key fills the cocktail place of the Selection and leaves the family
        // place empty.
        const double key = DM->IBRECETTES->fieldByName(QStringLiteral("IDRECETTE")).asFloat();
        const QString name = DM->IBRECETTES->fieldByName(QStringLiteral("DESCRIPTION")).asString();
        exportSelection(window, DM->IBDatabase, DM->IBTransaction, {std::nullopt, key},
                        QStringLiteral("le cocktail « %1 »").arg(name), name);
    });
    QObject::connect(family, &QAction::triggered, window, [window] {
        if (DM->IBFAMILLE->isEmpty()) {
            ui::beep();
            return;
        }
        const double key = DM->IBFAMILLE->fieldByName(QStringLiteral("IDFAMILLE")).asFloat();
        const QString name = DM->IBFAMILLE->fieldByName(QStringLiteral("FAMILLE")).asString();
        // Here the key fills the family place and the cocktail place stays empty, so the RTF
        // choices are disabled.
        exportSelection(window, DM->IBDatabase, DM->IBTransaction, {key, std::nullopt},
                        QStringLiteral("la famille « %1 »").arg(name), name);
    });
    window->addAction(cocktail);
    window->addAction(family);
    // The two actions also appear as the window's right-click menu.
    window->setContextMenuPolicy(Qt::ActionsContextMenu);
}

} // namespace exchangeui
