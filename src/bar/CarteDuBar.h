// "Carte du bar": the printed menu of the cocktails that can be made with
// the shelf as it is, grouped by family, one line each with its main
// ingredients, to hand to guests. Never shown itself: callers ask its
// QuickRep1 for a preview (print and PDF from there).
#pragma once

#include "bar/BarModel.h"
#include "toolkit/bands/Band.h"
#include "toolkit/bands/DataText.h"
#include "toolkit/bands/Expression.h"
#include "toolkit/bands/Label.h"
#include "toolkit/bands/Report.h"
#include "toolkit/bands/SystemDate.h"

#include <QObject>
#include <vector>

class QWidget;
namespace ds {
class DataSource;
class MemData;
} // namespace ds

class TFrmCarteDuBar : public QObject {
    Q_OBJECT
public:
    // The rows are read from `recipes` now: the report shows the shelf as
    // it was when it was made.
    TFrmCarteDuBar(QWidget* owner, const std::vector<bar::Recipe>& recipes,
                   const bar::Coverage& coverage);

    bands::Report* QuickRep1;

    bands::Band* ColumnHeaderBand1;
    bands::Label* QRLabel1;
    bands::Label* QRLabel2;
    bands::SystemDate* QRSysData1;

    bands::Band* DetailBand1;
    bands::DataText* QRDBFamille;
    bands::DataText* QRDBNom;
    bands::DataText* QRDBIngredients;

    bands::Band* PageFooterBand1;
    bands::Expression* QRExpr1;

    // One row per family heading and per cocktail.
    ds::MemData* Lignes;
    ds::DataSource* DSLignes;
};
