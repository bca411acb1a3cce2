#pragma once
// The operator names of a cell-value conditional format in the file, indexed by the host's
// XlFormatConditionOperator (1 between ... 8 less than or equal); index 0 is none.

#include <array>
#include <string_view>

namespace io {

inline constexpr std::array<std::string_view, 9> kConditionOperators = {
    "",         "between",     "notBetween",         "equal",          "notEqual",
    "greaterThan", "lessThan", "greaterThanOrEqual", "lessThanOrEqual"};

}  // namespace io
