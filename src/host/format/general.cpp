#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "host/format/decimal_digits.h"
#include "host/format/number_format.h"

namespace host::format {

std::string GeneralNumber(double x) {
    // Most numbers are short: when the shortest text that reads back as the same number fits
    // the General width, it is what the digit-by-digit rounding below would give.
    const double a = std::fabs(x);
    if (a >= 1e-4 && a < 1e10) {
        char buf[32];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed);
        if (ec == std::errc() && end - buf <= 11) return (x < 0 ? "-" : "") + std::string(buf, end);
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
