#pragma once
// Number formats: the codes a cell's NumberFormat holds and the worksheet's TEXT takes, and
// the text a value shows under one of them.
//
// host/format depends on runtime only: format_code compiles a code, the render_* files write
// one section (numbers, dates and times, fractions), chinese_numerals and general write what
// several of them share, decimal_digits rounds on the 15 digits the host keeps. Only
// display_text reads the cell store, and only format_cache knows that an Application owns
// the compiled codes.

#include <string>
#include <string_view>

#include "runtime/variant.h"

namespace host::format {

// The longest code a cell takes, in characters; a longer one is refused.
inline constexpr long long kMaxCodeLength = 255;

class FormatCache;

// Each function that reads a code takes the cache of the host it works for; the forms
// without one compile the code for that one call (tests, and callers outside any host).

// The text `value` shows under the format `code` ("General", "0.00", "yyyy年m月d日",
// "[DBnum2]0", "0;-0;;@", ...). Logicals and error values show as TRUE/FALSE and #N/A
// whatever the code; a text goes through the code's text section. A displayed text never
// raises: a date out of range shows as a row of #.
std::string FormatValue(const runtime::Variant& value, std::string_view code,
                        const FormatCache& codes);
std::string FormatValue(const runtime::Variant& value, std::string_view code);

// The colour index (1-56) a code's [Red], [Blue], [Color10] ... gives `value` in the section
// it shows in; 0 when that section names no colour. The text itself does not change.
int FormatColor(const runtime::Variant& value, std::string_view code, const FormatCache& codes);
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
bool IsDateFormat(std::string_view code, const FormatCache& codes);
bool IsDateFormat(std::string_view code);

// True when the code is "@": an entry stays a text.
bool IsTextFormat(std::string_view code);

}  // namespace host::format
