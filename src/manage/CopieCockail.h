// TFrmCopieCocktail: stores a copy of the current cocktail in another family,
// unless that family already has a cocktail of the same name: then it says
// so and stays open, nothing written.
#pragma once

#include "manage/TargetFamilyDialog.h"

class TFrmCopieCocktail : public TargetFamilyDialog {
    Q_OBJECT
public:
    explicit TFrmCopieCocktail(QWidget* owner);

    TMyButton* BtnCopier;
    ds::Query* IBQuery; // the duplicate test, open only while a copy runs

    void BtnCopierClick();

    // A rich-text body read as text lines: split at CR, LF or CR LF; a zero
    // character ends the text. Stored back each line followed by CR LF.
    static QStringList textLines(const QString& body);
    static QString joinLines(const QStringList& lines);
};
