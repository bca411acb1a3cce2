#pragma once
// The one error type of workbook files: what went wrong, in words a person can act on.

#include <stdexcept>
#include <string>

namespace io {

enum class FileErrorKind {
    NotFound,     // the file cannot be read
    Encrypted,    // a password-protected (encrypted) workbook
    NotWorkbook,  // not a .xlsx workbook at all
    Corrupt,      // a .xlsx whose parts cannot be read
    Refused,      // a save that would write a wrong file, or overwrite a file changed on disk
    WriteFailed,  // the file could not be written
};

struct FileError : std::runtime_error {
    FileError(FileErrorKind k, const std::string& message) : std::runtime_error(message), kind(k) {}
    FileErrorKind kind;
};

// The limits a file must keep to be read: larger parts are refused rather than exhausting
// memory on a crafted file.
inline constexpr size_t kMaxPartBytes = size_t(1) << 30;
inline constexpr size_t kMaxFileBytes = size_t(1) << 30;

}  // namespace io
