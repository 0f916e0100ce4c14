// The page control of the card and viewer windows: pages with their tabs
// drawn as buttons (the page shown has its button pressed), captions with
// accelerators.
#pragma once

#include <QTabWidget>

class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);

    // A new page, named, with its tab caption ("&Préparation").
    QWidget* addPage(const char* name, const QString& caption);
};
