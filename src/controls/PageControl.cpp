/*
 * Builds a tab widget whose tabs are styled as raised buttons, with the current tab drawn pressed
 * in, and adds pages to it. Each page is a plain child widget added as a tab. The letter marked in
 * its caption is tied to the tab bar by ui::setAccelerator and makes that page current, but only
 * while its tab is enabled and visible.
 */
#include "controls/PageControl.h"

#include "toolkit/ui/Accelerators.h"
#include "toolkit/ui/Fonts.h"

#include <QTabBar>

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent)
{
    // Document mode and no base line leave no frame between the tabs and the pane; without
    // expanding, each tab keeps its caption's width.
    setDocumentMode(true);
    tabBar()->setDrawBase(false);
    tabBar()->setExpanding(false);
    tabBar()->setFont(ui::ownFont(QStringLiteral("MS Sans Serif"), 11, true));
    // Buttons rather than tabs: raised, the current one pressed in.
    setStyleSheet(QStringLiteral(
        "QTabBar::tab {"
        "  color: #000080; padding: 3px 14px; margin: 0 4px 3px 0;"
        "  border: 1px solid #7d8b8c; border-radius: 3px;"
        "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfdfd, stop:1 #c9d6d7);"
        "}"
        "QTabBar::tab:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        "  stop:0 #ffffff, stop:1 #dde7e8); }"
        "QTabBar::tab:selected {"
        "  border-color: #56605f;"
        "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #aebdbe, stop:1 #d4dfe0);"
        "  padding-top: 4px; padding-bottom: 2px;"
        "}"
        "QTabWidget::pane { border: 1px solid #7d8b8c; top: -1px; }"));
}

QWidget* TPageControl::addPage(const char* name, const QString& caption)
{
    auto* page = new QWidget(this);
    page->setObjectName(QString::fromLatin1(name));
    // The page fills its own background.
    page->setAutoFillBackground(true);
    addTab(page, caption);
    // Alt + the caption's letter shows the page, as a click on its tab.
    ui::setAccelerator(
        page, 0, tabBar(), caption, [this, page] { setCurrentWidget(page); },
        [this, page] { return isTabEnabled(indexOf(page)) && isTabVisible(indexOf(page)); });
    return page;
}
