// One rich-text page of the cocktail card: a small word processor around one
// data-aware editor (menu bar, format bar, ruler, editor, status bar). Both
// pages are built alike; only the names of their controls differ.
#pragma once

#include "card/Ruler.h"

class QAction;
class QFrame;
class QLineEdit;
class QMenu;
class QToolButton;
class QWidget;
class TMyRichEdit;

namespace card {

class ColorBox;
class FontNameBox;
class StatusPanels;
class UpDown;

struct RichTextNames {
    const char* panel;
    const char* menuBar;
    const char* formatBar;
    const char* newButton;
    const char* openButton;
    const char* saveButton;
    const char* printButton;
    const char* cutButton;
    const char* copyButton;
    const char* pasteButton;
    const char* undoButton;
    const char* fontName;
    const char* fontSize;
    const char* upDown;
    const char* boldButton;
    const char* italicButton;
    const char* underlineButton;
    const char* leftAlign;
    const char* centerAlign;
    const char* rightAlign;
    const char* bulletsButton;
    const char* colorButton;
    Ruler::Names ruler;
    const char* editor;
    const char* statusBar;
    // Hints of the new and save buttons that replace their action's; null
    // keeps the action's.
    const char* newHint;
    const char* saveHint;
};

// The commands the page's buttons and menus run.
struct RichTextCommands {
    QAction* fileNew;
    QAction* fileOpen;
    QAction* fileSave;
    QAction* filePrint;
    QAction* editCut;
    QAction* editCopy;
    QAction* editPaste;
    QAction* editUndo;
    QMenu* fileMenu;
    QMenu* editMenu;
};

struct RichTextControls {
    QFrame* panel = nullptr;
    QWidget* menuBar = nullptr;
    QWidget* formatBar = nullptr;
    QToolButton* newButton = nullptr;
    QToolButton* openButton = nullptr;
    QToolButton* saveButton = nullptr;
    QToolButton* printButton = nullptr;
    QToolButton* cutButton = nullptr;
    QToolButton* copyButton = nullptr;
    QToolButton* pasteButton = nullptr;
    QToolButton* undoButton = nullptr;
    FontNameBox* fontName = nullptr;
    QLineEdit* fontSize = nullptr;
    UpDown* upDown = nullptr;
    QToolButton* boldButton = nullptr;
    QToolButton* italicButton = nullptr;
    QToolButton* underlineButton = nullptr;
    QToolButton* leftAlign = nullptr;
    QToolButton* centerAlign = nullptr;
    QToolButton* rightAlign = nullptr;
    QToolButton* bulletsButton = nullptr;
    ColorBox* colorButton = nullptr;
    Ruler* ruler = nullptr;
    TMyRichEdit* editor = nullptr;
    StatusPanels* statusBar = nullptr;
};

// Fills `page` with the word processor; the caller wires the format
// controls, the ruler and the editor to its handlers.
RichTextControls buildRichTextPage(QWidget* page, const RichTextNames& names,
                                   const RichTextCommands& commands);

// A menu bar of the card's pages: its menus as flat drop-down buttons with
// captions.
QWidget* buildMenuBar(QWidget* parent, const char* name, const QList<QMenu*>& menus);

// A flat tool button that runs `action` and follows its enabled state; it
// shows the action's picture, and `hint` ("short|long") or else the action's.
QToolButton* actionButton(QWidget* parent, const char* name, QAction* action,
                          const QString& hint = QString());

// A flat check button with a picture of the tool-bar image list.
QToolButton* checkButton(QWidget* parent, const char* name, int image, const QString& hint);

// A divider of a tool bar at `x`, 8 pixels wide.
QFrame* divider(QWidget* parent, int x, int height);

// The geometry of the format bars: buttons 23 pixels apart and 22 high
// below a 2-pixel edge and a border of 2.
constexpr int kToolButtonWidth = 23;
constexpr int kToolButtonHeight = 22;
constexpr int kToolBarTop = 4;
constexpr int kToolBarHeight = 28;

} // namespace card
