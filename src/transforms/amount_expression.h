#pragma once
// The arithmetic expression that an amount in financial uppercase stands for:
// 壹亿贰仟万元整 becomes (1)*100000000+(2*1000)*10000*1, which the host's Evaluate then
// computes. Free of the host so that the rewriting can be tested and measured on its own;
// the command UppercaseToAmount feeds it.

#include <string>
#include <string_view>

namespace transforms {

// Digits 零 to 玖 for 0 to 9, then a space; units 分 (10^-2) to 万 (10^4), spaces for
// 10^5 to 10^7, and 亿 (10^8). Position p of each is rewritten in pass p - 1.
inline constexpr std::u32string_view DigitTable = U"零壹贰叁肆伍陆柒捌玖 ";
inline constexpr std::u32string_view UnitTable = U"分角元拾佰仟万   亿";

struct AmountExpression {
    enum class Sign { None, Positive, Negative };
    // None: nothing is left once spaces and 整 are gone, so there is nothing to convert.
    Sign sign = Sign::None;
    std::string expression;  // without the leading 负 of a negative amount
    // The character dropped at the end was the "+" after a unit: the text ended in a unit,
    // as every amount does. A text of plain digits ("123") does not, and dropping its last
    // digit would give another number.
    bool endsInUnit = false;
};

// Rewrites a displayed text into its expression: spaces and 整 removed, a ")" put before
// every 万 and 亿, a leading 负 taken off as the sign, the matching "(" put in front, every
// table character replaced by its digit or by "*" unit "+", "+)" and "+*" tidied, and the
// last character dropped. The text at the scan (after 负) may hold at most 253 characters
// and the expression before its last character is dropped at most 255; a longer one raises
// error 6, as the 8-bit counters of the rewriting overflow.
AmountExpression ExpressionFromUppercase(std::string_view text);

// The characters of `text` without its spaces and 整, which neither the rewriting nor the
// grammar reads, into `out` (cleared first).
void AmountCharacters(std::string_view text, std::u32string& out);
// ExpressionFromUppercase on characters that AmountCharacters gave, into `out`, with
// `scratch` for the text as it is rewritten. Both keep their room from one call to the next,
// so that a run over many cells allocates nothing per cell.
void ExpressionFromCharacters(std::u32string_view characters, std::u32string& scratch,
                              AmountExpression& out);

// Whether `expression` holds only the digits 0 to 9 and . + * ( ), the only characters
// handed to the host's Evaluate.
bool IsPlainExpression(std::string_view expression);

}  // namespace transforms
