// Column widths and AutoFit from the texts the cells show.

#include <algorithm>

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
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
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
    for (size_t i = 0; i < text.size();) n += IsWide(runtime::NextCodePointFast(text, i)) ? 2 : 1;
    return n;
}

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
    // A width is no cell change: nothing is recalculated for it.
    mutate::Change change(sheet, ChangeKind::Layout, FirstArea());
    for (const Rect& a : AreaRects()) {
        if (a.IsWholeRows() && !a.IsWholeColumns()) continue;  // row heights follow the font
        if (GetSpan() != Span::Columns && !a.IsWholeColumns())
            runtime::Raise(runtime::err::Application, "AutoFit method of Range class failed");
        std::vector<int> widest(size_t(a.Width()), 0);
        MergedSpans spans(sheet.merges, a);
        std::string scratch;
        sheet.cells.ForEach(a, [&](int r, int c, const Cell& cell) {
            if (cell.IsBlank() || spans.Covers(r, c)) return;  // merged text spans columns
            int& w = widest[size_t(c - a.column1)];
            w = std::max(w, HalfWidths(DisplayTextView(sheet, r, c, cell, scratch)));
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
