// Formats at four levels: a cell's own, its row's, its column's and the sheet's. A change to
// whole rows, whole columns or the whole sheet is kept once at that level; the cells and the
// narrower entries inside it that carry their own format take the same change, so that what
// each cell shows is what it would show had every cell been changed one by one. Part of the
// mutation door (mutation.h).

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "host/model.h"
#include "host/mutation.h"

namespace host::mutate {

namespace {

class Changer {
public:
    Changer(StyleTable& styles, const std::function<void(Style&)>& change)
        : styles_(styles), change_(change) {}

    // The number of the changed format of `id`; 0 for the default. Neighbouring cells mostly
    // share a format, so the last answer is kept beside the memo.
    uint32_t operator()(uint32_t id) {
        if (id == lastId_ && hasLast_) return lastTo_;
        auto [it, added] = memo_.try_emplace(id, 0);
        if (added) {
            Style s = styles_.Get(id);
            change_(s);
            it->second = styles_.Intern(s);
        }
        hasLast_ = true;
        lastId_ = id;
        lastTo_ = it->second;
        return lastTo_;
    }
    uint32_t Own(uint32_t id) {
        uint32_t to = (*this)(id);
        return to == 0 ? StyleTable::kExplicitDefault : to;
    }

private:
    StyleTable& styles_;
    const std::function<void(Style&)>& change_;
    std::unordered_map<uint32_t, uint32_t> memo_;
    bool hasLast_ = false;
    uint32_t lastId_ = 0, lastTo_ = 0;
};

void ChangeOwnFormats(SheetData& sheet, const Rect& area, Changer& change) {
    sheet.cells.ForEachMutable(area, [&](int, int, Cell& c) {
        if (c.style != 0) c.style = change.Own(c.style);
    });
}

void ChangeWholeSheet(SheetData& sheet, Changer& change) {
    sheet.sheetStyle = change(sheet.sheetStyle);
    for (auto& [row, id] : sheet.rowStyles) id = change(id);
    for (auto& [column, id] : sheet.columnStyles) id = change(id);
    ChangeOwnFormats(sheet, Rect::WholeSheet(), change);
}

void ChangeWholeRows(SheetData& sheet, const Rect& area, Changer& change) {
    ChangeOwnFormats(sheet, area, change);
    // A row entry would hide the column formats of its cells: the cells where a new row
    // entry meets a formatted column take that column's changed format as their own.
    for (const auto& [column, columnId] : sheet.columnStyles) {
        for (int r = area.row1; r <= area.row2; ++r) {
            if (sheet.rowStyles.Find(r)) continue;
            Cell& c = sheet.cells.Touch(r, column);
            if (c.style == 0) c.style = change.Own(columnId);
        }
    }
    for (int r = area.row1; r <= area.row2; ++r) {
        const uint32_t* id = sheet.rowStyles.Find(r);
        sheet.rowStyles.Set(r, change(id ? *id : sheet.sheetStyle));
    }
}

void ChangeWholeColumns(SheetData& sheet, const Rect& area, Changer& change) {
    ChangeOwnFormats(sheet, area, change);
    // Row entries win over column entries: their cells in these columns change one by one.
    for (const auto& [row, rowId] : sheet.rowStyles) {
        for (int c = area.column1; c <= area.column2; ++c) {
            Cell& cell = sheet.cells.Touch(row, c);
            if (cell.style == 0) cell.style = change.Own(rowId);
        }
    }
    for (int c = area.column1; c <= area.column2; ++c) {
        const uint32_t* id = sheet.columnStyles.Find(c);
        sheet.columnStyles.Set(c, change(id ? *id : sheet.sheetStyle));
    }
}

void ChangeBlock(SheetData& sheet, const Rect& area, Changer& change) {
    for (int r = area.row1; r <= area.row2; ++r) {
        for (int c = area.column1; c <= area.column2; ++c) {
            const uint32_t inherited = InheritedStyleId(sheet, r, c);
            Cell* existing = sheet.cells.FindMutable(r, c);
            const uint32_t before = existing && existing->style ? existing->style : inherited;
            const uint32_t after = change(before);
            const bool same = StyleTable::Same(after, inherited);
            if (!existing && same) continue;
            // A cell keeps a format of its own, or shows what it inherits and may go.
            Cell& cell = existing ? *existing : sheet.cells.Touch(r, c);
            cell.style = same ? 0 : after == 0 ? StyleTable::kExplicitDefault : after;
            if (cell.IsUnused()) sheet.cells.Erase(r, c);
        }
    }
}

}  // namespace

uint32_t InheritedStyleId(const SheetData& sheet, int row, int column) {
    if (const uint32_t* id = sheet.rowStyles.Find(row)) return *id;
    if (const uint32_t* id = sheet.columnStyles.Find(column)) return *id;
    return sheet.sheetStyle;
}

uint32_t EffectiveStyleId(const SheetData& sheet, int row, int column) {
    const Cell* c = sheet.cells.Find(row, column);
    return c && c->style ? c->style : InheritedStyleId(sheet, row, column);
}

const Style& EffectiveStyle(const SheetData& sheet, int row, int column) {
    return sheet.book->styles.Get(EffectiveStyleId(sheet, row, column));
}

namespace {
void ChangeArea(SheetData& sheet, const Rect& area, Changer& changer) {
    if (area.IsWholeRows() && area.IsWholeColumns())
        ChangeWholeSheet(sheet, changer);
    else if (area.IsWholeRows())
        ChangeWholeRows(sheet, area, changer);
    else if (area.IsWholeColumns())
        ChangeWholeColumns(sheet, area, changer);
    else
        ChangeBlock(sheet, area, changer);
}
}  // namespace

void ChangeStyle(SheetData& sheet, const Rect& area, const std::function<void(Style&)>& change) {
    ChangeStyles(sheet, {{area, &change}});
}

void ChangeStyle(SheetData& sheet, const std::vector<Rect>& areas,
                 const std::function<void(Style&)>& change) {
    std::vector<StylePiece> pieces;
    pieces.reserve(areas.size());
    for (const Rect& a : areas) pieces.push_back({a, &change});
    ChangeStyles(sheet, pieces);
}

void ChangeStyles(SheetData& sheet, const std::vector<StylePiece>& pieces) {
    CheckWritable(sheet);
    if (pieces.empty()) return;
    Rect bounds = pieces.front().area;
    for (const StylePiece& p : pieces) {
        bounds.row1 = std::min(bounds.row1, p.area.row1);
        bounds.column1 = std::min(bounds.column1, p.area.column1);
        bounds.row2 = std::max(bounds.row2, p.area.row2);
        bounds.column2 = std::max(bounds.column2, p.area.column2);
    }
    Change recorded(sheet, ChangeKind::Formats, bounds);
    recorded.Wrote();
    // One changer per distinct change, so each format is changed and interned once however
    // many areas show it.
    std::vector<std::pair<const std::function<void(Style&)>*, std::unique_ptr<Changer>>> changers;
    for (const StylePiece& p : pieces) {
        auto it = std::find_if(changers.begin(), changers.end(),
                               [&](const auto& c) { return c.first == p.change; });
        if (it == changers.end()) {
            changers.emplace_back(p.change, std::make_unique<Changer>(sheet.book->styles, *p.change));
            it = std::prev(changers.end());
        }
        ChangeArea(sheet, p.area, *it->second);
    }
    recorded.Done();
}

void RebindStyles(SheetData& sheet, const StyleTable& from) {
    StyleTable& to = sheet.book->styles;
    if (&to == &from) return;
    std::unordered_map<uint32_t, uint32_t> memo;
    auto rebind = [&](uint32_t id) {
        if (id <= StyleTable::kExplicitDefault) return id;
        auto [it, added] = memo.try_emplace(id, 0);
        if (added) it->second = to.InternOwn(from.Get(id));
        return it->second;
    };
    sheet.sheetStyle = rebind(sheet.sheetStyle);
    for (auto& [row, id] : sheet.rowStyles) id = rebind(id);
    for (auto& [column, id] : sheet.columnStyles) id = rebind(id);
    sheet.cells.ForEachMutable(Rect::WholeSheet(), [&](int, int, Cell& c) { c.style = rebind(c.style); });
}

}  // namespace host::mutate
