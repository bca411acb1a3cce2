#pragma once
// The text of an amount in financial uppercase (壹仟零伍元柒分), built from the host's
// [DBnum2] wording of its whole yuan. Free of the host so that the rewriting can be tested
// and measured on its own; the command AmountToUppercase feeds it.

#include <optional>
#include <string>
#include <string_view>

namespace transforms {

// The written form of an amount of zero (and of one that rounds to zero).
inline constexpr std::string_view kZeroAmount = "零元整";

// A rounded amount taken apart for writing: the host words the whole yuan, the two decimal
// digits are written one by one.
struct AmountParts {
    bool negative = false;
    double yuan = 0;  // a whole number, below 10^15
    int jiao = 0;     // tenths
    int fen = 0;      // hundredths

    bool IsZero() const { return yuan == 0 && jiao == 0 && fen == 0; }
};

// The amount rounded to the fen, ties going to the even digit of the decimal value a person
// sees (0.125 gives 0.12, 0.375 gives 0.38), and taken apart. Nothing when the rounded amount
// needs more than 15 significant digits, counting every digit of the whole yuan and the
// decimals down to the last non-zero one: beyond that a double no longer holds every fen,
// so the amount cannot be written exactly. A result of zero is never negative.
std::optional<AmountParts> SplitAmount(double value);

// The text TEXT(amount, "[DBnum2]") gives for the amount when its General form holds every
// digit: a leading "-", the words of the yuan, then "." and the decimal digits, without a
// trailing zero. `yuanWords` is the host's [DBnum2] text of parts.yuan.
std::string HostAmountText(const AmountParts& parts, std::string_view yuanWords);
// The same into `out`, whose room is kept from one amount to the next.
void HostAmountText(const AmountParts& parts, std::string_view yuanWords, std::string& out);

// Rewrites the host text y of a non-zero amount into the written amount: "." becomes 元 and
// "-" 负; then 角 and 分 (or 角 alone, or 元整) are placed after the digits according to where
// 元 stands; then every 零元 and then every 零角 is removed. A y of exactly 零 (an amount that
// rounds to zero) gives kZeroAmount, never the empty text that would wipe the amount out.
std::string UppercaseFromHostText(std::string_view y);

}  // namespace transforms
