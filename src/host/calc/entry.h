#pragma once
// Reading a typed entry the way the host reads what a person types into a cell: numbers
// (signs, parentheses for a negative, thousands separators, decimals, exponent), percentages,
// TRUE/FALSE, error values and dates in the patterns 2026-12-22, 2026/12/22, 2026年12月22日 and
// 2026年12月, the host's 1900-02-29 (serial 60) among them, and days of the current year as
// 12/22 and 12月22日; a number keeps its first 15 significant digits.

#include <optional>
#include <string>
#include <string_view>

#include "runtime/variant.h"

namespace runtime {
class Clock;
}

namespace host::calc {

struct Entry {
    runtime::Variant value;
    std::string format;  // the number format the cell takes when it has none ("" keeps it)
};

// Nothing when the text is no number, logical, error value or date: it stays a text. A
// month and day (3/15) is a date of the current year of `clock`.
std::optional<Entry> ParseEntry(std::string_view text, const runtime::Clock& clock);

// The number a text reads as (numbers, percentages, dates), without allocating; false when
// it reads as none. Worksheet arithmetic and COUNTIF use it for numeric texts.
bool TextAsNumber(std::string_view text, double& out, const runtime::Clock& clock);

}  // namespace host::calc
