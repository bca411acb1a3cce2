#include "transforms/amount_words.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "host/format/chinese_numerals.h"

namespace transforms {

namespace {

constexpr int kMaxSignificantDigits = 15;

constexpr std::string_view kYuan = "元";

// Where the k-th character from the end begins, or npos when `s` has fewer characters.
size_t StartOfCharFromEnd(std::string_view s, int k) {
    size_t i = s.size();
    for (; k > 0; --k) {
        if (i == 0) return std::string_view::npos;
        --i;
        while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    }
    return i;
}

// Whether the character at byte `at` is `c`.
bool CharAtIs(std::string_view s, size_t at, std::string_view c) {
    return at != std::string_view::npos && s.substr(at, c.size()) == c;
}

// Every `piece` removed, left to right, as Replace(s, piece, "") does.
void RemoveEvery(std::string& s, std::string_view piece) {
    size_t found = s.find(piece);
    if (found == std::string::npos) return;
    size_t out = found;
    for (size_t from = found + piece.size();;) {
        found = s.find(piece, from);
        const size_t end = found == std::string::npos ? s.size() : found;
        std::memmove(s.data() + out, s.data() + from, end - from);
        out += end - from;
        if (found == std::string::npos) break;
        from = found + piece.size();
    }
    s.resize(out);
}

// Whether `magnitude` (at least 0.001, below 10^13) is the double of a whole number of fen,
// `cents`, as typed amounts are. Then the shortest decimal text that reads back as it is
// that number of fen: a double so small has neighbours less than 0.002 apart, so no other
// text of at most as many digits lies as near to it.
bool FenAsTyped(double magnitude, std::uint64_t& cents) {
    const double fen = std::nearbyint(magnitude * 100);
    if (fen / 100 != magnitude) return false;
    cents = std::uint64_t(fen);
    return true;
}

// The amount's parts from its count of fen, rounded already; nothing beyond 15 digits.
std::optional<AmountParts> Parts(double value, std::uint64_t cents, AmountParts& parts) {
    const std::uint64_t yuan = cents / 100;
    parts.jiao = int(cents / 10 % 10);
    parts.fen = int(cents % 10);
    const int decimalsKept = parts.fen != 0 ? 2 : parts.jiao != 0 ? 1 : 0;
    int significant;
    if (yuan != 0) {
        int yuanDigits = 0;
        for (std::uint64_t y = yuan; y != 0; y /= 10) ++yuanDigits;
        significant = yuanDigits + decimalsKept;
    } else {
        significant = parts.fen != 0 && parts.jiao == 0 ? 1 : decimalsKept;
    }
    if (significant > kMaxSignificantDigits) return std::nullopt;

    parts.negative = value < 0 && cents != 0;
    parts.yuan = double(yuan);
    return parts;
}

}  // namespace

std::optional<AmountParts> SplitAmount(double value) {
    const double magnitude = std::fabs(value);
    if (!(magnitude < 1e15)) return std::nullopt;  // 16 whole digits or more, or not finite
    AmountParts parts;
    // Below half a fen everything rounds to zero; this also keeps the fixed text short.
    if (magnitude < 1e-3) return parts;
    std::uint64_t cents = 0;
    if (magnitude < 1e13 && FenAsTyped(magnitude, cents)) return Parts(value, cents, parts);
    // The shortest decimal text that reads back as the amount is the one a person typed or
    // saw, so its digits are the amount's digits, and the rounding works on them.
    char buffer[64];
    const auto done = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                    std::chars_format::fixed);
    const std::string_view text(buffer, size_t(done.ptr - buffer));
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);

    for (char c : whole) cents = cents * 10 + std::uint64_t(c - '0');
    const int jiaoDigit = decimals.size() > 0 ? decimals[0] - '0' : 0;
    const int fenDigit = decimals.size() > 1 ? decimals[1] - '0' : 0;
    cents = cents * 100 + std::uint64_t(jiaoDigit * 10 + fenDigit);
    if (decimals.size() > 2) {
        const char next = decimals[2];
        const bool beyond = decimals.find_first_not_of('0', 3) != std::string_view::npos;
        if (next > '5' || (next == '5' && (beyond || fenDigit % 2 == 1))) ++cents;
    }
    return Parts(value, cents, parts);
}

std::string HostAmountText(const AmountParts& parts, std::string_view yuanWords) {
    std::string y;
    HostAmountText(parts, yuanWords, y);
    return y;
}

void HostAmountText(const AmountParts& parts, std::string_view yuanWords, std::string& y) {
    y.clear();
    y.reserve(yuanWords.size() + 8);
    if (parts.negative) y += '-';
    y += yuanWords;
    if (parts.jiao != 0 || parts.fen != 0) {
        y += '.';
        y += host::format::kFinancialDigits[parts.jiao];  // the digits the host's [DBnum2] writes
        if (parts.fen != 0) y += host::format::kFinancialDigits[parts.fen];
    }
}

std::string UppercaseFromHostText(std::string_view hostText) {
    // The host's text is well-formed UTF-8, and "." and "-" never occur inside a longer
    // sequence, so the rewriting can work on bytes; characters are still what it counts.
    std::string y;
    y.reserve(hostText.size() + 16);
    size_t from = 0;
    size_t dot = hostText.find('.'), minus = hostText.find('-');  // each found by memchr
    while (dot != std::string_view::npos || minus != std::string_view::npos) {
        const bool isDot = dot < minus;
        const size_t i = isDot ? dot : minus;
        y.append(hostText.data() + from, i - from);
        y += isDot ? kYuan : std::string_view("负");
        from = i + 1;
        (isDot ? dot : minus) = hostText.find(isDot ? '.' : '-', from);
    }
    y.append(hostText.data() + from, hostText.size() - from);

    const size_t last = StartOfCharFromEnd(y, 1);
    if (CharAtIs(y, StartOfCharFromEnd(y, 3), kYuan)) {
        y.insert(last, "角");
        y += "分";
    } else if (CharAtIs(y, StartOfCharFromEnd(y, 2), kYuan)) {
        y += "角";
    } else if (y == "零") {
        return std::string(kZeroAmount);
    } else {
        y += "元整";
    }

    RemoveEvery(y, "零元");
    RemoveEvery(y, "零角");
    return y;
}

}  // namespace transforms
