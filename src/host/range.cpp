#include "host/range.h"

#include <algorithm>
#include <cstdint>

#include "host/address.h"
#include "host/calc/cells.h"
#include "host/application.h"
#include "host/format/display_text.h"
#include "host/model.h"
#include "host/mutation.h"
#include "host/workbook.h"
#include "host/worksheet.h"
#include "host/calc/engine.h"
#include "runtime/error.h"
#include "runtime/text.h"

namespace host {

using runtime::Raise;
using runtime::Variant;
namespace err = runtime::err;

namespace {

[[noreturn]] void RaiseOffGrid() {
    Raise(err::Application, "Application-defined or object-defined error");
}

Rect CheckedRect(const Rect& r) {
    if (!r.IsOnGrid()) RaiseOffGrid();
    return r;
}

// A rectangle from corners worked out in 64 bits: a size or an index given as any int
// lands off the grid (error 1004) instead of wrapping round into a bogus rectangle.
Rect CheckedRect(int64_t row1, int64_t column1, int64_t row2, int64_t column2) {
    if (row1 < 1 || column1 < 1 || row2 > kMaxRows || column2 > kMaxColumns || row1 > row2 ||
        column1 > column2)
        RaiseOffGrid();
    return Rect{int(row1), int(column1), int(row2), int(column2)};
}

}  // namespace

Range::Range(std::shared_ptr<SheetData> sheet, const Rect& area)
    : sheet_(std::move(sheet)), last_(area) {}

Range::Range(std::shared_ptr<SheetData> sheet, const std::vector<Rect>& areas)
    : sheet_(std::move(sheet)) {
    if (areas.empty()) Raise(err::Application);
    last_ = areas.back();
    if (areas.size() > 1) {
        list_ = std::make_shared<AreaList>();
        for (size_t i = 0; i + 1 < areas.size(); ++i) list_->Append(areas[i]);
        count_ = areas.size() - 1;
    }
}

const std::shared_ptr<SheetData>& Range::Sheet() const {
    mutate::CheckAlive(*sheet_);
    return sheet_;
}

host::Worksheet Range::Parent() const { return host::Worksheet(Sheet()); }
host::Worksheet Range::Worksheet() const { return Parent(); }

Rect Range::Area(int index0) const {
    if (index0 < 0 || size_t(index0) > count_) Raise(err::SubscriptOutOfRange);
    return size_t(index0) == count_ ? last_ : list_->Areas()[index0];
}

std::vector<Rect> Range::AreaRects() const {
    std::vector<Rect> out;
    out.reserve(count_ + 1);
    if (list_) out.assign(list_->Areas().begin(), list_->Areas().begin() + count_);
    out.push_back(last_);
    return out;
}

std::vector<Range> Range::Areas() const {
    std::vector<Range> out;
    for (const Rect& r : AreaRects()) out.emplace_back(sheet_, r);
    return out;
}

int64_t Range::CountLarge() const {
    switch (span_) {
        case Span::Rows: return FirstArea().Height();
        case Span::Columns: return FirstArea().Width();
        case Span::Cells: break;
    }
    int64_t n = 0;
    for (int i = 0; i < AreaCount(); ++i) n += Area(i).CellCount();
    return n;
}

long Range::Count() const { return static_cast<long>(CountLarge()); }

std::string Range::Address(bool rowAbsolute, bool columnAbsolute) const {
    std::string out;
    for (int i = 0; i < AreaCount(); ++i) {
        if (i) out += ',';
        out += FormatArea(Area(i), rowAbsolute, columnAbsolute);
    }
    return out;
}

Range Range::WithSpan(Span span) const {
    Range r = *this;
    r.span_ = span;
    return r;
}

Range Range::Rows() const { return WithSpan(Span::Rows); }
Range Range::Columns() const { return WithSpan(Span::Columns); }

Range Range::Rows(int index) const {
    Rect a = FirstArea();
    const int64_t row = int64_t(a.row1) + index - 1;
    Range r(sheet_, CheckedRect(row, a.column1, row, a.column2));
    r.span_ = Span::Rows;
    return r;
}

Range Range::Columns(int index) const {
    Rect a = FirstArea();
    const int64_t column = int64_t(a.column1) + index - 1;
    Range r(sheet_, CheckedRect(a.row1, column, a.row2, column));
    r.span_ = Span::Columns;
    return r;
}

Range Range::Rows(std::string_view span) const {
    auto parsed = ParseAddress(span);
    if (!parsed || parsed->sheet || parsed->areas.size() != 1 || !parsed->areas[0].IsWholeRows())
        Raise(err::Application);
    Rect a = FirstArea(), s = parsed->areas[0];
    Range r(sheet_, CheckedRect({a.row1 + s.row1 - 1, a.column1, a.row1 + s.row2 - 1, a.column2}));
    r.span_ = Span::Rows;
    return r;
}

Range Range::Columns(std::string_view span) const {
    auto parsed = ParseAddress(span);
    if (!parsed || parsed->sheet || parsed->areas.size() != 1 ||
        !parsed->areas[0].IsWholeColumns())
        Raise(err::Application);
    Rect a = FirstArea(), s = parsed->areas[0];
    Range r(sheet_,
            CheckedRect({a.row1, a.column1 + s.column1 - 1, a.row2, a.column1 + s.column2 - 1}));
    r.span_ = Span::Columns;
    return r;
}

Range Range::Cells(int index) const {
    Rect a = FirstArea();
    if (index < 1) RaiseOffGrid();
    const int64_t w = a.Width();
    const int64_t row = a.row1 + (int64_t(index) - 1) / w;
    const int64_t col = a.column1 + (int64_t(index) - 1) % w;
    return Range(sheet_, CheckedRect(row, col, row, col));
}

Range Range::Cells(int row, int column) const {
    Rect a = FirstArea();
    const int64_t r = int64_t(a.row1) + row - 1, c = int64_t(a.column1) + column - 1;
    return Range(sheet_, CheckedRect(r, c, r, c));
}

Range Range::Item(int index) const {
    switch (span_) {
        case Span::Rows: return Rows(index);
        case Span::Columns: return Columns(index);
        case Span::Cells: break;
    }
    return Cells(index);
}

Range Range::Resize(std::optional<int> rows, std::optional<int> columns) const {
    Rect a = FirstArea();
    const int64_t h = rows.value_or(a.Height()), w = columns.value_or(a.Width());
    if (h < 1 || w < 1) RaiseOffGrid();
    Range r(sheet_, CheckedRect(a.row1, a.column1, a.row1 + h - 1, a.column1 + w - 1));
    r.span_ = span_;
    return r;
}

Range Range::Offset(int rows, int columns) const {
    std::vector<Rect> moved;
    for (Rect a : AreaRects()) {
        moved.push_back(CheckedRect(int64_t(a.row1) + rows, int64_t(a.column1) + columns,
                                    int64_t(a.row2) + rows, int64_t(a.column2) + columns));
    }
    Range r(sheet_, moved);
    r.span_ = span_;
    return r;
}

Range Range::End(XlDirection direction) const {
    const CellStore& cells = Sheet()->cells;
    Rect a = FirstArea();
    int row = a.row1, col = a.column1;
    const bool vertical = direction == xlDown || direction == xlUp;
    const int step = (direction == xlDown || direction == xlToRight) ? 1 : -1;
    const int edge = vertical ? (step > 0 ? kMaxRows : 1) : (step > 0 ? kMaxColumns : 1);
    int& pos = vertical ? row : col;
    auto filled = [&](int p) { return vertical ? cells.IsFilled(p, col) : cells.IsFilled(row, p); };
    auto next = [&](int p) {
        return vertical ? cells.NextFilledRow(p, col, step) : cells.NextFilledColumn(row, p, step);
    };
    if (pos == edge) return Range(sheet_, Rect::Cell(row, col));
    if (filled(pos) && filled(pos + step)) {
        // Inside a block: go to its last filled cell.
        while (pos != edge && filled(pos + step)) pos += step;
    } else {
        pos = next(pos).value_or(edge);
    }
    return Range(sheet_, Rect::Cell(row, col));
}

Range Range::EntireRow() const {
    std::vector<Rect> rows;
    for (Rect a : AreaRects()) rows.push_back({a.row1, 1, a.row2, kMaxColumns});
    Range r(sheet_, rows);
    r.entire_ = Span::Rows;
    return r;
}

Range Range::EntireColumn() const {
    std::vector<Rect> cols;
    for (Rect a : AreaRects()) cols.push_back({1, a.column1, kMaxRows, a.column2});
    Range r(sheet_, cols);
    r.entire_ = Span::Columns;
    return r;
}

bool Range::AsRows(const Rect& a) const noexcept {
    if (!a.IsWholeRows()) return false;
    return !a.IsWholeColumns() || (span_ != Span::Columns && entire_ != Span::Columns);
}

Range Range::RangeAt(std::string_view address) const {
    auto parsed = ParseAddress(address);
    if (!parsed || parsed->sheet) Raise(err::Application);
    Rect a = FirstArea();
    std::vector<Rect> moved;
    for (Rect r : parsed->areas) {
        moved.push_back(CheckedRect({r.row1 + a.row1 - 1, r.column1 + a.column1 - 1,
                                     r.row2 + a.row1 - 1, r.column2 + a.column1 - 1}));
    }
    return Range(sheet_, moved);
}

Variant Range::Value() const {
    const SheetData& sheet = *Sheet();
    calc::Settle(sheet);
    Rect a = FirstArea();
    if (a.CellCount() == 1) {
        const Cell* c = sheet.cells.Find(a.row1, a.column1);
        return c ? calc::ValueAsRead(sheet, *c) : Variant();
    }
    runtime::Array block(a.Height(), a.Width());
    auto& out = block.Cells();
    sheet.cells.ForEach(a, [&](int r, int c, const Cell& cell) {
        out[size_t(r - a.row1) * a.Width() + (c - a.column1)] = calc::ValueAsRead(sheet, cell);
    });
    return Variant(std::move(block));
}

void Range::ReadStoredValues(std::vector<StoredValue>& out) const {
    const SheetData& sheet = *Sheet();
    calc::Settle(sheet);
    out.clear();
    sheet.cells.ForEach(FirstArea(), [&](int r, int c, const Cell& cell) {
        if (cell.value.IsEmpty()) return;
        const bool date = cell.value.IsNumber() && cell.style != 0 &&
                          calc::ValueAsRead(sheet, cell).IsDate();
        out.push_back({r, c, &cell.value, date});
    });
}

std::string_view Range::ShownText(const StoredValue& stored, std::string& scratch) const {
    const SheetData& sheet = *Sheet();
    calc::Settle(sheet);
    const Cell* cell = sheet.cells.Find(stored.row, stored.column);
    if (!cell) return {};
    return DisplayTextView(sheet, stored.row, stored.column, *cell, scratch);
}

namespace {

// A cell holds at most 32,767 characters: a longer text is refused before anything is written.
void CheckCellTexts(const Variant& value) {
    constexpr long long kMaxCellText = 32767;
    auto check = [](const Variant& v) {
        if (v.IsText() && v.AsText().size() > size_t(kMaxCellText) && runtime::Len(v.AsText()) > kMaxCellText)
            runtime::Raise(runtime::err::Application, "Text values in cells are limited to 32,767 characters.");
    };
    if (!value.IsArray()) return check(value);
    for (const Variant& v : value.AsArray().Cells()) check(v);
}

}  // namespace

void Range::SetValue(const Variant& value) {
    SheetData& sheet = *Sheet();
    mutate::CheckWritable(sheet);
    CheckCellTexts(value);
    for (Rect a : AreaRects()) {
        const bool wholeBlock = value.IsArray() && value.AsArray().Rows() == a.Height() &&
                                value.AsArray().Columns() == a.Width();
        if (wholeBlock) {
            calc::WriteEntries(sheet, a, value.AsArray().Cells());  // straight from the block
            continue;
        }
        if (!value.IsArray() && a.CellCount() == 1) {
            calc::WriteEntries(sheet, a, std::span(&value, 1));
            continue;
        }
        if (!value.IsArray() && !value.IsText() && !value.IsDate()) {
            // A plain value over the area: one row of it, which the store repeats down the
            // rows, rather than a copy for every cell beside the cells themselves.
            mutate::WriteBlock(sheet, a, std::vector<Variant>(size_t(a.Width()), value));
            continue;
        }
        std::vector<Variant> values(size_t(a.CellCount()));
        if (value.IsArray()) {
            // A block fills from the top-left; a single row or column repeats across the
            // area, and cells beyond the block get #N/A.
            const runtime::Array& src = value.AsArray();
            for (int r = 0; r < a.Height(); ++r) {
                for (int c = 0; c < a.Width(); ++c) {
                    int sr = src.Rows() == 1 ? 1 : r + 1;
                    int sc = src.Columns() == 1 ? 1 : c + 1;
                    Variant& dst = values[size_t(r) * a.Width() + c];
                    if (sr <= src.Rows() && sc <= src.Columns() && src.Rows() > 0 &&
                        src.Columns() > 0)
                        dst = src(sr, sc);
                    else
                        dst = runtime::ErrorValue::NA;
                }
            }
        } else {
            std::fill(values.begin(), values.end(), value);
        }
        calc::WriteEntries(sheet, a, values);
    }
}

std::string Range::Text() const {
    Rect a = FirstArea();
    return DisplayText(*Sheet(), a.row1, a.column1);
}

void Range::Clear() {
    SheetData& sheet = *Sheet();
    for (Rect a : AreaRects()) mutate::ClearAll(sheet, a);
}

void Range::ClearContents() {
    SheetData& sheet = *Sheet();
    for (Rect a : AreaRects()) mutate::ClearContents(sheet, a);
}

void Range::Select() const {
    const auto& sheet = Sheet();
    Application* app = sheet->book ? sheet->book->app : nullptr;
    if (!app || app->ActiveSheet().Data() != sheet)
        Raise(err::Application, "Select method of Range class failed");
    sheet->view.selection = AreaRects();
    sheet->view.activeRow = FirstArea().row1;
    sheet->view.activeColumn = FirstArea().column1;
    app->SelectShape("");  // a range selection replaces a selected drawing object
    app->SheetSelectionChange.Raise(host::Worksheet(sheet), WithSpan(Span::Cells));
}

void Range::Activate() const {
    const auto& sheet = Sheet();
    Rect a = FirstArea();
    for (const Rect& s : sheet->view.selection) {
        if (s.Contains(a.row1, a.column1) && sheet->book && sheet->book->app &&
            sheet->book->app->SelectionTypeName() == "Range" &&
            sheet->book->app->ActiveSheet().Data() == sheet) {
            sheet->view.activeRow = a.row1;
            sheet->view.activeColumn = a.column1;
            return;
        }
    }
    Range(sheet_, Rect::Cell(a.row1, a.column1)).Select();
}

host::Name Range::GetName() const {
    const auto& sheet = Sheet();
    auto rects = AreaRects();
    for (const NameData& n : sheet->book->names) {
        if (n.sheet.lock() == sheet && n.areas == rects)
            return host::Name(sheet->book->shared_from_this(), n.name);
    }
    Raise(err::Application);
}

void Range::SetName(const std::string& name) const {
    const auto& sheet = Sheet();
    host::Names(sheet->book->shared_from_this()).Add(name, *this);
}

int64_t Range::ItemsInArea(const Rect& a) const {
    switch (span_) {
        case Span::Rows: return a.Height();
        case Span::Columns: return a.Width();
        case Span::Cells: break;
    }
    return a.CellCount();
}

Range Range::ItemOfArea(const Rect& a, int64_t k) const {
    switch (span_) {
        case Span::Rows: {
            Range r(sheet_, Rect{a.row1 + int(k), a.column1, a.row1 + int(k), a.column2});
            r.span_ = Span::Rows;
            return r;
        }
        case Span::Columns: {
            Range r(sheet_, Rect{a.row1, a.column1 + int(k), a.row2, a.column1 + int(k)});
            r.span_ = Span::Columns;
            return r;
        }
        case Span::Cells: break;
    }
    const int w = a.Width();
    return Range(sheet_, Rect::Cell(a.row1 + int(k / w), a.column1 + int(k % w)));
}

Range::Iterator::Iterator(const host::Range* range, int area, int64_t offset)
    : range_(range), area_(area), offset_(offset) {
    SkipEmptyAreas();
}

void Range::Iterator::SkipEmptyAreas() {
    while (area_ < range_->AreaCount() && offset_ >= range_->ItemsInArea(range_->Area(area_))) {
        ++area_;
        offset_ = 0;
    }
}

Range Range::Iterator::operator*() const {
    return range_->ItemOfArea(range_->Area(area_), offset_);
}

Range::Iterator& Range::Iterator::operator++() {
    ++offset_;
    SkipEmptyAreas();
    return *this;
}

Range::Iterator Range::begin() const { return Iterator(this, 0, 0); }
Range::Iterator Range::end() const { return Iterator(this, AreaCount(), 0); }

void Range::AppendArea(const Rect& area) {
    if (auto joined = JoinedRect(last_, area)) {
        last_ = *joined;
        return;
    }
    if (!list_ || list_->Size() != count_) {
        // Another range has appended to the shared list since: take a copy of our part.
        auto copy = std::make_shared<AreaList>();
        for (size_t i = 0; i < count_; ++i) copy->Append(list_->Areas()[i]);
        list_ = std::move(copy);
    }
    list_->Append(last_);
    ++count_;
    last_ = area;
}

Range Range::Appended(const Range& other) const {
    Range result = *this;
    result.span_ = Span::Cells;
    std::vector<Rect> pieces, next;
    for (int i = 0; i < other.AreaCount(); ++i) {
        const Rect b = other.Area(i);
        // The common case of a walk that gathers cells: nothing of the range meets the piece.
        const bool listMeets = result.list_ && (result.list_->Size() != result.count_ ||
                                                result.list_->MayOverlap(b));
        if (!listMeets && !result.last_.Overlaps(b)) {
            result.AppendArea(b);
            continue;
        }
        pieces.assign(1, b);
        auto cut = [&](const Rect& hole) {
            if (!hole.Overlaps(b)) return;
            next.clear();
            for (const Rect& p : pieces) SubtractRect(p, hole, next);
            pieces.swap(next);
        };
        if (result.list_)
            result.list_->ForCandidates(b, result.count_,
                                        [&](size_t k) { cut(result.list_->Areas()[k]); });
        cut(result.last_);
        for (const Rect& p : pieces) result.AppendArea(p);
    }
    return result;
}

}  // namespace host
