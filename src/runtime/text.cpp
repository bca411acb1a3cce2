#include "runtime/text.h"

#include "runtime/error.h"

namespace runtime {

namespace {

constexpr char32_t kEscapeBase = 0xDC00;

// Length of the well-formed sequence at s[i], or 0 when s[i] does not start one.
size_t SequenceLength(std::string_view s, size_t i, char32_t& cp) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    const size_t len = Utf8SequenceLength(b0);
    char32_t min;
    switch (len) {
        case 2: min = 0x80, cp = b0 & 0x1F; break;
        case 3: min = 0x800, cp = b0 & 0x0F; break;
        case 4: min = 0x10000, cp = b0 & 0x07; break;
        default: return 0;  // a byte that leads no sequence
    }
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// Byte offset where character number `n` (0-based) starts; s.size() when past the end.
size_t ByteOffset(std::string_view s, long long n) {
    size_t i = 0;
    char32_t cp;
    while (n > 0 && i < s.size()) {
        const size_t len = SequenceLength(s, i, cp);
        i += len ? len : 1;
        --n;
    }
    return i;
}

void RequireNonNegative(long long n) {
    if (n < 0) Raise(err::InvalidProcedureCall);
}

bool IsAsciiLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp >= kEscapeBase + 0x80 && cp <= kEscapeBase + 0xFF) {
        out += static_cast<char>(cp - kEscapeBase);  // a bad byte goes back as it came
    } else if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t NextCodePoint(std::string_view s, size_t& i) {
    char32_t cp;
    const size_t len = SequenceLength(s, i, cp);
    if (len == 0) return kEscapeBase + static_cast<unsigned char>(s[i++]);
    i += len;
    return cp;
}

std::u32string Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) out += NextCodePoint(s, i);
    return out;
}

std::string Encode(std::u32string_view cps) {
    std::string out;
    out.reserve(cps.size());
    for (char32_t cp : cps) AppendUtf8(out, cp);
    return out;
}

long long Len(std::string_view s) {
    long long n = 0;
    char32_t cp;
    for (size_t i = 0; i < s.size(); ++n) {
        const size_t len = SequenceLength(s, i, cp);
        i += len ? len : 1;
    }
    return n;
}

std::string Left(std::string_view s, long long n) {
    RequireNonNegative(n);
    return std::string(s.substr(0, ByteOffset(s, n)));
}

std::string Right(std::string_view s, long long n) {
    RequireNonNegative(n);
    const long long total = Len(s);
    if (n >= total) return std::string(s);
    return std::string(s.substr(ByteOffset(s, total - n)));
}

std::string Mid(std::string_view s, long long start) {
    if (start < 1) Raise(err::InvalidProcedureCall);
    return std::string(s.substr(ByteOffset(s, start - 1)));
}

std::string Mid(std::string_view s, long long start, long long length) {
    if (start < 1) Raise(err::InvalidProcedureCall);
    RequireNonNegative(length);
    const size_t from = ByteOffset(s, start - 1);
    const std::string_view rest = s.substr(from);
    return std::string(rest.substr(0, ByteOffset(rest, length)));
}

long long InStr(std::string_view s, std::string_view find) { return InStr(1, s, find); }

long long InStr(long long start, std::string_view s, std::string_view find) {
    if (start < 1) Raise(err::InvalidProcedureCall);
    // Searching code points, not bytes, keeps a match from starting inside a character
    // when either text holds bad bytes.
    const std::u32string hay = Decode(s);
    const long long size = static_cast<long long>(hay.size());
    if (size == 0 || start > size + 1) return 0;
    if (find.empty()) return start;
    const size_t at = hay.find(Decode(find), static_cast<size_t>(start - 1));
    return at == std::u32string::npos ? 0 : static_cast<long long>(at) + 1;
}

std::string Replace(std::string_view s, std::string_view find, std::string_view repl) {
    if (find.empty()) return std::string(s);
    const std::u32string hay = Decode(s);
    const std::u32string needle = Decode(find);
    const std::u32string with = Decode(repl);
    std::u32string out;
    size_t from = 0;
    for (size_t at; (at = hay.find(needle, from)) != std::u32string::npos;
         from = at + needle.size()) {
        out.append(hay, from, at - from);
        out += with;
    }
    out.append(hay, from);
    return Encode(out);
}

std::string CharFromEnd(std::string_view s, long long k) {
    if (k < 1) Raise(err::InvalidProcedureCall);
    const long long total = Len(s);
    if (k > total) return {};
    return Mid(s, total - k + 1, 1);
}

std::string UCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (IsAsciiLower(c)) c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string LCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (IsAsciiUpper(c)) c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string LTrim(std::string_view s) {
    const size_t first = s.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(s.substr(first));
}

std::string RTrim(std::string_view s) {
    const size_t last = s.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(s.substr(0, last + 1));
}

std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

}  // namespace runtime
