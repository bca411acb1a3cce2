#pragma once
// Number formats: the codes a cell's NumberFormat holds and the worksheet's TEXT takes, and
// the text a value shows under one of them.

#include <string>
#include <string_view>

#include "runtime/variant.h"

namespace host::format {

// The longest code a cell takes, in characters; a longer one is refused.
inline constexpr long long kMaxCodeLength = 255;

// The text `value` shows under the format `code` ("General", "0.00", "yyyy年m月d日",
// "[DBnum2]0", "0;-0;;@", ...). Logicals and error values show as TRUE/FALSE and #N/A
// whatever the code; a text goes through the code's text section.
std::string FormatValue(const runtime::Variant& value, std::string_view code);

// The colour index (1-56) a code's [Red], [Blue], [Color10] ... gives `value` in the section
// it shows in; 0 when that section names no colour. The text itself does not change.
int FormatColor(const runtime::Variant& value, std::string_view code);

// A number in the General format: at most 11 characters, the decimal point counting as
// one, switching to exponent form when the number does not fit (1.23457E+11, 1E-07).
std::string GeneralNumber(double x);

namespace detail {
// General's text worked out digit by digit, without the short way for short numbers; tests
// hold the two against each other.
std::string GeneralNumberByDigits(double x);
}  // namespace detail

// True when the code shows numbers as dates or times (so Range.Value reads a Date).
bool IsDateFormat(std::string_view code);

// True when the code is "@": an entry stays a text.
bool IsTextFormat(std::string_view code);

// The digits of a whole number ("10005") in Chinese numerals with place and group units:
// style 1 lower-case (一十, 一万〇五), style 2 financial (壹拾, 壹万零伍).
std::string ChineseInteger(std::string_view digits, int style);

}  // namespace host::format
