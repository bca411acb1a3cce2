#pragma once
// Inside the engine: the evaluator of one formula and the host's coercions, shared by the
// operators (evaluator.cpp) and the worksheet functions (functions.cpp).

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/calc/engine.h"
#include "host/calc/formula.h"
#include "runtime/variant.h"

namespace host::calc {

// A number, a text or a logical as the host converts a value, or the error that stops the
// operation (in `err`).
bool ToNumber(const runtime::Variant& v, double& out, runtime::ErrorValue& err);
bool ToText(const runtime::Variant& v, std::string& out, runtime::ErrorValue& err);
bool ToBool(const runtime::Variant& v, bool& out, runtime::ErrorValue& err);

using ElementFn = std::function<runtime::Variant(const std::vector<runtime::Variant>&)>;
// Applies f element by element; arrays broadcast: a 1-row or 1-column side repeats, and
// elements beyond a side's size are #N/A.
runtime::Variant Lift(const std::vector<runtime::Variant>& args, const ElementFn& f);

// The areas of a reference, the first one included.
std::vector<Rect> AreasOf(const RefValue& r);

class Evaluator {
public:
    Evaluator(Engine& engine, SheetData& sheet, std::optional<std::pair<int, int>> at)
        : engine_(engine), sheet_(sheet), at_(at) {}

    Value Eval(const Expr& e);
    // In an ordinary formula a block where one value is wanted gives the cell in the
    // formula's row (a column of cells) or column (a row of cells), or in both for a
    // block; #VALUE! when the formula's cell lies outside those rows or columns.
    Value Implicit(Value v) const;
    // A reference read as a value: one cell its value, a block an array.
    runtime::Variant Deref(const Value& v);
    runtime::Variant Scalar(const Expr& e) { return Deref(Implicit(Eval(e))); }
    // The arguments from `from` on, each read as one value.
    std::vector<runtime::Variant> Scalars(const Expr& call, size_t from = 0);

    Engine& engine() { return engine_; }

private:
    std::optional<RefValue> Resolve(const RefText& ref);
    Value NameValue(const std::string& name);
    // A left-leaning run of value operators (1+2+3+...), folded in one loop.
    Value Chain(const Expr& e);

    Engine& engine_;
    SheetData& sheet_;
    std::optional<std::pair<int, int>> at_;
};

}  // namespace host::calc
