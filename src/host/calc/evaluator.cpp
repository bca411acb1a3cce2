// Evaluation of formula trees: the host's coercions, error propagation, arrays that
// broadcast a column against a row, and the operators. The worksheet functions are in
// functions.cpp.

#include "host/calc/evaluator.h"

#include <algorithm>
#include <cmath>

#include "host/calc/entry.h"
#include "host/calc/functions.h"
#include "host/calc/model_access.h"
#include "host/model.h"
#include "host/names_compare.h"
#include "runtime/error.h"
#include "runtime/numeric.h"

namespace host::calc {

using runtime::Array;
using runtime::ErrorValue;
using runtime::Variant;

namespace {

// An evaluation that starts while more than this many are already running gives ErrorValue::Ref,
// which bounds the native stack used by nested evaluations.
constexpr int kMaxDepth = 200;
constexpr long long kCompactFrom = 65536;  // cells of a block read as an array: whole columns on

std::string NumberText(double x) {
    // Negative zero equals 0 as well, so it also comes out as "0" without a sign.
    if (x == 0) return "0";
    return runtime::CStr(x);
}

// Comparison order of the host: numbers < texts < logicals; an empty side takes the other
// side's kind; texts ignore letter case.
Variant CompareValues(const Variant& a, const Variant& b, Op op) {
    // Errors are not ordered but passed on, and the left one wins when both sides hold one.
    if (a.IsError()) return a;
    if (b.IsError()) return b;
    // Dates fall under 0 together with numbers, so a date compares by its serial.
    auto rank = [](const Variant& v) {
        if (v.IsText()) return 1;
        if (v.IsBoolean()) return 2;
        return 0;
    };
    int order;
    Variant x = a, y = b;
    // An empty side becomes "", FALSE or 0, so an empty cell equals each of these three. At most
    // one of these two lines changes anything, because both need the other side to be filled.
    if (x.IsEmpty() && !y.IsEmpty()) x = y.IsText() ? Variant("") : y.IsBoolean() ? Variant(false) : Variant(0.0);
    if (y.IsEmpty() && !x.IsEmpty()) y = x.IsText() ? Variant("") : x.IsBoolean() ? Variant(false) : Variant(0.0);
    if (x.IsEmpty() && y.IsEmpty()) {
        order = 0;
    } else if (rank(x) != rank(y)) {
        // Different kinds are ordered by rank alone, with no conversion: the text "5" is greater
        // than the number 10, and FALSE is greater than any text.
        order = rank(x) < rank(y) ? -1 : 1;
    } else if (x.IsText()) {
        std::string p = UpperAscii(x.AsText()), q = UpperAscii(y.AsText());
        order = p < q ? -1 : p > q ? 1 : 0;
    } else if (x.IsBoolean()) {
        order = int(x.AsBoolean()) - int(y.AsBoolean());
    } else {
        double p = x.AsNumber(), q = y.AsNumber();
        order = p < q ? -1 : p > q ? 1 : 0;
    }
    switch (op) {
        case Op::Eq:
            return order == 0;
        case Op::Ne:
            return order != 0;
        case Op::Lt:
            return order < 0;
        case Op::Gt:
            return order > 0;
        case Op::Le:
            return order <= 0;
        default:
            return order >= 0;
    }
}

// Converts both operands, left first, so the left error is the one reported when both fail.
// Numeric texts count as numbers: "3" + 4 is 7.
Variant Arithmetic(const Variant& a, const Variant& b, Op op, const runtime::Clock& clock) {
    double x, y;
    ErrorValue e = ErrorValue::Value;
    if (!ToNumber(a, x, e, clock)) return e;
    if (!ToNumber(b, y, e, clock)) return e;
    double r = 0;
    switch (op) {
        case Op::Add:
            r = x + y;
            break;
        case Op::Sub:
            r = x - y;
            break;
        case Op::Mul:
            r = x * y;
            break;
        case Op::Div:
            if (y == 0) return ErrorValue::Div0;
            r = x / y;
            break;
        case Op::Pow:
            // std::pow would give 1 for 0^0, and infinity for 0 to a negative power, which the
            // check at the end would report as #NUM! instead of #DIV/0!.
            if (x == 0 && y == 0) return ErrorValue::Num;
            if (x == 0 && y < 0) return ErrorValue::Div0;
            r = std::pow(x, y);
            break;
        default:
            return ErrorValue::Value;
    }
    // Catches overflow, such as 1E308 * 10, and undefined powers, such as (-8)^0.5, so no infinity
    // or NaN reaches a cell.
    if (!std::isfinite(r)) return ErrorValue::Num;
    return r;
}

bool IsArithmetic(Op op) {
    return op == Op::Add || op == Op::Sub || op == Op::Mul || op == Op::Div || op == Op::Pow;
}

// A value operator applied to two values, arrays broadcast.
Variant ApplyOp(Evaluator& ev, Op op, const Variant& a, const Variant& b) {
    // Two plain values, the common case of arithmetic texts: no broadcasting to set up.
    const runtime::Clock& clock = ev.engine().Model().Clock();
    if (!a.IsArray() && !b.IsArray() && IsArithmetic(op)) return Arithmetic(a, b, op, clock);
    // Concatenation and comparison come here even for two plain values; Lift then calls `f` once,
    // directly.
    ElementFn f;
    if (op == Op::Concat) {
        f = [](const std::vector<Variant>& v) -> Variant {
            std::string x, y;
            ErrorValue err = ErrorValue::Value;
            if (!ToText(v[0], x, err) || !ToText(v[1], y, err)) return err;
            return x + y;
        };
    } else if (IsArithmetic(op)) {
        // The clock is captured by reference, which holds because `f` is used up within this call.
        f = [op, &clock](const std::vector<Variant>& v) { return Arithmetic(v[0], v[1], op, clock); };
    } else {
        f = [op](const std::vector<Variant>& v) { return CompareValues(v[0], v[1], op); };
    }
    return ev.Lift({a, b}, f);
}

// The reference operators: ":" the smallest block holding both sides, " " the cells both
// share (#NULL! when none), "," both sides as areas of one reference.
Value ReferenceOp(Op op, const Value& a, const Value& b) {
    // When a side is no reference, an error it carries is passed on, the left one first; any other
    // value gives #VALUE!.
    if (!a.ref || !b.ref) {
        if (a.v.IsError()) return a;
        if (b.v.IsError()) return b;
        return {ErrorValue::Value, {}};
    }
    if (a.ref->sheet != b.ref->sheet) return {ErrorValue::Value, {}};
    const std::vector<Rect> x = AreasOf(*a.ref), y = AreasOf(*b.ref);
    std::vector<Rect> out;
    if (op == Op::Range) {
        // The box grows over all areas of both sides: rows 1-2, columns 1-2 joined with the cell
        // in row 5, column 4 gives rows 1-5, columns 1-4.
        Rect box = x.front();
        for (const auto* side : {&x, &y})
            for (const Rect& r : *side)
                box = {std::min(box.row1, r.row1), std::min(box.column1, r.column1),
                       std::max(box.row2, r.row2), std::max(box.column2, r.column2)};
        out.push_back(box);
    } else if (op == Op::Intersect) {
        // Each area on the left is cut with each on the right. Overlapping pieces are kept
        // separately, so a cell may occur in more than one.
        for (const Rect& p : x)
            for (const Rect& q : y)
                if (auto piece = Intersection(p, q)) out.push_back(*piece);
        if (out.empty()) return {ErrorValue::Null, {}};
    } else {
        // Areas are appended without merging, so a cell covered by both sides is listed twice.
        out = x;
        out.insert(out.end(), y.begin(), y.end());
    }
    // The first area goes in `rect` and the others in `more`, the layout AreasOf reads back. `out`
    // has at least one area here.
    RefValue r{a.ref->sheet, out.front(), {}};
    r.more.assign(out.begin() + 1, out.end());
    return {{}, std::move(r)};
}

// Tells Chain how far down the left side it may walk; a reference operator ends the walk because
// its operands must stay references.
bool IsValueChain(const Expr& e) { return e.kind == Expr::Binary && !IsReferenceOp(e.op); }

}  // namespace

// On success `out` is set and on an error `err` is, so callers must test the result before using
// either. Arrays are refused here; they have to be taken apart by Lift first.
bool ToNumber(const Variant& v, double& out, ErrorValue& err, const runtime::Clock& clock) {
    using T = Variant::Type;
    switch (v.type()) {
        case T::Empty:
            out = 0;
            return true;
        case T::Number:
        case T::Date:
            out = v.AsNumber();
            return true;
        case T::Boolean:
            out = v.AsBoolean() ? 1 : 0;
            return true;
        case T::Text:
            // Text is read as if typed, so "12%" gives 0.12 and a date text its serial. An empty
            // text is not 0 like an empty cell but #VALUE!.
            if (TextAsNumber(v.AsText(), out, clock)) return true;
            err = ErrorValue::Value;
            return false;
        case T::Error:
            err = v.AsError();
            return false;
        case T::Array:
            err = ErrorValue::Value;
            return false;
    }
    return false;
}

// Follows the same contract as ToNumber. A date turns into the digits of its serial, since the
// cell's number format is not known here.
bool ToText(const Variant& v, std::string& out, ErrorValue& err) {
    using T = Variant::Type;
    switch (v.type()) {
        case T::Empty:
            out.clear();
            return true;
        case T::Number:
        case T::Date:
            out = NumberText(v.AsNumber());
            return true;
        case T::Boolean:
            out = v.AsBoolean() ? "TRUE" : "FALSE";
            return true;
        case T::Text:
            out = v.AsText();
            return true;
        case T::Error:
            err = v.AsError();
            return false;
        case T::Array:
            err = ErrorValue::Value;
            return false;
    }
    return false;
}

// Any nonzero number is true. Of texts just the words TRUE and FALSE are accepted, so "1" gives
// #VALUE!.
bool ToBool(const Variant& v, bool& out, ErrorValue& err) {
    using T = Variant::Type;
    switch (v.type()) {
        case T::Empty:
            out = false;
            return true;
        case T::Number:
        case T::Date:
            out = v.AsNumber() != 0;
            return true;
        case T::Boolean:
            out = v.AsBoolean();
            return true;
        case T::Text:
            if (SameName(v.AsText(), "TRUE")) return out = true, true;
            if (SameName(v.AsText(), "FALSE")) return out = false, true;
            err = ErrorValue::Value;
            return false;
        case T::Error:
            err = v.AsError();
            return false;
        case T::Array:
            err = ErrorValue::Value;
            return false;
    }
    return false;
}

// Applies `f` cell by cell. The result has the largest row and column counts among the array
// arguments; plain values and single lines are repeated. A 3x1 column with a 1x2 row gives 3x2,
// while a 2x1 with a 3x1 gives #N/A in the third row. Without an array, `f` gets the arguments as
// they are.
Variant Lift(const std::vector<Variant>& args, const ElementFn& f) {
    int rows = 0, cols = 0;
    bool any = false;
    for (const Variant& a : args) {
        if (!a.IsArray()) continue;
        any = true;
        rows = std::max(rows, a.AsArray().Rows());
        cols = std::max(cols, a.AsArray().Columns());
    }
    if (!any) return f(args);
    Array out(rows, cols);
    // One buffer is refilled for each cell, so `f` must not keep a reference to it.
    std::vector<Variant> el(args.size());
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            bool na = false;
            for (size_t i = 0; i < args.size(); ++i) {
                if (!args[i].IsArray()) {
                    el[i] = args[i];
                    continue;
                }
                const Array& a = args[i].AsArray();
                int rr = a.Rows() == 1 ? 1 : r, cc = a.Columns() == 1 ? 1 : c;
                // A longer argument does not repeat; beyond its end the cell is #N/A and `f` is
                // not called.
                if (rr > a.Rows() || cc > a.Columns()) {
                    na = true;
                    break;
                }
                el[i] = a(rr, cc);
            }
            out(r, c) = na ? Variant(ErrorValue::NA) : f(el);
        }
    }
    return Variant(std::move(out));
}

std::vector<Rect> AreasOf(const RefValue& r) {
    std::vector<Rect> out{r.rect};
    out.insert(out.end(), r.more.begin(), r.more.end());
    return out;
}

// Narrows a block to the one cell in line with the formula's own cell: in row 5, a reference to
// rows 1-10 of one column gives its row 5, and in row 12 it gives #VALUE!. Without a position, and
// for several areas or a single cell, the value is returned unchanged.
Value Evaluator::Implicit(Value v) const {
    if (!at_ || !v.ref || !v.ref->more.empty() || v.ref->rect.CellCount() == 1) return v;
    const Rect r = v.ref->rect;
    const auto [row, column] = *at_;
    const bool inRows = row >= r.row1 && row <= r.row2,
               inColumns = column >= r.column1 && column <= r.column2;
    std::optional<Rect> cell;
    // A single row is matched by column alone and a single column by row alone; a wider block
    // works only when the formula's cell lies inside it.
    if (r.Height() == 1) {
        if (inColumns) cell = Rect::Cell(r.row1, column);
    } else if (r.Width() == 1) {
        if (inRows) cell = Rect::Cell(row, r.column1);
    } else if (inRows && inColumns) {
        cell = Rect::Cell(row, column);
    }
    if (!cell) return {ErrorValue::Value, {}};
    return {{}, RefValue{v.ref->sheet, *cell, {}}};
}

// Turns a reference into its contents: one cell into its value, a block into an array. Several
// areas cannot form one array and give #VALUE!.
Variant Evaluator::Deref(const Value& v) {
    if (!v.ref) return v.v;
    const RefValue& r = *v.ref;
    if (!r.more.empty()) return ErrorValue::Value;
    if (r.rect.CellCount() == 1) return engine_.CellValue(*r.sheet, r.rect.row1, r.rect.column1);
    // Has to come before the reads below, which take the stored cell values directly and do not
    // calculate.
    engine_.EnsureComputed(*r.sheet, r.rect);
    Rect a = r.rect;
    if (a.CellCount() >= kCompactFrom) {
        const std::optional<Rect> bounds = r.sheet->cells.Bounds();
        const std::optional<Rect> used = bounds ? Intersection(*bounds, a) : std::nullopt;
        // Compacting pays off only when part of the block lies outside the used bounds; otherwise
        // the full array is built below.
        if (!used || used->CellCount() < a.CellCount()) return CompactBlock(r, used);
    }
    Array out(a.Height(), a.Width());
    // Array positions start at 1, hence the + 1 after subtracting the block's first line.
    r.sheet->cells.ForEach(a, [&](int row, int col, const Cell& cell) {
        out(row - a.row1 + 1, col - a.column1 + 1) = cell.value;
    });
    return Variant(std::move(out));
}

namespace {

// The lines of [first, last] as a compact axis keeps them: the run before `used`, each line
// of `used`, the run after it; as last logical lines counted from `first`. An empty `used`
// (lo > hi) leaves one run.
std::vector<int> CompactAxis(int first, int last, int lo, int hi) {
    std::vector<int> ends;
    if (lo > hi) return {last - first + 1};
    if (lo > first) ends.push_back(lo - first);
    for (int k = lo; k <= hi; ++k) ends.push_back(k - first + 1);
    if (hi < last) ends.push_back(last - first + 1);
    return ends;
}

// Adds the breakpoints of one argument's axis: every line of an array that does not
// broadcast, and its end (past it the argument gives #N/A).
void AddBreaks(std::vector<int>& ends, const std::vector<int>* compact, int size) {
    // An axis of one line is repeated and never changes along the result, so it adds no break.
    if (size <= 1) return;
    if (compact)
        ends.insert(ends.end(), compact->begin(), compact->end());
    else
        for (int k = 1; k <= size; ++k) ends.push_back(k);
}

}  // namespace

// Builds a small array for a large block, with one line for each used line and one for each unused
// run beside them. The axes that map it back to its logical size are kept in compact_, so such an
// array may only be read through AxesOf and its companions.
Variant Evaluator::CompactBlock(const RefValue& r, const std::optional<Rect>& used) {
    const Rect a = r.rect;
    const Rect u = used.value_or(Rect{1, 1, 0, 0});  // nothing used: one run per axis
    Axes axes{CompactAxis(a.row1, a.row2, u.row1, u.row2),
              CompactAxis(a.column1, a.column2, u.column1, u.column2)};
    Array out(int(axes.rows.size()), int(axes.columns.size()));
    if (used) {
        // If unused lines come before the used part, they occupy the first array line and shift
        // the rest by one. With the block starting at row 1 and use at row 3, row 3 lands in array
        // row 2.
        const int rowBase = u.row1 > a.row1 ? 1 : 0, columnBase = u.column1 > a.column1 ? 1 : 0;
        r.sheet->cells.ForEach(u, [&](int row, int col, const Cell& cell) {
            out(row - u.row1 + 1 + rowBase, col - u.column1 + 1 + columnBase) = cell.value;
        });
    }
    // Keeping the array here also keeps it alive, so its address cannot be taken by another array
    // while AxesOf compares addresses.
    compact_.push_back({Variant(std::move(out)), std::move(axes)});
    return compact_.back().first;
}

// Finds the axes by the identity of the Array, not by its contents, so it relies on copies of a
// Variant referring to the same Array. A null result means the array is stored in full.
const Evaluator::Axes* Evaluator::AxesOf(const Variant& v) const {
    if (compact_.empty() || !v.IsArray()) return nullptr;
    const Array* p = &v.AsArray();
    for (const auto& [array, axes] : compact_)
        if (&array.AsArray() == p) return &axes;
    return nullptr;
}

// `row` and `column` are logical positions counted from 1 and must not exceed the logical size, or
// the search would run past the last run.
const Variant& Evaluator::ElementAt(const Variant& array, const Axes* axes, int row,
                                    int column) const {
    const Array& a = array.AsArray();
    if (!axes) return a(row, column);
    // The first run ending at or after the position contains it: with ends 2, 3, 4, 11, row 7
    // falls in the fourth run and is read from array row 4.
    const auto r = std::lower_bound(axes->rows.begin(), axes->rows.end(), row) - axes->rows.begin();
    const auto c = std::lower_bound(axes->columns.begin(), axes->columns.end(), column) -
                   axes->columns.begin();
    return a(int(r) + 1, int(c) + 1);
}

// Gives what the plain Lift gives but calls `f` once per run of identical inputs instead of once
// per cell. `f` must therefore depend on its element values alone. The result can be compact
// again, so a chain of operators over whole columns stays small.
Variant Evaluator::Lift(const std::vector<Variant>& args, const ElementFn& f) {
    std::vector<const Axes*> axes(args.size(), nullptr);
    bool anyCompact = false;
    for (size_t i = 0; i < args.size(); ++i) {
        axes[i] = AxesOf(args[i]);
        anyCompact = anyCompact || axes[i];
    }
    if (!anyCompact) return calc::Lift(args, f);
    // The logical size as Lift gives it; the lines kept are where any argument changes.
    std::vector<int> sizeRows(args.size(), 0), sizeColumns(args.size(), 0), rowEnds, columnEnds;
    int rows = 0, columns = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        if (!args[i].IsArray()) continue;
        const Array& a = args[i].AsArray();
        // The last run's end is the logical size; Rows() of a compact array counts just the lines
        // kept.
        sizeRows[i] = axes[i] ? axes[i]->rows.back() : a.Rows();
        sizeColumns[i] = axes[i] ? axes[i]->columns.back() : a.Columns();
        rows = std::max(rows, sizeRows[i]);
        columns = std::max(columns, sizeColumns[i]);
        AddBreaks(rowEnds, axes[i] ? &axes[i]->rows : nullptr, sizeRows[i]);
        AddBreaks(columnEnds, axes[i] ? &axes[i]->columns : nullptr, sizeColumns[i]);
    }
    for (auto* ends : {&rowEnds, &columnEnds}) {
        const int size = ends == &rowEnds ? rows : columns;
        // Merging the breaks makes runs in which no argument changes. Ends 2, 3, 100 and 5, 100
        // become 2, 3, 5, 100, so four rows are calculated for a hundred. `size` is added so that
        // the last run reaches the end even if no argument added a break.
        ends->push_back(size);
        std::sort(ends->begin(), ends->end());
        ends->erase(std::unique(ends->begin(), ends->end()), ends->end());
        ends->erase(std::upper_bound(ends->begin(), ends->end(), size), ends->end());
    }
    Array out(int(rowEnds.size()), int(columnEnds.size()));
    std::vector<Variant> el(args.size());
    for (size_t pr = 0; pr < rowEnds.size(); ++pr) {
        for (size_t pc = 0; pc < columnEnds.size(); ++pc) {
            bool na = false;
            for (size_t i = 0; i < args.size() && !na; ++i) {
                if (!args[i].IsArray()) {
                    el[i] = args[i];
                    continue;
                }
                // The run's last line stands for all of it. Since an argument's end is itself a
                // break, a run lies wholly inside or wholly beyond that argument.
                const int rr = sizeRows[i] == 1 ? 1 : rowEnds[pr],
                          cc = sizeColumns[i] == 1 ? 1 : columnEnds[pc];
                if (rr > sizeRows[i] || cc > sizeColumns[i])
                    na = true;
                else
                    el[i] = ElementAt(args[i], axes[i], rr, cc);
            }
            out(int(pr) + 1, int(pc) + 1) = na ? Variant(ErrorValue::NA) : f(el);
        }
    }
    // As many kept lines as logical ones means that nothing was merged, so the array is already
    // complete and needs no axes.
    if (int(rowEnds.size()) == rows && int(columnEnds.size()) == columns)
        return Variant(std::move(out));
    compact_.push_back({Variant(std::move(out)), Axes{std::move(rowEnds), std::move(columnEnds)}});
    return compact_.back().first;
}

// Passes each stored element with the number of logical cells it stands for, so a sum or count can
// weight it instead of visiting the cells one by one. Stops as soon as `f` returns false and then
// returns false itself.
bool Evaluator::ForEachElement(const Variant& array,
                               const std::function<bool(const Variant&, double)>& f) const {
    const Axes* axes = AxesOf(array);
    const Array& a = array.AsArray();
    if (!axes) {
        for (const Variant& x : a.Cells())
            if (!f(x, 1)) return false;
        return true;
    }
    for (size_t r = 0; r < axes->rows.size(); ++r) {
        // The run's length is its end minus the previous end: ends 2, 3, 100 give 2, 1 and 97.
        const int height = axes->rows[r] - (r ? axes->rows[r - 1] : 0);
        for (size_t c = 0; c < axes->columns.size(); ++c) {
            const int width = axes->columns[c] - (c ? axes->columns[c - 1] : 0);
            // Multiplied as double because the cell count of a large block may not fit in an int.
            if (!f(a(int(r) + 1, int(c) + 1), double(height) * width)) return false;
        }
    }
    return true;
}

// Writes a compact array out at its logical size, which can be large, so it is left to the end of
// an evaluation. Other values come back unchanged.
Variant Evaluator::Expand(const Variant& v) const {
    const Axes* axes = AxesOf(v);
    if (!axes) return v;
    Array out(axes->rows.back(), axes->columns.back());
    for (int r = 1; r <= out.Rows(); ++r)
        for (int c = 1; c <= out.Columns(); ++c) out(r, c) = ElementAt(v, axes, r, c);
    return Variant(std::move(out));
}

// Evaluates the arguments from left to right, starting at index `from`; a start past the last one
// gives an empty list.
std::vector<Variant> Evaluator::Scalars(const Expr& call, size_t from) {
    std::vector<Variant> out;
    for (size_t i = from; i < call.args.size(); ++i) out.push_back(Scalar(*call.args[i]));
    return out;
}

// No result means that the reference cannot be followed, because it was deleted, its named sheet
// is not found or there is no workbook to search; Eval turns that into #REF!. Without a sheet name
// the formula's own sheet is used.
std::optional<RefValue> Evaluator::Resolve(const RefText& ref) {
    if (ref.deleted) return std::nullopt;
    SheetData* target = &sheet_;
    if (ref.sheet) {
        target = sheet_.book ? engine_.Model().SheetNamed(*sheet_.book, *ref.sheet) : nullptr;
        if (!target) return std::nullopt;
    }
    return RefValue{target, ref.rect, {}};
}

Value Evaluator::NameValue(const std::string& name) {
    if (!sheet_.book) return {ErrorValue::Name, {}};
    const NameData* n = engine_.Model().NameNamed(*sheet_.book, name);
    if (!n) return {ErrorValue::Name, {}};
    // A name tied to an existing sheet gives its areas as a reference, and its formula is not
    // considered. The RefValue takes the plain pointer and does not own the sheet.
    if (auto target = n->sheet.lock()) {
        if (n->areas.empty()) return {ErrorValue::Ref, {}};
        RefValue r{target.get(), n->areas.front(), {}};
        r.more.assign(n->areas.begin() + 1, n->areas.end());
        return {{}, std::move(r)};
    }
    if (!n->formula.empty()) {
        // The name's formula is parsed anew at each use and evaluated by this same evaluator, so
        // references without a sheet name refer to the sheet of the formula using the name.
        ExprPtr e = Parse(n->formula);
        if (!e) return {ErrorValue::Name, {}};
        return Eval(*e);
    }
    return {ErrorValue::Ref, {}};
}

Value Evaluator::Chain(const Expr& e) {
    // The operators from the innermost left operand out: 1+2+...+n recurses once, not n times.
    std::vector<const Expr*> spine{&e};
    while (IsValueChain(*spine.back()->args[0])) spine.push_back(spine.back()->args[0].get());
    // The left operand comes first and each pass takes in one right operand: for 1+2+3 `acc` is 1,
    // then 3, then 6. An error in `acc` does not end the loop, and the remaining operands are
    // still evaluated.
    Variant acc = Scalar(*spine.back()->args[0]);
    for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
        Variant b = Scalar(*(*it)->args[1]);
        acc = ApplyOp(*this, (*it)->op, acc, b);
    }
    return {std::move(acc), {}};
}

// Same walk as Chain, but the operands go through Eval instead of Scalar, since turning them into
// values would lose the cell positions the operators need.
Value Evaluator::ReferenceChain(const Expr& e) {
    std::vector<const Expr*> spine{&e};
    while (spine.back()->args[0]->kind == Expr::Binary && IsReferenceOp(spine.back()->args[0]->op))
        spine.push_back(spine.back()->args[0].get());
    Value acc = Eval(*spine.back()->args[0]);
    for (auto it = spine.rbegin(); it != spine.rend(); ++it) acc = ReferenceOp((*it)->op, acc, Eval(*(*it)->args[1]));
    return acc;
}

Value Evaluator::Eval(const Expr& e) {
    switch (e.kind) {
        case Expr::Constant:
        case Expr::ArrayConst: return {e.value, {}};
        // An omitted argument is passed as an empty value, so it converts to 0, "" or FALSE.
        case Expr::Missing: return {Variant(), {}};
        case Expr::Reference: {
            auto r = Resolve(e.ref);
            if (!r) return {ErrorValue::Ref, {}};
            return {{}, r};
        }
        case Expr::Name: return NameValue(e.name);
        case Expr::Unary:
        case Expr::Percent: {
            // A run of signs and percents (1%%%...) in one loop as well.
            std::vector<const Expr*> run{&e};
            while (run.back()->args[0]->kind == Expr::Unary ||
                   run.back()->args[0]->kind == Expr::Percent)
                run.push_back(run.back()->args[0].get());
            // The innermost operand is evaluated once, then the run is applied from the inside
            // out: 50%% goes from 50 to 0.5 to 0.005.
            Variant x = Scalar(*run.back()->args[0]);
            const runtime::Clock& clock = engine().Model().Clock();
            for (auto it = run.rbegin(); it != run.rend(); ++it) {
                const bool negate = (*it)->kind == Expr::Unary;
                x = Lift({x}, [negate, &clock](const std::vector<Variant>& a) {
                    // Negation is calculated as 0 - x, so numeric texts are converted, errors pass
                    // through and 0 does not become -0.
                    return negate ? Arithmetic(0.0, a[0], Op::Sub, clock) : Arithmetic(a[0], 100.0, Op::Div, clock);
                });
            }
            return {std::move(x), {}};
        }
        case Expr::Binary:
            if (IsReferenceOp(e.op)) return ReferenceChain(e);
            return Chain(e);
        case Expr::Call: {
            if (e.function == FunctionId::Unknown) return {ErrorValue::Name, {}};
            const FunctionInfo& f = FunctionOf(e.function);
            // The count is checked before the call, so a function may rely on having at least its
            // minimum of arguments.
            if (e.args.size() < f.minArgs || e.args.size() > f.maxArgs)
                return {ErrorValue::Value, {}};
            // The function gets the unevaluated call and decides itself which arguments to
            // evaluate, and whether as values or references.
            return f.call(*this, e);
        }
    }
    return {ErrorValue::Value, {}};
}

Value Engine::Evaluate(const Expr& expr, SheetData& sheet, std::optional<std::pair<int, int>> at) {
    // Tested before the counter is raised, so this early return leaves nothing to undo.
    if (depth_ > kMaxDepth) return {ErrorValue::Ref, {}};
    // Evaluate from outside a recalculation reads results: the noted changes come first.
    if (depth_ == 0 && !recalculating_ && sheet.book && sheet.book->calcPending) Settle(*sheet.book);
    ++depth_;
    // Lowers the depth on each way out, including an exception; otherwise later evaluations would
    // seem nested.
    struct Leave {
        int& d;
        ~Leave() { --d; }
    } leave{depth_};
    Evaluator ev(*this, sheet, at);
    // Implicit narrows references alone; an array result keeps its full extent.
    Value v = ev.Implicit(ev.Eval(expr));
    // The axes belong to `ev`, so a compact array has to be expanded before `ev` is destroyed;
    // afterwards nobody could tell its logical size.
    if (!v.ref) v.v = ev.Expand(v.v);
    return v;
}

// Reduces a result to the one value a cell can hold: the first cell of a reference or array, and
// #VALUE! for several areas or an array without elements.
runtime::Variant CellResult(Engine& engine, const Value& v) {
    Variant x;
    if (v.ref && !v.ref->more.empty()) {
        x = ErrorValue::Value;
    } else if (v.ref) {
        x = engine.CellValue(*v.ref->sheet, v.ref->rect.row1, v.ref->rect.column1);
    } else {
        x = v.v;
    }
    // Checked after the reference has been read, so an array coming from either path is reduced
    // here.
    if (x.IsArray()) {
        const Array& a = x.AsArray();
        x = a.Rows() > 0 && a.Columns() > 0 ? a(1, 1) : Variant(ErrorValue::Value);
    }
    // A formula never shows as blank: =A1 with an empty A1 gives 0.
    if (x.IsEmpty()) x = 0.0;
    return x;
}

}  // namespace host::calc
