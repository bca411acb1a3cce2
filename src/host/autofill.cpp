// Range.AutoFill, FillDown and FillRight: each line of the source (a column for a fill down
// or up, a row for a fill right or left) is continued on its own.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "host/calc/cells.h"
#include "host/calc/formula.h"
#include "host/clipboard.h"
#include "host/custom_lists.h"
#include "host/format/format_cache.h"
#include "host/format/number_format.h"
#include "host/model.h"
#include "host/mutation.h"
#include "host/range.h"
#include "host/calc/engine.h"
#include "runtime/error.h"

namespace host {

using runtime::Raise;
using runtime::Variant;
namespace err = runtime::err;

namespace {

[[noreturn]] void RaiseFillFailed() { Raise(err::Application, "AutoFill method of Range class failed"); }

struct SourceCell {
    Variant value;
    uint32_t style = 0;
    std::shared_ptr<FormulaData> formula;
    bool date = false;  // a number shown as a date
};

// A text holding a number: its last run of ASCII digits continues, written at least as wide
// as it was ("A09" -> "A10"), the text around it kept.
struct NumberedText {
    std::string prefix, suffix;
    double number = 0;
    size_t width = 0;
};

std::optional<NumberedText> SplitNumber(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && !(text[end - 1] >= '0' && text[end - 1] <= '9')) --end;
    if (end == 0) return std::nullopt;
    size_t begin = end;
    while (begin > 0 && text[begin - 1] >= '0' && text[begin - 1] <= '9') --begin;
    if (end - begin > 15) return std::nullopt;  // beyond what a double counts exactly
    NumberedText t{text.substr(0, begin), text.substr(end), 0, end - begin};
    for (size_t i = begin; i < end; ++i) t.number = t.number * 10 + (text[i] - '0');
    return t;
}

std::string WithNumber(const NumberedText& t, double number) {
    std::string digits = std::to_string(static_cast<long long>(std::llround(std::fabs(number))));
    if (digits.size() < t.width) digits.insert(0, t.width - digits.size(), '0');
    return t.prefix + digits + t.suffix;
}

// The value at x (0 for the first member) of the least-squares line through y[0..n-1].
double Trend(const std::vector<double>& y, double x) {
    const size_t k = y.size();
    if (k == 1) return y[0] + x;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < k; ++i) {
        const double xi = double(i);
        sx += xi, sy += y[i], sxx += xi * xi, sxy += xi * y[i];
    }
    const double n = double(k);
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double intercept = (sy - slope * sx) / n;
    return intercept + slope * x;
}

// A line that runs past the double range gives what a formula would: no cell holds an
// infinity or NaN.
Variant CellNumber(double x) {
    if (!std::isfinite(x)) return runtime::ErrorValue::Num;
    return x;
}

// The cells of one line that continue together: the plain numbers, the dates, the items of
// one custom list, or the texts that hold a number between the same words. Every other cell
// is repeated.
struct Series {
    enum Kind { Numbers, Dates, ListItems, Texts } kind;
    std::string key;               // which list, or the words around the number
    std::vector<size_t> positions;  // in the source, in fill order
    std::vector<double> values;     // the number, the date, or the item's place in its list
    NumberedText text;
    int list = -1;
};

// The values that continue `source` (in fill order) for `count` cells. The source repeats;
// each series among its cells continues along the repeats: numbers, dates and numbered texts
// by the least-squares line through their values (which is the common step when the steps
// are equal), a lone number by 1 when the source selection also holds a text or the fill
// is a series (else it is copied, as the host does), a lone date by one day, custom-list
// items by their common step in the list (by one when the steps differ), wrapping at its end.
std::vector<Variant> Continue(const std::vector<SourceCell>& source, int count, int type,
                              bool selectionHasText) {
    const size_t k = source.size();
    std::vector<Variant> out;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) out.push_back(source[size_t(i) % k].value);
    if (type == xlFillCopy || type == xlFillFormats) return out;

    std::vector<std::vector<std::string>> lists;
    bool listsRead = false;
    std::vector<Series> series;
    auto join = [&](Series::Kind kind, const std::string& key, size_t at, double value) -> Series& {
        for (Series& s : series)
            if (s.kind == kind && s.key == key) {
                s.positions.push_back(at);
                s.values.push_back(value);
                return s;
            }
        series.push_back(Series{kind, key, {at}, {value}, {}, -1});
        return series.back();
    };
    for (size_t i = 0; i < k; ++i) {
        const SourceCell& c = source[i];
        if (c.formula) continue;
        if (c.value.IsNumber()) {
            join(c.date ? Series::Dates : Series::Numbers, "", i, c.value.AsNumber());
        } else if (c.value.IsText() && !c.value.AsText().empty()) {
            const std::string& text = c.value.AsText();
            if (!listsRead) lists = AllCustomLists(), listsRead = true;
            if (ListPosition p = FindInCustomLists(lists, text); p.list >= 0) {
                join(Series::ListItems, std::to_string(p.list), i, p.item).list = p.list;
            } else if (auto t = SplitNumber(text)) {
                join(Series::Texts, t->prefix + '\x01' + t->suffix, i, t->number).text = *t;
            }
        }
    }
    for (const Series& s : series) {
        const size_t m = s.positions.size();
        if (s.kind == Series::Numbers && m == 1 && type != xlFillSeries && !selectionHasText)
            continue;
        double listStep = 1;
        if (s.kind == Series::ListItems && m > 1) {
            const double n = double(lists[size_t(s.list)].size());
            auto step = [&](size_t i) { return std::fmod(s.values[i + 1] - s.values[i] + n, n); };
            listStep = step(0);
            for (size_t i = 1; i + 1 < m; ++i)
                if (step(i) != listStep) listStep = 1;
        }
        for (int i = 0; i < count; ++i) {
            const size_t g = k + size_t(i), at = g % k;
            const auto member = std::find(s.positions.begin(), s.positions.end(), at);
            if (member == s.positions.end()) continue;
            // The place of this cell in the series: repeats of the source times its members.
            const double x = double((g / k) * m + size_t(member - s.positions.begin()));
            switch (s.kind) {
                case Series::Numbers:
                case Series::Dates: out[size_t(i)] = CellNumber(Trend(s.values, x)); break;
                case Series::Texts: out[size_t(i)] = WithNumber(s.text, Trend(s.values, x)); break;
                case Series::ListItems: {
                    const auto& list = lists[size_t(s.list)];
                    const double steps = s.values.back() + listStep * (x - double(m - 1));
                    out[size_t(i)] = list[size_t(std::fmod(steps, double(list.size())))];
                    break;
                }
            }
        }
    }
    return out;
}

void WriteFilled(mutate::Change& change, int row, int column, const Variant& value, uint32_t style,
                 bool values, bool formats) {
    change.Wrote();
    if (values) mutate::WriteValue(change.Sheet(), row, column, value);
    if (formats) {
        Cell& cell = change.Touch(row, column);
        cell.style = style;
        change.EraseIfUnused(row, column);
    }
}

}  // namespace

void Range::AutoFill(const Range& destination, int type) const {
    SheetData& sheet = *Sheet();
    mutate::CheckWritable(sheet);
    calc::Settle(sheet);  // the series continues the sources' values
    if (!destination.SameSheet(*this) || AreaCount() > 1 || destination.AreaCount() > 1) RaiseFillFailed();
    if (type < xlFillDefault || type > xlFillValues) RaiseFillFailed();
    const Rect s = FirstArea(), d = destination.FirstArea();
    if (d == s) return;
    const bool sameColumns = d.column1 == s.column1 && d.column2 == s.column2;
    const bool sameRows = d.row1 == s.row1 && d.row2 == s.row2;
    bool vertical, forward;
    if (sameColumns && d.row1 == s.row1 && d.row2 > s.row2) vertical = true, forward = true;
    else if (sameColumns && d.row2 == s.row2 && d.row1 < s.row1) vertical = true, forward = false;
    else if (sameRows && d.column1 == s.column1 && d.column2 > s.column2) vertical = false, forward = true;
    else if (sameRows && d.column2 == s.column2 && d.column1 < s.column1) vertical = false, forward = false;
    else RaiseFillFailed();

    const bool values = type != xlFillFormats, formats = type != xlFillValues;
    // The cells the fill writes: part of an array there is refused, whole arrays give way.
    Rect added = d;
    if (vertical && forward) added.row1 = s.row2 + 1;
    if (vertical && !forward) added.row2 = s.row1 - 1;
    if (!vertical && forward) added.column1 = s.column2 + 1;
    if (!vertical && !forward) added.column2 = s.column1 - 1;
    if (values) mutate::CheckArrayBlocks(sheet, added);
    mutate::Change change(sheet, values ? ChangeKind::Cells : ChangeKind::Formats, d);
    ArrayCopies arrays(change);
    const int lines = vertical ? s.Width() : s.Height();
    const int length = vertical ? s.Height() : s.Width();
    const int count = (vertical ? d.Height() : d.Width()) - length;
    bool selectionHasText = false;
    if (s.CellCount() > 1)
        sheet.cells.ForEach(s, [&](int, int, const Cell& c) {
            selectionHasText = selectionHasText || (!c.formula && c.value.IsText());
        });
    for (int line = 0; line < lines; ++line) {
        // (row, column) of the k-th cell along the fill, k counted from where the fill starts.
        auto at = [&](int k) {
            const int offset = forward ? k : -k;
            const int start = vertical ? (forward ? s.row1 : s.row2) : (forward ? s.column1 : s.column2);
            return vertical ? std::pair{start + offset, s.column1 + line}
                            : std::pair{s.row1 + line, start + offset};
        };
        std::vector<SourceCell> source;
        for (int k = 0; k < length; ++k) {
            auto [r, c] = at(k);
            const Cell* cell = sheet.cells.Find(r, c);
            const bool date = cell && cell->value.IsNumber() &&
                              format::IsDateFormat(mutate::EffectiveStyle(sheet, r, c).numberFormat, format::FormatCodesOf(sheet));
            source.push_back({cell ? cell->value : Variant(), cell ? cell->style : 0,
                              cell ? cell->formula.shared() : nullptr, date});
        }
        const auto filled = Continue(source, count, type, selectionHasText);
        for (int i = 0; i < count; ++i) {
            auto [r, c] = at(length + i);
            const SourceCell& from = source[size_t(i) % source.size()];
            WriteFilled(change, r, c, filled[size_t(i)], from.style, values, formats);
            // A formula is copied with its relative references following the fill.
            if (values && from.formula) {
                auto [fr, fc] = at(int(size_t(i) % source.size()));
                PlaceCopy(change, arrays, r, c, from.formula, r - fr, c - fc);
            }
        }
    }
    arrays.Place();
    change.Done();
}

namespace {
void FillFromFirstLine(const Range& range, bool down) {
    SheetData& sheet = *range.Sheet();
    mutate::CheckWritable(sheet);
    for (const Rect& a : range.AreaRects()) {
        Rect added = a;
        (down ? added.row1 : added.column1) += 1;
        if (added.row1 <= added.row2 && added.column1 <= added.column2) mutate::CheckArrayBlocks(sheet, added);
        mutate::Change change(sheet, ChangeKind::Cells, a);
        ArrayCopies arrays(change);
        for (int r = a.row1; r <= a.row2; ++r) {
            for (int c = a.column1; c <= a.column2; ++c) {
                const int fr = down ? a.row1 : r, fc = down ? c : a.column1;
                if (fr == r && fc == c) continue;
                const Cell* from = sheet.cells.Find(fr, fc);
                Cell copy = from ? *from : Cell{};
                if (copy.IsUnused()) {
                    change.Erase(r, c);
                    continue;
                }
                std::shared_ptr<FormulaData> formula = std::move(copy.formula);
                change.Touch(r, c) = std::move(copy);
                if (formula) PlaceCopy(change, arrays, r, c, formula, r - fr, c - fc);
            }
        }
        arrays.Place();
        change.Done();
    }
}
}  // namespace

void Range::FillDown() const { FillFromFirstLine(*this, true); }
void Range::FillRight() const { FillFromFirstLine(*this, false); }

}  // namespace host
