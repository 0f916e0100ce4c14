// The printed list of the cocktails of the family on which the family list
// stands, one line each, in name order, under "Liste des cocktails" and the
// family's name. Never shown itself: callers ask its QuickRep1 for a preview.
#pragma once

#include "toolkit/bands/Band.h"
#include "toolkit/bands/DataText.h"
#include "toolkit/bands/Expression.h"
#include "toolkit/bands/Label.h"
#include "toolkit/bands/Report.h"
#include "toolkit/bands/SystemDate.h"

#include <QObject>

class QWidget;

class TFrmEditRecette : public QObject {
    Q_OBJECT
public:
    // The owner is the window that prints; the preview opens over it.
    explicit TFrmEditRecette(QWidget* owner);

    bands::Report* QuickRep1;

    bands::Band* ColumnHeaderBand1;
    bands::Label* QRLabel1;
    bands::Label* QRLabel2;
    bands::SystemDate* QRSysData1;
    bands::Label* QRLabel3;
    bands::DataText* QRDBText2;

    bands::Band* DetailBand1;
    bands::DataText* QRDBText1;

    bands::Band* PageFooterBand1;
    bands::Expression* QRExpr1;
};
