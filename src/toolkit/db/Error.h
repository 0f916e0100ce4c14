// The failure of a database operation. For Firebird's own failures the text
// is Firebird's formatted status, line by line, and code() its first error code.
#pragma once

#include <stdexcept>
#include <string>

namespace db {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& text, long code = 0) : std::runtime_error(text), code_(code) {}
    long code() const { return code_; }

private:
    long code_;
};

} // namespace db
