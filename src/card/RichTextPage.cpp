/*
 * Builds one rich-text page: a raised panel of fixed size, centred on the page, stacking a menu
 * bar, a format bar, a ruler, the editor and the status panels from top to bottom. Inside the
 * format bar nothing is laid out; each control is placed at an absolute position. Buttons are made
 * at x 0 by flatButton and then moved to their column by the `at` helper, so the column constants
 * below fix the bar's look. buildRichTextPage returns every widget it makes in a RichTextControls;
 * apart from the action buttons, which follow their actions, the caller does the wiring.
 */
#include "card/RichTextPage.h"

#include "card/ColorBox.h"
#include "card/FontNameBox.h"
#include "card/StatusPanels.h"
#include "card/UpDown.h"
#include "controls/Forms.h"
#include "controls/MyRichEdit.h"
#include "toolkit/ui/Accelerators.h"
#include "toolkit/ui/Fonts.h"
#include "toolkit/ui/ToolBarImages.h"

#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

using forms::place;

namespace card {

namespace {

// The format bar's items, left to right, from its indent of 4.
constexpr int kNewX = 4;
// Each group starts 8 pixels after the previous one ends: the four file buttons end at 4 + 4 × 23
// = 96, and the divider drawn there takes the gap up to 104.
constexpr int kCutX = 104;
// The same rule gives 104 + 4 × 23 + 8 = 204, though no divider is drawn between the edit buttons
// and the font box. Likewise 204 + 173 + 8 = 385 for the size box and 385 + 26 + 16 + 8 = 435 for
// bold.
constexpr int kFontNameX = 204;
constexpr int kFontNameWidth = 173;
constexpr int kFontSizeX = 385;
constexpr int kBoldX = 435;
constexpr int kLeftX = 512;
constexpr int kBulletsX = 589;
constexpr int kColorX = 612;

// Makes a button 23 × 22 at the bar's top row, flat until hovered. Because it takes no focus, a
// click leaves the keyboard focus where it was.
QToolButton* flatButton(QWidget* parent, const char* name, int x)
{
    auto* b =
        place(new QToolButton(parent), name, {x, kToolBarTop, kToolButtonWidth, kToolButtonHeight});
    b->setAutoRaise(true);
    b->setIconSize(QSize(16, 16));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// A tool bar's top edge: the etched line of a bar that sits below another.
void topEdge(QWidget* bar)
{
    auto* edge = new QFrame(bar);
    edge->setFrameShape(QFrame::HLine);
    edge->setFrameShadow(QFrame::Sunken);
    // The 4000-pixel width lets the line span the bar at any size without a resize handler.
    edge->setGeometry(0, 0, 4000, 2);
}

} // namespace

// The button copies the action's enabled state once and then keeps in step through enabledChanged;
// a click triggers the action. An empty `hint` keeps the action's tool and status tips.
QToolButton* actionButton(QWidget* parent, const char* name, QAction* action, const QString& hint)
{
    auto* b = flatButton(parent, name, 0);
    b->setIcon(action->icon());
    if (hint.isEmpty()) {
        b->setToolTip(action->toolTip());
        b->setStatusTip(action->statusTip());
    } else {
        forms::setHint(b, hint);
    }
    b->setEnabled(action->isEnabled());
    QObject::connect(action, &QAction::enabledChanged, b, &QWidget::setEnabled);
    QObject::connect(b, &QToolButton::clicked, action, &QAction::trigger);
    return b;
}

QToolButton* checkButton(QWidget* parent, const char* name, int image, const QString& hint)
{
    // Starts at x 0 like every flat button; the caller moves it to its column.
    auto* b = flatButton(parent, name, 0);
    b->setIcon(ui::toolBarImage(image));
    b->setCheckable(true);
    forms::setHint(b, hint);
    return b;
}

QFrame* divider(QWidget* parent, int x, int height)
{
    auto* d = new QFrame(parent);
    d->setFrameShape(QFrame::VLine);
    d->setFrameShadow(QFrame::Sunken);
    // The line is 2 pixels wide, and the 3-pixel offset centres it in the 8-pixel gap (3 + 2 + 3).
    d->setGeometry(x + 3, kToolBarTop, 2, height);
    return d;
}

QWidget* buildMenuBar(QWidget* parent, const char* name, const QList<QMenu*>& menus)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setFixedHeight(29);
    int x = 4;
    for (QMenu* menu : menus) {
        auto* b = new QToolButton(bar);
        b->setObjectName(menu->objectName() + QStringLiteral("Button"));
        b->setText(menu->title());
        b->setMenu(menu);
        b->setPopupMode(QToolButton::InstantPopup);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        // A menu's caption, not a drop-down button: no arrow.
        b->setStyleSheet(QStringLiteral("QToolButton { padding: 0 6px; }"
                                        "QToolButton::menu-indicator { image: none; width: 0; }"));
        // The caption is measured without its '&' mnemonic mark, which is not drawn. The 14 covers
        // the 6-pixel padding on each side set above. A 40-pixel caption gives a 54-pixel button,
        // and the next one starts 54 further right.
        const int w = b->fontMetrics().horizontalAdvance(QString(menu->title()).remove(u'&')) + 14;
        b->setGeometry(x, 4, w, 21);
        ui::registerAccelerator(b);
        x += w;
    }
    return bar;
}

RichTextControls buildRichTextPage(QWidget* page, const RichTextNames& n,
                                   const RichTextCommands& commands)
{
    RichTextControls c;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);

    c.panel = new QFrame(page);
    c.panel->setObjectName(QString::fromLatin1(n.panel));
    c.panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    c.panel->setLineWidth(1);
    // The panel keeps this size whatever the page's size, and the page layout centres it.
    c.panel->setFixedSize(721, 335);
    pageLayout->addWidget(c.panel, 0, Qt::AlignCenter);

    // The frame is the panel's bevel: inside it the ruler is 719 wide.
    auto* layout = new QVBoxLayout(c.panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    c.menuBar = buildMenuBar(c.panel, n.menuBar, {commands.fileMenu, commands.editMenu});
    layout->addWidget(c.menuBar);
    layout->addSpacing(1);

    c.formatBar = new QWidget(c.panel);
    c.formatBar->setObjectName(QString::fromLatin1(n.formatBar));
    c.formatBar->setFixedHeight(kToolBarHeight);
    topEdge(c.formatBar);
    layout->addWidget(c.formatBar);
    QWidget* bar = c.formatBar;
    // Moves a control along the bar only, keeping the top that place gave it.
    auto at = [](QWidget* w, int x) {
        w->move(x, w->y());
        return w;
    };

    constexpr int step = kToolButtonWidth;
    // A null hint becomes an empty string, which makes actionButton keep the action's own tips.
    c.newButton = actionButton(bar, n.newButton, commands.fileNew,
                               n.newHint ? QString::fromUtf8(n.newHint) : QString());
    c.openButton = actionButton(bar, n.openButton, commands.fileOpen);
    c.saveButton = actionButton(bar, n.saveButton, commands.fileSave,
                                n.saveHint ? QString::fromUtf8(n.saveHint) : QString());
    c.printButton = actionButton(bar, n.printButton, commands.filePrint,
                                 QStringLiteral("Visulisation et Impression de cette recette"));
    at(c.newButton, kNewX);
    at(c.openButton, kNewX + step);
    at(c.saveButton, kNewX + 2 * step);
    at(c.printButton, kNewX + 3 * step);
    // At 96 this is the divider that ends the file group.
    divider(bar, kNewX + 4 * step, kToolButtonHeight);

    c.cutButton = actionButton(bar, n.cutButton, commands.editCut);
    c.copyButton = actionButton(bar, n.copyButton, commands.editCopy);
    c.pasteButton = actionButton(bar, n.pasteButton, commands.editPaste);
    c.undoButton = actionButton(bar, n.undoButton, commands.editUndo);
    at(c.cutButton, kCutX);
    at(c.copyButton, kCutX + step);
    at(c.pasteButton, kCutX + 2 * step);
    at(c.undoButton, kCutX + 3 * step);

    c.fontName = place(new FontNameBox(bar), n.fontName,
                       {kFontNameX, kToolBarTop, kFontNameWidth, kToolButtonHeight});
    forms::setHint(c.fontName, QStringLiteral("Nom de fonte|Sélectionner le nom de la fonte"));

    c.fontSize = place(new QLineEdit(bar), n.fontSize, {kFontSizeX, kToolBarTop, 26, 22});
    // Starts at 0, the bottom of the up-down's 0 to 100 range.
    c.fontSize->setText(QStringLiteral("0"));
    forms::setHint(c.fontSize, QStringLiteral("Taille de fonte|Sélectionner la taille de fonte"));
    // The up-down sits right against the 26-wide size box, at 411.
    c.upDown = place(new UpDown(bar), n.upDown, {kFontSizeX + 26, kToolBarTop, 16, 22});
    c.upDown->setAssociate(c.fontSize);
    c.upDown->setRange(0, 100);

    c.boldButton = checkButton(bar, n.boldButton, ui::ImageBold, QStringLiteral("Gras"));
    c.italicButton = checkButton(bar, n.italicButton, ui::ImageItalic, QStringLiteral("Italique"));
    c.underlineButton =
        checkButton(bar, n.underlineButton, ui::ImageUnderline, QStringLiteral("Souligné"));
    at(c.boldButton, kBoldX);
    at(c.italicButton, kBoldX + step);
    at(c.underlineButton, kBoldX + 2 * step);
    divider(bar, kBoldX + 3 * step, kToolButtonHeight);

    // One alignment down at a time; the tags are the rich edit's numbers.
    c.leftAlign = checkButton(bar, n.leftAlign, ui::ImageLeft, QStringLiteral("Aligner à gauche"));
    c.centerAlign = checkButton(bar, n.centerAlign, ui::ImageCentre, QStringLiteral("Centré"));
    c.rightAlign =
        checkButton(bar, n.rightAlign, ui::ImageRight, QStringLiteral("Aligner à droite"));
    // These tags are read back as an Alignment by the alignment click handler: left 0, right 1,
    // centre 2.
    c.leftAlign->setProperty("tag", 0);
    c.centerAlign->setProperty("tag", 2);
    c.rightAlign->setProperty("tag", 1);
    // Auto-exclusivity acts among checkable siblings that set it. Only these three do, so bold,
    // italic and underline stay independent.
    for (QToolButton* b : {c.leftAlign, c.centerAlign, c.rightAlign})
        b->setAutoExclusive(true);
    at(c.leftAlign, kLeftX);
    at(c.centerAlign, kLeftX + step);
    at(c.rightAlign, kLeftX + 2 * step);
    divider(bar, kLeftX + 3 * step, kToolButtonHeight);

    c.bulletsButton = checkButton(bar, n.bulletsButton, ui::ImageBullets,
                                  QStringLiteral("Marques|Passer en mode marques"));
    at(c.bulletsButton, kBulletsX);

    // 86 wide, ending at 698, inside the panel's 719.
    c.colorButton = place(new ColorBox(bar), n.colorButton, {kColorX, kToolBarTop, 86, 22});

    c.ruler = new Ruler(n.ruler, c.panel);
    layout->addWidget(c.ruler);

    c.editor = new TMyRichEdit(c.panel);
    c.editor->setObjectName(QString::fromLatin1(n.editor));
    c.editor->setControlFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 11, true),
                             QColor(0, 0, 128));
    // Both scroll bars, shown when the text needs them.
    c.editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    c.editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lines wrap at the editor's width.
    c.editor->setLineWrapMode(QTextEdit::WidgetWidth);
    c.editor->setTabChangesFocus(false);
    // Stretch 1: the editor takes whatever height the fixed panel leaves after the other rows.
    layout->addWidget(c.editor, 1);

    c.statusBar = new StatusPanels(c.panel);
    c.statusBar->setObjectName(QString::fromLatin1(n.statusBar));
    layout->addWidget(c.statusBar);
    return c;
}

} // namespace card
