// A failure of the user-interface layer: a resource that cannot be found, a
// web address that cannot be opened, ... Its text is shown to the user as is.
#pragma once

#include <QString>
#include <stdexcept>

namespace ui {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& text) : std::runtime_error(text.toStdString()) {}
};

} // namespace ui
