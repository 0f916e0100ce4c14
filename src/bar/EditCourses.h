// The printed shopping list: what is missing from the shelf for the chosen
// cocktails, one ingredient and unit a line, with the quantity and the
// cocktails that need it. Callers ask its QuickRep1 for a preview.
#pragma once

#include "bar/BarModel.h"
#include "toolkit/bands/Band.h"
#include "toolkit/bands/DataText.h"
#include "toolkit/bands/Expression.h"
#include "toolkit/bands/Label.h"
#include "toolkit/bands/Report.h"
#include "toolkit/bands/SystemDate.h"

#include <QObject>

class QWidget;
namespace ds {
class DataSource;
class MemData;
} // namespace ds

class TFrmEditCourses : public QObject {
    Q_OBJECT
public:
    TFrmEditCourses(QWidget* owner, const QList<bar::Need>& needs, ingredients::UnitSystem system);

    bands::Report* QuickRep1;
    bands::Band* ColumnHeaderBand1;
    bands::Label* QRLabel1;
    bands::Label* QRLabel2;
    bands::SystemDate* QRSysData1;
    bands::Band* DetailBand1;
    bands::DataText* QRDBQuantite;
    bands::DataText* QRDBNom;
    bands::DataText* QRDBPour;
    bands::Band* PageFooterBand1;
    bands::Expression* QRExpr1;

    ds::MemData* Lignes;
    ds::DataSource* DSLignes;
};
