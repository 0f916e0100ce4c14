// The cocktail card's rich-text commands: the format bar and ruler kept in
// line with the current editor's selection, the formatting handlers, the
// notes files, the edit commands and the status bar. Every command acts on
// ActiveEditor and reads the controls of the active set.
#include "card/ColorBox.h"
#include "card/Error.h"
#include "card/FicheRecettes.h"
#include "card/FontNameBox.h"
#include "card/RulerGeometry.h"
#include "card/RulerMarker.h"
#include "card/StatusPanels.h"
#include "card/UpDown.h"
#include "controls/MyRichEdit.h"
#include "toolkit/ui/Fonts.h"
#include "toolkit/ui/Ui.h"

#include <cmath>
#include <QAction>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>

using dbctrls::Alignment;
using dbctrls::Numbering;

namespace {

// A whole number as the size box takes it: optional blanks before, an
// optional sign, decimal digits, nothing after.
bool parseInteger(const QString& text, int& value)
{
    QString s = text;
    while (!s.isEmpty() && s.front().isSpace())
        s.remove(0, 1);
    bool ok = false;
    const int v = s.toInt(&ok, 10);
    if (!ok || s.contains(u' ')) return false;
    value = v;
    return true;
}

} // namespace

// --- the bar and the ruler follow the selection ---------------------------------

void TFrmFicheRecettes::SelectionChange()
{
    if (!ActiveEditor) return; // the window is still being built
    SyncingToolbar = true;
    const auto done = qScopeGuard([this] { SyncingToolbar = false; });

    const card::RichTextControls& set = activeSet();
    const dbctrls::ParagraphAttributes p = ActiveEditor->paragraph();
    const dbctrls::CharacterAttributes s = ActiveEditor->selection();
    const card::MarkerPlaces places = card::markerPlaces(p, set.ruler->width());
    set.ruler->firstInd()->move(places.firstLine, set.ruler->firstInd()->y());
    set.ruler->leftInd()->move(places.left, set.ruler->leftInd()->y());
    set.ruler->rightInd()->move(places.right, set.ruler->rightInd()->y());

    set.boldButton->setChecked(s.bold);
    set.italicButton->setChecked(s.italic);
    set.underlineButton->setChecked(s.underline);
    set.bulletsButton->setChecked(p.numbering == Numbering::Bullet);
    set.fontName->setEditText(s.fontName); // the list's selection stays
    set.colorButton->setSelected(s.color);
    set.upDown->setPosition(s.size); // writes the size box too
    switch (p.alignment) {
    case Alignment::Left:
        set.leftAlign->setChecked(true);
        break;
    case Alignment::Right:
        set.rightAlign->setChecked(true);
        break;
    case Alignment::Center:
        set.centerAlign->setChecked(true);
        break;
    default: // justified text leaves the buttons as they are
        break;
    }
    ShowCaretPosition();
}

// --- formatting -------------------------------------------------------------------------

void TFrmFicheRecettes::FontNameChange()
{
    if (SyncingToolbar) return;
    const card::RichTextControls& set = activeSet();
    const int picked = set.fontName->pickedIndex();
    if (picked != -1) {
        ActiveEditor->setSelectionFontName(set.fontName->itemText(picked));
        // With no colour shown in the box, the text keeps its own.
        const QColor color = set.colorButton->selected();
        if (color.isValid()) ActiveEditor->setSelectionColor(color);
    }
    ActiveEditor->notifyChange();
}

void TFrmFicheRecettes::FontSizeChange()
{
    if (SyncingToolbar) return;
    const QString text = activeSet().fontSize->text();
    if (text.isEmpty()) return;
    int size = 0;
    if (!parseInteger(text, size))
        throw card::Error(QStringLiteral("'%1' is not a valid integer value").arg(text));
    if (size != ActiveEditor->selection().size) ActiveEditor->setSelectionSize(size);
    ActiveEditor->notifyChange();
}

void TFrmFicheRecettes::BoldButtonClick()
{
    if (SyncingToolbar) return;
    const bool down = activeSet().boldButton->isChecked();
    if (down != ActiveEditor->selection().bold) ActiveEditor->setSelectionBold(down);
    ActiveEditor->notifyChange();
}

void TFrmFicheRecettes::ItalicButtonClick()
{
    if (SyncingToolbar) return;
    const bool down = activeSet().italicButton->isChecked();
    if (down != ActiveEditor->selection().italic) ActiveEditor->setSelectionItalic(down);
    ActiveEditor->notifyChange();
}

void TFrmFicheRecettes::UnderlineButtonClick()
{
    if (SyncingToolbar) return;
    const bool down = activeSet().underlineButton->isChecked();
    if (down != ActiveEditor->selection().underline) ActiveEditor->setSelectionUnderline(down);
    ActiveEditor->notifyChange();
}

void TFrmFicheRecettes::AlignButtonClick(QToolButton* button)
{
    if (SyncingToolbar) return;
    const auto a = Alignment(button->property("tag").toInt());
    if (ActiveEditor->paragraph().alignment != a) ActiveEditor->setParagraphAlignment(a);
    ActiveEditor->notifyChange();
}

void TFrmFicheRecettes::BulletsButtonClick()
{
    if (SyncingToolbar) return;
    const Numbering b =
        activeSet().bulletsButton->isChecked() ? Numbering::Bullet : Numbering::None;
    // Bullets bring a left indent of at least 10 points; none brings it to 0.
    if (ActiveEditor->paragraph().numbering != b) ActiveEditor->setNumbering(b);
    ActiveEditor->notifyChange();
}

void TFrmFicheRecettes::ColorButtonChange()
{
    if (SyncingToolbar) return;
    const QColor color = activeSet().colorButton->selected();
    if (color.isValid() && ActiveEditor->selection().color.rgb() != color.rgb())
        ActiveEditor->setSelectionColor(color);
    ActiveEditor->notifyChange();
}

void TFrmFicheRecettes::SelectFont()
{
    const auto after = qScopeGuard([this] {
        SelectionChange();
        ActiveEditor->setFocus();
    });
    const dbctrls::CharacterAttributes s = ActiveEditor->selection();
    QFont font(s.fontName);
    if (s.size > 0) font.setPointSize(s.size);
    font.setBold(s.bold);
    font.setItalic(s.italic);
    font.setUnderline(s.underline);
    const std::optional<ui::FontChoice> chosen = ui::current().chooseFont(this, {font, s.color});
    // Changing the selection's format is a change of the content: the
    // editor marks its column to be written with the record.
    if (chosen) ActiveEditor->setSelectionFont(chosen->font, chosen->color);
}

void TFrmFicheRecettes::ApplyDefaultCharFormat()
{
    ActiveEditor->setSelectionFontName(QStringLiteral("MS Sans Serif"));
    ActiveEditor->setSelectionColor(QColor(0, 0, 128));
    // 11 pixels on this screen, in whole points: 8 at 96 pixels per inch.
    ActiveEditor->setSelectionSize(int(std::lround(11.0 * 72.0 / logicalDpiY())));
    ActiveEditor->setSelectionBold(true);
    ActiveEditor->setSelectionItalic(false);
    ActiveEditor->setSelectionUnderline(false);
    SelectionChange();
}

// --- the ruler --------------------------------------------------------------------------

void TFrmFicheRecettes::RulerItemMouseDown(card::RulerMarker* marker, int x)
{
    MarkerGrabOffset = marker->width() / 2;
    marker->move(marker->x() + x - MarkerGrabOffset, marker->y());
    MarkerDragging = true;
}

void TFrmFicheRecettes::RulerItemMouseMove(card::RulerMarker* marker, int x)
{
    // Not held within the ruler: a marker may be dragged past its ends.
    if (MarkerDragging) marker->move(marker->x() + x - MarkerGrabOffset, marker->y());
}

void TFrmFicheRecettes::FirstIndMouseUp()
{
    MarkerDragging = false;
    const card::Ruler* ruler = activeSet().ruler;
    ActiveEditor->setFirstIndent(card::firstIndentAt(ruler->firstInd()->x(), MarkerGrabOffset));
    LeftIndMouseUp(); // the following lines stay where the left marker shows them
}

void TFrmFicheRecettes::LeftIndMouseUp()
{
    MarkerDragging = false;
    const card::Ruler* ruler = activeSet().ruler;
    ActiveEditor->setLeftIndent(card::leftIndentAt(ruler->leftInd()->x(), MarkerGrabOffset,
                                                   ActiveEditor->paragraph().firstIndent));
}

void TFrmFicheRecettes::RightIndMouseUp()
{
    MarkerDragging = false;
    const card::Ruler* ruler = activeSet().ruler;
    ActiveEditor->setRightIndent(
        card::rightIndentAt(ruler->rightInd()->x(), MarkerGrabOffset, ruler->width()));
}

void TFrmFicheRecettes::InitRulerTicks()
{
    // A bar at each default tab stop.
    const QString ticks = QStringLiteral("\t|").repeated(100);
    Ruler->setCaption(ticks);
    Ruler1->setCaption(ticks);
}

void TFrmFicheRecettes::ApplyEditorMargins()
{
    if (!ActiveEditor) return;
    // The text starts 6 pixels inside the editor and ends 6 before its right.
    const QSize client = ActiveEditor->clientSize();
    ActiveEditor->setFormattingRect(QRect(6, 0, client.width() - 12, client.height()));
}

void TFrmFicheRecettes::FillFontLists()
{
    QStringList names;
    for (const QString& family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family)) names << family;
    // The typefaces the program maps onto installed look-alikes ("MS Sans
    // Serif", "Arial", ...) can be chosen as well, under their own names (Qt
    // keeps its substitution table in lower case).
    names << ui::mappedFamilies();
    FontName->setNames(names);
    FontName1->setNames(names);
}

// --- notes files ------------------------------------------------------------------------

void TFrmFicheRecettes::FileNew()
{
    ActiveEditor->clear();
    ApplyDefaultCharFormat();
}

void TFrmFicheRecettes::FileOpen()
{
    const QString path = ui::current().openFileName(this, OpenDialog);
    if (path.isEmpty()) return;
    ApplyDefaultCharFormat();
    LoadEditorFromFile(path);
}

void TFrmFicheRecettes::LoadEditorFromFile(const QString& path)
{
    // Emptied first: a file that cannot be read leaves the editor empty.
    ActiveEditor->clear();
    ActiveEditor->loadFromFile(path); // RTF, else plain text
    ActiveEditor->setFocus();
}

void TFrmFicheRecettes::FileSave()
{
    FileSaveAs(); // no name is remembered: every save asks for one
}

void TFrmFicheRecettes::FileSaveAs()
{
    const QString path = ui::current().saveFileName(this, SaveDialog);
    if (path.isEmpty() || !mayWrite(path)) return;
    ActiveEditor->saveToFile(path); // RTF whatever the name
}

// --- edit commands ----------------------------------------------------------------------

void TFrmFicheRecettes::EditUndo()
{
    if (ActiveEditor) ActiveEditor->undo();
}

void TFrmFicheRecettes::EditCut()
{
    ActiveEditor->cut();
}

void TFrmFicheRecettes::EditCopy()
{
    ActiveEditor->copy();
}

void TFrmFicheRecettes::EditPaste()
{
    ActiveEditor->paste();
    SelectionChange();
}

void TFrmFicheRecettes::ActionList2Update()
{
    if (!ActiveEditor) return;
    const bool selection = ActiveEditor->selectionLength() > 0;
    EditCutCmd->setEnabled(selection);
    EditCopyCmd->setEnabled(selection);
    EditUndoCmd->setEnabled(ActiveEditor->canUndo());
    EditPasteCmd->setEnabled(ActiveEditor->canPasteClipboard());
    EditFontCmd->setEnabled(true);
}

// --- status bar -------------------------------------------------------------------------

void TFrmFicheRecettes::RichEditChange()
{
    if (ActiveEditor) ShowCaretPosition();
    scheduleActionUpdate();
}

void TFrmFicheRecettes::ShowCaretPosition()
{
    const int start = ActiveEditor->selectionStart();
    const int line = ActiveEditor->lineFromPosition(start);
    const int column = start - ActiveEditor->lineStart(line);
    const QString text = QString::asprintf("Ligne: %3d   Col: %3d", line + 1, column + 1);
    StatusBar->setPanelText(0, text);
    StatusBar1->setPanelText(0, text);
}

void TFrmFicheRecettes::ShowHint(const QString& hint)
{
    // A hint takes the whole bar; without one the three panels come back,
    // also on the page left since the hint was shown.
    const card::StatusPanels* active = activeSet().statusBar;
    for (card::StatusPanels* bar : {StatusBar, StatusBar1})
        bar->setSimpleText(bar == active ? hint : QString());
}
