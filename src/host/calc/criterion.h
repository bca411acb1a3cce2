#pragma once
// A COUNTIF criterion, read once and then matched against many cells without allocating:
// letter case is ignored; * ? ~ are wildcards for text cells only; a leading = <> < > <= >=
// makes a condition; a criterion that reads as a number matches numbers and texts that
// read as that number ("=" and "<>"), while its inequalities (">0", "<=5") compare with
// numbers only; logical cells match logical criteria only; "" matches empty cells and
// empty texts.

#include <optional>
#include <string>
#include <string_view>

#include "host/cell_store.h"
#include "host/geometry.h"
#include "runtime/variant.h"

namespace runtime {
class Clock;
}

namespace host {
struct SheetData;
}

namespace host::calc {

class Criterion {
public:
    // A text criterion longer than 255 characters gives #VALUE! (see error()). Texts that
    // read as a month and day take the year of `clock`, which must outlive the criterion.
    Criterion(const runtime::Variant& criterion, const runtime::Clock& clock);

    std::optional<runtime::ErrorValue> error() const { return error_; }
    // A cell's value; Empty for an empty cell.
    bool Matches(const runtime::Variant& cell) const;
    bool MatchesEmpty() const { return matchesEmpty_; }
    // How many cells of `area` match, empty cells included when the criterion takes them.
    double Count(const CellStore& cells, const Rect& area) const;

private:
    enum class Op { Eq, Ne, Lt, Le, Gt, Ge };
    enum class Kind { Number, Text, Boolean, Error, Blank, EmptyOnly, NonBlank, Nothing };

    bool Compare(int order) const;  // order of cell against criterion: -1, 0, 1
    bool MatchText(std::string_view text) const;
    // A Variant or a stored cell's value.
    template <class V>
    bool MatchesValue(const V& cell) const;

    const runtime::Clock* clock_;
    Op op_ = Op::Eq;
    Kind kind_ = Kind::Nothing;
    double number_ = 0;
    bool boolean_ = false;
    runtime::ErrorValue errorValue_ = runtime::ErrorValue::NA;
    std::string upper_;  // the text criterion in upper case, escapes kept for wildcards
    bool wildcard_ = false;
    bool matchesEmpty_ = false;
    std::optional<runtime::ErrorValue> error_;
};

// A text with letter case folded as a criterion folds it: two texts that COUNTIF counts
// equal (without wildcards) fold to the same text.
std::string CaseFolded(std::string_view text);

// COUNTIF over one block of a sheet, from the cells' current values.
double CountIf(const SheetData& sheet, const Rect& area, const Criterion& criterion);
// COUNTA: cells that hold anything, empty texts and errors included.
double CountA(const SheetData& sheet, const Rect& area);

}  // namespace host::calc
