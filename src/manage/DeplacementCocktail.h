// TFrmDepacerCocktail: gives the current cocktail another family.
#pragma once

#include "manage/TargetFamilyDialog.h"

class TFrmDepacerCocktail : public TargetFamilyDialog {
    Q_OBJECT
public:
    explicit TFrmDepacerCocktail(QWidget* owner);

    TMyButton* BtnDeplacer;

    void BtnDeplacerClick();
};
