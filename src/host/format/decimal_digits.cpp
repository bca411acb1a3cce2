/*
 * Turns a double into rounded decimal text by working on its 15 significant digits as characters,
 * without binary arithmetic on the scaled value. FixedPartsOf places the decimal point and leaves
 * the rounding to RoundedDigits; FixedParts runs it on one number, while Scientific finds the
 * digits once and may run it twice. A null digit pointer comes out as zero.
 */
#include "host/format/decimal_digits.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "runtime/rounding.h"

namespace host::format {

int DecimalExponent(double a) { return runtime::SignificantDigits(a).exponent; }

namespace {

// FixedParts on the 15 digits of |a| found already; `digits` is null when |a| has none
// (zero, infinities, NaN).
void FixedPartsOf(const runtime::FifteenDigits* digits, int decimals, std::string& ip,
                  std::string& fp, int shift) {
    std::string d;
    int pointPos = 1;
    if (!digits) {
        d = "0";
    } else {
        d.assign(digits->digits, sizeof digits->digits);
        pointPos = digits->exponent + 1 + shift;
    }
    // Counts the digits that survive, from the first significant one: 1234.565 to 2 decimals has
    // pointPos 4 and keep 6, so 123456 followed by 5 rounds to 123457 and splits into 1234 and 57.
    // Below zero, the first digit lies too far past the last shown place to round it up.
    const int keep = pointPos + decimals;
    if (keep < 0) {
        ip.clear();
        fp.assign(size_t(decimals), '0');
        return;
    }
    if (int(d.size()) > keep) {
        if (digits) {
            char rounded[16];
            const int n = RoundedDigits(*digits, keep, rounded);
            if (n > keep) ++pointPos;
            d.assign(rounded, size_t(n));
        } else {
            d.resize(size_t(keep));  // zero's one digit
        }
    } else {
        d.append(size_t(keep) - d.size(), '0');
    }
    if (pointPos > 0) {
        ip = d.substr(0, size_t(pointPos));
        fp = d.substr(size_t(pointPos));
    } else {
        ip.clear();
        fp = std::string(size_t(-pointPos), '0') + d;
    }
    size_t nz = ip.find_first_not_of('0');
    ip = nz == std::string::npos ? std::string() : ip.substr(nz);
}

}  // namespace

void FixedParts(double a, int decimals, std::string& ip, std::string& fp, int shift) {
    if (a == 0 || !std::isfinite(a)) return FixedPartsOf(nullptr, decimals, ip, fp, shift);
    const runtime::FifteenDigits digits = runtime::SignificantDigits(a);
    FixedPartsOf(&digits, decimals, ip, fp, shift);
}

int RoundedDigits(const runtime::FifteenDigits& digits, int keep, char* out) {
    // The digits go in one place to the right, so that out[0] is free for a carry; without one
    // they are moved back to the start.
    std::copy(digits.digits, digits.digits + keep, out + 1);
    if (digits.digits[keep] >= '5') {
        int i = keep;
        while (i >= 1 && out[i] == '9') out[i--] = '0';
        if (i >= 1) {
            ++out[i];
        } else {
            out[0] = '1';
            return keep + 1;
        }
    }
    std::copy(out + 1, out + 1 + keep, out);
    return keep;
}

void StripTrailingZeros(std::string& fp) {
    while (!fp.empty() && fp.back() == '0') fp.pop_back();
}

std::string Scientific(double a, int decimals) {
    // The digits are worked out once for the exponent and both roundings.
    const bool none = a == 0 || !std::isfinite(a);
    const runtime::FifteenDigits digits = runtime::SignificantDigits(a);
    const runtime::FifteenDigits* found = none ? nullptr : &digits;
    int exponent = digits.exponent;
    std::string ip, fp;
    // A shift of -exponent leaves one digit before the point.
    FixedPartsOf(found, decimals, ip, fp, -exponent);
    if (ip.size() > 1) {  // rounding carried into a new digit
        // 9.999996 with 5 decimals rounds to 10.00000, so the exponent rises by one and the second
        // split gives 1 and 00000.
        ++exponent;
        FixedPartsOf(found, decimals, ip, fp, -exponent);
    }
    StripTrailingZeros(fp);
    std::string out = ip.empty() ? "0" : ip;
    if (!fp.empty()) out += "." + fp;
    // E, the sign and at least two digits.
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
}

}  // namespace host::format
