// The cocktail card: its layout, opening and closing, Ok and Cancel, the
// pages and which editor the rich-text commands act on, printing, dropped
// files and the Illustration page. The rich-text commands themselves are in
// FicheRecettesText.cpp.
#include "card/FicheRecettes.h"

#include "card/ColorBox.h"
#include "card/DroppedFile.h"
#include "card/FontNameBox.h"
#include "card/Ruler.h"
#include "card/RulerMarker.h"
#include "card/StatusPanels.h"
#include "card/UpDown.h"
#include "controls/Forms.h"
#include "controls/MyButton.h"
#include "controls/MyDBImage.h"
#include "controls/MyPanel.h"
#include "controls/MyRichEdit.h"
#include "controls/PageControl.h"
#include "data/DataModule.h"
#include "reports/EditFicheRecette.h"
#include "toolkit/dbctrls/DBEdit.h"
#include "toolkit/dbctrls/DBLookupComboBox.h"
#include "toolkit/ui/Application.h"
#include "toolkit/ui/Locations.h"
#include "toolkit/ui/Resources.h"
#include "toolkit/ui/ToolBarImages.h"
#include "toolkit/ui/Ui.h"

#include <QAction>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QStatusTipEvent>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using forms::place;

namespace {

// A hint "short|long" on an action: the short part is its tooltip, the long
// part goes to the status bar; without '|' the text serves as both.
void setActionHint(QAction* action, const QString& hint)
{
    // For example, "Ouvrir|Ouvre un fichier" gives the tooltip "Ouvrir" and the status tip "Ouvre
    // un fichier".
    const qsizetype bar = hint.indexOf(u'|');
    action->setToolTip(bar < 0 ? hint : hint.left(bar));
    action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

QAction* makeAction(QObject* list, const char* name, const QString& caption, const QString& hint,
                    const QKeySequence& shortcut, int image)
{
    // The action is a child of `list` and is deleted with it.
    auto* a = new QAction(caption, list);
    a->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty()) setActionHint(a, hint);
    a->setShortcut(shortcut);
    // Shortcuts work in the whole window, whatever control has the focus.
    a->setShortcutContext(Qt::WindowShortcut);
    // An image of -1 means no icon, as for FileExitCmd and EditFontCmd.
    if (image >= 0) a->setIcon(ui::toolBarImage(image));
    return a;
}

QMenu* makeMenu(QWidget* owner, const char* name, const QString& title)
{
    auto* m = new QMenu(title, owner);
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

// The local files of a drop, in its order; empty when it brings none.
QStringList droppedFiles(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) paths << url.toLocalFile();
    return paths;
}

// Object names for the Ingredients page's controls, each ending in 1 so that they differ from the
// Preparation page's. The last two entries are null where the Preparation list gives texts.
const card::RichTextNames kIngredientsNames{
    "Panel2",
    "ToolBar4",
    "ToolBar5",
    "ToolButton9",
    "ToolButton12",
    "ToolButton13",
    "ToolButton14",
    "ToolButton17",
    "ToolButton18",
    "ToolButton19",
    "ToolButton21",
    "FontName1",
    "FontSize1",
    "UpDown1",
    "BoldButton1",
    "ItalicButton1",
    "UnderlineButton1",
    "LeftAlign1",
    "CenterAlign1",
    "RightAlign1",
    "BulletsButton1",
    "ColorButton1",
    {"Ruler1", "Bevel3", "Bevel2", "FirstInd1", "LeftInd1", "RightInd1"},
    "EditIngredients",
    "StatusBar1",
    nullptr,
    nullptr};

// The same layout of names for the Preparation page. Its last two entries are texts where the
// Ingredients list has nulls.
const card::RichTextNames kPreparationNames{
    "Panel1",
    "ToolBar1",
    "StandardToolBar",
    "NewButton",
    "OpenButton",
    "SaveButton",
    "PrintButton",
    "CutButton",
    "CopyButton",
    "PasteButton",
    "UndoButton",
    "FontName",
    "FontSize",
    "UpDown",
    "BoldButton",
    "ItalicButton",
    "UnderlineButton",
    "LeftAlign",
    "CenterAlign",
    "RightAlign",
    "BulletsButton",
    "ColorButton",
    {"Ruler", "Bevel1", "RulerLine", "FirstInd", "LeftInd", "RightInd"},
    "EditPreparation",
    "StatusBar",
    "Nouveau ou remise à blanc des notes existantes",
    "Enregistrer les notes sur disque"};

} // namespace

TFrmFicheRecettes::TFrmFicheRecettes(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmFicheRecettes"));
    MyPanel1 = forms::setUpWindow(*this, QStringLiteral("Fiche Recettes"), {757, 566});

    buildFields();
    // The actions and menus must exist before buildRichTextPages, which hands them to both
    // rich-text pages.
    buildActions();
    auto* pages = place(new TPageControl(MyPanel1), "PgeControl", {18, 136, 729, 366});
    PgeControl = pages;
    PgeIngredients = pages->addPage("PgeIngredients", QStringLiteral("I&ngredients"));
    PgePreparation = pages->addPage("PgePreparation", QStringLiteral("&Préparation"));
    PgeIllustration = pages->addPage("PgeIllustration", QStringLiteral("&Illustration"));
    buildRichTextPages();
    buildIllustrationPage();
    // The buttons come last, on the row below the page control.
    buildButtons();

    // The controls are built with the Preparation page active.
    PgeControl->setCurrentWidget(PgePreparation);
    // The pages' show events, dropped files and the user's input reach
    // eventFilter.
    qApp->installEventFilter(this);
    // setActivePage raises settingPage_, so PgeControlChange is skipped for the page changes it
    // makes. BtnIngredientsClick and BtnPreparationClick call SelectionChange themselves. The
    // shortcuts are routed and the action update is scheduled on every change.
    connect(PgeControl, &QTabWidget::currentChanged, this, [this] {
        // The hint of the page button or tab just used no longer applies.
        ShowHint({});
        routeShortcuts();
        scheduleActionUpdate();
        if (!settingPage_) PgeControlChange();
        focusShownPage();
    });
    // A change in the clipboard may change whether Paste can act.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &TFrmFicheRecettes::scheduleActionUpdate);
    // The first routing, for the Preparation page that is current now.
    routeShortcuts();

    // FormCreate switches to the Ingredients page, after the page-change handler above is
    // connected.
    FormCreate();
    // focusShownPage does nothing while the window is hidden, so this focus holds when the card
    // opens.
    DBDescription->setFocus();
}

TFrmFicheRecettes::~TFrmFicheRecettes()
{
    try {
        // FormDestroy may throw, for example when a query's cancel or refresh fails.
        FormDestroy();
    } catch (const std::exception& e) {
        // Nothing may leave a destructor: the failure is shown instead.
        try {
            ui::Application::showFailure(e);
        } catch (...) {
        }
    }
    // The controls outlive this part of the window: nothing they signal
    // from now on may reach its handlers.
    qApp->removeEventFilter(this);
    // The clipboard is disconnected on its own because it is not a child of this window and
    // outlives it.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
    QGuiApplication::clipboard()->disconnect(this);
}

// --- construction ------------------------------------------------------------

void TFrmFicheRecettes::buildFields()
{
    // Every field of the card is bound to the cocktails' data source.
    ds::DataSource* recettes = DM->DSRECETTES;
    auto label = [this](const char* name, int x, int y, const QString& caption) {
        auto* l = new TMyLabel(MyPanel1);
        l->setObjectName(QString::fromLatin1(name));
        l->setCaption(caption);
        l->move(x, y);
        return l;
    };
    auto edit = [&](const char* name, QRect geometry, const char* field) {
        auto* e = place(new dbctrls::DBEdit(MyPanel1), name, geometry);
        e->setDataSource(recettes);
        e->setDataField(QString::fromLatin1(field));
        return e;
    };
    // A lookup stores the list row's NUMERO in `field` and shows the list's `shown` field.
    auto lookup = [&](const char* name, QRect geometry, const char* field, ds::DataSource* list,
                      const char* shown) {
        auto* c = place(new dbctrls::DBLookupComboBox(MyPanel1), name, geometry);
        c->setDataSource(recettes);
        c->setDataField(QString::fromLatin1(field));
        c->setListSource(list);
        c->setKeyField(QStringLiteral("NUMERO"));
        c->setListField(QString::fromLatin1(shown));
        return c;
    };

    MyLabel1 = label("MyLabel1", 31, 12, QStringLiteral("Description :"));
    DBDescription = edit("DBDescription", {114, 8, 623, 21}, "DESCRIPTION");
    MyLabel2 = label("MyLabel2", 31, 37, QStringLiteral("Qualité :"));
    DBLookupComboBox1 =
        lookup("DBLookupComboBox1", {114, 33, 145, 21}, "QUALITE", DM->DSQualite, "CRITERE");
    MyLabel3 = label("MyLabel3", 280, 37, QStringLiteral("Difficulté :"));
    DBLookupComboBox2 =
        lookup("DBLookupComboBox2", {344, 33, 145, 21}, "DIFFICULTE", DM->DSDifficulte, "VALEUR");
    MyLabel4 = label("MyLabel4", 535, 37, QStringLiteral("Date de création :"));
    DBEdit2 = edit("DBEdit2", {647, 33, 89, 21}, "DATE_CREATION");
    // The creation date is never typed. The modification date is set by BtnOkClick.
    DBEdit2->setReadOnly(true);
    MyLabel5 = label("MyLabel5", 479, 60, QStringLiteral("Date dernière modification :"));
    DBEdit3 = edit("DBEdit3", {647, 57, 89, 21}, "DATE_DERN_MODIF");
    DBEdit3->setReadOnly(true);
    // The quantity the ingredients are for, labelled as on the printed card.
    MyLabel6 = label("MyLabel6", 32, 64, QStringLiteral("Ingrédients :"));
    DBEdit4 = edit("DBEdit4", {115, 59, 265, 21}, "PERSONNES");
    MyLabel7 = label("MyLabel7", 32, 89, QStringLiteral("Accompagnement :"));
    DBEdit7 = edit("DBEdit7", {144, 84, 273, 21}, "TXT_ACCOMPAGNEMENT");
}

void TFrmFicheRecettes::buildActions()
{
    using W = TFrmFicheRecettes;
    // A plain QObject groups the file actions. Its children are deleted with the window.
    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    FileNewCmd = makeAction(ActionList1, "FileNewCmd", QStringLiteral("&Nouveau"),
                            QStringLiteral("Créer un nouveau fichier"),
                            QKeySequence(Qt::CTRL | Qt::Key_N), ui::ImageNew);
    FileOpenCmd = makeAction(ActionList1, "FileOpenCmd", QStringLiteral("&Ouvrir..."),
                             QStringLiteral("Ouvrir un fichier existant"),
                             QKeySequence(Qt::CTRL | Qt::Key_O), ui::ImageOpen);
    FileSaveCmd = makeAction(ActionList1, "FileSaveCmd", QStringLiteral("&Enregistrer"),
                             QStringLiteral("Enregistrer le fichier en cours"),
                             QKeySequence(Qt::CTRL | Qt::Key_S), ui::ImageSave);
    FilePrintCmd = makeAction(ActionList1, "FilePrintCmd", QStringLiteral("&Imprimer"),
                              QStringLiteral("Imprimer le fichier en cours"),
                              QKeySequence(Qt::CTRL | Qt::Key_P), ui::ImagePrint);
    // Alt+X and no icon.
    FileExitCmd = makeAction(ActionList1, "FileExitCmd", QStringLiteral("&Quitter"),
                             QStringLiteral("Fermer cette application"),
                             QKeySequence(Qt::ALT | Qt::Key_X), -1);
    // It has no key of its own: the menu item below shows Ctrl+S as text only.
    FileSaveAsCmd =
        makeAction(ActionList1, "FileSaveAsCmd", QStringLiteral("En&registrer sous..."),
                   QStringLiteral("Enregistrer le fichier en cours sous un nouveau nom"),
                   QKeySequence(), ui::ImageSave);
    connect(FileNewCmd, &QAction::triggered, this, &W::FileNew);
    connect(FileOpenCmd, &QAction::triggered, this, &W::FileOpen);
    connect(FileSaveCmd, &QAction::triggered, this, &W::FileSave);
    connect(FilePrintCmd, &QAction::triggered, this, &W::FilePrint);
    connect(FileExitCmd, &QAction::triggered, this, &W::FileExit);
    connect(FileSaveAsCmd, &QAction::triggered, this, &W::FileSaveAs);

    ActionList2 = new QObject(this);
    ActionList2->setObjectName(QStringLiteral("ActionList2"));
    EditUndoCmd = makeAction(ActionList2, "EditUndoCmd", QStringLiteral("&Défaire"),
                             QStringLiteral("Défaire la dernière action"),
                             QKeySequence(Qt::CTRL | Qt::Key_Z), ui::ImageUndo);
    EditCutCmd = makeAction(ActionList2, "EditCutCmd", QStringLiteral("&Couper"),
                            QStringLiteral("Supprimer l'élément sélectionné"),
                            QKeySequence(Qt::CTRL | Qt::Key_X), ui::ImageCut);
    EditCopyCmd = makeAction(ActionList2, "EditCopyCmd", QStringLiteral("Copi&er"),
                             QStringLiteral("Copier l'élément sélectionné dans le Presse-papiers"),
                             QKeySequence(Qt::CTRL | Qt::Key_C), ui::ImageCopy);
    EditPasteCmd = makeAction(ActionList2, "EditPasteCmd", QStringLiteral("C&oller"),
                              QStringLiteral("Coller le contenu du Presse-papiers"),
                              QKeySequence(Qt::CTRL | Qt::Key_V), ui::ImagePaste);
    EditFontCmd = makeAction(ActionList2, "EditFontCmd", QStringLiteral("&Fonte..."), QString(),
                             QKeySequence(), -1);
    connect(EditUndoCmd, &QAction::triggered, this, &W::EditUndo);
    connect(EditCutCmd, &QAction::triggered, this, &W::EditCut);
    connect(EditCopyCmd, &QAction::triggered, this, &W::EditCopy);
    connect(EditPasteCmd, &QAction::triggered, this, &W::EditPaste);
    connect(EditFontCmd, &QAction::triggered, this, &W::SelectFont);
    // The actions are added to the window so their WindowShortcut keys work even when no menu
    // holding them is open.
    for (QObject* list : {ActionList1, ActionList2})
        for (QAction* a : list->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
            addAction(a);

    // MainMenu: its items show their action, except the two of their own.
    FileMenu = makeMenu(this, "FileMenu", QStringLiteral("&Fichier"));
    // The Item members are the same QAction objects as the commands, so the items follow their
    // commands' enabled states.
    FileNewItem = FileNewCmd;
    FileOpenItem = FileOpenCmd;
    FileMenu->addAction(FileNewItem);
    FileMenu->addAction(FileOpenItem);
    // Ctrl+S is FileSaveCmd's key, which saves the same way; the item only
    // shows it.
    FileSaveAsItem = FileMenu->addAction(FileSaveAsCmd->icon(),
                                         FileSaveAsCmd->text() + QStringLiteral("\tCtrl+S"));
    FileSaveAsItem->setObjectName(QStringLiteral("FileSaveAsItem"));
    FileSaveAsItem->setStatusTip(FileSaveAsCmd->statusTip());
    // The item forwards to FileSaveAsCmd rather than to the handler, so it shares that action's
    // handler.
    connect(FileSaveAsItem, &QAction::triggered, FileSaveAsCmd, &QAction::trigger);
    FileMenu->addSeparator();
    FilePrintItem = FilePrintCmd;
    FileMenu->addAction(FilePrintItem);

    EditMenu = makeMenu(this, "EditMenu", QStringLiteral("&Edition"));
    EditUndoItem = EditUndoCmd;
    EditCutItem = EditCutCmd;
    EditCopyItem = EditCopyCmd;
    EditPasteItem = EditPasteCmd;
    EditMenu->addAction(EditUndoItem);
    EditMenu->addSeparator();
    EditMenu->addAction(EditCutItem);
    EditMenu->addAction(EditCopyItem);
    EditMenu->addAction(EditPasteItem);
    EditMenu->addSeparator();
    // A separate item connected straight to SelectFont. It is not EditFontCmd.
    miEditFont = EditMenu->addAction(QStringLiteral("&Fonte..."));
    miEditFont->setObjectName(QStringLiteral("miEditFont"));
    connect(miEditFont, &QAction::triggered, this, &W::SelectFont);
    // The menus show the commands' states as they are now.
    for (QMenu* m : {FileMenu, EditMenu})
        connect(m, &QMenu::aboutToShow, this, &W::ActionList2Update);
}

void TFrmFicheRecettes::buildRichTextPages()
{
    // Both pages get the same actions and menus, so one command acts on whichever editor
    // ActiveEditor is.
    const card::RichTextCommands commands{FileNewCmd, FileOpenCmd, FileSaveCmd,  FilePrintCmd,
                                          EditCutCmd, EditCopyCmd, EditPasteCmd, EditUndoCmd,
                                          FileMenu,   EditMenu};
    ingredientsSet_ = card::buildRichTextPage(PgeIngredients, kIngredientsNames, commands);
    preparationSet_ = card::buildRichTextPage(PgePreparation, kPreparationNames, commands);
    // The members must be set before the data fields below, which go through EditIngredients and
    // EditPreparation.
    takeNames(ingredientsSet_, preparationSet_);
    wire(ingredientsSet_);
    wire(preparationSet_);
    EditIngredients->setDataField(QStringLiteral("INGREDIENTS"));
    EditPreparation->setDataField(QStringLiteral("PREPARATION"));
}

void TFrmFicheRecettes::takeNames(const card::RichTextControls& i, const card::RichTextControls& p)
{
    Panel2 = i.panel;
    ToolBar4 = i.menuBar;
    ToolBar5 = i.formatBar;
    ToolButton9 = i.newButton;
    ToolButton12 = i.openButton;
    ToolButton13 = i.saveButton;
    ToolButton14 = i.printButton;
    ToolButton17 = i.cutButton;
    ToolButton18 = i.copyButton;
    ToolButton19 = i.pasteButton;
    ToolButton21 = i.undoButton;
    FontName1 = i.fontName;
    FontSize1 = i.fontSize;
    UpDown1 = i.upDown;
    BoldButton1 = i.boldButton;
    ItalicButton1 = i.italicButton;
    UnderlineButton1 = i.underlineButton;
    LeftAlign1 = i.leftAlign;
    CenterAlign1 = i.centerAlign;
    RightAlign1 = i.rightAlign;
    BulletsButton1 = i.bulletsButton;
    ColorButton1 = i.colorButton;
    Ruler1 = i.ruler;
    // The markers and lines belong to the ruler and are reached through it.
    FirstInd1 = i.ruler->firstInd();
    LeftInd1 = i.ruler->leftInd();
    RightInd1 = i.ruler->rightInd();
    Bevel2 = i.ruler->rulerLine();
    Bevel3 = i.ruler->topLine();
    EditIngredients = i.editor;
    StatusBar1 = i.statusBar;

    Panel1 = p.panel;
    ToolBar1 = p.menuBar;
    StandardToolBar = p.formatBar;
    NewButton = p.newButton;
    OpenButton = p.openButton;
    SaveButton = p.saveButton;
    PrintButton = p.printButton;
    CutButton = p.cutButton;
    CopyButton = p.copyButton;
    PasteButton = p.pasteButton;
    UndoButton = p.undoButton;
    FontName = p.fontName;
    FontSize = p.fontSize;
    UpDown = p.upDown;
    BoldButton = p.boldButton;
    ItalicButton = p.italicButton;
    UnderlineButton = p.underlineButton;
    LeftAlign = p.leftAlign;
    CenterAlign = p.centerAlign;
    RightAlign = p.rightAlign;
    BulletsButton = p.bulletsButton;
    ColorButton = p.colorButton;
    Ruler = p.ruler;
    FirstInd = p.ruler->firstInd();
    LeftInd = p.ruler->leftInd();
    RightInd = p.ruler->rightInd();
    RulerLine = p.ruler->rulerLine();
    Bevel1 = p.ruler->topLine();
    EditPreparation = p.editor;
    StatusBar = p.statusBar;
}

void TFrmFicheRecettes::wire(const card::RichTextControls& s)
{
    using W = TFrmFicheRecettes;
    connect(s.fontName, &card::FontNameBox::nameChange, this, &W::FontNameChange);
    // A name picked in the open list: the pointer left the box for the list
    // without the box hearing of it, and its hint no longer applies.
    connect(s.fontName, qOverload<int>(&QComboBox::activated), this, [this] { ShowHint({}); });
    connect(s.fontSize, &QLineEdit::textChanged, this, &W::FontSizeChange);
    connect(s.boldButton, &QToolButton::clicked, this, &W::BoldButtonClick);
    connect(s.italicButton, &QToolButton::clicked, this, &W::ItalicButtonClick);
    connect(s.underlineButton, &QToolButton::clicked, this, &W::UnderlineButtonClick);
    for (QToolButton* b : {s.leftAlign, s.centerAlign, s.rightAlign})
        connect(b, &QToolButton::clicked, this, [this, b] { AlignButtonClick(b); });
    connect(s.bulletsButton, &QToolButton::clicked, this, &W::BulletsButtonClick);
    connect(s.colorButton, qOverload<int>(&QComboBox::activated), this, &W::ColorButtonChange);

    card::Ruler* r = s.ruler;
    // All three markers share the down and move handlers. Each marker has its own mouse-up
    // handler.
    for (card::RulerMarker* m : {r->firstInd(), r->leftInd(), r->rightInd()}) {
        connect(m, &card::RulerMarker::mouseDown, this,
                [this, m](int x) { RulerItemMouseDown(m, x); });
        connect(m, &card::RulerMarker::mouseMove, this,
                [this, m](int x) { RulerItemMouseMove(m, x); });
    }
    connect(r->firstInd(), &card::RulerMarker::mouseUp, this, &W::FirstIndMouseUp);
    connect(r->leftInd(), &card::RulerMarker::mouseUp, this, &W::LeftIndMouseUp);
    connect(r->rightInd(), &card::RulerMarker::mouseUp, this, &W::RightIndMouseUp);

    TMyRichEdit* e = s.editor;
    // Only the data source is set here. The field is set by buildRichTextPages, once the editor's
    // member name is known.
    e->setDataSource(DM->DSRECETTES);
    connect(e, &dbctrls::RichEdit::changed, this, &W::RichEditChange);
    connect(e, &dbctrls::RichEdit::selectionChange, this, &W::SelectionChange);
    // Selection and undo changes go through scheduleActionUpdate, so a burst of them gives one
    // update.
    connect(e, &QTextEdit::selectionChanged, this, &W::scheduleActionUpdate);
    connect(e, &QTextEdit::undoAvailable, this, &W::scheduleActionUpdate);
}

void TFrmFicheRecettes::buildIllustrationPage()
{
    using W = TFrmFicheRecettes;
    auto item = [this](QMenu* menu, const char* name, const QString& caption, const QString& hint,
                       int image, void (W::*handler)()) {
        // Each item is a child of its menu and is given no key here: routeShortcuts lends it the
        // text command's key while the Illustration page is shown.
        QAction* a = makeAction(menu, name, caption, hint, QKeySequence(), image);
        menu->addAction(a);
        addAction(a); // its key works in the whole window (routeShortcuts)
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    IllustrationFileMenu = makeMenu(this, "IllustrationFileMenu", QStringLiteral("&Fichier"));
    IllustrationNewItem =
        item(IllustrationFileMenu, "IllustrationNewItem", QStringLiteral("&Nouveau"),
             QStringLiteral("Créer un nouveau fichier"), ui::ImageNew, &W::IllustrationNew);
    FileOpenIllustration =
        item(IllustrationFileMenu, "FileOpenIllustration", QStringLiteral("&Ouvrir..."),
             QStringLiteral("Ouvrir un fichier existant"), ui::ImageOpen, &W::IllustrationOpen);
    IllustrationSaveAsItem =
        item(IllustrationFileMenu, "IllustrationSaveAsItem", QStringLiteral("En&registrer sous..."),
             QStringLiteral("Enregistrer le fichier en cours sous un nouveau nom"), ui::ImageSave,
             &W::IllustrationSaveAs);
    IllustrationFileMenu->addSeparator();
    IllustrationPrintItem =
        item(IllustrationFileMenu, "IllustrationPrintItem", QStringLiteral("&Imprimer"),
             QStringLiteral("Imprimer le fichier en cours"), ui::ImagePrint, &W::FilePrint);
    IllustrationEditMenu = makeMenu(this, "IllustrationEditMenu", QStringLiteral("&Edition"));
    IllustrationCutItem = item(
        IllustrationEditMenu, "IllustrationCutItem", QStringLiteral("&Couper"),
        QStringLiteral("Supprimer l'élément sélectionné"), ui::ImageCut, &W::IllustrationCouper);
    IllustrationCopyItem =
        item(IllustrationEditMenu, "IllustrationCopyItem", QStringLiteral("Copi&er"),
             QStringLiteral("Copier l'élément sélectionné dans le Presse-papiers"), ui::ImageCopy,
             &W::IllustrationCopier);
    IllustrationPasteItem =
        item(IllustrationEditMenu, "IllustrationPasteItem", QStringLiteral("C&oller"),
             QStringLiteral("Coller le contenu du Presse-papiers"), ui::ImagePaste,
             &W::IllustrationColler);

    auto* pageLayout = new QVBoxLayout(PgeIllustration);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    // The same frame as the rich-text pages, so the three pages line up.
    auto* frame = new QFrame(PgeIllustration);
    frame->setObjectName(QStringLiteral("IllustrationPanel"));
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Fixed at 721 by 335, centred in the page.
    frame->setFixedSize(721, 335);
    pageLayout->addWidget(frame, 0, Qt::AlignCenter);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar2 = card::buildMenuBar(frame, "ToolBar2", {IllustrationFileMenu, IllustrationEditMenu});
    layout->addWidget(ToolBar2);
    ToolBar3 = new QWidget(frame);
    ToolBar3->setObjectName(QStringLiteral("ToolBar3"));
    ToolBar3->setFixedHeight(card::kToolBarHeight);
    {
        auto* edge = new QFrame(ToolBar3);
        edge->setFrameShape(QFrame::HLine);
        edge->setFrameShadow(QFrame::Sunken);
        // The line is 4000 pixels wide, wider than the bar, and is clipped to the bar's width.
        edge->setGeometry(0, 0, 4000, 2);
    }
    constexpr int step = card::kToolButtonWidth;
    ToolButton1 = card::actionButton(ToolBar3, "ToolButton1", IllustrationNewItem);
    ToolButton2 = card::actionButton(ToolBar3, "ToolButton2", FileOpenIllustration);
    ToolButton3 = card::actionButton(ToolBar3, "ToolButton3", IllustrationSaveAsItem,
                                     QStringLiteral("Enregistrer le fichier en cours"));
    // The divider sits at 4 + 3 steps, after three buttons. The print button is moved 8 pixels
    // further so the divider has room.
    card::divider(ToolBar3, 4 + 3 * step, card::kToolButtonHeight);
    ToolButton7 = card::actionButton(ToolBar3, "ToolButton7", IllustrationPrintItem,
                                     QStringLiteral("Visulisation et Impression de cette recette"));
    ToolButton1->move(4, ToolButton1->y());
    ToolButton2->move(4 + step, ToolButton2->y());
    ToolButton3->move(4 + 2 * step, ToolButton3->y());
    ToolButton7->move(4 + 3 * step + 8, ToolButton7->y());
    layout->addWidget(ToolBar3);

    MyDBImage = new TMyDBImage(frame);
    MyDBImage->setObjectName(QStringLiteral("MyDBImage"));
    MyDBImage->setAutoSize(true);
    MyDBImage->setCenter(true);
    // A picture larger than the page is shown whole, scaled down; smaller
    // ones at their own size.
    MyDBImage->setProportional(true);
    MyDBImage->setDataSource(DM->DSRECETTES);
    MyDBImage->setDataField(QStringLiteral("IMAGE"));
    // It takes the keyboard when its page is shown (focusShownPage), so that
    // what is typed there goes nowhere.
    MyDBImage->setFocusPolicy(Qt::ClickFocus);
    layout->addWidget(MyDBImage, 1);

    // Each filter lists description and pattern pairs separated by '|'.
    OpenDialogIllustration.filter = QStringLiteral("Fichier JPEG|*.JPG;*.JPEG|Fichiers BMP|*.BMP");
    OpenDialogIllustration.defaultSuffix = QStringLiteral("jpg");
    SaveDialogIllustration.filter = QStringLiteral("fichier jpg|*.JPEG|*.JPEG");
    SaveDialogIllustration.defaultSuffix = QStringLiteral("jpg");
    OpenDialog.filter = QStringLiteral("Fichiers texte (*.TXT)|*.TXT");
    OpenDialog.defaultSuffix = QStringLiteral("txt");
    // SaveDialog copies OpenDialog's filter and suffix. FormCreate then sets the directory of
    // both.
    SaveDialog = OpenDialog;
}

void TFrmFicheRecettes::buildButtons()
{
    using W = TFrmFicheRecettes;
    auto button = [this](const char* name, int left, const QString& caption, const QString& hint,
                         void (W::*handler)()) {
        // All buttons share the row at y 518, 80 by 24 pixels.
        auto* b = place(new TMyButton(MyPanel1), name, {left, 518, 80, 24});
        b->setCaption(caption);
        if (!hint.isEmpty()) forms::setHint(b, hint);
        connect(b, &TMyControl::clicked, this, handler);
        return b;
    };
    BtnIllustration = button("BtnIllustration", 24, QStringLiteral("I&llustration"),
                             QStringLiteral("Voir la page Illustration"), &W::BtnIllustrationClick);
    BtnIngredients = button("BtnIngredients", 113, QStringLiteral("I&ngrédients"),
                            QStringLiteral("Voir la page Ingrédients"), &W::BtnIngredientsClick);
    BtnPreparation = button("BtnPreparation", 203, QStringLiteral("&Préparation"),
                            QStringLiteral("Voir la page Préparation"), &W::BtnPreparationClick);
    MyButton1 = button("MyButton1", 294, QStringLiteral("&Imprimer"),
                       QStringLiteral("Visulisation et Impression de ce cocktail"), &W::FilePrint);
    BtnOk = button("BtnOk", 450, QStringLiteral("&Ok"), QString(), &W::BtnOkClick);
    Btnannuler =
        button("Btnannuler", 544, QStringLiteral("&Annuler"), QString(), &W::BtnannulerClick);
}

// --- pages and the current editor ---------------------------------------------

const card::RichTextControls& TFrmFicheRecettes::activeSet() const
{
    // Any page other than Preparation, the Illustration page included, gives the Ingredients set.
    return PgeControl->currentWidget() == PgePreparation ? preparationSet_ : ingredientsSet_;
}

void TFrmFicheRecettes::setActivePage(QWidget* page)
{
    settingPage_ = true;
    // The guard lowers the flag even when a handler of currentChanged throws.
    const auto done = qScopeGuard([this] { settingPage_ = false; });
    PgeControl->setCurrentWidget(page);
}

void TFrmFicheRecettes::routeShortcuts()
{
    // Each pair holds one key, and only one action of the pair has it at a time: two actions of
    // one window with the same key would be ambiguous. Ctrl+S and Ctrl+Z are not shared and stay
    // with the text commands on every page.
    const bool picture = PgeControl->currentWidget() == PgeIllustration;
    const struct {
        QAction* text;
        QAction* picture;
        QKeySequence key;
    } shared[] = {
        {FileNewCmd, IllustrationNewItem, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {FileOpenCmd, FileOpenIllustration, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {FilePrintCmd, IllustrationPrintItem, QKeySequence(Qt::CTRL | Qt::Key_P)},
        {EditCutCmd, IllustrationCutItem, QKeySequence(Qt::CTRL | Qt::Key_X)},
        {EditCopyCmd, IllustrationCopyItem, QKeySequence(Qt::CTRL | Qt::Key_C)},
        {EditPasteCmd, IllustrationPasteItem, QKeySequence(Qt::CTRL | Qt::Key_V)},
    };
    for (const auto& s : shared) {
        s.text->setShortcut(picture ? QKeySequence() : s.key);
        s.picture->setShortcut(picture ? s.key : QKeySequence());
    }
}

void TFrmFicheRecettes::focusShownPage()
{
    // Only on screen: the card opens with the focus on the name field.
    if (!isVisible()) return;
    // On the Illustration page the image takes the focus. Otherwise the editor of the page just
    // shown does, since its Show event has set ActiveEditor.
    if (PgeControl->currentWidget() == PgeIllustration)
        MyDBImage->setFocus(Qt::OtherFocusReason);
    else
        ActiveEditor->setFocus(Qt::OtherFocusReason);
}

void TFrmFicheRecettes::PgeIngredientsShow()
{
    // Set from the page's Show event through eventFilter. It keeps naming the last rich-text
    // editor while the Illustration page is shown, which HandleDroppedFiles and FilePrint rely on.
    ActiveEditor = EditIngredients;
    ApplyEditorMargins();
}

void TFrmFicheRecettes::PgePreparationShow()
{
    ActiveEditor = EditPreparation;
    ApplyEditorMargins();
}

void TFrmFicheRecettes::PgeControlChange()
{
    SelectionChange();
}

void TFrmFicheRecettes::BtnIngredientsClick()
{
    setActivePage(PgeIngredients);
    SelectionChange();
}

void TFrmFicheRecettes::BtnPreparationClick()
{
    setActivePage(PgePreparation);
    SelectionChange();
}

void TFrmFicheRecettes::BtnIllustrationClick()
{
    // No SelectionChange here: the Illustration page has no formatting bar to bring in line.
    setActivePage(PgeIllustration);
}

// --- opening and closing ----------------------------------------------------------

void TFrmFicheRecettes::FormCreate()
{
    // The hints of this window's controls and menus reach ShowHint through
    // event() as long as the window lives.
    OpenDialog.directory = ui::Locations::current().userFiles;
    SaveDialog.directory = ui::Locations::current().userFiles;
    // ActiveEditor must name an editor before any page's Show event, and ApplyDefaultCharFormat
    // acts on it.
    ActiveEditor = EditPreparation;
    FillFontLists();
    InitRulerTicks();
    ApplyDefaultCharFormat(); // the Preparation page is still the active one
    // Made while the window is still hidden: focusShownPage returns at once, and
    // PgeIngredientsShow runs when the window is shown.
    setActivePage(PgeIngredients);
}

void TFrmFicheRecettes::FormShow()
{
    // The Ingredients page has just been shown, so ActiveEditor is its
    // editor: its bar is brought in line with it, not only the status bar.
    SelectionChange();
    // Files are accepted only from the first show on. Before that, eventFilter leaves every drop
    // to the controls.
    acceptsFiles_ = true;
    setAcceptDrops(true);
    ActionList2Update();
}

void TFrmFicheRecettes::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show event from the window system, such as a restore after minimising, does not centre the
    // card again or run FormShow again.
    if (event->spontaneous()) return;
    forms::centreOnScreen(*this);
    FormShow();
}

void TFrmFicheRecettes::FormPaint()
{
    // Margins are applied again on every paint of the window.
    ApplyEditorMargins();
}

void TFrmFicheRecettes::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    FormPaint();
}

void TFrmFicheRecettes::FormDestroy()
{
    // DM may already be gone when the card is destroyed.
    ds::Query* recettes = DM ? DM->IBRECETTES : nullptr;
    // Ok posts before closing, so a row still in edit here is only one whose changes are being
    // dropped.
    if (recettes && recettes->editing()) {
        recettes->cancel();
        // Someone else changed the cocktail: the snapshot this copy reads
        // in is out of date, not only the row.
        if (changedElsewhere_)
            DM->readAgain();
        else if (!DM->IBDatabase.lost()) // else read again once attached again
            recettes->refresh();
    }
}

void TFrmFicheRecettes::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close the card: that would throw away every change
    // made in it without a word. Annuler and the close box are there for it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFrmFicheRecettes::BtnOkClick()
{
    const ds::State state = DM->DSRECETTES->state();
    // In browse state there is nothing to post, and the card simply closes.
    if (state == ds::State::Edit || state == ds::State::Insert) {
        ds::Query& recettes = *DM->IBRECETTES;
        // A new cocktail keeps the dates its creator gave it.
        if (recettes.state() == ds::State::Edit)
            recettes.fieldByName(QStringLiteral("DATE_DERN_MODIF"))
                .setAsDateTime(QDateTime::currentDateTime());
        try {
            // When post throws ChangedElsewhere, the flag tells reject and FormDestroy to read the
            // data again. The rethrow skips accept(), so the card stays open.
            recettes.post(); // the editors hand over their text first
        } catch (const ChangedElsewhere&) {
            // The card stays open with what was typed; the list is read
            // again when it closes.
            changedElsewhere_ = true;
            throw;
        }
        // The key is read before close() discards the row. For example, a renamed cocktail 42
        // moves in the name order, and locate puts the list back on 42.
        const double key = recettes.fieldByName(QStringLiteral("IDRECETTE")).asFloat();
        recettes.close();
        recettes.open(); // the family's cocktails again, in name order
        recettes.locate(QStringLiteral("IDRECETTE"), key);
    }
    accept();
}

void TFrmFicheRecettes::BtnannulerClick()
{
    reject();
}

void TFrmFicheRecettes::reject()
{
    ds::Query* recettes = DM ? DM->IBRECETTES : nullptr;
    // Only after a post failed with ChangedElsewhere and the row is still in edit. An ordinary
    // Cancel leaves the row to FormDestroy.
    if (changedElsewhere_ && recettes && recettes->state() == ds::State::Edit) {
        recettes->cancel(); // the row as it was read, before the typing
        // Read after cancel, so the key and name are those of the row as it was read.
        const double key = recettes->fieldByName(QStringLiteral("IDRECETTE")).asFloat();
        const QString name = recettes->fieldByName(QStringLiteral("DESCRIPTION")).asString();
        // Read again now rather than when the card goes: the list below
        // then shows what is there, and says what is not.
        if (DM->readAgain() && !DM->stillStored("RECETTES", "IDRECETTE", key))
            ui::showMessage(QStringLiteral("Le cocktail « %1 » a été supprimé par une autre "
                                           "personne entre-temps : vos changements ne sont pas "
                                           "enregistrés.")
                                .arg(name));
    }
    QDialog::reject();
}

void TFrmFicheRecettes::FileExit()
{
    // close() reaches reject() as the close box does, so the same checks run.
    close(); // as the close box: Cancel
}

void TFrmFicheRecettes::FilePrint()
{
    // Leaving an editor writes its text into the row; the card prints the
    // row as it stands.
    DBDescription->setFocus();
    if (DM->IBRECETTES->editing()) DM->IBRECETTES->updateRecord();
    // The guard restores the focus even when the preview throws. On the Illustration page the
    // focus is left where it is.
    const auto back = qScopeGuard([this] {
        if (PgeControl->currentWidget() != PgeIllustration) ActiveEditor->setFocus();
    });
    TFrmEditFicheRecette report(this);
    report.QuickRep1->preview();
}

// --- events --------------------------------------------------------------------------

bool TFrmFicheRecettes::event(QEvent* event)
{
    // Status tips of the window's controls and actions are shown through ShowHint and go no
    // further.
    if (event->type() == QEvent::StatusTip) {
        ShowHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

bool TFrmFicheRecettes::eventFilter(QObject* watched, QEvent* event)
{
    // The Show events of the two rich-text pages set ActiveEditor. Returning false lets each page
    // still handle its own show.
    if (event->type() == QEvent::Show) {
        if (watched == PgeIngredients) PgeIngredientsShow();
        if (watched == PgePreparation) PgePreparationShow();
        return false;
    }
    // Installed on the application: only events of this window's controls
    // count.
    const auto inThisWindow = [this, watched] {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        return widget && widget->window() == this;
    };
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        // Files from the file manager go to the window wherever they are
        // dropped; anything else is the control's business.
        if (!acceptsFiles_ || !inThisWindow()) return false;
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList files = droppedFiles(drop->mimeData());
        // A drag that brings no local file, such as plain text, is left to the control under it.
        if (files.isEmpty()) return false;
        // Drag enter and drag move are accepted too, or no drop would follow over controls that
        // take no drops. Returning true keeps the control from handling the files.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        if (event->type() == QEvent::Drop) HandleDroppedFiles(files);
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::FocusIn:
        // Whatever the user did may change what the edit commands can do.
        if (inThisWindow()) scheduleActionUpdate();
        return false;
    default:
        return false;
    }
}

void TFrmFicheRecettes::HandleDroppedFiles(const QStringList& paths)
{
    // The first file only.
    if (paths.isEmpty() || paths.first().isEmpty()) return;
    const QString& path = paths.first();
    switch (card::droppedFileKind(path)) {
    case card::DroppedFile::Picture:
        // As "Ouvrir..." of the Illustration page, shown to see it.
        BtnIllustrationClick();
        // The page is shown before loading, so the picture is seen at once.
        MyDBImage->LoadFromFile(path);
        break;
    case card::DroppedFile::Text:
        // Into the editor of the rich-text page shown last, whatever page
        // is shown now.
        LoadEditorFromFile(path);
        break;
    case card::DroppedFile::Other:
        // Read as text, its bytes would replace the editor's text.
        ui::beep();
        break;
    }
}

void TFrmFicheRecettes::scheduleActionUpdate()
{
    // A second call before the queued update runs adds nothing. For example, a key press and its
    // release in one turn of the event loop give one ActionList2Update.
    if (updatePending_) return;
    updatePending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            updatePending_ = false;
            ActionList2Update();
        },
        Qt::QueuedConnection);
}

// --- the Illustration page ------------------------------------------------------------

bool TFrmFicheRecettes::mayWrite(const QString& path)
{
    // A path that does not exist yet is written without asking.
    if (!QFileInfo::exists(path)) return true;
    // No and Cancel both refuse the overwrite.
    return ui::ask(QStringLiteral("OK pour écraser %1").arg(QDir::toNativeSeparators(path)),
                   ui::Button::Yes | ui::Button::No | ui::Button::Cancel) == ui::Button::Yes;
}

void TFrmFicheRecettes::IllustrationNew()
{
    MyDBImage->ClearPicture();
}

void TFrmFicheRecettes::IllustrationOpen()
{
    const QString path = ui::current().openFileName(this, OpenDialogIllustration);
    if (!path.isEmpty()) MyDBImage->LoadFromFile(path);
}

void TFrmFicheRecettes::IllustrationSaveAs()
{
    const QString path = ui::current().saveFileName(this, SaveDialogIllustration);
    // An empty path means the dialog was cancelled. A refused overwrite also stops before anything
    // is written.
    if (path.isEmpty() || !mayWrite(path)) return;
    MyDBImage->SaveToFile(path);
}

void TFrmFicheRecettes::IllustrationCouper()
{
    MyDBImage->CutToClipboard();
}

void TFrmFicheRecettes::IllustrationCopier()
{
    MyDBImage->CopyToClipboard();
}

void TFrmFicheRecettes::IllustrationColler()
{
    MyDBImage->PasteFromClipboard();
}
