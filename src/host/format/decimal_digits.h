#pragma once
// The decimal digits a number shows, worked out from the 15 significant digits the host
// keeps of it, so that every code rounds the same value the same way (half away from zero).
// Private to host/format.

#include <string>

#include "runtime/rounding.h"

namespace host::format {

// The power of ten of the first of |a|'s 15 digits (999999999999999.9 is 1E+15); 0 for zero
// and for values that have no digits (infinities, NaN).
int DecimalExponent(double a);

// |a| times 10^shift, rounded half away from zero to `decimals` places on the 15-digit
// decimal form of |a|, as integer digits (no leading zeros, "" for none) and exactly
// `decimals` fraction digits. The shift works on the digits, so that neither a denormal
// mantissa nor a scale beyond the double range is ever computed. Infinities and NaN have
// no digits and give zero.
void FixedParts(double a, int decimals, std::string& ip, std::string& fp, int shift = 0);

void StripTrailingZeros(std::string& fp);

// The first `keep` (0 to 14) of the 15 digits found of a number, rounded half away from zero
// on the next one, into `out` (room for 16): `keep` digits, or one more when the rounding
// carried into a new first digit (999 kept to two gives 100). Returns how many.
int RoundedDigits(const runtime::FifteenDigits& digits, int keep, char* out);

// |a| in exponent form with at most `decimals` mantissa decimals and no trailing zeros,
// rounded as FixedParts rounds (117810500000000 with 5 gives 1.17811E+14).
std::string Scientific(double a, int decimals);

}  // namespace host::format
