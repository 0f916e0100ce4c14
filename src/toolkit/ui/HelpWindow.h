// The program's help window. A help file is an HTML document (UTF-8 unless it
// names another charset); its topics are its anchors: <a name="SOMMAIRE"> or
// any element with id="SOMMAIRE". Links to "#TOPIC" move between topics.
#pragma once

#include <QWidget>

class QPushButton;
class QTextBrowser;

namespace ui {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows `topic` of `helpFile` in the help window of `owner`'s window,
    // creating it when there is none yet. A file that cannot be read is
    // reported in a message box of the help window's own, and no window opens.
    static HelpWindow* showTopic(QWidget* owner, const QString& helpFile, const QString& topic);

    // Loads the file and moves to the topic; throws ui::Error when the file
    // cannot be read. An unknown topic shows the beginning of the file.
    void open(const QString& helpFile, const QString& topic);

    QString helpFile() const { return helpFile_; }
    QString topic() const;
    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_;
    QPushButton* contents_;
    QPushButton* back_;
    QPushButton* forward_;
    QString helpFile_;
};

} // namespace ui
