// A failure of the cocktail card's own commands (a size that is not a whole
// number, ...). Its text is shown to the user as is.
#pragma once

#include <QString>
#include <stdexcept>

namespace card {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& text) : std::runtime_error(text.toStdString()) {}
};

} // namespace card
