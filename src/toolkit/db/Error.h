// The failure of a database operation. For Firebird's own failures the text
// is Firebird's formatted status, line by line, code() its first error code
// and codes() every error code of the status, in order.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace db {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& text, long code = 0)
        : std::runtime_error(text), code_(code),
          codes_(code ? std::vector<long>{code} : std::vector<long>{})
    {
    }
    Error(const std::string& text, std::vector<long> codes)
        : std::runtime_error(text), code_(codes.empty() ? 0 : codes.front()),
          codes_(std::move(codes))
    {
    }
    long code() const { return code_; }
    const std::vector<long>& codes() const { return codes_; }
    bool has(long code) const
    {
        return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
    }

    // The collection is held by another process (another engine instance has
    // the file open, or its lock files stay locked past the time allowed).
    bool collectionInUse() const;

private:
    long code_;
    std::vector<long> codes_;
};

} // namespace db
