// Merged areas of a sheet: disjoint rectangles kept in SheetData::merges.

#include <algorithm>

#include "host/application.h"
#include "host/model.h"
#include "host/mutation.h"
#include "host/range.h"

namespace host {

namespace {

const char* const kMergeWarning =
    "The selection contains multiple data values. Merging into one cell will keep the "
    "upper-left most data only.";

bool HoldsValuesBeyondFirst(const SheetData& sheet, const Rect& area) {
    bool found = false;
    sheet.cells.ForEach(area, [&](int r, int c, const Cell& cell) {
        if (!cell.IsBlank() && !(r == area.row1 && c == area.column1)) found = true;
    });
    return found;
}

// The pieces to merge: the area itself, or each of its rows with `across`.
std::vector<Rect> Pieces(const std::vector<Rect>& areas, bool across) {
    std::vector<Rect> out;
    for (const Rect& a : areas) {
        if (!across) {
            out.push_back(a);
            continue;
        }
        for (int r = a.row1; r <= a.row2; ++r) out.push_back({r, a.column1, r, a.column2});
    }
    return out;
}

}  // namespace

void Range::Merge(bool across) const {
    SheetData& sheet = *Sheet();
    mutate::CheckWritable(sheet);
    auto pieces = Pieces(AreaRects(), across);
    std::erase_if(pieces, [](const Rect& p) { return p.CellCount() == 1; });
    if (pieces.empty()) return;
    // A merged area that a piece touches becomes part of it; the grown piece may reach
    // further areas, so it grows until none sticks out of it.
    for (Rect& p : pieces) {
        for (bool grew = true; grew;) {
            grew = false;
            for (const Rect& m : sheet.merges) {
                if (!m.Overlaps(p) || p.Contains(m)) continue;
                p = {std::min(p.row1, m.row1), std::min(p.column1, m.column1),
                     std::max(p.row2, m.row2), std::max(p.column2, m.column2)};
                grew = true;
            }
        }
    }
    const bool discards = std::any_of(pieces.begin(), pieces.end(), [&](const Rect& p) {
        return HoldsValuesBeyondFirst(sheet, p);
    });
    if (discards && sheet.book->app && !sheet.book->app->ConfirmAlert(kMergeWarning)) return;
    mutate::Change change(sheet, ChangeKind::Merges, pieces.front());
    change.Wrote();
    for (const Rect& p : pieces) {
        std::erase_if(sheet.merges, [&](const Rect& m) { return m.Overlaps(p); });
        change.StripArea(p, [&](Cell& c) {
            if (&c != sheet.cells.Find(p.row1, p.column1)) {
                c.value = {};
                c.formula.reset();
            }
        });
        sheet.merges.push_back(p);
        change.Tell(p);
    }
    change.Done(false);
}

void Range::UnMerge() const {
    SheetData& sheet = *Sheet();
    mutate::CheckWritable(sheet);
    mutate::Change change(sheet, ChangeKind::Merges, FirstArea());
    bool unmerged = false;
    for (const Rect& a : AreaRects()) {
        std::erase_if(sheet.merges, [&](const Rect& m) {
            if (!m.Overlaps(a)) return false;
            unmerged = true;
            change.Wrote();
            change.Tell(m);
            return true;
        });
    }
    // Unmerging cells that hold no merged area changes nothing.
    if (unmerged)
        change.Done(false);
    else
        change.Discard();
}

bool Range::MergeCells() const {
    const SheetData& sheet = *Sheet();
    for (const Rect& a : AreaRects())
        for (const Rect& m : sheet.merges)
            if (m.Overlaps(a)) return true;
    return false;
}

void Range::SetMergeCells(bool merge) const {
    if (merge)
        Merge();
    else
        UnMerge();
}

Range Range::MergeArea() const {
    const auto& sheet = Sheet();
    const Rect a = FirstArea();
    for (const Rect& m : sheet->merges)
        if (m.Contains(a.row1, a.column1)) return Range(sheet, m);
    return Range(sheet, Rect::Cell(a.row1, a.column1));
}

}  // namespace host
