// The change scope, the journal's entries and the plain cell writes of the mutation door.

#include "host/mutation.h"

#include "host/application.h"
#include "host/model.h"
#include "runtime/error.h"

namespace host::mutate {

namespace {
// Cell requests pass their checks first, so a refused one opens no change; then a Change is
// opened, the cell store is written, and Done adds the journal entry and raises CellsChanged. Row
// and column moves mark the change as written and leave the shifting to the store. What happens
// outside the cells goes through Record, SheetRenamed and SheetDeleted, which also move the
// workbook's generation on when sheets or names change.
const char* const kProtectedMessage =
    "The cell or chart you're trying to change is on a protected sheet. To make a change, "
    "unprotect the sheet. You might be requested to enter a password.";
}

void CheckAlive(const SheetData& sheet) {
    if (sheet.IsDeleted()) runtime::Raise(runtime::err::ObjectRequired);
}

void CheckWritable(const SheetData& sheet) {
    CheckAlive(sheet);
    // A chart sheet has no cells to change at all.
    if (sheet.kind == SheetKind::Chart)
        runtime::Raise(runtime::err::NotSupported);
    // Only the contents flag counts here; protected drawing objects or scenarios do not block cell
    // writes.
    if (sheet.protection.contents) runtime::Raise(runtime::err::Application, kProtectedMessage);
}

void CheckArrayBlockParts(SheetData& sheet, const Rect& area) {
    for (const Rect& b : sheet.arrayBlocks) {
        // With a block in rows 1 to 3 of a column, an area holding just row 2 gives a smaller
        // piece and is refused, while rows 1 to 5 give back the whole block and pass. No overlap
        // gives no piece.
        auto piece = Intersection(b, area);
        if (piece && !(*piece == b))
            runtime::Raise(runtime::err::Application, "You can't change part of an array.");
    }
    // Runs after every block has passed, so a refusal leaves the list as it was. Testing two
    // opposite corners is enough, since both areas are rectangles.
    std::erase_if(sheet.arrayBlocks, [&](const Rect& b) {
        return area.Contains(b.row1, b.column1) && area.Contains(b.row2, b.column2);
    });
}

// ---------------------------------------------------------------- Change

void Change::Tell(const Rect& area) const {
    if (sheet_.book && sheet_.book->app) sheet_.book->app->CellsChanged.Raise(sheet_, area);
}

void Change::InsertRows(int at, int count, int c1, int c2) {
    wrote_ = true;
    if (c1 == 1 && c2 == kMaxColumns)
        sheet_.cells.InsertRows(at, count);
    else
        sheet_.cells.InsertRowsInBand(at, count, c1, c2);
}

void Change::DeleteRowRuns(const std::vector<std::pair<int, int>>& runs) {
    wrote_ = true;
    sheet_.cells.DeleteRowRuns(runs);
}

void Change::DeleteRows(int first, int count, int c1, int c2) {
    wrote_ = true;
    sheet_.cells.DeleteRowsInBand(first, count, c1, c2);
}

void Change::InsertColumns(int at, int count, int r1, int r2) {
    wrote_ = true;
    sheet_.cells.InsertColumns(at, count, r1, r2);
}

void Change::DeleteColumns(int first, int count, int r1, int r2) {
    wrote_ = true;
    sheet_.cells.DeleteColumns(first, count, r1, r2);
}

void Change::TellShift(const CellShift& shift) const {
    if (sheet_.book && sheet_.book->app) sheet_.book->app->CellsShifted.Raise(sheet_, shift);
}


namespace {
// Sheets and names are what references resolve through.
void CountGeneration(WorkbookData& book, ChangeKind kind) {
    if (kind == ChangeKind::Sheets || kind == ChangeKind::Names) ++book.generation;
}
}  // namespace

void Record(SheetData& sheet, ChangeKind kind, const Rect& area) {
    // Counted whatever the nesting: a change inside another leaves no entry of its own but still
    // makes derived indexes stale.
    if (sheet.book) CountGeneration(*sheet.book, kind);
    Change change(sheet, kind, area);
    change.Wrote();
    change.Done(false);
}

void Record(WorkbookData& book, ChangeKind kind) {
    CountGeneration(book, kind);
    // Sheet ids start at 1, so 0 stands for no sheet. Close must run even when Open returns false,
    // to keep the two paired.
    if (book.journal.Open()) book.journal.Record(kind, 0, Rect::WholeSheet());
    book.journal.Close();
}

void SheetRenamed(WorkbookData& book, SheetData& sheet, const std::string& old) {
    // Moved on before the event, so a listener that compares generations already sees its data as
    // stale.
    ++book.generation;
    book.journal.Record(ChangeKind::Sheets, sheet.id, Rect::WholeSheet());
    if (book.app) book.app->SheetRenamed.Raise(book, old, sheet.name);
}

void SheetDeleted(WorkbookData& book, const SheetData& sheet) {
    ++book.generation;
    book.journal.Record(ChangeKind::Sheets, sheet.id, Rect::WholeSheet());
    if (book.app) book.app->SheetDeleted.Raise(book, sheet.name);
}

// ---------------------------------------------------------------- cell writes

void WriteValue(SheetData& sheet, int row, int column, const runtime::Variant& value) {
    CheckWritable(sheet);
    const Rect cell = Rect::Cell(row, column);
    CheckArrayBlocks(sheet, cell);
    Change change(sheet, ChangeKind::Cells, cell);
    // The next line writes to the store directly, so the change must be told by hand; told first,
    // it is recorded even if the write throws.
    change.Wrote();
    sheet.cells.WriteValue(row, column, value);
    change.Done();
}

void WriteBlock(SheetData& sheet, const Rect& area, std::span<const runtime::Variant> values) {
    CheckWritable(sheet);
    CheckArrayBlocks(sheet, area);
    Change change(sheet, ChangeKind::Cells, area);
    change.WriteBlock(area, values);
    change.Done();
}

namespace {
void StripContents(Cell& c) {
    c.value.Clear();
    c.formula.reset();
}
}  // namespace

void ClearContents(SheetData& sheet, const Rect& area) {
    CheckWritable(sheet);
    CheckArrayBlocks(sheet, area);
    Change change(sheet, ChangeKind::Clear, area);
    change.StripArea(area, StripContents);
    change.Done();
}

void ClearAll(SheetData& sheet, const Rect& area) {
    CheckWritable(sheet);
    CheckArrayBlocks(sheet, area);
    Change change(sheet, ChangeKind::Clear, area);
    // Opens a change of its own inside this one: it raises its own CellsChanged but adds no second
    // journal entry.
    ChangeStyle(sheet, area, [](Style& s) { s = Style{}; });
    // Touching a corner is enough: clearing C3 alone removes a merge of B2:C3 entirely.
    std::erase_if(sheet.merges, [&](const Rect& m) { return m.Overlaps(area); });
    // The full clear takes the links anchored in the area too, as the real host does.
    sheet.hyperlinks.EraseIf([&](const HyperlinkData& h) { return h.anchor.Overlaps(area); });
    change.StripArea(area, StripContents);
    change.Done();
}

}  // namespace host::mutate
