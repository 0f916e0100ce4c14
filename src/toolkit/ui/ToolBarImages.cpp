// The shared tool-bar image list of the rich-text editors.
#include "toolkit/ui/ToolBarImages.h"

namespace ui {

namespace {

// Pairs the theme name that toolBarImage tries first with the resource it falls back to.
struct Entry {
    const char* themeName; // freedesktop icon naming
    const char* resource;  // the drawn picture, 16 x 16
};

// Rows are indexed by the ToolBarImage enum, so they must stay in its order; for example,
// entries[ImageCopy] is row 6, {"edit-copy", "TOOL_COPY.png"}.
constexpr Entry entries[ToolBarImageCount] = {
    {"document-new", "TOOL_NEW.png"},
    {"document-open", "TOOL_OPEN.png"},
    {"document-save", "TOOL_SAVE.png"},
    {"document-print", "TOOL_PRINT.png"},
    {"edit-undo", "TOOL_UNDO.png"},
    {"edit-cut", "TOOL_CUT.png"},
    {"edit-copy", "TOOL_COPY.png"},
    {"edit-paste", "TOOL_PASTE.png"},
    {"format-text-bold", "TOOL_BOLD.png"},
    {"format-text-italic", "TOOL_ITALIC.png"},
    {"format-text-underline", "TOOL_UNDERLINE.png"},
    {"format-justify-left", "TOOL_LEFT.png"},
    {"format-justify-center", "TOOL_CENTRE.png"},
    {"format-justify-right", "TOOL_RIGHT.png"},
    {"format-list-unordered", "TOOL_BULLETS.png"},
};

} // namespace

QIcon drawnToolBarImage(int index)
{
    // The range check comes before any array access, so -1 or 15 give an empty QIcon.
    if (index < 0 || index >= ToolBarImageCount) return {};
    return QIcon(QStringLiteral(":/") + QLatin1String(entries[index].resource));
}

QIcon toolBarImage(int index)
{
    if (index < 0 || index >= ToolBarImageCount) return {};
    const QString name = QLatin1String(entries[index].themeName);
    // With a theme that has "edit-copy", index 6 gives the theme's icon; otherwise it gives the
    // TOOL_COPY.png resource.
    if (QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
    return drawnToolBarImage(index);
}

} // namespace ui
