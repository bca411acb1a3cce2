// The mutation door's side of reading a workbook file: a new workbook built through one open
// change per sheet, recorded once and then marked saved, since what was opened is what the
// file holds.

#include <optional>
#include <tuple>

#include "host/application.h"
#include "host/calc/engine.h"
#include "host/calc/formula.h"
#include "host/exchange.h"
#include "host/internal/application_access.h"
#include "host/model.h"
#include "host/mutation.h"
#include "runtime/error.h"

namespace host::exchange {

using Access = internal::ApplicationAccess;

// Assembles a workbook outside the application's list and hands it over at the end. Each sheet
// added gets an open Change at the same index, through which its cells are written, while
// sheet-level settings go straight into the model. Finish ends the changes, marks the workbook
// saved, registers it with the application and computes the formulas that came without a result;
// an import destroyed before that drops its changes and detaches its sheets. A sheet must be added
// before any call that uses its index.
struct BookImport::Impl {
    Application& app;
    std::shared_ptr<WorkbookData> book = std::make_shared<WorkbookData>();
    // Declared after the book: the changes end before it goes.
    std::vector<std::unique_ptr<mutate::Change>> changes;
    int active = 0;
    // Formula cells the file gave no result: computed once the workbook is open.
    std::vector<std::tuple<int, int, int>> uncomputed;

    explicit Impl(Application& a) : app(a) {}
    // A bad index throws std::out_of_range: -1 turns into a huge size_t and fails the same check.
    SheetData& Sheet(int i) { return *book->sheets.at(size_t(i)); }
    mutate::Change& ChangeOf(int i) { return *changes.at(size_t(i)); }
};

BookImport::BookImport(Application& app, const std::string& name)
    : impl_(std::make_unique<Impl>(app)) {
    impl_->book->app = &app;
    impl_->book->name = name;
}

BookImport::~BookImport() {
    // Finish has emptied impl_ when the import succeeded, and nothing is left to undo.
    if (!impl_) return;
    // Discarded first, or the destructors could still record what was written.
    for (auto& c : impl_->changes) c->Discard();
    impl_->changes.clear();
    // Anyone still holding a sheet then sees a deleted one instead of following a dangling
    // pointer.
    for (auto& s : impl_->book->sheets) s->book = nullptr;
    impl_->book->app = nullptr;
}

uint32_t BookImport::AddStyle(const Style& style) { return impl_->book->styles.Intern(style); }

int BookImport::AddSheet(const std::string& name, bool chart) {
    auto sheet = std::make_shared<SheetData>();
    sheet->book = impl_->book.get();
    sheet->id = impl_->book->NewSheetId();
    sheet->name = name;
    sheet->kind = chart ? SheetKind::Chart : SheetKind::Worksheet;
    impl_->book->sheets.push_back(sheet);
    // Counted by kind, not read from the names: three worksheets and one chart leave the counters
    // at 3 and 1.
    if (chart)
        ++impl_->book->lastChartNumber;
    else
        ++impl_->book->lastSheetNumber;
    // Stays open until Finish. The first sheet's change is the outermost on this journal and those
    // of later sheets nest in it, so at most one entry results.
    impl_->changes.push_back(
        std::make_unique<mutate::Change>(*sheet, ChangeKind::Cells, Rect::WholeSheet()));
    return int(impl_->book->sheets.size()) - 1;
}

void BookImport::SetValue(int sheet, int row, int column, const runtime::Variant& value,
                          uint32_t style) {
    Cell& cell = impl_->ChangeOf(sheet).Touch(row, column);
    cell.value = impl_->Sheet(sheet).cells.Stored(value);  // a file's repeated texts shared
    cell.style = style;
}

void BookImport::SetFormula(int sheet, int row, int column, const std::string& formula,
                            const runtime::Variant& result, uint32_t style,
                            const std::optional<Rect>& block) {
    SheetData& s = impl_->Sheet(sheet);
    // One formula object serves the whole block, so it is moved from only at its last use.
    auto f = MakeFormula(formula, block);
    if (block) {
        s.arrayBlocks.push_back(*block);
        // Every cell of the block holds the formula; results come with SetArrayResult.
        for (int r = block->row1; r <= block->row2; ++r)
            for (int c = block->column1; c <= block->column2; ++c) {
                Cell& cell = impl_->ChangeOf(sheet).Touch(r, c);
                cell.formula = f;
                s.formulaCells.insert({r, c});
            }
    }
    // For a block this visits one of its cells a second time; it alone gets the result and style
    // here.
    Cell& cell = impl_->ChangeOf(sheet).Touch(row, column);
    cell.formula = std::move(f);
    cell.value = result;
    cell.style = style;
    s.formulaCells.insert({row, column});
    // Only this cell is queued, even when the formula fills a block.
    if (result.IsEmpty()) impl_->uncomputed.emplace_back(sheet, row, column);
}

void BookImport::SetArrayResult(int sheet, int row, int column, const runtime::Variant& result,
                                uint32_t style) {
    Cell* cell = impl_->ChangeOf(sheet).Find(row, column);
    // A cell that does not exist or holds no formula takes the result as a plain value, and is
    // created if need be.
    if (!cell || !cell->formula) return SetValue(sheet, row, column, result, style);
    cell->value = result;
    cell->style = style;
}

// Bypasses the open change, so this call alone does not mark it as written; the other sheet-level
// setters work the same way.
void BookImport::SetRowStyle(int sheet, int row, uint32_t style) {
    impl_->Sheet(sheet).rowStyles.Set(row, style);
}
void BookImport::SetColumnStyle(int sheet, int column, uint32_t style) {
    impl_->Sheet(sheet).columnStyles.Set(column, style);
}
void BookImport::SetColumnWidth(int sheet, int column, double width) {
    impl_->Sheet(sheet).columnWidths.Set(column, width);
}
void BookImport::HideRow(int sheet, int row) { impl_->Sheet(sheet).hiddenRows.Set(row, true); }
void BookImport::HideColumn(int sheet, int column) {
    impl_->Sheet(sheet).hiddenColumns.Set(column, true);
}

void BookImport::Merge(int sheet, const Rect& area) {
    SheetData& s = impl_->Sheet(sheet);
    // Merged areas are disjoint; a file that overlaps them keeps the first.
    for (const Rect& m : s.merges)
        if (m.Overlaps(area)) return;
    s.merges.push_back(area);
}

void BookImport::AddHyperlink(int sheet, const HyperlinkData& link) {
    SheetData& s = impl_->Sheet(sheet);
    HyperlinkData h = link;
    // Links and conditions draw from one counter, so a link, a condition and another link get ids
    // 1, 2 and 3. An id already in the argument is replaced.
    h.id = ++s.lastAttachmentId;
    s.hyperlinks.Append(std::move(h));
}

void BookImport::AddCondition(int sheet, const FormatConditionData& condition) {
    SheetData& s = impl_->Sheet(sheet);
    FormatConditionData c = condition;
    c.id = ++s.lastAttachmentId;
    s.formatConditions.push_back(std::move(c));
}

// May come before the cells: the import writes them through its open change without CheckWritable,
// so a protected sheet can still be filled.
void BookImport::SetProtection(int sheet, const SheetProtection& p) {
    impl_->Sheet(sheet).protection =
        Protection{p.contents, p.drawingObjects, p.scenarios, p.password};
}

void BookImport::SetWindow(int sheet, const SheetWindow& w) {
    SheetView& v = impl_->Sheet(sheet).view;
    v.selection = w.selection;
    v.activeRow = w.activeRow;
    v.activeColumn = w.activeColumn;
    v.scrollRow = w.scrollRow;
    v.scrollColumn = w.scrollColumn;
    v.freezePanes = w.freezePanes;
    v.freezeRow = w.freezeRow;
    v.freezeColumn = w.freezeColumn;
}

bool BookImport::AddName(const NameEntry& name) {
    // A name that Add refuses with a runtime error costs just that name; other exceptions pass
    // through to the caller.
    try {
        host::Names(impl_->book).Add(name.name, name.refersTo, name.visible);
        return true;
    } catch (const runtime::Error&) {
        return false;
    }
}

// Only kept here; Finish checks it against the sheets that were really added.
void BookImport::SetActiveSheet(int sheet) { impl_->active = sheet; }
void BookImport::SetOrigin(std::shared_ptr<FileOrigin> origin) {
    impl_->book->origin = std::move(origin);
}

Workbook BookImport::Finish() {
    auto& book = impl_->book;
    if (book->sheets.empty())
        runtime::Raise(runtime::err::Application,
                       "A workbook must contain at least one visible worksheet.");
    // Ended before the saved mark is set, because recording an entry makes the workbook dirty. No
    // cell events are raised.
    for (auto& c : impl_->changes) c->Done(false);
    impl_->changes.clear();
    // With three sheets, index 2 stands, while 3 or -1 falls back to 0.
    const int active =
        impl_->active >= 0 && size_t(impl_->active) < book->sheets.size() ? impl_->active : 0;
    book->active = book->sheets[size_t(active)];
    book->journal.SetSaved(true);
    Access::Books(impl_->app).push_back(book);
    Access::SetActiveWorkbook(impl_->app, book);
    // A result is derived, not a change: the workbook stays saved.
    for (auto [sheet, row, column] : impl_->uncomputed)
        calc::EngineOf(*book->sheets[size_t(sheet)])
            .ComputeCell(*book->sheets[size_t(sheet)], row, column);
    // Taken before the reset, which destroys the Impl that `book` refers into.
    Workbook result(book);
    // Emptied so that the destructor does not detach the finished workbook from its application
    // and its sheets.
    impl_.reset();
    return result;
}

}  // namespace host::exchange
