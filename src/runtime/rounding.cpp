#include "runtime/rounding.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cmath>
#include <string>

#include "runtime/error.h"

namespace runtime {

double RoundHalfEven(double x, int decimals) {
    if (decimals < 0) Raise(err::InvalidProcedureCall);
    if (!std::isfinite(x) || x == 0) return x == 0 ? 0.0 : x;

    // Shortest round-trip text in scientific form: d.ddddde±x.
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific);
    const std::string text(buf, res.ptr);
    const size_t e = text.find('e');
    std::string digits = text.substr(0, 1) + (e > 1 ? text.substr(2, e - 2) : "");
    const int exponent = std::stoi(text.substr(e + 1));

    // Digits kept: those at or above 10^-decimals; the first is worth 10^exponent.
    const long long keep = static_cast<long long>(exponent) + 1 + decimals;
    if (keep >= static_cast<long long>(digits.size())) return x;  // nothing to round away
    bool up = false;
    if (keep >= 0) {
        const char next = digits[keep];
        const bool beyond = digits.find_first_not_of('0', keep + 1) != std::string::npos;
        const bool odd = keep > 0 && (digits[keep - 1] - '0') % 2 == 1;
        up = next > '5' || (next == '5' && (beyond || odd));
        digits.resize(keep);
    } else {
        digits.clear();  // every digit lies below the half of the last kept place
    }

    // digits now hold the value in units of 10^-decimals.
    std::string units = digits.empty() ? "0" : digits;
    if (up) {
        long long i = static_cast<long long>(units.size()) - 1;
        for (; i >= 0 && units[i] == '9'; --i) units[i] = '0';
        if (i < 0) units.insert(units.begin(), '1');
        else ++units[i];
    }
    const std::string scaled = units + "e-" + std::to_string(decimals);
    double value = 0;
    std::from_chars(scaled.data(), scaled.data() + scaled.size(), value);
    if (value == 0) return 0.0;
    return std::signbit(x) ? -value : value;
}

FifteenDigits SignificantDigits(double x) {
    FifteenDigits out;
    std::fill(std::begin(out.digits), std::end(out.digits), '0');
    out.exponent = 0;
    if (x == 0 || !std::isfinite(x)) return out;
    // d.dddddddddddddde±xx; std::to_chars is many times faster than printf.
    char buf[32];
    const auto done =
        std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 14);
    out.digits[0] = buf[0];
    std::copy(buf + 2, buf + 16, out.digits + 1);
    std::from_chars(buf + 17 + (buf[17] == '+'), done.ptr, out.exponent);
    return out;
}

// Neither shows a zero with a sign, so -0.5 becomes 0 and not -0.
double Int(double x) { return std::floor(x) + 0.0; }

double Fix(double x) { return std::trunc(x) + 0.0; }

}  // namespace runtime
