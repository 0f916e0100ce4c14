// A refused dataset operation: a required field without value, a write
// outside edit or insert state, a field that does not exist, ...
#pragma once

#include <QString>
#include <stdexcept>

namespace ds {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& text) : std::runtime_error(text.toStdString()) {}
};

} // namespace ds
