// Failures of the picture library. InvalidPicture is the one family callers
// may swallow ("not a valid picture"); any other Error (a file that cannot be
// opened or written) always reaches the caller.
#pragma once

#include <QString>
#include <stdexcept>

namespace picture {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// The bytes are not a picture of the kind they were read as: unknown file
// extension, damaged bitmap, JPEG decoding error, unreadable icon or metafile.
class InvalidPicture : public Error {
public:
    using Error::Error;
};

} // namespace picture
