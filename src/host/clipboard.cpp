// Range.Copy, Worksheet.Paste and Range.PasteSpecial.

#include "host/clipboard.h"
#include "host/host_clock.h"

#include <algorithm>

#include "host/application.h"
#include "host/calc/cells.h"
#include "host/calc/engine.h"
#include "host/calc/entry.h"
#include "host/calc/formula.h"
#include "host/internal/application_access.h"
#include "host/mutation.h"
#include "host/range.h"
#include "runtime/error.h"
#include "runtime/numeric.h"

namespace host {

using runtime::Raise;
namespace err = runtime::err;

namespace {

// The most cells a block copy may visit one by one, and the most cells or items that a repeated
// paste may write.
constexpr int64_t kMaxCopiedBlock = 4'000'000;

// The application that holds the clipboard; a sheet without a book, or whose book has no
// application, raises an error instead of giving null.
Application& AppOf(const SheetData& sheet) {
    if (!sheet.book || !sheet.book->app) Raise(err::Application);
    return *sheet.book->app;
}

}  // namespace

// Gathers the copied elements of array formulas, writing nothing yet. Elements with the same
// source and the same displacement belong to one copy of the array and widen one rectangle. An
// array in A1:A3 pasted at C1 and again at C4 has displacements (0, 2) and (3, 2), so it gives two
// blocks, C1:C3 and C4:C6.
void ArrayCopies::Add(int row, int column, const std::shared_ptr<FormulaData>& source, int rows,
                      int columns) {
    for (Block& b : blocks_)
        if (b.source == source && b.rows == rows && b.columns == columns) {
            b.area = {std::min(b.area.row1, row), std::min(b.area.column1, column),
                      std::max(b.area.row2, row), std::max(b.area.column2, column)};
            return;
        }
    blocks_.push_back({source, rows, columns, Rect::Cell(row, column)});
}

// Writes the gathered blocks, each with one formula object that all its cells share, its text
// moved by the block's displacement. It must run after the last Add, when the rectangles have
// their full extent.
void ArrayCopies::Place() {
    SheetData& sheet = change_.Sheet();
    for (const Block& b : blocks_) {
        auto f = MakeFormula(calc::MoveRelative(b.source->text, b.rows, b.columns), b.area);
        for (int r = b.area.row1; r <= b.area.row2; ++r)
            for (int c = b.area.column1; c <= b.area.column2; ++c) {
                Cell& cell = change_.Touch(r, c);
                cell.value = {};
                cell.formula = f;
                sheet.formulaCells.insert({r, c});
            }
        sheet.arrayBlocks.push_back(b.area);
    }
    // A separate pass, so that the cells of all the blocks are in place before the engine hears of
    // the first one. The top-left cell stands for its block.
    for (const Block& b : blocks_) calc::EngineOf(sheet).Entered(sheet, b.area.row1, b.area.column1);
    blocks_.clear();
}

// An ordinary formula is placed at once. An element of an array has to wait for
// ArrayCopies::Place, because its formula covers a block whose extent is not known until the other
// elements have been seen.
void PlaceCopy(mutate::Change& change, ArrayCopies& arrays, int row, int column,
               const std::shared_ptr<FormulaData>& source, int rows, int columns) {
    if (source->arrayBlock)
        arrays.Add(row, column, source, rows, columns);
    else
        calc::PlaceCopiedFormula(change, row, column, source, rows, columns);
}

// Copies values, formulas and formats out of the sheet, so that later edits do not reach the
// snapshot. Positions are offsets from the top-left of the area; each item also keeps its original
// row and column, from which a paste measures how far a formula moves. Settle comes first because
// the items take the values the cells hold at that moment.
ClipboardData TakeSnapshot(const SheetData& sheet, const Rect& a) {
    calc::Settle(sheet);
    ClipboardData clip;
    clip.area = a;
    const StyleTable& styles = sheet.book->styles;
    const bool wholeRows = a.IsWholeRows(), wholeColumns = a.IsWholeColumns();
    auto take = [&](int r, int c, const Cell* cell) {
        ClipboardData::Item item{r - a.row1, c - a.column1, {}, {}, {}, false, r, c};
        if (cell) {
            item.value = cell->value;
            item.formula = cell->formula;
            item.ownStyle = cell->style != 0;
        }
        // The format itself is kept rather than its id, since a paste interns it in the style
        // table of the destination's book. It is the effective format; ownStyle tells whether the
        // cell had one of its own.
        item.style = styles.Get(mutate::EffectiveStyleId(sheet, r, c));
        clip.items.push_back(std::move(item));
    };
    if (wholeRows || wholeColumns) {
        // Lines are copied at their own level; only existing cells one by one.
        sheet.cells.ForEach(a, [&](int r, int c, const Cell& cell) { take(r, c, &cell); });
        if (wholeRows && wholeColumns) {
            clip.wholeStyle = styles.Get(sheet.sheetStyle);
        } else if (wholeRows) {
            for (int r = a.row1; r <= a.row2; ++r) {
                // A line without a format of its own shows the sheet's, so that one is recorded
                // for it; the paste then has a format for each copied line.
                const uint32_t* id = sheet.rowStyles.Find(r);
                clip.lineStyles.Set(r - a.row1, styles.Get(id ? *id : sheet.sheetStyle));
            }
        } else {
            for (int c = a.column1; c <= a.column2; ++c) {
                const uint32_t* id = sheet.columnStyles.Find(c);
                clip.lineStyles.Set(c - a.column1, styles.Get(id ? *id : sheet.sheetStyle));
            }
        }
    } else {
        // This branch visits each position of the block, existing cell or not, so the size is
        // checked before the loops start.
        if (a.CellCount() > kMaxCopiedBlock)
            Raise(err::Application, "Copy method of Range class failed");
        for (int r = a.row1; r <= a.row2; ++r)
            for (int c = a.column1; c <= a.column2; ++c) {
                const Cell* cell = sheet.cells.Find(r, c);
                // An empty position is kept only when its row, column or sheet gives it a format
                // other than the default. Positions left out thus stand for an empty cell in the
                // default format, and PasteSnapshot relies on that when it resets the destination.
                if (cell || !StyleTable::IsDefault(mutate::InheritedStyleId(sheet, r, c)))
                    take(r, c, cell);
            }
    }
    // A merge that reaches outside the area is left out; the others are stored as offsets like the
    // items.
    for (const Rect& m : sheet.merges)
        if (a.Contains(m))
            clip.merges.push_back({m.row1 - a.row1, m.column1 - a.column1, m.row2 - a.row1,
                                   m.column2 - a.column1});
    return clip;
}

// Packs several areas into one block, closing the gaps between them. They must all span the same
// rows or all the same columns: A1:B3 with D1:E3 becomes a block 3 rows by 4 columns, the second
// area starting at column offset 2. At least one area is required.
ClipboardData TakeSnapshot(const SheetData& sheet, const std::vector<Rect>& areas) {
    if (areas.size() == 1) return TakeSnapshot(sheet, areas[0]);
    auto refuse = [] { Raise(err::Application, "This action won't work on multiple selections."); };
    const Rect& first = areas[0];
    auto sameRows = [&](const Rect& a) { return a.row1 == first.row1 && a.row2 == first.row2; };
    auto sameColumns = [&](const Rect& a) { return a.column1 == first.column1 && a.column2 == first.column2; };
    const bool side = std::all_of(areas.begin(), areas.end(), sameRows);
    if (!side && !std::all_of(areas.begin(), areas.end(), sameColumns)) refuse();
    std::vector<Rect> order = areas;
    // The order in which the areas were selected does not matter. Sorting also makes the overlap
    // test below complete when it compares neighbours only.
    std::sort(order.begin(), order.end(), [&](const Rect& a, const Rect& b) {
        return side ? a.column1 < b.column1 : a.row1 < b.row1;
    });
    ClipboardData out;
    out.area = order[0];
    int along = 0;  // where the next area starts in the packed block
    for (size_t i = 0; i < order.size(); ++i) {
        const Rect& a = order[i];
        if (i > 0 && (side ? a.column1 <= order[i - 1].column2 : a.row1 <= order[i - 1].row2)) refuse();
        ClipboardData part = TakeSnapshot(sheet, a);
        // A whole sheet has one format instead of line formats, so there is nothing to pack beside
        // another area.
        if (part.wholeStyle) refuse();
        const int dr = side ? 0 : along, dc = side ? along : 0;
        // Only the offsets shift. fromRow and fromColumn keep the original position, so a formula
        // from D1 in the example above still moves by its distance from D1, not from its packed
        // place.
        for (auto& item : part.items) {
            item.row += dr;
            item.column += dc;
            out.items.push_back(std::move(item));
        }
        for (const Rect& m : part.merges)
            out.merges.push_back({m.row1 + dr, m.column1 + dc, m.row2 + dr, m.column2 + dc});
        // Whole rows are packed downwards and whole columns sideways, so a line's offset grows in
        // the same direction as the block.
        for (const auto& [offset, style] : part.lineStyles) out.lineStyles.Set(offset + along, style);
        along += side ? a.Width() : a.Height();
    }
    if (side)
        out.area.column2 = out.area.column1 + along - 1;
    else
        out.area.row2 = out.area.row1 + along - 1;
    if (!out.area.IsOnGrid()) refuse();
    return out;
}

// Replaces formulas by their last results and dates by their serial numbers, leaving formats and
// merges as they are. It works on a copy because the clipboard's snapshot may be pasted again.
ClipboardData ValuesOf(const ClipboardData& clip) {
    ClipboardData out = clip;
    for (ClipboardData::Item& item : out.items) {
        item.formula.reset();
        if (item.value.IsDate()) item.value = item.value.AsNumber();
    }
    return out;
}

// Swaps rows and columns around the same top-left: in a block of 2 rows by 3 columns, the item at
// offset (0, 2) goes to (2, 0) of a block of 3 by 2. Whole lines are refused, and so are elements
// of array formulas. The original positions in the items are not swapped, so formulas still move
// by the distance from where they were copied.
ClipboardData Transposed(const ClipboardData& clip) {
    const Rect& a = clip.area;
    auto refuse = [] { Raise(err::Application, "PasteSpecial method of Range class failed"); };
    if (a.IsWholeRows() || a.IsWholeColumns()) refuse();
    ClipboardData out;
    out.area = {a.row1, a.column1, a.row1 + a.Width() - 1, a.column1 + a.Height() - 1};
    for (ClipboardData::Item item : clip.items) {
        if (item.formula && item.formula->arrayBlock) refuse();
        std::swap(item.row, item.column);
        out.items.push_back(std::move(item));
    }
    for (const Rect& m : clip.merges) out.merges.push_back({m.column1, m.row1, m.column2, m.row2});
    return out;
}

namespace {

// A cell that has only a format counts as blank, so skipping blanks skips its format too.
bool IsBlankItem(const ClipboardData::Item& item) { return item.value.IsEmpty() && !item.formula; }

// The block the copies cover, their first one's top-left at (row, column); computed in 64
// bits so that a count past the grid shows as off the grid, not as a wrapped number.
Rect TiledArea(const Rect& s, int row, int column, PasteCopies copies) {
    // Two copies of a 3-row block from row 10 end at row 15. The cap at one past the last row fits
    // an int and still fails the grid test.
    const int64_t r2 = int64_t(row) + int64_t(s.Height()) * copies.down - 1;
    const int64_t c2 = int64_t(column) + int64_t(s.Width()) * copies.across - 1;
    return {row, column, int(std::min<int64_t>(r2, kMaxRows + 1)), int(std::min<int64_t>(c2, kMaxColumns + 1))};
}

// A single copy passes whatever its size; the limit is for repetition. A snapshot counted as 1,000
// may be repeated 4,000 times, which just reaches the limit, but not 4,001 times.
void CheckCopyCount(int64_t cellsPerCopy, PasteCopies copies, const char* failure) {
    if (copies.down * copies.across > 1 && cellsPerCopy * copies.down * copies.across > kMaxCopiedBlock)
        Raise(err::Application, failure);
}

// The number a cell's value counts as under an operation: a text that reads as a number is
// that number; nothing for other texts, logicals and errors.
std::optional<double> OperandOf(const runtime::Variant& v, const runtime::Clock& clock) {
    if (v.IsNumber() || v.IsDate()) return v.AsNumber();
    if (v.IsText())
        if (auto entry = calc::ParseEntry(v.AsText(), clock); entry && entry->value.IsNumber())
            return entry->value.AsNumber();
    return std::nullopt;
}

}  // namespace

// Combines the copied values with what the destination holds, cell by cell. The operation must be
// one of the four from Add to Divide, because its distance from Add picks the sign in kSign;
// PasteSpecial checks this. The tests that can refuse the paste come before the Change is opened.
void PasteOperation(const ClipboardData& clip, SheetData& sheet, int row, int column, int operation,
                    bool skipBlanks, PasteCopies copies) {
    mutate::CheckWritable(sheet);
    const Rect& s = clip.area;
    if (s.IsWholeRows() || s.IsWholeColumns())
        Raise(err::Application, "PasteSpecial method of Range class failed");
    const Rect dest = TiledArea(s, row, column, copies);
    if (!dest.IsOnGrid()) Raise(err::Application, "PasteSpecial method of Range class failed");
    CheckCopyCount(int64_t(s.CellCount()), copies, "PasteSpecial method of Range class failed");
    mutate::CheckArrayBlocks(sheet, dest);
    calc::Settle(sheet);  // the operation combines with the values already there
    mutate::Change change(sheet, ChangeKind::Cells, dest);
    // A table with one pointer per position of the copied block, null where the snapshot holds
    // nothing. With a width of 3, the item at offset (1, 2) has index 5. The pointers lead into
    // clip.items, which does not change here.
    std::vector<const ClipboardData::Item*> at(size_t(s.CellCount()), nullptr);
    for (const auto& item : clip.items) at[size_t(item.row) * size_t(s.Width()) + size_t(item.column)] = &item;
    static const char* const kSign[] = {"+", "-", "*", "/"};
    auto combine = [&](double x, double y) -> runtime::Variant {
        switch (operation) {
            case xlPasteSpecialOperationAdd: return x + y;
            case xlPasteSpecialOperationSubtract: return x - y;
            case xlPasteSpecialOperationMultiply: return x * y;
            // Any other operation is taken as division. Dividing by zero puts an error value in
            // the cell instead of stopping the paste.
            default: return y == 0 ? runtime::Variant(runtime::ErrorValue::Div0) : runtime::Variant(x / y);
        }
    };
    std::vector<std::pair<int, int>> formulas;
    for (int i = 0; i < dest.Height(); ++i)
        for (int j = 0; j < dest.Width(); ++j) {
            // The remainders repeat the copy over the destination: with 2 copied rows, destination
            // row offset 5 reads copied row 1.
            const ClipboardData::Item* item =
                at[size_t(i % s.Height()) * size_t(s.Width()) + size_t(j % s.Width())];
            if (skipBlanks && (!item || IsBlankItem(*item))) continue;
            runtime::Variant source = item ? item->value : runtime::Variant();
            if (source.IsDate()) source = source.AsNumber();  // a date counts as its serial
            const int r = dest.row1 + i, c = dest.column1 + j;
            if (!source.IsEmpty() && !source.IsNumber()) {  // a text, logical or error replaces
                Cell& cell = change.Touch(r, c);
                cell.value = source;
                cell.formula.reset();
                continue;
            }
            // A blank source counts as 0, so without skipBlanks it turns a number under it into 0
            // when multiplying and into the division error when dividing.
            const double y = source.IsNumber() ? source.AsNumber() : 0;
            const Cell* under = sheet.cells.Find(r, c);
            if (!under || under->IsBlank()) {
                // A blank destination counts as 0 as well: subtracting 5 from it writes -5, and
                // dividing it by 5 writes 0.
                if (!source.IsEmpty()) change.Touch(r, c).value = combine(0, y);
                continue;  // nothing on nothing stays nothing
            }
            if (under->formula) {
                // The operation is appended to the formula, so the cell goes on calculating.
                // substr drops the leading equals sign, and the brackets keep the old formula
                // together: =A1+B1 multiplied by 2 becomes =(A1+B1)*2.
                const std::string text = "=(" + under->formula->text.substr(1) + ")" +
                                         kSign[operation - xlPasteSpecialOperationAdd] + runtime::CStr(y);
                change.Touch(r, c).formula = MakeFormula(text);
                formulas.push_back({r, c});
                continue;
            }
            // A text that is no number, a logical or an error under the copy has no operand and
            // stays as it was.
            if (const auto x = OperandOf(under->value, ClockOf(sheet))) change.Touch(r, c).value = combine(*x, y);
        }
    // The new formulas are placed once the whole block has been combined, with no displacement
    // since they stay in their cells. The local f holds its own share of the formula, so it lives
    // on while its cell is rewritten.
    for (auto [r, c] : formulas) {
        auto f = sheet.cells.Find(r, c)->formula;
        calc::PlaceCopiedFormula(change, r, c, f, 0, 0);
    }
    change.Done();
}

// Writes one or more copies of the snapshot, in an order that matters: the checks, then the
// formats and merges of the area, then the clearing of old contents, then the items, and the array
// formulas last. Each step assumes that the ones before it are finished.
void PasteSnapshot(const ClipboardData& clip, SheetData& sheet, int row, int column,
                   PastePart part, bool skipBlanks, PasteCopies copies) {
    mutate::CheckWritable(sheet);
    const Rect& s = clip.area;
    // A copy of whole rows spans all the columns, so it can only start in column 1 and cannot
    // repeat sideways; whole columns likewise start in row 1.
    if (s.IsWholeRows()) copies.across = 1, column = 1;
    if (s.IsWholeColumns()) copies.down = 1, row = 1;
    const Rect dest = TiledArea(s, row, column, copies);
    if (!dest.IsOnGrid()) Raise(err::Application, "Paste method of Worksheet class failed");
    // Only the items held are counted, since the many empty cells of whole lines cost nothing.
    CheckCopyCount(int64_t(clip.items.size()), copies, "Paste method of Worksheet class failed");
    // The top-left of each copy.
    std::vector<std::pair<int, int>> origins;
    for (int i = 0; i < copies.down; ++i)
        for (int j = 0; j < copies.across; ++j)
            origins.emplace_back(row + i * s.Height(), column + j * s.Width());
    // A merge that crosses the edge of the destination refuses the paste whichever part is pasted,
    // before anything changes.
    for (const Rect& m : sheet.merges) {
        if (m.Overlaps(dest) && !dest.Contains(m))
            Raise(err::Application, "Cannot change part of a merged cell.");
    }
    // What each part writes: formats and merges, values, and formulas (placed moved).
    const bool formats = part == PastePart::All || part == PastePart::Formats;
    // This holds for Formulas too: constants land as values, and where an item has a formula it is
    // placed over the value just written.
    const bool values = part != PastePart::Formats;
    const bool formulas = part == PastePart::All || part == PastePart::Formulas;
    if (values) mutate::CheckArrayBlocks(sheet, dest);
    mutate::Change change(sheet, values ? ChangeKind::Cells : ChangeKind::Formats, dest);
    change.Wrote();
    ArrayCopies arrays(change);
    StyleTable& styles = sheet.book->styles;
    if (formats) {
        // Line formats first, so that the cells' own formats land on top of them.
        if (clip.wholeStyle) {
            mutate::ChangeStyle(sheet, dest, [&](Style& st) { st = *clip.wholeStyle; });
        } else if (!s.IsWholeRows() && !s.IsWholeColumns()) {
            // A block: cells the snapshot does not hold showed the default format, so the
            // destination's own formats give way to it before the copied ones land; skipping
            // blanks, those cells leave the formats under them, and every other cell of the
            // copy lands with its own.
            if (!skipBlanks) mutate::ChangeStyle(sheet, dest, [](Style& st) { st = Style{}; });
        } else {
            for (const auto& [r0, c0] : origins)
                for (const auto& [offset, style] : clip.lineStyles) {
                    // With rows 5 and 6 copied to row 10, the line at offset 1 is row 11.
                    const Rect line = s.IsWholeRows() ? Rect{r0 + offset, 1, r0 + offset, kMaxColumns}
                                                      : Rect{1, c0 + offset, kMaxRows, c0 + offset};
                    mutate::ChangeStyle(sheet, line, [&, &lineStyle = style](Style& st) { st = lineStyle; });
                }
        }
        // Merges across the edge were refused above, so after this none overlaps the destination
        // and the copied ones can be added without a clash.
        std::erase_if(sheet.merges, [&](const Rect& m) { return dest.Contains(m); });
        for (const auto& [r0, c0] : origins)
            for (const Rect& m : clip.merges)
                sheet.merges.push_back({m.row1 + r0, m.column1 + c0, m.row2 + r0, m.column2 + c0});
    }
    // The snapshot has no item for an empty cell in the default format, so the loop over the items
    // would not reach the cell under it and an old value would survive there. Formats stay, as
    // they were dealt with above.
    if (values && !skipBlanks && !s.IsWholeRows() && !s.IsWholeColumns())
        change.StripArea(dest, [](Cell& c) {
            c.value = {};
            c.formula.reset();
        });
    for (const auto& [r0, c0] : origins) {
        for (const auto& item : clip.items) {
            if (skipBlanks && IsBlankItem(item)) continue;
            const int r = r0 + item.row, c = c0 + item.column;
            if (values) {
                Cell& cell = change.Touch(r, c);
                cell.value = item.value;
                cell.formula.reset();
                // The displacement runs from the original cell: a formula copied from B2 that
                // lands in D5 moves by 3 rows and 2 columns.
                if (formulas && item.formula)
                    PlaceCopy(change, arrays, r, c, item.formula, r - item.fromRow, c - item.fromColumn);
            }
            // In whole lines, a cell without a format of its own already shows the line format set
            // above; giving it one would only fix that format in the cell. In a block, each item
            // brings its format.
            if (formats && (item.ownStyle || (!s.IsWholeRows() && !s.IsWholeColumns()))) {
                // Looked up again: placing a formula may have changed the row's cells.
                Cell& cell = change.Touch(r, c);
                const uint32_t id = styles.Intern(item.style);
                // A cell that would inherit the same format at its new place keeps style 0, so it
                // goes on following its row, column or sheet, and is dropped below when it holds
                // nothing else.
                cell.style = StyleTable::Same(id, mutate::InheritedStyleId(sheet, r, c))
                                 ? 0
                                 : styles.InternOwn(item.style);
            }
            change.EraseIfUnused(r, c);
        }
    }
    // The loop has now seen each element of the copied arrays. If an element's cell was just
    // dropped as unused, Place creates it again.
    arrays.Place();
    change.Done();
}

std::vector<std::pair<Rect, PasteCopies>> PastePlan(const Rect& source, const std::vector<Rect>& destination,
                                                    const char* failure) {
    // Each direction on its own: a whole multiple of the copy repeats it, anything else
    // takes one copy at its top-left.
    auto count = [](int length, int copied) {
        // A copy of 2 rows fills 6 rows with 3 copies, but lands once in 5 rows or in 1.
        return length >= copied && length % copied == 0 ? length / copied : 1;
    };
    std::vector<std::pair<Rect, PasteCopies>> plan;
    for (const Rect& d : destination) {
        PasteCopies copies{count(d.Height(), source.Height()), count(d.Width(), source.Width())};
        // Several areas each take whole copies, or the paste is refused.
        if (destination.size() > 1 &&
            (copies.down * source.Height() != d.Height() || copies.across * source.Width() != d.Width()))
            Raise(err::Application, failure);
        plan.emplace_back(d, copies);
    }
    return plan;
}

// Pastes into each area in turn. For a single area the checks in PasteSnapshot are enough, since
// they come before its first write; with several, an area already pasted would stay changed when a
// later one is refused.
void PasteInto(const ClipboardData& clip, SheetData& sheet, const std::vector<Rect>& destination,
               PastePart part, bool skipBlanks, const char* failure) {
    const auto plan = PastePlan(clip.area, destination, failure);
    if (plan.size() > 1) {
        // What would stop a later area is found before the first one changes.
        for (const auto& [d, copies] : plan) {
            // Whole lines start at the grid's edge here just as in PasteSnapshot, so that the area
            // tested is the area written.
            const Rect covered = TiledArea(clip.area, clip.area.IsWholeColumns() ? 1 : d.row1,
                                           clip.area.IsWholeRows() ? 1 : d.column1, copies);
            if (!covered.IsOnGrid()) Raise(err::Application, failure);
            for (const Rect& m : sheet.merges)
                if (m.Overlaps(covered) && !covered.Contains(m))
                    Raise(err::Application, "Cannot change part of a merged cell.");
            if (part != PastePart::Formats)
                for (const Rect& b : sheet.arrayBlocks)
                    if (b.Overlaps(covered) && !covered.Contains(b))
                        Raise(err::Application, "You can't change part of an array.");
        }
    }
    for (const auto& [d, copies] : plan) PasteSnapshot(clip, sheet, d.row1, d.column1, part, skipBlanks, copies);
}

void Range::Copy() const {
    const SheetData& sheet = *Sheet();
    // The snapshot is complete before the clipboard is replaced, so a copy that is refused leaves
    // the previous one available.
    internal::ApplicationAccess::Clipboard(AppOf(sheet)) = std::make_shared<ClipboardData>(TakeSnapshot(sheet, AreaRects()));
}

// Leaves the clipboard alone. The source is read in full before the first write, so the
// destination may overlap it.
void Range::Copy(const Range& destination) const {
    const ClipboardData clip = TakeSnapshot(*Sheet(), AreaRects());
    PasteInto(clip, *destination.Sheet(), destination.AreaRects(), PastePart::All, false,
              "Copy method of Range class failed");
}

// Prepares the snapshot in stages, values first and then the transposition, and pastes the result
// with or without an operation. The clipboard's own snapshot is not changed, so it can be pasted
// again in another way.
void Range::PasteSpecial(int paste, int operation, bool skipBlanks, bool transpose) const {
    SheetData& sheet = *Sheet();
    const auto held = internal::ApplicationAccess::Clipboard(AppOf(sheet));
    const char* const failure = "PasteSpecial method of Range class failed";
    auto fail = [&] { Raise(err::Application, failure); };
    if (!held) fail();
    PastePart part = PastePart::All;
    switch (paste) {
        case xlPasteAll: part = PastePart::All; break;
        case xlPasteFormats: part = PastePart::Formats; break;
        case xlPasteValues: part = PastePart::Values; break;
        case xlPasteFormulas: part = PastePart::Formulas; break;
        default: fail();
    }
    const bool operate = operation != xlPasteSpecialOperationNone;
    // The range test relies on the four operations being numbered in a row from Add to Divide. An
    // operation needs values to work on, so it is refused with formats alone.
    if (operate && (part == PastePart::Formats || operation < xlPasteSpecialOperationAdd ||
                    operation > xlPasteSpecialOperationDivide))
        fail();
    // Values and operations read only what the copied cells showed: array elements and dates
    // land as plain values, so that no formula can reach the destination.
    std::optional<ClipboardData> valuesOnly;
    if (part == PastePart::Values || operate) valuesOnly = ValuesOf(*held);
    std::optional<ClipboardData> turned;
    // Turning comes after the reduction to values: an array formula would be refused by
    // Transposed, but as plain values its elements can be turned.
    if (transpose) turned = Transposed(valuesOnly ? *valuesOnly : *held);
    const ClipboardData& clip = turned ? *turned : valuesOnly ? *valuesOnly : *held;
    const auto areas = AreaRects();
    if (!operate) {
        PasteInto(clip, sheet, areas, part, skipBlanks, failure);
        return;
    }
    // Formats and merges go first in a pass of their own, as PasteOperation writes only values and
    // formulas.
    if (part == PastePart::All) PasteInto(clip, sheet, areas, PastePart::Formats, skipBlanks, failure);
    // With formulas the operation combines values as with values: a copied formula gives its value.
    for (const auto& [area, copies] : PastePlan(clip.area, areas, failure))
        PasteOperation(clip, sheet, area.row1, area.column1, operation, skipBlanks, copies);
}

void Worksheet::Paste(std::optional<host::Range> destination) const {
    SheetData& sheet = *Data();
    const auto clip = internal::ApplicationAccess::Clipboard(AppOf(sheet));
    const char* const failure = "Paste method of Worksheet class failed";
    if (!clip) Raise(err::Application, failure);
    // Without a destination the sheet's current selection takes the paste, and it may consist of
    // several areas.
    PasteInto(*clip, sheet, destination ? destination->AreaRects() : sheet.view.selection,
              PastePart::All, false, failure);
}

// True as long as a snapshot is held; pasting does not use it up.
bool Application::CutCopyMode() const { return clipboard_ != nullptr; }
void Application::SetCutCopyMode(bool keep) {
    // Passing true changes nothing: it cannot bring back a snapshot that is gone.
    if (!keep) clipboard_.reset();
}

}  // namespace host
