// The failure of building the sample collection: a text the collection
// cannot store, a picture that cannot be encoded.
#pragma once

#include <stdexcept>

namespace mkdb {

class SampleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace mkdb
