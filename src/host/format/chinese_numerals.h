#pragma once
// Chinese numerals as the host writes them: style 1 lower case ([DBnum1]: 一千〇五), style 2
// financial ([DBnum2]: 壹仟零伍). The digit tables are the ones the amount tools write too.

#include <string>
#include <string_view>

namespace host::format {

inline constexpr std::string_view kLowerDigits[10] = {"〇", "一", "二", "三", "四",
                                                      "五", "六", "七", "八", "九"};
inline constexpr std::string_view kFinancialDigits[10] = {"零", "壹", "贰", "叁", "肆",
                                                          "伍", "陆", "柒", "捌", "玖"};

// The digits of a whole number ("10005") in numerals with place and group units:
// style 1 一万〇五, style 2 壹万零伍.
std::string ChineseInteger(std::string_view digits, int style);

// Every run of ASCII digits of `text` in numerals: the run before a "." (or standing alone)
// with units, runs after "." or in an exponent digit by digit.
std::string ChineseText(const std::string& text, int style);

// Each ASCII digit of `digits` as one numeral, other characters as they are.
std::string ChineseDigits(std::string_view digits, int style);

}  // namespace host::format
