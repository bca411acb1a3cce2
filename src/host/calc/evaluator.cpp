// Evaluation of formula trees: the host's coercions, error propagation, arrays that
// broadcast a column against a row, and the worksheet functions.

#include <cmath>
#include <functional>

#include "host/calc/criterion.h"
#include "host/calc/engine.h"
#include "host/calc/entry.h"
#include "host/format/format_cache.h"
#include "host/format/number_format.h"
#include "host/model.h"
#include "host/host_clock.h"
#include "host/names_compare.h"
#include "runtime/clock.h"
#include "runtime/dates.h"
#include "runtime/error.h"
#include "runtime/numeric.h"
#include "runtime/text.h"

namespace host::calc {

using runtime::Array;
using runtime::ErrorValue;
using runtime::Variant;

namespace {

constexpr int kMaxDepth = 200;

// ---------------------------------------------------------------- coercions

// A number, or the error that stops the operation.
bool ToNumber(const Variant& v, double& out, ErrorValue& err, const runtime::Clock& clock) {
    using T = Variant::Type;
    switch (v.type()) {
        case T::Empty: out = 0; return true;
        case T::Number:
        case T::Date: out = v.AsNumber(); return true;
        case T::Boolean: out = v.AsBoolean() ? 1 : 0; return true;
        case T::Text:
            if (TextAsNumber(v.AsText(), out, clock)) return true;
            err = ErrorValue::Value;
            return false;
        case T::Error: err = v.AsError(); return false;
        case T::Array: err = ErrorValue::Value; return false;
    }
    return false;
}

std::string NumberText(double x) {
    if (x == 0) return "0";
    return runtime::CStr(x);
}

bool ToText(const Variant& v, std::string& out, ErrorValue& err) {
    using T = Variant::Type;
    switch (v.type()) {
        case T::Empty: out.clear(); return true;
        case T::Number:
        case T::Date: out = NumberText(v.AsNumber()); return true;
        case T::Boolean: out = v.AsBoolean() ? "TRUE" : "FALSE"; return true;
        case T::Text: out = v.AsText(); return true;
        case T::Error: err = v.AsError(); return false;
        case T::Array: err = ErrorValue::Value; return false;
    }
    return false;
}

bool ToBool(const Variant& v, bool& out, ErrorValue& err) {
    using T = Variant::Type;
    switch (v.type()) {
        case T::Empty: out = false; return true;
        case T::Number:
        case T::Date: out = v.AsNumber() != 0; return true;
        case T::Boolean: out = v.AsBoolean(); return true;
        case T::Text:
            if (SameName(v.AsText(), "TRUE")) return out = true, true;
            if (SameName(v.AsText(), "FALSE")) return out = false, true;
            err = ErrorValue::Value;
            return false;
        case T::Error: err = v.AsError(); return false;
        case T::Array: err = ErrorValue::Value; return false;
    }
    return false;
}

// Comparison order of the host: numbers < texts < logicals; an empty side takes the other
// side's kind; texts ignore letter case.
Variant CompareValues(const Variant& a, const Variant& b, const std::string& op) {
    if (a.IsError()) return a;
    if (b.IsError()) return b;
    auto rank = [](const Variant& v) {
        if (v.IsText()) return 1;
        if (v.IsBoolean()) return 2;
        return 0;
    };
    int order;
    Variant x = a, y = b;
    if (x.IsEmpty() && !y.IsEmpty()) x = y.IsText() ? Variant("") : y.IsBoolean() ? Variant(false) : Variant(0.0);
    if (y.IsEmpty() && !x.IsEmpty()) y = x.IsText() ? Variant("") : x.IsBoolean() ? Variant(false) : Variant(0.0);
    if (x.IsEmpty() && y.IsEmpty()) {
        order = 0;
    } else if (rank(x) != rank(y)) {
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
    if (op == "=") return order == 0;
    if (op == "<>") return order != 0;
    if (op == "<") return order < 0;
    if (op == ">") return order > 0;
    if (op == "<=") return order <= 0;
    return order >= 0;
}

Variant Arithmetic(const Variant& a, const Variant& b, char op, const runtime::Clock& clock) {
    double x, y;
    ErrorValue e = ErrorValue::Value;
    if (!ToNumber(a, x, e, clock)) return e;
    if (!ToNumber(b, y, e, clock)) return e;
    double r = 0;
    switch (op) {
        case '+': r = x + y; break;
        case '-': r = x - y; break;
        case '*': r = x * y; break;
        case '/':
            if (y == 0) return ErrorValue::Div0;
            r = x / y;
            break;
        case '^':
            if (x == 0 && y == 0) return ErrorValue::Num;
            if (x == 0 && y < 0) return ErrorValue::Div0;
            r = std::pow(x, y);
            break;
    }
    if (!std::isfinite(r)) return ErrorValue::Num;
    return r;
}

// Applies f element by element; arrays broadcast: a 1-row or 1-column side repeats, and
// elements beyond a side's size are #N/A.
Variant Lift(const std::vector<Variant>& args, const std::function<Variant(const std::vector<Variant>&)>& f) {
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

// ---------------------------------------------------------------- the evaluator

// The areas of a reference, the first one included.
std::vector<Rect> AreasOf(const RefValue& r) {
    std::vector<Rect> out{r.rect};
    out.insert(out.end(), r.more.begin(), r.more.end());
    return out;
}

// The reference operators: ":" the smallest block holding both sides, " " the cells both
// share (#NULL! when none), "," both sides as areas of one reference.
Value ReferenceOp(const std::string& op, const Value& a, const Value& b) {
    if (!a.ref || !b.ref) {
        if (a.v.IsError()) return a;
        if (b.v.IsError()) return b;
        return {ErrorValue::Value, {}};
    }
    if (a.ref->sheet != b.ref->sheet) return {ErrorValue::Value, {}};
    const std::vector<Rect> x = AreasOf(*a.ref), y = AreasOf(*b.ref);
    std::vector<Rect> out;
    if (op == ":") {
        Rect box = x.front();
        for (const auto* side : {&x, &y})
            for (const Rect& r : *side)
                box = {std::min(box.row1, r.row1), std::min(box.column1, r.column1), std::max(box.row2, r.row2),
                       std::max(box.column2, r.column2)};
        out.push_back(box);
    } else if (op == " ") {
        for (const Rect& p : x)
            for (const Rect& q : y)
                if (auto piece = Intersection(p, q)) out.push_back(*piece);
        if (out.empty()) return {ErrorValue::Null, {}};
    } else {
        out = x;
        out.insert(out.end(), y.begin(), y.end());
    }
    RefValue r{a.ref->sheet, out.front(), {}};
    r.more.assign(out.begin() + 1, out.end());
    return {{}, std::move(r)};
}

class Evaluator {
public:
    Evaluator(Engine& engine, SheetData& sheet, std::optional<std::pair<int, int>> at)
        : engine_(engine), sheet_(sheet), at_(at), clock_(ClockOf(sheet)) {}

    Value Eval(const Expr& e);

    // In an ordinary formula a block where one value is wanted gives the cell in the
    // formula's row (a column of cells) or column (a row of cells), or in both for a
    // block; #VALUE! when the formula's cell lies outside those rows or columns.
    Value Implicit(Value v) const {
        if (!at_ || !v.ref || !v.ref->more.empty() || v.ref->rect.CellCount() == 1) return v;
        const Rect r = v.ref->rect;
        const auto [row, column] = *at_;
        const bool inRows = row >= r.row1 && row <= r.row2, inColumns = column >= r.column1 && column <= r.column2;
        std::optional<Rect> cell;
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

    // A reference read as a value: one cell its value, a block an array.
    Variant Deref(const Value& v) {
        if (!v.ref) return v.v;
        const RefValue& r = *v.ref;
        if (!r.more.empty()) return ErrorValue::Value;
        if (r.rect.CellCount() == 1) return engine_.CellValue(*r.sheet, r.rect.row1, r.rect.column1);
        engine_.EnsureComputed(*r.sheet, r.rect);
        // Whole rows or columns: only the used part can hold anything.
        Rect a = r.rect;
        Array out(a.Height(), a.Width());
        r.sheet->cells.ForEach(a, [&](int row, int col, const Cell& cell) {
            out(row - a.row1 + 1, col - a.column1 + 1) = cell.value;
        });
        return Variant(std::move(out));
    }
    Variant Scalar(const Expr& e) { return Deref(Implicit(Eval(e))); }
    // The clock of the host, for TODAY and NOW and for texts that read as a month and day.
    const runtime::Clock& HostClock() const { return clock_; }

private:
    Value Call(const Expr& e);
    std::optional<RefValue> Resolve(const RefText& ref);
    Value NameValue(const std::string& name);

    Engine& engine_;
    SheetData& sheet_;
    std::optional<std::pair<int, int>> at_;
    const runtime::Clock& clock_;
};

std::optional<RefValue> Evaluator::Resolve(const RefText& ref) {
    if (ref.deleted) return std::nullopt;
    SheetData* target = &sheet_;
    if (ref.sheet) {
        target = nullptr;
        if (sheet_.book)
            for (const auto& s : sheet_.book->sheets)
                if (SameName(s->name, *ref.sheet)) target = s.get();
        if (!target) return std::nullopt;
    }
    return RefValue{target, ref.rect, {}};
}

Value Evaluator::NameValue(const std::string& name) {
    if (!sheet_.book) return {ErrorValue::Name, {}};
    for (const NameData& n : sheet_.book->names) {
        if (!SameName(n.name, name)) continue;
        if (auto target = n.sheet.lock()) {
            if (n.areas.empty()) return {ErrorValue::Ref, {}};
            RefValue r{target.get(), n.areas.front(), {}};
            r.more.assign(n.areas.begin() + 1, n.areas.end());
            return {{}, std::move(r)};
        }
        if (!n.formula.empty()) {
            ExprPtr e = Parse(n.formula);
            if (!e) return {ErrorValue::Name, {}};
            return Eval(*e);
        }
        return {ErrorValue::Ref, {}};
    }
    return {ErrorValue::Name, {}};
}

Value Evaluator::Eval(const Expr& e) {
    const runtime::Clock& clock = HostClock();
    switch (e.kind) {
        case Expr::Constant:
        case Expr::ArrayConst: return {e.value, {}};
        case Expr::Missing: return {Variant(), {}};
        case Expr::Reference: {
            auto r = Resolve(e.ref);
            if (!r) return {ErrorValue::Ref, {}};
            return {{}, r};
        }
        case Expr::Name: return NameValue(e.name);
        case Expr::Unary:
            return {Lift({Scalar(*e.args[0])},
                         [&clock](const std::vector<Variant>& a) { return Arithmetic(0.0, a[0], '-', clock); }),
                    {}};
        case Expr::Percent:
            return {Lift({Scalar(*e.args[0])},
                         [&clock](const std::vector<Variant>& a) { return Arithmetic(a[0], 100.0, '/', clock); }),
                    {}};
        case Expr::Binary: {
            if (e.name == ":" || e.name == " " || e.name == ",")
                return ReferenceOp(e.name, Eval(*e.args[0]), Eval(*e.args[1]));
            Variant a = Scalar(*e.args[0]);
            Variant b = Scalar(*e.args[1]);
            const std::string& op = e.name;
            // Two plain values, the common case of arithmetic texts: no broadcasting to set up.
            if (!a.IsArray() && !b.IsArray() && op.size() == 1 &&
                std::string_view("+-*/^").find(op[0]) != std::string_view::npos)
                return {Arithmetic(a, b, op[0], clock), {}};
            std::function<Variant(const std::vector<Variant>&)> f;
            if (op == "&") {
                f = [](const std::vector<Variant>& v) -> Variant {
                    std::string x, y;
                    ErrorValue err = ErrorValue::Value;
                    if (!ToText(v[0], x, err) || !ToText(v[1], y, err)) return err;
                    return x + y;
                };
            } else if (op.size() == 1 && std::string_view("+-*/^").find(op[0]) != std::string_view::npos) {
                const char c = op[0];
                f = [c, &clock](const std::vector<Variant>& v) { return Arithmetic(v[0], v[1], c, clock); };
            } else {
                f = [op](const std::vector<Variant>& v) { return CompareValues(v[0], v[1], op); };
            }
            return {Lift({a, b}, f), {}};
        }
        case Expr::Call: return Call(e);
    }
    return {ErrorValue::Value, {}};
}

// Numbers of a function's arguments as SUM reads them: references and arrays give their
// numbers only, direct arguments are converted; an error anywhere stops.
bool CollectNumbers(Evaluator& ev, Engine& engine, const Expr& arg, std::vector<double>& out, ErrorValue& err,
                    bool logicalsFromRefs) {
    const runtime::Clock& clock = ev.HostClock();
    Value v = ev.Eval(arg);
    auto fromBlock = [&](const Variant& x) {
        if (x.IsError()) {
            err = x.AsError();
            return false;
        }
        if (x.IsNumber() || x.IsDate()) out.push_back(x.AsNumber());
        else if (logicalsFromRefs && x.IsBoolean()) out.push_back(x.AsBoolean() ? 1 : 0);
        return true;
    };
    if (v.ref) {
        bool ok = true;
        for (const Rect& a : AreasOf(*v.ref)) {
            engine.EnsureComputed(*v.ref->sheet, a);
            v.ref->sheet->cells.ForEach(a, [&](int, int, const Cell& c) {
                if (ok) ok = fromBlock(c.value);
            });
        }
        return ok;
    }
    if (v.v.IsArray()) {
        for (const Variant& x : v.v.AsArray().Cells())
            if (!fromBlock(x)) return false;
        return true;
    }
    if (arg.kind == Expr::Missing) return true;
    double d;
    if (!ToNumber(v.v, d, err, clock)) return false;
    out.push_back(d);
    return true;
}

Variant DateOf(double y, double m, double d) {
    if (y < 0 || y >= 10000) return ErrorValue::Num;
    try {
        return runtime::DateSerial(int(std::floor(y)), int(std::floor(m)), int(std::floor(d)));
    } catch (const runtime::Error&) {
        return ErrorValue::Num;
    }
}

// The serial a date function reads: numbers, and texts that read as a date or number.
bool SerialArg(const Variant& v, double& out, Variant& err, const runtime::Clock& clock) {
    ErrorValue e = ErrorValue::Value;
    if (!ToNumber(v, out, e, clock)) {
        err = e;
        return false;
    }
    if (out < 0 || out > runtime::kMaxDateSerial) {
        err = ErrorValue::Num;
        return false;
    }
    return true;
}

Value Evaluator::Call(const Expr& e) {
    const std::string& fn = e.name;
    const auto& args = e.args;
    const size_t n = args.size();
    auto scalars = [&](size_t from = 0) {
        std::vector<Variant> out;
        for (size_t i = from; i < n; ++i) out.push_back(Scalar(*args[i]));
        return out;
    };
    auto bad = [](ErrorValue x) { return Value{x, {}}; };
    auto val = [](Variant x) { return Value{std::move(x), {}}; };
    const runtime::Clock& clock = HostClock();

    if (fn == "IF") {
        if (n < 2 || n > 3) return bad(ErrorValue::Value);
        Variant cond = Scalar(*args[0]);
        auto branch = [&](size_t i) -> Variant {
            if (i >= n) return false;
            if (args[i]->kind == Expr::Missing) return 0.0;
            return Scalar(*args[i]);
        };
        if (!cond.IsArray()) {
            bool b;
            ErrorValue err = ErrorValue::Value;
            if (!ToBool(cond, b, err)) return bad(err);
            return val(branch(b ? 1 : 2));
        }
        Variant yes = branch(1), no = branch(2);
        return val(Lift({cond, yes, no}, [](const std::vector<Variant>& a) -> Variant {
            bool b;
            ErrorValue err = ErrorValue::Value;
            if (!ToBool(a[0], b, err)) return err;
            return b ? a[1] : a[2];
        }));
    }
    if (fn == "DATE") {
        if (n != 3) return bad(ErrorValue::Value);
        return val(Lift(scalars(), [&clock](const std::vector<Variant>& a) -> Variant {
            double y, m, d;
            ErrorValue err = ErrorValue::Value;
            if (!ToNumber(a[0], y, err, clock) || !ToNumber(a[1], m, err, clock) || !ToNumber(a[2], d, err, clock)) return err;
            return DateOf(y, m, d);
        }));
    }
    if (fn == "YEAR" || fn == "MONTH" || fn == "DAY") {
        if (n != 1) return bad(ErrorValue::Value);
        const int part = fn == "YEAR" ? 0 : fn == "MONTH" ? 1 : 2;
        return val(Lift(scalars(), [part, &clock](const std::vector<Variant>& a) -> Variant {
            double s;
            Variant err;
            if (!SerialArg(a[0], s, err, clock)) return err;
            return part == 0 ? runtime::YearOf(s) : part == 1 ? runtime::MonthOf(s) : runtime::DayOf(s);
        }));
    }
    if (fn == "WEEKDAY") {
        if (n < 1 || n > 2) return bad(ErrorValue::Value);
        return val(Lift(scalars(), [&clock](const std::vector<Variant>& a) -> Variant {
            double s, type = 1;
            Variant err;
            if (!SerialArg(a[0], s, err, clock)) return err;
            ErrorValue e2 = ErrorValue::Value;
            if (a.size() > 1 && !a[1].IsEmpty() && !ToNumber(a[1], type, e2, clock)) return e2;
            const int sunday = runtime::WeekdayOf(s, 1);  // 1 Sunday .. 7 Saturday
            switch (int(type)) {
                case 1: return sunday;
                case 2: return (sunday + 5) % 7 + 1;
                case 3: return (sunday + 5) % 7;
                default:
                    if (type >= 11 && type <= 17) {
                        const int first = int(type) - 10;  // 1 Monday .. 7 Sunday
                        const int monday = (sunday + 5) % 7 + 1;
                        return (monday - first + 7) % 7 + 1;
                    }
                    return ErrorValue::Num;
            }
        }));
    }
    if (fn == "TODAY") return n ? bad(ErrorValue::Value) : val(clock.Today());
    if (fn == "NOW") return n ? bad(ErrorValue::Value) : val(clock.Now());
    if (fn == "TEXT") {
        if (n != 2) return bad(ErrorValue::Value);
        const format::FormatCache& codes = format::FormatCodesOf(sheet_);
        return val(Lift(scalars(), [&clock, &codes](const std::vector<Variant>& a) -> Variant {
            std::string code;
            ErrorValue err = ErrorValue::Value;
            if (a[0].IsError()) return a[0];
            if (!ToText(a[1], code, err)) return err;
            Variant x = a[0];
            double d;
            if (x.IsText() && TextAsNumber(x.AsText(), d, clock)) x = d;
            if (x.IsEmpty()) x = 0.0;
            if (x.IsBoolean()) return x.AsBoolean() ? "TRUE" : "FALSE";
            return format::FormatValue(x, code, codes);
        }));
    }
    if (fn == "LEN") {
        if (n != 1) return bad(ErrorValue::Value);
        return val(Lift(scalars(), [](const std::vector<Variant>& a) -> Variant {
            std::string s;
            ErrorValue err = ErrorValue::Value;
            if (!ToText(a[0], s, err)) return err;
            return double(runtime::Len(s));
        }));
    }
    if (fn == "NOT") {
        if (n != 1) return bad(ErrorValue::Value);
        return val(Lift(scalars(), [](const std::vector<Variant>& a) -> Variant {
            bool b;
            ErrorValue err = ErrorValue::Value;
            if (!ToBool(a[0], b, err)) return err;
            return !b;
        }));
    }
    if (fn == "AND" || fn == "OR") {
        if (n == 0) return bad(ErrorValue::Value);
        const bool isAnd = fn == "AND";
        bool result = isAnd, seen = false;
        auto take = [&](const Variant& x, bool direct) -> std::optional<ErrorValue> {
            if (x.IsError()) return x.AsError();
            bool b;
            if (x.IsBoolean()) b = x.AsBoolean();
            else if (x.IsNumber() || x.IsDate()) b = x.AsNumber() != 0;
            else if (direct && x.IsText()) {
                ErrorValue err = ErrorValue::Value;
                if (!ToBool(x, b, err)) return err;
            } else return std::nullopt;  // texts and empty cells of a block are skipped
            seen = true;
            result = isAnd ? (result && b) : (result || b);
            return std::nullopt;
        };
        for (const auto& a : args) {
            Value v = Eval(*a);
            std::optional<ErrorValue> err;
            if (v.ref) {
                for (const Rect& area : AreasOf(*v.ref)) {
                    engine_.EnsureComputed(*v.ref->sheet, area);
                    v.ref->sheet->cells.ForEach(area, [&](int, int, const Cell& c) {
                        if (!err) err = take(c.value, false);
                    });
                }
            } else if (v.v.IsArray()) {
                for (const Variant& x : v.v.AsArray().Cells())
                    if (!err) err = take(x, false);
            } else if (a->kind != Expr::Missing) {
                err = take(v.v, true);
            }
            if (err) return bad(*err);
        }
        return seen ? val(result) : bad(ErrorValue::Value);
    }
    if (fn == "SUM") {
        std::vector<double> xs;
        ErrorValue err = ErrorValue::Value;
        for (const auto& a : args)
            if (!CollectNumbers(*this, engine_, *a, xs, err, false)) return bad(err);
        double s = 0;
        for (double x : xs) s += x;
        return val(s);
    }
    if (fn == "COUNTA") {
        double count = 0;
        for (const auto& a : args) {
            if (a->kind == Expr::Missing) continue;
            Value v = Eval(*a);
            if (v.ref) {
                for (const Rect& area : AreasOf(*v.ref)) {
                    engine_.EnsureComputed(*v.ref->sheet, area);
                    count += CountA(*v.ref->sheet, area);
                }
            } else if (v.v.IsArray()) {
                for (const Variant& x : v.v.AsArray().Cells()) count += !x.IsEmpty();
            } else {
                count += 1;
            }
        }
        return val(count);
    }
    if (fn == "COUNTIF") {
        if (n != 2) return bad(ErrorValue::Value);
        Value range = Eval(*args[0]);
        if (!range.ref) return bad(range.v.IsError() ? range.v.AsError() : ErrorValue::Value);
        if (!range.ref->more.empty()) return bad(ErrorValue::Value);
        Variant crit = Scalar(*args[1]);
        auto count = [&](const Variant& c) -> Variant {
            Criterion criterion(c, clock);
            if (criterion.error()) return *criterion.error();
            return CountIf(*range.ref->sheet, range.ref->rect, criterion);
        };
        engine_.EnsureComputed(*range.ref->sheet, range.ref->rect);
        if (crit.IsArray())
            return val(Lift({crit}, [&](const std::vector<Variant>& a) { return count(a[0]); }));
        return val(count(crit));
    }
    return bad(ErrorValue::Name);
}

}  // namespace

Value Engine::Evaluate(const Expr& expr, SheetData& sheet, std::optional<std::pair<int, int>> at) {
    if (depth_ > kMaxDepth) return {ErrorValue::Ref, {}};
    ++depth_;
    struct Leave {
        int& d;
        ~Leave() { --d; }
    } leave{depth_};
    Evaluator ev(*this, sheet, at);
    return ev.Implicit(ev.Eval(expr));
}

runtime::Variant CellResult(Engine& engine, const Value& v) {
    Variant x;
    if (v.ref && !v.ref->more.empty()) {
        x = ErrorValue::Value;
    } else if (v.ref) {
        x = engine.CellValue(*v.ref->sheet, v.ref->rect.row1, v.ref->rect.column1);
    } else {
        x = v.v;
    }
    if (x.IsArray()) {
        const Array& a = x.AsArray();
        x = a.Rows() > 0 && a.Columns() > 0 ? a(1, 1) : Variant(ErrorValue::Value);
    }
    if (x.IsEmpty()) x = 0.0;
    return x;
}

}  // namespace host::calc
