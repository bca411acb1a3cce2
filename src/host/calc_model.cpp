/*
 * Connects the calculation engine to an Application. Events of the application about changed,
 * shifted, renamed and deleted things are passed on to the engine, and the engine's questions and
 * stores are answered from the workbook data. The functions at the end lead the other way, from a
 * sheet through its book and application to the engine.
 */
#include "host/calc_model.h"

#include "host/application.h"
#include "host/format/format_cache.h"
#include "host/model.h"
#include "host/mutation.h"
#include "host/names_compare.h"
#include "host/range.h"
#include "runtime/clock.h"
#include "runtime/error.h"

namespace host {

namespace {

// Finds the shared pointer that owns a sheet known only by address, since a Range is built from
// the owner. Null when the sheet has no book or is no longer in its list.
std::shared_ptr<SheetData> Owning(SheetData* sheet) {
    if (sheet->book)
        for (const auto& s : sheet->book->sheets)
            if (s.get() == sheet) return s;
    return nullptr;
}

}  // namespace

// The handlers capture `this`, so the model must stay at its address while they are attached.
// engine_ is already built when the first one is.
CalcModel::CalcModel(Application& app) : app_(app), engine_(*this) {
    changed_ = app.CellsChanged.Attach(
        [this](SheetData& sheet, const Rect& area) { engine_.CellsChanged(sheet, area); });
    shifted_ = app.CellsShifted.Attach(
        [this](SheetData& sheet, const CellShift& s) { engine_.Shift(sheet, s); });
    renamed_ = app.SheetRenamed.Attach(
        [this](WorkbookData& book, const std::string& from, const std::string& to) {
            engine_.SheetRenamed(book, from, to);
        });
    deleted_ = app.SheetDeleted.Attach(
        [this](WorkbookData& book, const std::string& name) { engine_.SheetDeleted(book, name); });
}

Evaluation CalcModel::Evaluate(const Worksheet& context, std::string_view text) {
    calc::Value v = engine_.EvaluateText(*context.Data(), text);
    // A result without a reference is a plain value; one with a reference becomes a Range of its
    // first block followed by the further ones, in order.
    if (!v.ref) return Evaluation{std::nullopt, v.v};
    std::vector<Rect> areas{v.ref->rect};
    areas.insert(areas.end(), v.ref->more.begin(), v.ref->more.end());
    if (auto owner = Owning(v.ref->sheet)) return Evaluation{Range(owner, areas), {}};
    // The sheet referred to is not in its book's list, so no Range can be made and the result is
    // #REF!.
    return Evaluation{std::nullopt, runtime::ErrorValue::Ref};
}

bool CalcModel::AutomaticCalculation() const {
    // Any mode other than automatic counts as manual for the engine.
    return app_.Calculation() == xlCalculationAutomatic;
}

const runtime::Clock& CalcModel::Clock() const { return app_.Clock(); }

const format::FormatCache& CalcModel::FormatCodes() const { return format::FormatCodesOf(app_); }

SheetData* CalcModel::SheetNamed(const WorkbookData& book, std::string_view name) const {
    for (const auto& s : book.sheets)
        if (SameName(s->name, name)) return s.get();
    return nullptr;
}

// The pointer leads to the entry in book.names itself, so it must not be kept across a change of
// that list.
const NameData* CalcModel::NameNamed(const WorkbookData& book, std::string_view name) const {
    for (const NameData& n : book.names)
        if (SameName(n.name, name)) return &n;
    return nullptr;
}

void CalcModel::StoreResult(SheetData& sheet, int row, int column, const runtime::Variant& value) {
    // Sets the value directly, without raising CellsChanged, which would bring the engine its own
    // result back as a change. When there is no cell to write to, the result is dropped.
    if (Cell* c = mutate::EngineCell(sheet, row, column)) c->value = value;
}

void CalcModel::ReplaceFormula(SheetData& sheet, int row, int column,
                               std::shared_ptr<FormulaData> formula) {
    if (Cell* c = mutate::EngineCell(sheet, row, column)) c->formula = std::move(formula);
}

void CalcModel::ReplaceNameFormula(WorkbookData& book, size_t index, std::string formula) {
    // An index past the end is ignored. Only the text of the name's formula is replaced.
    if (index < book.names.size()) book.names[index].formula = std::move(formula);
}

void CalcModel::MoveFormulaPlaces(SheetData& sheet, std::set<std::pair<int, int>> cells,
                                  std::vector<Rect> arrayBlocks) {
    // Both collections are replaced as a whole, so the caller must pass every place and not just
    // those that moved.
    sheet.formulaCells = std::move(cells);
    sheet.arrayBlocks = std::move(arrayBlocks);
}

namespace calc {

void Settle(const SheetData& sheet) {
    WorkbookData* book = sheet.book;
    // Does nothing unless the book has calculation pending, which keeps the call cheap for a
    // reader of values. A sheet without a book or an application is left as it is.
    if (book && book->calcPending && book->app) book->app->CalcEngine().Settle(*book);
}

Engine& EngineOf(const SheetData& sheet) {
    // The result is a reference and cannot be null, so a sheet without a book or an application
    // raises an error instead.
    if (!sheet.book || !sheet.book->app) runtime::Raise(runtime::err::ObjectRequired);
    return sheet.book->app->CalcEngine();
}

}  // namespace calc

}  // namespace host
