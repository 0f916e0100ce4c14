/*
 * Stepping, re-reading and cocktail commands that the management window and the viewer share, all
 * working on the data module's family list (IBFAMILLE), cocktail list (IBRECETTES) and selection
 * record (dxMemData). Every family and cocktail move goes through step. After a family move that
 * step accepted, the new current family's key is copied into the selection record. Cocktail moves
 * leave that record alone. readAgain re-reads the data module first and then copies the key, so
 * the selection record follows whatever family is current after the reading.
 */
#include "manage/Browsing.h"

#include "card/FicheRecettes.h"
#include "data/DataModule.h"
#include "reports/EditFicheRecette.h"
#include "manage/CopieCockail.h"
#include "manage/DeplacementCocktail.h"
#include "toolkit/ui/Ui.h"

#include <QAction>
#include <QWidget>

namespace browsing {

namespace {

// A move is tried only when the flag of its direction is clear; an empty
// list refuses every move.
bool step(ds::DataSet& list, Move move)
{
    // First and Prior are refused at atFirst, Next and Last at atLast. For example, Next on the
    // last row beeps and returns false without calling next().
    const bool backwards = move == Move::First || move == Move::Prior;
    if (list.isEmpty() || (backwards ? list.atFirst() : list.atLast())) {
        ui::beep();
        return false;
    }
    switch (move) {
    case Move::First:
        list.first();
        break;
    case Move::Prior:
        list.prior();
        break;
    case Move::Next:
        list.next();
        break;
    case Move::Last:
        list.last();
        break;
    }
    return true;
}

} // namespace

void readAgain()
{
    DM->readAgain();
    // This must come after the reading, so the key written is that of the family that is current
    // once the lists have been read again.
    showCurrentFamily();
}

QAction* followOtherCopies(QWidget* window)
{
    auto* actualiser = new QAction(QStringLiteral("Actualiser"), window);
    actualiser->setObjectName(QStringLiteral("Actualiser"));
    actualiser->setShortcut(QKeySequence(Qt::Key_F5));
    actualiser->setShortcutContext(Qt::WindowShortcut);
    window->addAction(actualiser);
    QObject::connect(actualiser, &QAction::triggered, window, [] { readAgain(); });
    QObject::connect(DM, &TDM::familyVanished, window, [](const QString& name) {
        ui::showMessage(QStringLiteral("La famille « %1 » a été supprimée par une autre personne "
                                       "entre-temps.")
                            .arg(name));
    });
    // The management window's destructor turns this back off.
    DM->setReadAgainOnFamilyChoice(true);
    return actualiser;
}

void showCurrentFamily()
{
    DM->dxMemData->fieldByName(QStringLiteral("IDFamille"))
        .setAsFloat(DM->IBFAMILLE->fieldByName(QStringLiteral("IDFAMILLE")).asFloat());
}

void moveFamilies(Move move)
{
    if (step(*DM->IBFAMILLE, move))
        showCurrentFamily();
}

void moveCocktails(Move move)
{
    step(*DM->IBRECETTES, move);
}

void modifyCocktail(QWidget* owner)
{
    if (DM->IBFAMILLE->isEmpty() || DM->IBRECETTES->isEmpty()) {
        ui::beep();
        return;
    }
    TFrmFicheRecettes card(owner);
    // The row is put into edit before the card opens, so the card works on the current cocktail
    // already in edit.
    DM->IBRECETTES->edit();
    ui::exec(card);
}

void printCard(QWidget* owner)
{
    TFrmEditFicheRecette report(owner);
    report.QuickRep1->preview();
}

void moveCocktail(QWidget* owner)
{
    if (DM->IBRECETTES->isEmpty()) {
        ui::beep();
        return;
    }
    TFrmDepacerCocktail dialog(owner);
    if (ui::exec(dialog) == QDialog::Accepted) {
        // Closing and reopening reads the cocktail list again. The moved cocktail leaves the
        // family shown, and if storing failed, the unstored change is dropped.
        DM->IBRECETTES->close();
        DM->IBRECETTES->open();
    }
}

void copyCocktail(QWidget* owner)
{
    if (DM->IBRECETTES->isEmpty())
        return;
    TFrmCopieCocktail dialog(owner);
    ui::exec(dialog);
}

} // namespace browsing
