// TFrmFicheRecettes: the cocktail card, in which one cocktail of the cocktail
// list is created or changed: its fields, its two rich-text bodies, each in a
// small word processor, and its picture. The caller appends the row or puts
// it into edit before showing the card; Ok posts it, every other way out
// leaves it to be cancelled when the card is destroyed.
#pragma once

#include "card/RichTextPage.h"
#include "toolkit/ui/Ui.h"

#include <QDialog>

class QAction;
class QFrame;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolButton;
class TMyButton;
class TMyDBImage;
class TMyLabel;
class TMyPanel;
class TMyRichEdit;
namespace dbctrls {
class DBEdit;
class DBLookupComboBox;
} // namespace dbctrls

namespace card {
class ColorBox;
class FontNameBox;
class RulerMarker;
class StatusPanels;
class UpDown;
} // namespace card

class TFrmFicheRecettes : public QDialog {
    Q_OBJECT
public:
    explicit TFrmFicheRecettes(QWidget* owner);
    ~TFrmFicheRecettes() override; // FormDestroy

    // --- the window's own state ---
    TMyRichEdit* ActiveEditor = nullptr; // what every rich-text command acts on
    bool SyncingToolbar = false;         // true only while SelectionChange runs
    int MarkerGrabOffset = 0;            // pixels from a marker's left to the mouse
    bool MarkerDragging = false;

    // --- fields area ---
    TMyPanel* MyPanel1;
    TMyLabel* MyLabel1;
    TMyLabel* MyLabel2;
    TMyLabel* MyLabel3;
    TMyLabel* MyLabel4;
    TMyLabel* MyLabel5;
    TMyLabel* MyLabel6;
    TMyLabel* MyLabel7;
    dbctrls::DBEdit* DBDescription;
    dbctrls::DBLookupComboBox* DBLookupComboBox1;
    dbctrls::DBLookupComboBox* DBLookupComboBox2;
    dbctrls::DBEdit* DBEdit2;
    dbctrls::DBEdit* DBEdit3;
    dbctrls::DBEdit* DBEdit4;
    dbctrls::DBEdit* DBEdit7;

    // --- pages ---
    QTabWidget* PgeControl;
    QWidget* PgeIngredients;
    QWidget* PgePreparation;
    QWidget* PgeIllustration;

    // --- button row ---
    TMyButton* BtnIllustration;
    TMyButton* BtnIngredients;
    TMyButton* BtnPreparation;
    TMyButton* MyButton1;
    TMyButton* BtnOk;
    TMyButton* Btnannuler;

    // --- actions ---
    QObject* ActionList1;
    QAction* FileNewCmd;
    QAction* FileOpenCmd;
    QAction* FileSaveCmd;
    QAction* FilePrintCmd;
    QAction* FileExitCmd;
    QAction* FileSaveAsCmd;
    QObject* ActionList2;
    QAction* EditUndoCmd;
    QAction* EditCutCmd;
    QAction* EditCopyCmd;
    QAction* EditPasteCmd;
    QAction* EditFontCmd;

    // --- MainMenu, shown by both rich-text pages ---
    QMenu* FileMenu;
    QAction* FileNewItem;
    QAction* FileOpenItem;
    QAction* FileSaveAsItem;
    QAction* FilePrintItem;
    QMenu* EditMenu;
    QAction* EditUndoItem;
    QAction* EditCutItem;
    QAction* EditCopyItem;
    QAction* EditPasteItem;
    QAction* miEditFont;

    // --- the Ingredients page's set ---
    QFrame* Panel2;
    QWidget* ToolBar4;
    QWidget* ToolBar5;
    QToolButton* ToolButton9;
    QToolButton* ToolButton12;
    QToolButton* ToolButton13;
    QToolButton* ToolButton14;
    QToolButton* ToolButton17;
    QToolButton* ToolButton18;
    QToolButton* ToolButton19;
    QToolButton* ToolButton21;
    card::FontNameBox* FontName1;
    QLineEdit* FontSize1;
    card::UpDown* UpDown1;
    QToolButton* BoldButton1;
    QToolButton* ItalicButton1;
    QToolButton* UnderlineButton1;
    QToolButton* LeftAlign1;
    QToolButton* CenterAlign1;
    QToolButton* RightAlign1;
    QToolButton* BulletsButton1;
    card::ColorBox* ColorButton1;
    card::Ruler* Ruler1;
    card::RulerMarker* FirstInd1;
    card::RulerMarker* LeftInd1;
    card::RulerMarker* RightInd1;
    QFrame* Bevel2;
    QFrame* Bevel3;
    TMyRichEdit* EditIngredients;
    card::StatusPanels* StatusBar1;

    // --- the Preparation page's set ---
    QFrame* Panel1;
    QWidget* ToolBar1;
    QWidget* StandardToolBar;
    QToolButton* NewButton;
    QToolButton* OpenButton;
    QToolButton* SaveButton;
    QToolButton* PrintButton;
    QToolButton* CutButton;
    QToolButton* CopyButton;
    QToolButton* PasteButton;
    QToolButton* UndoButton;
    card::FontNameBox* FontName;
    QLineEdit* FontSize;
    card::UpDown* UpDown;
    QToolButton* BoldButton;
    QToolButton* ItalicButton;
    QToolButton* UnderlineButton;
    QToolButton* LeftAlign;
    QToolButton* CenterAlign;
    QToolButton* RightAlign;
    QToolButton* BulletsButton;
    card::ColorBox* ColorButton;
    card::Ruler* Ruler;
    card::RulerMarker* FirstInd;
    card::RulerMarker* LeftInd;
    card::RulerMarker* RightInd;
    QFrame* RulerLine;
    QFrame* Bevel1;
    TMyRichEdit* EditPreparation;
    card::StatusPanels* StatusBar;

    // --- the Illustration page ---
    QWidget* ToolBar2;
    QWidget* ToolBar3;
    QToolButton* ToolButton1;
    QToolButton* ToolButton2;
    QToolButton* ToolButton3;
    QToolButton* ToolButton7;
    QMenu* IllustrationFileMenu; // MenuIllustration
    QAction* IllustrationNewItem;
    QAction* FileOpenIllustration;
    QAction* IllustrationSaveAsItem;
    QAction* IllustrationPrintItem;
    QMenu* IllustrationEditMenu;
    QAction* IllustrationCutItem;
    QAction* IllustrationCopyItem;
    QAction* IllustrationPasteItem;
    TMyDBImage* MyDBImage;

    // --- dialogs ---
    ui::FileDialogRequest OpenDialogIllustration;
    ui::FileDialogRequest SaveDialogIllustration;
    ui::FileDialogRequest OpenDialog;
    ui::FileDialogRequest SaveDialog;

    // The controls the rich-text handlers read and write: the Preparation
    // page's while it is the active page, else the Ingredients page's.
    const card::RichTextControls& activeSet() const;
    // Makes a page the active one from code: its show event runs, the
    // page-change handler does not.
    void setActivePage(QWidget* page);

    // --- window handlers ---
    void FormCreate();
    void FormShow();
    void FormPaint();
    void FormDestroy();
    void BtnOkClick();
    void BtnannulerClick();
    void FileExit();
    void FilePrint();
    void PgeIngredientsShow();
    void PgePreparationShow();
    void PgeControlChange();
    void BtnIngredientsClick();
    void BtnPreparationClick();
    void BtnIllustrationClick();
    // The files dropped on the window, in the order the drop gives them.
    void HandleDroppedFiles(const QStringList& paths);
    void IllustrationNew();
    void IllustrationOpen();
    void IllustrationSaveAs();
    void IllustrationCouper();
    void IllustrationCopier();
    void IllustrationColler();

    // --- rich-text handlers ---
    void SelectionChange();
    void FontNameChange();
    void FontSizeChange();
    void BoldButtonClick();
    void ItalicButtonClick();
    void UnderlineButtonClick();
    void AlignButtonClick(QToolButton* button);
    void BulletsButtonClick();
    void ColorButtonChange();
    void SelectFont();
    void RulerItemMouseDown(card::RulerMarker* marker, int x);
    void RulerItemMouseMove(card::RulerMarker* marker, int x);
    void FirstIndMouseUp();
    void LeftIndMouseUp();
    void RightIndMouseUp();
    void FileNew();
    void FileOpen();
    void FileSave();
    void FileSaveAs();
    void LoadEditorFromFile(const QString& path);
    void EditUndo();
    void EditCut();
    void EditCopy();
    void EditPaste();
    void ActionList2Update();
    void RichEditChange();
    void ShowCaretPosition();
    void ShowHint(const QString& hint);
    void FillFontLists();
    void InitRulerTicks();
    void ApplyDefaultCharFormat();
    void ApplyEditorMargins();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

public:
    // Annuler and the close box: the typing is dropped; after a refused Ok,
    // a cocktail another person deleted meanwhile is said to be gone.
    void reject() override;

private:
    void buildFields();
    void buildActions();
    void buildRichTextPages();
    void buildIllustrationPage();
    void buildButtons();
    void wire(const card::RichTextControls& set);
    void takeNames(const card::RichTextControls& ingredients,
                   const card::RichTextControls& preparation);
    // The keys the illustration menu shows run its commands while its page
    // is shown, and the rich-text commands otherwise.
    void routeShortcuts();
    // Whichever way a page was shown, the keyboard goes to its editor, or
    // to the picture on the Illustration page; left where it was, typing
    // would go on in the name field, or in the first box of the new page's
    // tool bar when the focus was on the page that went.
    void focusShownPage();
    // ActionList2Update once the events in hand are handled.
    void scheduleActionUpdate();
    // A question whose answer must be Yes to write over an existing file.
    static bool mayWrite(const QString& path);

    card::RichTextControls ingredientsSet_;
    card::RichTextControls preparationSet_;
    bool settingPage_ = false;  // the active page is being set from code
    bool acceptsFiles_ = false; // takes dropped files (from FormShow on)
    bool updatePending_ = false;
    bool changedElsewhere_ = false; // Ok was refused: someone else changed the row
};
