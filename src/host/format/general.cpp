/*
 * Writes a number in the General format, in about eleven characters before the sign. GeneralNumber
 * handles common magnitudes in one buffer and hands zero, non-finite values and those needing an
 * exponent to GeneralNumberByDigits, so both must round alike.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "host/format/decimal_digits.h"
#include "host/format/number_format.h"
#include "runtime/rounding.h"

namespace host::format {

std::string GeneralNumber(double x) {
    // What shows without an exponent: the digit-by-digit rounding below, worked in one buffer
    // on the 15 digits found once.
    const double a = std::fabs(x);
    if (a != 0 && std::isfinite(a)) {
        const runtime::FifteenDigits d = runtime::SignificantDigits(a);
        const int exp = d.exponent;
        if (exp > -5 && exp < 11) {
            int point = exp + 1;  // digits before the decimal point
            // With exponents from -4 to 10, keep stays between 6 and 11, within what RoundedDigits
            // accepts. For 1234.5 point is 4, leaving 6 decimals and a keep of 10.
            const int keep = point + std::max(11 - std::max(point, 1) - 1, 0);
            char kept[16];
            const int count = RoundedDigits(d, keep, kept);
            // 99999999999.6 carries to twelve integer digits, so it leaves this path and ends as
            // 1E+11.
            if (count > keep) ++point;
            if (point <= 11) {
                // Stops at the point, so 100 keeps its zeros.
                int end = count;
                while (end > std::max(point, 0) && kept[end - 1] == '0') --end;
                if (point <= 0 && end == 0) return "0";
                std::string out;
                if (x < 0) out += '-';
                if (point > 0) {
                    out.append(kept, size_t(point));
                    if (end > point) out.append(1, '.').append(kept + point, size_t(end - point));
                } else {
                    out.append("0.").append(size_t(-point), '0').append(kept, size_t(end));
                }
                return out;
            }
        }
    }
    return detail::GeneralNumberByDigits(x);
}

namespace detail {

std::string GeneralNumberByDigits(double x) {
    if (x == 0) return "0";
    if (std::isnan(x) || std::isinf(x)) return "#NUM!";
    const double a = std::fabs(x);
    const std::string sign = x < 0 ? "-" : "";
    const int exp = DecimalExponent(a);
    // A three-digit exponent costs one decimal: 1.23457E+20 and 1.2346E+100 are both eleven
    // characters.
    auto sci = [&] { return sign + Scientific(a, std::abs(exp) >= 100 ? 4 : 5); };
    if (exp >= 11 || exp <= -5) return sci();
    const int intLen = std::max(exp + 1, 1);
    const int decimals = std::max(11 - intLen - 1, 0);
    std::string ip, fp;
    FixedParts(a, decimals, ip, fp);
    if (ip.size() > 11) return sci();
    StripTrailingZeros(fp);
    if (ip.empty() && fp.empty()) return "0";
    return sign + (ip.empty() ? "0" : ip) + (fp.empty() ? "" : "." + fp);
}

}  // namespace detail

}  // namespace host::format
