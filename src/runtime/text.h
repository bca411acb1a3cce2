#pragma once
// Text helpers of the run-time. Every count and position is in Unicode code points of a
// UTF-8 std::string, as the tools count characters; positions are 1-based as in the host's
// language. Invalid UTF-8 never fails: each byte that does not begin a well-formed
// sequence counts as one character and is kept as it was.

#include <string>
#include <string_view>

namespace runtime {

// Code points of `s`. A bad byte b decodes to U+DC00 + b (a lone surrogate that well-formed
// UTF-8 can never produce), so Encode(Decode(s)) == s for any bytes at all.
std::u32string Decode(std::string_view s);
// The code point at byte `i` of `s` as Decode gives it (a bad byte as U+DC00 + b), with `i`
// moved past it; for walks that need no decoded copy. `i` must be below s.size().
char32_t NextCodePoint(std::string_view s, size_t& i);
// The same, with ASCII and well-formed three-byte sequences (CJK among them) decoded in line.
inline char32_t NextCodePointFast(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    if ((b0 & 0xF0) == 0xE0 && i + 2 < s.size() && (byte(i + 1) & 0xC0) == 0x80 &&
        (byte(i + 2) & 0xC0) == 0x80) {
        const char32_t cp = (char32_t(b0 & 0x0F) << 12) | (char32_t(byte(i + 1) & 0x3F) << 6) |
                            char32_t(byte(i + 2) & 0x3F);
        if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
            i += 3;
            return cp;
        }
    }
    return NextCodePoint(s, i);
}
std::string Encode(std::u32string_view cps);
void AppendUtf8(std::string& out, char32_t cp);

long long Len(std::string_view s);

// The length of the sequence that a UTF-8 lead byte announces: 1 for ASCII and for a byte
// that leads no sequence (a continuation byte or 0xF8 and above), so that a walk over bad
// bytes still moves on.
constexpr size_t Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

// Negative lengths and starts below 1 raise error 5; counts past the end stop at the end.
std::string Left(std::string_view s, long long n);
std::string Right(std::string_view s, long long n);
std::string Mid(std::string_view s, long long start);
std::string Mid(std::string_view s, long long start, long long length);

// 1-based position of the first `find` at or after `start`, 0 when there is none or `s`
// is empty. An empty `find` is found at `start` up to one past the last character.
long long InStr(std::string_view s, std::string_view find);
long long InStr(long long start, std::string_view s, std::string_view find);

// Every non-overlapping `find`, left to right, becomes `repl`; an empty `find` changes nothing.
std::string Replace(std::string_view s, std::string_view find, std::string_view repl);

// The k-th character counted from the end (k = 1 is the last); "" when `s` is shorter.
// k < 1 raises error 5.
std::string CharFromEnd(std::string_view s, long long k);

// Letter case and blanks as the host's language treats them: only ASCII letters change
// case, and only the ASCII space counts as a blank for trimming.
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);
std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);

}  // namespace runtime
