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

namespace runtime {
class Clock;
}

namespace host::calc {

// A number, a text or a logical as the host converts a value, or the error that stops the
// operation (in `err`).
// Texts read as numbers as typed entries do, month-and-day texts in the year of `clock`.
bool ToNumber(const runtime::Variant& v, double& out, runtime::ErrorValue& err, const runtime::Clock& clock);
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

    // Lift (above), where some arguments may be compact arrays.
    runtime::Variant Lift(const std::vector<runtime::Variant>& args, const ElementFn& f);
    // Visits each element of an array with the number of elements it stands for (1 but in a
    // compact array); stops when f returns false.
    bool ForEachElement(const runtime::Variant& array,
                        const std::function<bool(const runtime::Variant&, double count)>& f) const;
    // A compact array written out in full; any other value as it is.
    runtime::Variant Expand(const runtime::Variant& v) const;

private:
    // A block read far larger than what its sheet holds (whole columns, whole rows) becomes a
    // compact array: the lines that hold cells one each, every run of empty lines between
    // or around them one line that stands for the run. Operators and functions then cost what
    // the sheet holds, not the grid. Per axis, the last logical line (from 1) of each line
    // kept.
    struct Axes {
        std::vector<int> rows, columns;
    };
    const Axes* AxesOf(const runtime::Variant& v) const;
    // The logical element (row, column), from 1, of an array, compact or not.
    const runtime::Variant& ElementAt(const runtime::Variant& array, const Axes* axes, int row,
                                      int column) const;
    runtime::Variant CompactBlock(const RefValue& r, const std::optional<Rect>& used);

    std::optional<RefValue> Resolve(const RefText& ref);
    Value NameValue(const std::string& name);
    // A left-leaning run of value operators (1+2+3+...), folded in one loop.
    Value Chain(const Expr& e);
    // The same for the reference operators (A1:A2:A3, (A1,B2,C3)).
    Value ReferenceChain(const Expr& e);

    Engine& engine_;
    SheetData& sheet_;
    std::optional<std::pair<int, int>> at_;
    // Each compact array of this evaluation, held so that its address names it.
    std::vector<std::pair<runtime::Variant, Axes>> compact_;
};

}  // namespace host::calc
