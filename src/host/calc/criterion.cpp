#include "host/calc/criterion.h"

#include <algorithm>
#include <cstring>

#include "host/calc/entry.h"
#include "host/model.h"
#include "host/names_compare.h"
#include "runtime/text.h"

namespace host::calc {

namespace {

inline char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

bool EqualNoCase(std::string_view a, const std::string& upper) {
    if (a.size() != upper.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != upper[i]) return false;
    return true;
}

int CompareNoCase(std::string_view a, const std::string& upper) {
    const size_t n = std::min(a.size(), upper.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(Upper(a[i]));
        unsigned char y = static_cast<unsigned char>(upper[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == upper.size() ? 0 : a.size() < upper.size() ? -1 : 1;
}

// * any run, ? one character (a code point), ~ makes the next character literal.
bool WildMatch(const char* s, const char* se, const char* p, const char* pe) {
    const char* starP = nullptr;
    const char* starS = nullptr;
    while (s < se) {
        if (p < pe && *p == '*') {
            starP = ++p;
            starS = s;
            continue;
        }
        if (p < pe && *p == '?') {
            s += runtime::Utf8SequenceLength(static_cast<unsigned char>(*s));
            ++p;
            continue;
        }
        if (p < pe) {
            const char* lit = p;
            if (*lit == '~' && lit + 1 < pe && (lit[1] == '*' || lit[1] == '?' || lit[1] == '~')) ++lit;
            if (Upper(*s) == *lit) {
                ++s;
                p = lit + 1;
                continue;
            }
        }
        if (!starP) return false;
        p = starP;
        starS += runtime::Utf8SequenceLength(static_cast<unsigned char>(*starS));
        s = starS;
    }
    while (p < pe && *p == '*') ++p;
    return p == pe;
}

}  // namespace

Criterion::Criterion(const runtime::Variant& c, const runtime::Clock& clock) : clock_(&clock) {
    using T = runtime::Variant::Type;
    switch (c.type()) {
        case T::Number:
        case T::Date:
            kind_ = Kind::Number;
            number_ = c.AsNumber();
            return;
        case T::Empty:
            kind_ = Kind::Number;  // a reference to an empty cell reads as 0
            return;
        case T::Boolean:
            kind_ = Kind::Boolean;
            boolean_ = c.AsBoolean();
            return;
        case T::Error:
            kind_ = Kind::Error;
            errorValue_ = c.AsError();
            return;
        case T::Array:
            error_ = runtime::ErrorValue::Value;
            return;
        case T::Text: break;
    }
    const std::string& text = c.AsText();
    if (runtime::Len(text) > 255) {
        error_ = runtime::ErrorValue::Value;
        return;
    }
    std::string_view rest = text;
    bool hasOp = true;
    if (rest.starts_with("<=")) op_ = Op::Le, rest.remove_prefix(2);
    else if (rest.starts_with(">=")) op_ = Op::Ge, rest.remove_prefix(2);
    else if (rest.starts_with("<>")) op_ = Op::Ne, rest.remove_prefix(2);
    else if (rest.starts_with("<")) op_ = Op::Lt, rest.remove_prefix(1);
    else if (rest.starts_with(">")) op_ = Op::Gt, rest.remove_prefix(1);
    else if (rest.starts_with("=")) op_ = Op::Eq, rest.remove_prefix(1);
    else hasOp = false;

    if (rest.empty()) {
        if (!hasOp) {
            kind_ = Kind::Blank;  // "": empty cells and empty texts
            matchesEmpty_ = true;
        } else if (op_ == Op::Eq) {
            kind_ = Kind::EmptyOnly;  // "=": truly empty cells only
            matchesEmpty_ = true;
        } else if (op_ == Op::Ne) {
            kind_ = Kind::NonBlank;
        } else {
            kind_ = Kind::Nothing;
        }
        return;
    }
    double x;
    runtime::ErrorValue e;
    if (TextAsNumber(rest, x, clock)) {
        kind_ = Kind::Number;
        number_ = x;
    } else if (SameName(rest, "TRUE") || SameName(rest, "FALSE")) {
        kind_ = Kind::Boolean;
        boolean_ = SameName(rest, "TRUE");
    } else if (rest.front() == '#' && runtime::ParseErrorText(rest, e)) {
        kind_ = Kind::Error;
        errorValue_ = e;
    } else {
        kind_ = Kind::Text;
        upper_ = CaseFolded(rest);
        wildcard_ = (op_ == Op::Eq || op_ == Op::Ne) && upper_.find_first_of("*?~") != std::string::npos;
    }
    matchesEmpty_ = op_ == Op::Ne;  // "<>x" counts empty cells as well
}

bool Criterion::Compare(int order) const {
    switch (op_) {
        case Op::Eq: return order == 0;
        case Op::Ne: return order != 0;
        case Op::Lt: return order < 0;
        case Op::Le: return order <= 0;
        case Op::Gt: return order > 0;
        case Op::Ge: return order >= 0;
    }
    return false;
}

bool Criterion::MatchText(std::string_view text) const {
    if (wildcard_) {
        bool m = WildMatch(text.data(), text.data() + text.size(), upper_.data(), upper_.data() + upper_.size());
        return op_ == Op::Eq ? m : !m;
    }
    if (op_ == Op::Eq) return EqualNoCase(text, upper_);
    if (op_ == Op::Ne) return !EqualNoCase(text, upper_);
    return Compare(CompareNoCase(text, upper_));
}

bool Criterion::Matches(const runtime::Variant& cell) const { return MatchesValue(cell); }

template <class V>
bool Criterion::MatchesValue(const V& cell) const {
    using T = runtime::Variant::Type;
    const bool ne = op_ == Op::Ne;
    switch (kind_) {
        case Kind::Nothing: return false;
        case Kind::Blank: return cell.IsEmpty() || (cell.IsText() && cell.AsText().empty());
        case Kind::EmptyOnly: return cell.IsEmpty();
        case Kind::NonBlank: return !cell.IsEmpty();
        case Kind::Number:
            switch (cell.type()) {
                case T::Number:
                case T::Date: {
                    const double v = cell.AsNumber();
                    return Compare(v < number_ ? -1 : v > number_ ? 1 : 0);
                }
                case T::Text: {
                    // Digit texts read as numbers for "=" and "<>" only: a text cell never
                    // satisfies a numeric inequality (">0" counts no text).
                    if (op_ != Op::Eq && !ne) return false;
                    double v;
                    if (!TextAsNumber(cell.AsText(), v, *clock_)) return ne;
                    return Compare(v < number_ ? -1 : v > number_ ? 1 : 0);
                }
                default: return ne;
            }
        case Kind::Text:
            if (cell.IsText()) return MatchText(cell.AsText());
            return ne;
        case Kind::Boolean:
            if (cell.IsBoolean()) {
                const int a = cell.AsBoolean(), b = boolean_;
                return Compare(a < b ? -1 : a > b ? 1 : 0);
            }
            return ne;
        case Kind::Error:
            if (cell.IsError()) return (cell.AsError() == errorValue_) != ne;
            return ne;
    }
    return false;
}

namespace {

// The cell of `column` in one row of the store; rows of a few cells are scanned, longer ones
// searched.
inline const Cell* CellOf(const CellStore::Row& row, int column) {
    if (row.size() <= 8) {
        for (const auto& e : row) {
            if (e.column == column) return &e.cell();
            if (e.column > column) return nullptr;
        }
        return nullptr;
    }
    auto it = std::lower_bound(row.begin(), row.end(), column,
                               [](const CellStore::Entry& e, int c) { return e.column < c; });
    return it != row.end() && it->column == column ? &it->cell() : nullptr;
}

// The cell of `column` in a row, the row's own single cell tested first.
inline const Cell* CellInColumn(const CellStore::Row& row, int column) {
    if (const CellStore::Entry* e = row.Single()) [[likely]]
        return e->column == column ? e : nullptr;
    return row.empty() ? nullptr : CellOf(row, column);
}

// Visits the non-empty values of `area` straight from the store's rows: f(value).
template <class F>
void ForEachValue(const CellStore& cells, const Rect& area, F&& f) {
    const int last = std::min(area.row2, cells.LastRow());
    if (area.column1 == area.column2) {
        if (last < area.row1) return;
        const int column = area.column1;
        const CellStore::Row* row = cells.RowAt(area.row1);
        const CellStore::Row* end = row + (last - area.row1 + 1);
        for (; row != end; ++row)
            if (const Cell* c = CellInColumn(*row, column); c && !c->value.IsEmpty()) f(c->value);
        return;
    }
    cells.ForEach(area, [&](int, int, const Cell& cell) {
        if (!cell.value.IsEmpty()) f(cell.value);
    });
}

// Kept out of the walk below, so that the walk's loop stays small.
[[gnu::noinline]] bool TextReadsAs(const CellValue& v, double x, const runtime::Clock& clock) {
    double y;
    return TextAsNumber(v.AsText(), y, clock) && y == x;
}

// How many cells of the one column of `area` hold x, or a text reading as x: the rows are
// walked as one array and each number compared where it lies, as the integer of its bits
// (with kZero, both zeros).
template <bool kZero>
[[gnu::noinline]] long long CountDownColumn(const CellStore& cells, const Rect& area, double x,
                                            const runtime::Clock& clock) {
    using T = runtime::Variant::Type;
    uint64_t xBits;
    std::memcpy(&xBits, &x, sizeof x);
    constexpr uint64_t kSign = uint64_t(1) << 63;
    const int last = std::min(area.row2, cells.LastRow());
    const int column = area.column1;
    if (last < area.row1) return 0;
    long long matched = 0;
    const CellStore::Row* row = cells.RowAt(area.row1);
    const CellStore::Row* end = row + (last - area.row1 + 1);
    // With kZero the sign is masked off and the bits compared with 0.
    constexpr uint64_t kMask = kZero ? ~kSign : ~uint64_t(0);
    const uint64_t key = kZero ? 0 : xBits;
    for (; row != end; ++row) {
        // The commonest row first: one number, compared without a branch on its column.
        if (const CellStore::Entry* e = row->Single(); e && e->value.type() == T::Number) [[likely]] {
            matched += (e->column == column) & ((e->value.PayloadBits() & kMask) == key);
            continue;
        }
        const Cell* c = CellInColumn(*row, column);
        if (!c) continue;
        const CellValue& v = c->value;
        const T t = v.type();
        if (t == T::Number || t == T::Date) [[likely]] {
            matched += (v.PayloadBits() & kMask) == key;
        } else if (t == T::Text) {
            matched += TextReadsAs(v, x, clock);
        }
    }
    return matched;
}

}  // namespace

double Criterion::Count(const CellStore& cells, const Rect& area) const {
    long long matched = 0, filled = 0;
    using T = runtime::Variant::Type;
    if (kind_ == Kind::Number && op_ == Op::Eq && !matchesEmpty_ && number_ == number_ &&
        area.column1 == area.column2) {
        // The duplicate tools' case, down one column. Empty cells do not count, so filled ones
        // need no counting either.
        matched = number_ == 0 ? CountDownColumn<true>(cells, area, number_, *clock_)
                               : CountDownColumn<false>(cells, area, number_, *clock_);
    } else if (kind_ == Kind::Number && op_ == Op::Eq) {
        // A number equal to a number, or to a text reading as it.
        const double x = number_;
        ForEachValue(cells, area, [&](const CellValue& v) {
            ++filled;
            const T t = v.type();
            if (t == T::Number || t == T::Date) {
                matched += v.NumberUnchecked() == x;
            } else if (t == T::Text) {
                double y;
                matched += TextAsNumber(v.AsText(), y, *clock_) && y == x;
            }
        });
    } else if (kind_ == Kind::Text && !wildcard_ && (op_ == Op::Eq || op_ == Op::Ne)) {
        // A plain text: only texts of the same length can match. Texts that differ mostly
        // differ at the end (numbered items, codes), so the last character is compared first.
        const size_t n = upper_.size();
        const char* up = upper_.data();
        long long equal = 0;
        ForEachValue(cells, area, [&](const CellValue& v) {
            ++filled;
            if (!v.IsText()) return;
            const std::string_view s = v.AsText();
            if (s.size() != n || Upper(s[n - 1]) != up[n - 1]) return;
            size_t i = 0;
            while (i < n && Upper(s[i]) == up[i]) ++i;
            equal += i == n;
        });
        matched = op_ == Op::Eq ? equal : filled - equal;
    } else {
        ForEachValue(cells, area, [&](const CellValue& v) {
            ++filled;
            matched += MatchesValue(v);
        });
    }
    if (matchesEmpty_) matched += area.CellCount() - filled;
    return double(matched);
}

std::string CaseFolded(std::string_view text) {
    std::string out(text);
    for (char& ch : out) ch = Upper(ch);
    return out;
}

double CountIf(const SheetData& sheet, const Rect& area, const Criterion& criterion) {
    return criterion.Count(sheet.cells, area);
}

double CountA(const SheetData& sheet, const Rect& area) {
    long long n = 0;
    sheet.cells.ForEach(area, [&](int, int, const Cell& cell) { n += !cell.value.IsEmpty(); });
    return double(n);
}

}  // namespace host::calc
