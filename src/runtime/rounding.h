#pragma once
// Rounding of the host's language.

namespace runtime {

// Rounds to `decimals` places with ties to the even digit, on the decimal value a person
// sees: the shortest text that reads back as `x`. So 2.675 (stored a little below) gives
// 2.68 and 0.125 gives 0.12. Negative `decimals` raise error 5; infinities and NaN come
// back unchanged; a result of zero is never negative.
double RoundHalfEven(double x, int decimals = 0);

// The 15 significant digits the host shows of a number: |x| in scientific form, rounded to
// nearest on its binary value. Every text a number format writes starts from these digits.
struct FifteenDigits {
    char digits[15];  // '0' to '9'; the first is not '0' unless the number is zero
    int exponent;     // the power of ten of the first digit
};
// Zero, infinities and NaN have no digits: they give fifteen zeros and exponent 0.
FifteenDigits SignificantDigits(double x);

// Int goes down to the next whole number (Int(-8.4) = -9), Fix goes toward zero (-8).
double Int(double x);
double Fix(double x);

}  // namespace runtime
