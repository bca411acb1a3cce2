#include "editing/cell_locator.h"

#include "runtime/like.h"
#include "runtime/numeric.h"

namespace editing {

using runtime::Variant;

using detail::Sign;

std::optional<int> CompareWithNumber(const Variant& v, double t) {
    switch (v.type()) {
        case Variant::Type::Empty:
            return Sign(0, t);
        case Variant::Type::Number:
            return Sign(v.AsNumber(), t);
        case Variant::Type::Date:
            return Sign(v.AsDate().serial, t);
        case Variant::Type::Boolean:
            return Sign(v.AsBoolean() ? -1 : 0, t);
        case Variant::Type::Text:
            return 1;
        default:
            return std::nullopt;
    }
}

bool ReadsAsNumber(const Variant& v) {
    if (v.IsEmpty() || (v.IsText() && v.AsText().empty())) return false;
    return runtime::IsNumeric(v);
}

bool MeetsComparison(const Variant& v, Comparison op, double t) {
    if (!ReadsAsNumber(v)) return false;
    const auto s = CompareWithNumber(v, t);
    if (!s) return false;
    switch (op) {
        case Comparison::Less:
            return *s < 0;
        case Comparison::Greater:
            return *s > 0;
        case Comparison::Equal:
            return *s == 0;
        case Comparison::NotEqual:
            return *s != 0;
    }
    return false;
}

bool MeetsBounds(const Variant& v, double lo, double hi, bool inside) {
    if (!ReadsAsNumber(v)) return false;
    const auto toLo = CompareWithNumber(v, lo), toHi = CompareWithNumber(v, hi);
    if (!toLo || !toHi) return false;
    return inside ? (*toLo >= 0 && *toHi <= 0) : (*toLo <= 0 || *toHi >= 0);
}

std::string PatternText(const Variant& v) {
    if (v.IsError()) return std::string(runtime::ErrorText(v.AsError()));
    return runtime::CStr(v);
}

Variant CellRead::Value() const {
    if (!value) return Variant();
    if (date) return runtime::Date{value->NumberUnchecked()};
    return value->ToVariant();
}

bool MeetsBounds(const CellRead& cell, double lo, double hi, bool inside) {
    if (!cell.value || !cell.value->IsNumber() || cell.date)
        return MeetsBounds(cell.Value(), lo, hi, inside);
    const double x = cell.value->NumberUnchecked();
    const int toLo = Sign(x, lo), toHi = Sign(x, hi);
    return inside ? (toLo >= 0 && toHi <= 0) : (toLo <= 0 || toHi >= 0);
}

bool MeetsPattern(const CellRead& cell, std::string_view pattern, bool negate) {
    if (cell.value && cell.value->IsText())
        return runtime::Like(cell.value->AsText(), pattern) != negate;
    return MeetsPattern(cell.Value(), pattern, negate);
}

bool HoldsAnyValue(const host::Range& area) {
    const host::Worksheet sheet = area.Worksheet();
    std::vector<host::Range::StoredValue> stored;
    for (int i = 0; i < area.AreaCount(); ++i) {
        const host::Rect a = area.Area(i);
        const int rowsPerRead = std::max(1, detail::kCellsPerRead / a.Width());
        for (int top = a.row1; top <= a.row2; top += rowsPerRead) {
            const int bottom = std::min(a.row2, top + rowsPerRead - 1);
            sheet.Range(sheet.Cells(top, a.column1), sheet.Cells(bottom, a.column2))
                .ReadStoredValues(stored);
            if (!stored.empty()) return true;
        }
    }
    return false;
}

bool MeetsPattern(const Variant& v, std::string_view pattern, bool negate) {
    if (v.IsText()) return runtime::Like(v.AsText(), pattern) != negate;
    return runtime::Like(PatternText(v), pattern) != negate;
}

}  // namespace editing
