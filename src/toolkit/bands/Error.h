// A failure of the report engine: a layout it cannot print (an expression it
// does not know, a field that is not there). Its text is shown as it stands.
#pragma once

#include <QString>
#include <stdexcept>

namespace bands {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& text) : std::runtime_error(text.toStdString()) {}
};

} // namespace bands
