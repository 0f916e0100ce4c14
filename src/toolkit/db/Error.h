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
    // A collection on a server: the server did not answer (no route, nothing
    // listening on the port, no answer in the time allowed).
    bool serverUnreachable() const;
    // The server refused the user name and password.
    bool loginRefused() const;
    // The server answered but has no database file at that path.
    bool databaseMissing() const;
    // A change that cannot be stored because another attachment changed or
    // deleted the same row after this transaction's snapshot was taken.
    bool updateConflict() const;
    // A row that refers to one that another attachment has deleted.
    bool missingReference() const;
    // The file is not a database of this engine, or its pages are damaged.
    bool notADatabase() const;
    // The system refused the engine access to the file (rights, a read-only
    // file system).
    bool accessRefused() const;
    // No engine could be reached to open the file (its provider is missing).
    bool engineUnavailable() const;
    // The user may not read or change a table (the server's rights).
    bool rightsRefused() const;
    // The connection to the database went away under an open attachment
    // (the server stopped or the network failed): the attachment and its
    // transactions are dead, though their handles are still held.
    bool connectionLost() const;

    // The operating system's error the engine reported: its number (0 when
    // none) or, from a server, its text.
    long systemError() const { return systemError_; }
    const std::string& systemText() const { return systemText_; }
    void setSystemError(long value, std::string text = {})
    {
        systemError_ = value;
        systemText_ = std::move(text);
    }

private:
    long code_;
    std::vector<long> codes_;
    long systemError_ = 0;
    std::string systemText_;
};

} // namespace db
