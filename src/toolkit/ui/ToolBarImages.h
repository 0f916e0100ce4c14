// The shared tool-bar image list of the rich-text editors: the desktop's icon
// theme where it has the picture, else the program's own drawing.
#pragma once

#include <QIcon>

namespace ui {

// In order of index: new, open, save, print, undo, cut, copy, paste, bold,
// italic, underline, left, centre, right, bullets.
enum ToolBarImage {
    ImageNew,
    ImageOpen,
    ImageSave,
    ImagePrint,
    ImageUndo,
    ImageCut,
    ImageCopy,
    ImagePaste,
    ImageBold,
    ImageItalic,
    ImageUnderline,
    ImageLeft,
    ImageCentre,
    ImageRight,
    ImageBullets,
    ToolBarImageCount
};

// An empty icon for an index outside the list.
QIcon toolBarImage(int index);
// The program's own drawing, whatever the theme has.
QIcon drawnToolBarImage(int index);

} // namespace ui
