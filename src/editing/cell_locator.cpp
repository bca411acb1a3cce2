#include "editing/cell_locator.h"

#include "runtime/like.h"
#include "runtime/numeric.h"

namespace editing {

using runtime::Variant;

namespace {
int Sign(double x, double t) { return x < t ? -1 : x > t ? 1 : 0; }
}  // namespace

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

bool MeetsPattern(const Variant& v, std::string_view pattern, bool negate) {
    if (v.IsText()) return runtime::Like(v.AsText(), pattern) != negate;
    return runtime::Like(PatternText(v), pattern) != negate;
}

}  // namespace editing
