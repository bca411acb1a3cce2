// What a workbook writer sees of a workbook (exchange.h).

#include "host/calc/cells.h"
#include "host/calc/engine.h"
#include "host/calc/formula.h"
#include "host/exchange.h"
#include "host/model.h"
#include "host/mutation.h"

namespace host::exchange {

namespace {
const std::string kNoFormula;
}

const WorkbookData* BookOf(const SheetData& sheet) { return sheet.book; }
uint32_t SheetIdOf(const SheetData& sheet) { return sheet.id; }
const WorkbookData* BookOf(const Workbook& book) { return book.Data().get(); }

std::string MoveFormula(const std::string& text, int rows, int columns) {
    return calc::MoveRelative(text, rows, columns);
}

std::string ShiftFormula(const std::string& text, const std::string& formulaSheet,
                         const std::string& shiftedSheet, const CellShift& shift) {
    return calc::ShiftFormulaText(text, formulaSheet, shiftedSheet, shift);
}

BookExport::BookExport(const Workbook& book) : book_(book.Data()) {}

std::vector<SheetEntry> BookExport::Sheets() const {
    std::vector<SheetEntry> out;
    for (const auto& s : book_->sheets)
        out.push_back({s->name, s->kind == SheetKind::Chart, s->id});
    return out;
}

int BookExport::ActiveSheet() const {
    auto active = book_->active.lock();
    for (size_t i = 0; i < book_->sheets.size(); ++i)
        if (book_->sheets[i] == active) return int(i);
    return 0;
}

const Style& BookExport::StyleOf(uint32_t id) const { return book_->styles.Get(id); }

void BookExport::ForEachRow(
    int sheet, const std::function<void(int, const std::vector<CellEntry>&)>& f) const {
    calc::Settle(*book_->sheets.at(size_t(sheet)));
    const CellStore& cells = book_->sheets.at(size_t(sheet))->cells;
    std::vector<CellEntry> row;
    std::vector<runtime::Variant> values;  // the row's values, for the entries to point at
    for (int r = 1; r <= cells.LastRow(); ++r) {
        const CellStore::Row* entries = cells.RowAt(r);
        if (!entries || entries->empty()) continue;
        row.clear();
        values.clear();
        values.reserve(entries->size());  // no reallocation below: the pointers stay good
        for (const CellStore::Entry& cell : *entries) {
            values.push_back(cell.value.ToVariant());
            row.push_back(
                {int(cell.column), &values.back(), cell.formula ? &cell.formula->text : &kNoFormula,
                 cell.formula && cell.formula->arrayBlock ? &*cell.formula->arrayBlock : nullptr,
                 cell.style});
        }
        f(r, row);
    }
}

std::optional<Rect> BookExport::UsedBounds(int sheet) const {
    return book_->sheets.at(size_t(sheet))->cells.Bounds();
}
const LineMap<uint32_t>& BookExport::RowStyles(int sheet) const {
    return book_->sheets.at(size_t(sheet))->rowStyles;
}
const LineMap<uint32_t>& BookExport::ColumnStyles(int sheet) const {
    return book_->sheets.at(size_t(sheet))->columnStyles;
}
const LineMap<double>& BookExport::ColumnWidths(int sheet) const {
    return book_->sheets.at(size_t(sheet))->columnWidths;
}
const LineMap<bool>& BookExport::HiddenRows(int sheet) const {
    return book_->sheets.at(size_t(sheet))->hiddenRows;
}
const LineMap<bool>& BookExport::HiddenColumns(int sheet) const {
    return book_->sheets.at(size_t(sheet))->hiddenColumns;
}
const std::vector<Rect>& BookExport::Merges(int sheet) const {
    return book_->sheets.at(size_t(sheet))->merges;
}
const std::vector<HyperlinkData>& BookExport::Hyperlinks(int sheet) const {
    return book_->sheets.at(size_t(sheet))->hyperlinks.All();
}
const std::vector<FormatConditionData>& BookExport::Conditions(int sheet) const {
    return book_->sheets.at(size_t(sheet))->formatConditions;
}

SheetProtection BookExport::Protection(int sheet) const {
    const host::Protection& p = book_->sheets.at(size_t(sheet))->protection;
    return {p.contents, p.drawingObjects, p.scenarios, p.password};
}

SheetWindow BookExport::Window(int sheet) const {
    const SheetView& v = book_->sheets.at(size_t(sheet))->view;
    return {v.selection,    v.activeRow,   v.activeColumn, v.scrollRow,
            v.scrollColumn, v.freezePanes, v.freezeRow,    v.freezeColumn};
}

std::vector<NameEntry> BookExport::Names() const {
    std::vector<NameEntry> out;
    host::Names names(book_);
    for (const NameData& n : book_->names)
        out.push_back({n.name, names.Item(n.name).RefersTo(), n.visible});
    return out;
}

const Journal& BookExport::Changes() const { return book_->journal; }
FileOrigin* BookExport::Origin() const { return book_->origin.get(); }
void BookExport::SetOrigin(std::shared_ptr<FileOrigin> origin) const {
    book_->origin = std::move(origin);
}
void BookExport::MarkSaved() const { book_->journal.SetSaved(true); }

}  // namespace host::exchange
