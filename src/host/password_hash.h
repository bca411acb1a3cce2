#pragma once
// A sheet password as the workbook file keeps it: never the password itself, only a salted
// hash iterated `spinCount` times (SHA-512 for passwords set here), and for passwords of
// plain ASCII the file format's legacy 16-bit check value too, which older readers check.

#include <cstdint>
#include <string>

namespace host {

struct PasswordHash {
    std::string algorithm;  // "SHA-512", "SHA-384", "SHA-256" or "SHA-1"; empty: no hash
    std::string salt;       // base64, as in the file
    std::string hash;       // base64
    uint32_t spinCount = 0;
    std::string legacy;  // four hex digits; empty when none

    bool Empty() const noexcept { return algorithm.empty() && legacy.empty(); }
    friend bool operator==(const PasswordHash&, const PasswordHash&) = default;
};

// The iterations the file format asks for: slow enough to make guessing costly.
inline constexpr uint32_t kPasswordSpinCount = 100000;

// The hash of `password` with a fresh random salt; empty for an empty password.
PasswordHash HashPassword(const std::string& password, uint32_t spinCount = kPasswordSpinCount);
// True when `password` is the one `stored` was made from (any password for an empty one). A
// hash whose algorithm is unknown matches nothing.
bool CheckPassword(const PasswordHash& stored, const std::string& password);
// The 16-bit check value of an ASCII password, as four upper-case hex digits ("" otherwise).
std::string LegacyPasswordHash(const std::string& password);

}  // namespace host
