// What the management window and the viewer do alike: step through the
// families and the cocktails of the current family, keep the selection
// record on the family shown, and move or copy the current cocktail.
#pragma once

class QAction;
class QWidget;

namespace browsing {

enum class Move { First, Prior, Next, Last };

// Moves the family list, unless it is empty or already at the end the move
// goes to (then the default beep). After a move, also one that found no
// row, the family now current is written into the selection record.
void moveFamilies(Move move);

// The same on the cocktail list; the selection record is not touched.
void moveCocktails(Move move);

// Writes the family list's current key into the selection record's
// IDFamille (0 when there is no family), so the selectors show it.
void showCurrentFamily();

// The collection read again as it stands now, with what others stored,
// and the selection record on the family then shown.
void readAgain();

// What a window over a shared collection needs: its "Actualiser" command
// (F5, returned), the list read again whenever a family is chosen while the
// window is open, and a message when the family shown has been deleted by
// someone else. The window turns the family-choice reading off as it goes.
QAction* followOtherCopies(QWidget* window);

// "Modifier": refused with the beep when the family list or the cocktail
// list is empty; else the cocktail card opens on the current cocktail, put
// into edit. The card posts or discards the row itself.
void modifyCocktail(QWidget* owner);

// The cocktail card report of the current cocktail, in its preview.
void printCard(QWidget* owner);

// "Déplacer": refused with the beep when the cocktail list is empty; after
// the dialog closes with OK the cocktail list is read again.
void moveCocktail(QWidget* owner);

// "Copier": nothing at all when the cocktail list is empty.
void copyCocktail(QWidget* owner);

} // namespace browsing
