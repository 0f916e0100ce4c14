// The printed cocktail card: the current cocktail of the cocktail list with
// its family, grades, texts, picture and the two rich-text bodies, on one page
// (more when the bodies need it). It prints the row as it stands, edits not
// yet stored included. Never shown itself: callers ask its QuickRep1 for a
// preview.
#pragma once

#include "controls/MyQRDBImage.h"
#include "toolkit/bands/Band.h"
#include "toolkit/bands/DataText.h"
#include "toolkit/bands/Expression.h"
#include "toolkit/bands/HorizontalLine.h"
#include "toolkit/bands/Label.h"
#include "toolkit/bands/Picture.h"
#include "toolkit/bands/Report.h"
#include "toolkit/bands/RichText.h"
#include "toolkit/bands/SystemDate.h"

#include <memory>
#include <QObject>

class QWidget;

class TFrmEditFicheRecette : public QObject {
    Q_OBJECT
public:
    // The owner is the window that prints; the preview opens over it.
    explicit TFrmEditFicheRecette(QWidget* owner);
    ~TFrmEditFicheRecette() override;

    bands::Report* QuickRep1;

    bands::Band* ColumnHeaderBand1;
    bands::Label* QRLabel1;
    bands::Label* QRLabel9;
    bands::SystemDate* QRSysData1;
    bands::Label* QRLabel2;
    bands::Label* QRLabel14;
    bands::Label* QRLabel3;
    bands::DataText* QRDBText1;
    bands::Label* QRLabel7;
    bands::Label* QRQualite;
    bands::Label* QRLabel15;
    bands::Label* QRLabel16;
    bands::Label* QRLabel10;
    bands::DataText* QRDBText3;
    bands::Label* QRLabel13;
    bands::DataText* QRDBText6;
    bands::Label* QRLabel8;
    bands::DataText* QRDBText7;
    bands::Label* QRLabel5;
    bands::HorizontalLine* QRShape1;
    bands::RichText* QRDBRichText2;
    std::unique_ptr<TMyQRDBImage> MyQRDBImage1;
    bands::Picture* MyQRDBImage1Frame; // where the band prints it
    bands::Label* QRLabel6;
    bands::HorizontalLine* QRShape2;
    bands::RichText* QRDBRichText1;

    bands::Band* PageFooterBand1;
    bands::Expression* QRExpr1;

    // Print-time texts: the family's name, and the grades' texts looked up
    // by number in their tables (empty when no row has that number).
    void QRLabel14Print(QString& value);
    void QRQualitePrint(QString& value);
    void QRDifficultePrint(QString& value);
};
