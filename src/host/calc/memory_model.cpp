/*
 * Keeps a whole workbook in memory and runs a calculation engine over it. Edits go through
 * SetValue, SetFormula and AddName, which change the data first and then notify the engine;
 * ValueAt settles pending work before it reads. StoreResult and the Replace and Move methods only
 * write, without notifying the engine, so storing a result does not count as another edit. A
 * sheet's formulaCells must list the cells that hold formulas, so each edit updates it along with
 * the cell.
 */
#include "host/calc/memory_model.h"

#include "host/names_compare.h"

namespace host::calc {

MemoryModel::MemoryModel(int sheets) : book_(std::make_shared<WorkbookData>()), engine_(*this) {
    book_->name = "Book1";
    for (int i = 1; i <= sheets; ++i) {
        auto s = std::make_shared<SheetData>();
        // A plain pointer back to the book, which owns the sheet; a shared one would keep both
        // alive forever.
        s->book = book_.get();
        s->name = "Sheet" + std::to_string(i);
        book_->sheets.push_back(std::move(s));
    }
    // front() needs a sheet to exist, so `sheets` must be at least 1.
    book_->active = book_->sheets.front();
}

void MemoryModel::SetValue(SheetData& sheet, int row, int column, const runtime::Variant& value) {
    Cell& c = sheet.cells.Touch(row, column);
    c.value = value;
    c.formula.reset();
    // Must precede CellsChanged, so that the engine no longer finds a formula listed here.
    sheet.formulaCells.erase({row, column});
    engine_.CellsChanged(sheet, Rect::Cell(row, column));
}

bool MemoryModel::SetFormula(SheetData& sheet, int row, int column, std::string text) {
    std::shared_ptr<FormulaData> f = MakeFormula(std::move(text));
    // Refused before the cell is touched, so a text that doesn't parse leaves the old content in
    // place.
    if (!f->expr) return false;
    Cell& c = sheet.cells.Touch(row, column);
    c.value = {};
    c.formula = std::move(f);
    sheet.formulaCells.insert({row, column});
    // As the host does: a formula entered is computed, then its readers follow.
    engine_.Entered(sheet, row, column);
    engine_.CellsChanged(sheet, Rect::Cell(row, column));
    return true;
}

runtime::Variant MemoryModel::ValueAt(const SheetData& sheet, int row, int column) const {
    if (book_->calcPending) engine_.Settle(*book_);
    const Cell* c = sheet.cells.Find(row, column);
    return c ? c->value.ToVariant() : runtime::Variant();
}

void MemoryModel::AddName(std::string name, SheetData& sheet, const Rect& area) {
    NameData n;
    n.name = std::move(name);
    // Finds the shared pointer that owns the sheet; a sheet of another book leaves the name's
    // sheet unset.
    for (const auto& s : book_->sheets)
        if (s.get() == &sheet) n.sheet = s;
    n.areas = {area};
    book_->names.push_back(std::move(n));
    ++book_->generation;  // as the host's mutation door counts a change of names
    engine_.Recalculate(*book_);
}

SheetData* MemoryModel::SheetNamed(const WorkbookData& book, std::string_view name) const {
    for (const auto& s : book.sheets)
        if (SameName(s->name, name)) return s.get();
    return nullptr;
}

// The result points into book.names, so don't keep it across AddName.
const NameData* MemoryModel::NameNamed(const WorkbookData& book, std::string_view name) const {
    for (const NameData& n : book.names)
        if (SameName(n.name, name)) return &n;
    return nullptr;
}

void MemoryModel::StoreResult(SheetData& sheet, int row, int column,
                              const runtime::Variant& value) {
    ++resultsStored;
    // Writes only to a cell that already exists, and leaves its formula alone.
    if (Cell* c = sheet.cells.FindMutable(row, column)) c->value = value;
}

void MemoryModel::ReplaceFormula(SheetData& sheet, int row, int column,
                                 std::shared_ptr<FormulaData> formula) {
    if (Cell* c = sheet.cells.FindMutable(row, column)) c->formula = std::move(formula);
}

void MemoryModel::ReplaceNameFormula(WorkbookData& book, size_t index, std::string formula) {
    if (index < book.names.size()) book.names[index].formula = std::move(formula);
}

void MemoryModel::MoveFormulaPlaces(SheetData& sheet, std::set<std::pair<int, int>> cells,
                                    std::vector<Rect> arrayBlocks) {
    sheet.formulaCells = std::move(cells);
    sheet.arrayBlocks = std::move(arrayBlocks);
}

}  // namespace host::calc
