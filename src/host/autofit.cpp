// Column widths and AutoFit from the texts the cells show.

#include <algorithm>
#include <bit>
#include <unordered_map>

#include "host/calc/engine.h"
#include "host/format/display_text.h"
#include "host/model.h"
#include "host/mutation.h"
#include "host/range.h"
#include "runtime/error.h"
#include "runtime/text.h"

namespace host {

namespace {

constexpr double kStandardWidth = 8.38;
// The room a cell keeps beside its text, in characters.
constexpr double kAutoFitMargin = 0.63;

bool IsWide(char32_t c) {
    if (c < 0x1100) return false;  // ASCII, Latin and the like, the commonest after CJK
    if (c >= 0x4E00 && c <= 0x9FFF) return true;
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// The merged areas wider than one column that meet an area, found once; the cells are then
// asked about in order, row by row, so only the areas open at the current row are tested.
class MergedSpans {
public:
    MergedSpans(const std::vector<Rect>& merges, const Rect& area) {
        for (const Rect& m : merges)
            if (m.Width() > 1 && m.Overlaps(area)) waiting_.push_back(m);
        std::sort(waiting_.begin(), waiting_.end(),
                  [](const Rect& x, const Rect& y) { return x.row1 > y.row1; });  // next last
    }
    // Rows must not go backwards between calls.
    bool Covers(int row, int column) {
        if (row != row_) {
            row_ = row;
            std::erase_if(open_, [&](const Rect& m) { return m.row2 < row; });
            while (!waiting_.empty() && waiting_.back().row1 <= row) {
                if (waiting_.back().row2 >= row) open_.push_back(waiting_.back());
                waiting_.pop_back();
            }
        }
        for (const Rect& m : open_)
            if (m.Contains(row, column)) return true;
        return false;
    }

private:
    std::vector<Rect> waiting_, open_;
    int row_ = 0;
};

}  // namespace

// CJK and full-width characters take two half-widths, the others one.
int HalfWidths(std::string_view text) {
    int n = 0;
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    for (size_t i = 0; i < text.size();) {
        // Lead bytes E5 to E9 with two continuation bytes are U+5000 to U+9FFF, all of them
        // CJK ideographs: the commonest wide characters by far.
        const unsigned char lead = byte(i);
        if (lead >= 0xE5 && lead <= 0xE9 && i + 2 < text.size() && (byte(i + 1) & 0xC0) == 0x80 &&
            (byte(i + 2) & 0xC0) == 0x80) {
            n += 2, i += 3;
            continue;
        }
        n += IsWide(runtime::NextCodePointFast(text, i)) ? 2 : 1;
    }
    return n;
}

namespace {

// Within one fit, cells that hold the same value under the same style show the same text, so
// each such pair is formatted and measured once: a column of a thousand calendars holds a few
// dozen of them. The cells must not change while it is in use (the fit settles first).
class ShownWidths {
public:
    explicit ShownWidths(const SheetData& sheet) : sheet_(sheet) {}
    int Of(int row, int column, const Cell& cell) {
        const uint32_t style =
            cell.style ? cell.style : mutate::InheritedStyleId(sheet_, row, column);
        if (cell.value.IsNumber()) {
            const NumberKey key{std::bit_cast<uint64_t>(cell.value.AsNumber()), style};
            auto [it, added] = numbers_.try_emplace(key, 0);
            if (added) it->second = Measure(row, column, cell);
            return it->second;
        }
        if (cell.value.IsText()) {
            // A text that shows as it stands is measured as it is: hashing it costs as much.
            if (TextShowsAsItStands(sheet_.book->styles.Get(style).numberFormat))
                return HalfWidths(cell.value.AsText());
            auto [it, added] = texts_.try_emplace(TextKey{cell.value.AsText(), style}, 0);
            if (added) it->second = Measure(row, column, cell);
            return it->second;
        }
        return Measure(row, column, cell);
    }

private:
    struct NumberKey {
        uint64_t bits;
        uint32_t style;
        friend bool operator==(const NumberKey&, const NumberKey&) = default;
    };
    struct TextKey {
        std::string_view text;
        uint32_t style;
        friend bool operator==(const TextKey&, const TextKey&) = default;
    };
    struct Hash {
        size_t operator()(const NumberKey& k) const noexcept {
            return std::hash<uint64_t>()(k.bits ^ (uint64_t(k.style) * 0x9E3779B97F4A7C15ull));
        }
        size_t operator()(const TextKey& k) const noexcept {
            return std::hash<std::string_view>()(k.text) ^ (size_t(k.style) * 0x9E3779B97F4A7C15ull);
        }
    };
    int Measure(int row, int column, const Cell& cell) {
        return HalfWidths(DisplayTextView(sheet_, row, column, cell, scratch_));
    }

    const SheetData& sheet_;
    std::string scratch_;
    std::unordered_map<NumberKey, int, Hash> numbers_;
    std::unordered_map<TextKey, int, Hash> texts_;
};

}  // namespace

double Range::ColumnWidth() const {
    const double* w = Sheet()->columnWidths.Find(FirstArea().column1);
    return w ? *w : kStandardWidth;
}

void Range::SetColumnWidth(double width) const {
    SheetData& sheet = *Sheet();
    mutate::CheckWritable(sheet);
    if (!(width >= 0 && width <= 255))
        runtime::Raise(runtime::err::Application,
                       "Unable to set the ColumnWidth property of the Range class");
    for (const Rect& a : AreaRects())
        for (int c = a.column1; c <= a.column2; ++c) sheet.columnWidths.Set(c, width);
    mutate::Record(sheet, ChangeKind::Layout, FirstArea());
}

void Range::AutoFit() const {
    SheetData& sheet = *Sheet();
    mutate::CheckWritable(sheet);
    // Results are brought up to date once, before any text is measured.
    calc::Settle(sheet);
    // A width is no cell change: nothing is recalculated for it.
    mutate::Change change(sheet, ChangeKind::Layout, FirstArea());
    ShownWidths shown(sheet);
    for (const Rect& a : AreaRects()) {
        if (a.IsWholeRows() && !a.IsWholeColumns()) continue;  // row heights follow the font
        if (GetSpan() != Span::Columns && !a.IsWholeColumns())
            runtime::Raise(runtime::err::Application, "AutoFit method of Range class failed");
        std::vector<int> widest(size_t(a.Width()), 0);
        MergedSpans spans(sheet.merges, a);
        sheet.cells.ForEach(a, [&](int r, int c, const Cell& cell) {
            if (cell.IsBlank() || spans.Covers(r, c)) return;  // merged text spans columns
            int& w = widest[size_t(c - a.column1)];
            w = std::max(w, shown.Of(r, c, cell));
        });
        for (int c = a.column1; c <= a.column2; ++c) {
            const int w = widest[size_t(c - a.column1)];
            if (w == 0)
                sheet.columnWidths.Erase(c);
            else
                sheet.columnWidths.Set(c, std::min(255.0, w + kAutoFitMargin));
        }
        change.Wrote();
    }
    change.Done(false);
}

}  // namespace host
