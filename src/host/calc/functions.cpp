// The worksheet functions, one small function each, and the table the parser resolves
// function names through.

#include "host/calc/functions.h"

#include <cmath>

#include "host/calc/criterion.h"
#include "host/calc/entry.h"
#include "host/calc/evaluator.h"
#include "host/calc/model_access.h"
#include "host/format/format_cache.h"
#include "host/format/number_format.h"
#include "host/model.h"
#include "runtime/clock.h"
#include "runtime/dates.h"
#include "runtime/error.h"
#include "runtime/text.h"

namespace host::calc {

using runtime::Array;
using runtime::ErrorValue;
using runtime::Variant;

// The conversions work on a copy, and a text that doesn't read as a number stays a text for
// FormatValue to lay out. "12" with code "0.00" is formatted as the number 12, while "abc" goes
// through unchanged.
std::string FormatAsText(const Variant& value, std::string_view code, const runtime::Clock& clock,
                         const format::FormatCache& codes) {
    Variant x = value;
    double d;
    if (x.IsText() && TextAsNumber(x.AsText(), d, clock)) x = d;
    if (x.IsEmpty()) x = 0.0;
    return format::FormatValue(x, code, codes);
}

namespace {

// Val and Bad leave the reference part empty, so a caller that tests `ref` first goes on to read
// the value.
Value Val(Variant x) { return Value{std::move(x), {}}; }
Value Bad(ErrorValue x) { return Value{x, {}}; }

// Numbers of a function's arguments as SUM reads them: references and arrays give their
// numbers only, direct arguments are converted; an error anywhere stops.
bool CollectNumbers(Evaluator& ev, const Expr& arg, std::vector<double>& out, ErrorValue& err) {
    // Eval rather than Scalar, because the reference itself is needed: the same text "3" adds 3 as
    // a direct argument but is skipped when it sits in a cell.
    Value v = ev.Eval(arg);
    auto fromBlock = [&](const Variant& x) {
        if (x.IsError()) {
            err = x.AsError();
            return false;
        }
        if (x.IsNumber() || x.IsDate()) out.push_back(x.AsNumber());
        return true;
    };
    if (v.ref) {
        // ForEach has no early stop here, so `ok` makes the remaining cells pass unread. That also
        // keeps the first error in `err` from being overwritten by a later one.
        bool ok = true;
        for (const Rect& a : AreasOf(*v.ref)) {
            // Cells may still wait for calculation, so the area is brought up to date before its
            // values are read.
            ev.engine().EnsureComputed(*v.ref->sheet, a);
            v.ref->sheet->cells.ForEach(a, [&](int, int, const Cell& c) {
                if (ok) ok = fromBlock(c.value);
            });
        }
        return ok;
    }
    if (v.v.IsArray()) {
        // An element standing for many (a run of empty lines) counts as many.
        return ev.ForEachElement(v.v, [&](const Variant& x, double count) {
            if (!fromBlock(x)) return false;
            // The test matches the one in fromBlock, so back() is the number just pushed. An
            // element 2 that stands for 1000 lines becomes 2000, which is right for a sum but
            // would not be for a count or a maximum of `out`.
            if (count != 1 && (x.IsNumber() || x.IsDate())) out.back() *= count;
            return true;
        });
    }
    // An omitted argument adds nothing, so SUM(1,,2) is 3.
    if (arg.kind == Expr::Missing) return true;
    double d;
    if (!ToNumber(v.v, d, err, ev.engine().Model().Clock())) return false;
    out.push_back(d);
    return true;
}

// A whole number of months or days far beyond the calendar's range gives #NUM! before it is
// cast, so that no cast overflows; within the bound DateSerial decides.
constexpr double kDatePartBound = 1e7;

// Year, month and day are rounded down rather than towards zero, so a month of -0.5 becomes -1,
// not 0. Months and days outside the usual ranges are passed on, and an error DateSerial throws
// becomes #NUM!.
Variant DateOf(double y, double m, double d) {
    if (y < 0 || y >= 10000) return ErrorValue::Num;
    // Written as a negated "less than" so that NaN, which fails every comparison, is refused as
    // well.
    if (!(std::fabs(m) < kDatePartBound) || !(std::fabs(d) < kDatePartBound))
        return ErrorValue::Num;
    try {
        return runtime::DateSerial(int(std::floor(y)), int(std::floor(m)), int(std::floor(d)));
    } catch (const runtime::Error&) {
        return ErrorValue::Num;
    }
}

// The serial a date function reads: numbers, and texts that read as a date or number.
bool SerialArg(const Variant& v, double& out, Variant& err, const runtime::Clock& clock) {
    // `err` is a Variant so that callers can return it directly as their result. `out` may already
    // be written when the range check fails, so it counts only when the function returns true.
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

Value If(Evaluator& ev, const Expr& e) {
    const auto& args = e.args;
    const size_t n = args.size();
    // args[0] is read without a check: the table's minArgs of 2 has to be enforced before the
    // call. The other functions index their arguments on the same terms.
    Variant cond = ev.Scalar(*args[0]);
    auto branch = [&](size_t i) -> Variant {
        // An argument left out altogether gives FALSE, but one left blank between commas gives 0:
        // IF(FALSE,1) is FALSE and IF(TRUE,,5) is 0.
        if (i >= n) return false;
        if (args[i]->kind == Expr::Missing) return 0.0;
        return ev.Scalar(*args[i]);
    };
    if (!cond.IsArray()) {
        bool b;
        ErrorValue err = ErrorValue::Value;
        if (!ToBool(cond, b, err)) return Bad(err);
        // With a single condition only the chosen branch is evaluated, so an error in the other
        // one never shows.
        return Val(branch(b ? 1 : 2));
    }
    // With an array of conditions different elements may need different branches, so both are
    // evaluated once up front and Lift picks between them per element.
    Variant yes = branch(1), no = branch(2);
    return Val(ev.Lift({cond, yes, no}, [](const std::vector<Variant>& a) -> Variant {
        bool b;
        ErrorValue err = ErrorValue::Value;
        if (!ToBool(a[0], b, err)) return err;
        return b ? a[1] : a[2];
    }));
}

Value Date(Evaluator& ev, const Expr& e) {
    const runtime::Clock& clock = ev.engine().Model().Clock();
    return Val(ev.Lift(ev.Scalars(e), [&clock](const std::vector<Variant>& a) -> Variant {
        double y, m, d;
        ErrorValue err = ErrorValue::Value;
        // The conversions stop at the first failure, so when several parts are errors the leftmost
        // one is reported.
        if (!ToNumber(a[0], y, err, clock) || !ToNumber(a[1], m, err, clock) || !ToNumber(a[2], d, err, clock))
            return err;
        return DateOf(y, m, d);
    }));
}

// The date part is a template argument rather than a captured value, so each instance is a plain
// function that fits the `call` pointer of the table.
template <double (*Part)(double)>
Value DatePart(Evaluator& ev, const Expr& e) {
    const runtime::Clock& clock = ev.engine().Model().Clock();
    return Val(ev.Lift(ev.Scalars(e), [&clock](const std::vector<Variant>& a) -> Variant {
        double s;
        Variant err;
        if (!SerialArg(a[0], s, err, clock)) return err;
        return Part(s);
    }));
}
// These wrappers give the runtime's functions the double-to-double signature that DatePart takes.
double YearPart(double s) { return runtime::YearOf(s); }
double MonthPart(double s) { return runtime::MonthOf(s); }
double DayPart(double s) { return runtime::DayOf(s); }

Value Weekday(Evaluator& ev, const Expr& e) {
    const runtime::Clock& clock = ev.engine().Model().Clock();
    return Val(ev.Lift(ev.Scalars(e), [&clock](const std::vector<Variant>& a) -> Variant {
        double s, type = 1;
        Variant err;
        if (!SerialArg(a[0], s, err, clock)) return err;
        ErrorValue e2 = ErrorValue::Value;
        // An empty return type keeps the default of 1, as if it had not been given.
        if (a.size() > 1 && !a[1].IsEmpty() && !ToNumber(a[1], type, e2, clock)) return e2;
        // Only 1, 2, 3 and 11 to 17 are return types; anything else is #NUM! before a cast.
        if (!(type >= 1 && type < 18)) return ErrorValue::Num;
        // The other numberings are derived from this one. Shifting by 5 modulo 7 moves the start
        // to Monday: Sunday 1 gives (1+5)%7 = 6, Monday 2 gives 0; type 2 then adds 1.
        const int sunday = runtime::WeekdayOf(s, 1);  // 1 Sunday .. 7 Saturday
        switch (int(type)) {
            case 1:
                return sunday;
            case 2:
                return (sunday + 5) % 7 + 1;
            case 3:
                return (sunday + 5) % 7;
            default:
                // Tested on the uncast value, so 10.5 is refused, as are 4 to 10.
                if (type >= 11 && type <= 17) {
                    const int first = int(type) - 10;  // 1 Monday .. 7 Sunday
                    const int monday = (sunday + 5) % 7 + 1;
                    // Counts days since the chosen first day; the 7 keeps the remainder from going
                    // negative. For type 12 `first` is 2 (Tuesday), so a Monday gives (1-2+7)%7+1
                    // = 7 and a Tuesday gives 1.
                    return (monday - first + 7) % 7 + 1;
                }
                return ErrorValue::Num;
        }
    }));
}

// The time comes from the model's clock. No argument or cell signals that it has moved on, which
// is why both rows are marked volatile in the table.
Value Today(Evaluator& ev, const Expr&) { return Val(ev.engine().Model().Clock().Today()); }
Value Now(Evaluator& ev, const Expr&) { return Val(ev.engine().Model().Clock().Now()); }

Value Text(Evaluator& ev, const Expr& e) {
    const ModelAccess& model = ev.engine().Model();
    return Val(ev.Lift(ev.Scalars(e), [&model](const std::vector<Variant>& a) -> Variant {
        std::string code;
        ErrorValue err = ErrorValue::Value;
        // Checked before the format code is read, so when both arguments are errors the value's
        // own error wins.
        if (a[0].IsError()) return a[0];
        if (!ToText(a[1], code, err)) return err;
        return FormatAsText(a[0], code, model.Clock(), model.FormatCodes());
    }));
}

Value Len(Evaluator& ev, const Expr& e) {
    return Val(ev.Lift(ev.Scalars(e), [](const std::vector<Variant>& a) -> Variant {
        std::string s;
        ErrorValue err = ErrorValue::Value;
        if (!ToText(a[0], s, err)) return err;
        // Measures the value's text form, so the number 123 has length 3.
        return double(runtime::Len(s));
    }));
}

Value Not(Evaluator& ev, const Expr& e) {
    return Val(ev.Lift(ev.Scalars(e), [](const std::vector<Variant>& a) -> Variant {
        bool b;
        ErrorValue err = ErrorValue::Value;
        if (!ToBool(a[0], b, err)) return err;
        return !b;
    }));
}

template <bool IsAnd>
Value AndOr(Evaluator& ev, const Expr& e) {
    // `result` starts at the value that leaves the operation unchanged, TRUE for AND and FALSE for
    // OR. `seen` records whether anything usable was found; without it AND over a block of texts
    // would come out TRUE.
    bool result = IsAnd, seen = false;
    auto take = [&](const Variant& x, bool direct) -> std::optional<ErrorValue> {
        if (x.IsError()) return x.AsError();
        bool b;
        if (x.IsBoolean())
            b = x.AsBoolean();
        else if (x.IsNumber() || x.IsDate())
            b = x.AsNumber() != 0;
        else if (direct && x.IsText()) {
            ErrorValue err = ErrorValue::Value;
            if (!ToBool(x, b, err)) return err;
        } else
            return std::nullopt;  // texts and empty cells of a block are skipped
        seen = true;
        result = IsAnd ? (result && b) : (result || b);
        return std::nullopt;
    };
    // There is no early exit once the outcome is settled, because an error in a later argument
    // must still be returned: OR(TRUE,#N/A) is #N/A.
    for (const auto& a : e.args) {
        Value v = ev.Eval(*a);
        std::optional<ErrorValue> err;
        if (v.ref) {
            for (const Rect& area : AreasOf(*v.ref)) {
                ev.engine().EnsureComputed(*v.ref->sheet, area);
                v.ref->sheet->cells.ForEach(area, [&](int, int, const Cell& c) {
                    if (!err) err = take(c.value, false);
                });
            }
        } else if (v.v.IsArray()) {
            // The elements are read without their repeat counts, since seeing the same value again
            // can't change an AND or an OR.
            for (const Variant& x : v.v.AsArray().Cells())
                if (!err) err = take(x, false);
        } else if (a->kind != Expr::Missing) {
            err = take(v.v, true);
        }
        if (err) return Bad(*err);
    }
    return seen ? Val(result) : Bad(ErrorValue::Value);
}

Value Sum(Evaluator& ev, const Expr& e) {
    std::vector<double> xs;
    ErrorValue err = ErrorValue::Value;
    // All numbers are gathered before adding, and the first error drops them. With no numbers at
    // all the result is 0.
    for (const auto& a : e.args)
        if (!CollectNumbers(ev, *a, xs, err)) return Bad(err);
    double s = 0;
    for (double x : xs) s += x;
    return Val(s);
}

Value CountAFn(Evaluator& ev, const Expr& e) {
    double count = 0;
    for (const auto& a : e.args) {
        // Skipped before evaluation, so COUNTA(1,,2) is 2.
        if (a->kind == Expr::Missing) continue;
        Value v = ev.Eval(*a);
        if (v.ref) {
            for (const Rect& area : AreasOf(*v.ref)) {
                ev.engine().EnsureComputed(*v.ref->sheet, area);
                count += CountA(*v.ref->sheet, area);
            }
        } else if (v.v.IsArray()) {
            ev.ForEachElement(v.v, [&](const Variant& x, double n) {
                if (!x.IsEmpty()) count += n;
                return true;
            });
        } else {
            // A direct argument counts whatever its value is, an error or an empty text included.
            count += 1;
        }
    }
    return Val(count);
}

Value CountIfFn(Evaluator& ev, const Expr& e) {
    Value range = ev.Eval(*e.args[0]);
    // Counting needs cells, so a plain value is refused: an error passes through as itself,
    // anything else gives #VALUE!. A reference of several areas is refused too.
    if (!range.ref) return Bad(range.v.IsError() ? range.v.AsError() : ErrorValue::Value);
    if (!range.ref->more.empty()) return Bad(ErrorValue::Value);
    Variant crit = ev.Scalar(*e.args[1]);
    auto count = [&](const Variant& c) -> Variant {
        Criterion criterion(c, ev.engine().Model().Clock());
        if (criterion.error()) return *criterion.error();
        return CountIf(*range.ref->sheet, range.ref->rect, criterion);
    };
    // Done once here, before `count` runs, because an array of criteria counts over the same block
    // once per element.
    ev.engine().EnsureComputed(*range.ref->sheet, range.ref->rect);
    if (crit.IsArray())
        return Val(ev.Lift({crit}, [&](const std::vector<Variant>& a) { return count(a[0]); }));
    return Val(count(crit));
}

constexpr uint8_t kMany = 255;

// In the order of FunctionId.
const FunctionInfo kFunctions[] = {
    {"", FunctionId::Unknown, 0, kMany, false, nullptr},
    {"IF", FunctionId::If, 2, 3, false, If},
    {"DATE", FunctionId::Date, 3, 3, false, Date},
    {"YEAR", FunctionId::Year, 1, 1, false, DatePart<YearPart>},
    {"MONTH", FunctionId::Month, 1, 1, false, DatePart<MonthPart>},
    {"DAY", FunctionId::Day, 1, 1, false, DatePart<DayPart>},
    {"WEEKDAY", FunctionId::Weekday, 1, 2, false, Weekday},
    {"TODAY", FunctionId::Today, 0, 0, true, Today},
    {"NOW", FunctionId::Now, 0, 0, true, Now},
    {"TEXT", FunctionId::Text, 2, 2, false, Text},
    {"LEN", FunctionId::Len, 1, 1, false, Len},
    {"NOT", FunctionId::Not, 1, 1, false, Not},
    {"AND", FunctionId::And, 1, kMany, false, AndOr<true>},
    {"OR", FunctionId::Or, 1, kMany, false, AndOr<false>},
    {"SUM", FunctionId::Sum, 0, kMany, false, Sum},
    {"COUNTA", FunctionId::CountA, 0, kMany, false, CountAFn},
    {"COUNTIF", FunctionId::CountIf, 2, 2, false, CountIfFn},
};

}  // namespace

// A linear scan that skips the Unknown row, whose empty name would otherwise match an empty
// argument. The pointer refers to the constant table and stays valid.
const FunctionInfo* FindFunction(std::string_view upperName) {
    for (const FunctionInfo& f : kFunctions)
        if (f.id != FunctionId::Unknown && f.name == upperName) return &f;
    return nullptr;
}

// Indexes by the enum's value, so a new function must take the same position in FunctionId and in
// kFunctions. Unknown gives a row whose `call` is null, which must not be called.
const FunctionInfo& FunctionOf(FunctionId id) { return kFunctions[size_t(id)]; }

}  // namespace host::calc
