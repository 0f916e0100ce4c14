// "Exporter…": a cocktail, a family or the whole collection written as
// Brimvale's own file, a folder of web pages, or (one cocktail) the RTF of
// one of its texts; the format chosen in a small window, the place in the
// save dialog.
#pragma once

#include "exchange/Collection.h"

#include <QDialog>

class QRadioButton;
class QPushButton;

class TFrmExporter : public QDialog {
    Q_OBJECT
public:
    enum class Format { Json, Pages, RtfIngredients, RtfPreparation };

    // `what` names what is exported ("le cocktail « Mojito »"); the RTF
    // formats are offered for one cocktail only.
    TFrmExporter(QWidget* owner, const QString& what, bool oneCocktail);
    Format format() const;

    QRadioButton* RbJson;
    QRadioButton* RbPages;
    QRadioButton* RbRtfIngredients;
    QRadioButton* RbRtfPreparation;
    QPushButton* BtnExporter;
    QPushButton* BtnAnnuler;
};

namespace exchangeui {

// Writes the selection in the format to `destination` (a file, or the
// folder of the pages); returns how many cocktails were written.
int writeExport(db::Attachment& attachment, db::Transaction& transaction,
                const exchange::Selection& selection, TFrmExporter::Format format,
                const QString& destination);

// The whole command: the format, then the place, then the writing and a
// message saying how many were written.
void exportSelection(QWidget* parent, db::Attachment& attachment, db::Transaction& transaction,
                     const exchange::Selection& selection, const QString& what,
                     const QString& suggestedName);

// The commands "Exporter ce cocktail…" (Ctrl+E) and "Exporter cette
// famille…" of a window that shows the data module's current family and
// cocktail, in its context menu.
void addExportCommands(QWidget* window);

} // namespace exchangeui
