#pragma once
// The calculation engine: evaluates formulas, brings formula cells up to date after changes
// before anything reads them (or when calculation comes back to automatic), moves references
// when rows and columns move, and answers Evaluate. It sees the workbook through ModelAccess
// (model_access.h), which the host implements; the host tells it of changes by calling
// CellsChanged, Shift, SheetRenamed and SheetDeleted.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "host/calc/dependencies.h"
#include "host/calc/formula.h"
#include "host/calc/model_access.h"
#include "host/geometry.h"
#include "host/shift.h"
#include "runtime/variant.h"

namespace host {

struct SheetData;
struct WorkbookData;

namespace calc {

// What an expression yields: a value (possibly an array) or a reference.
struct RefValue {
    SheetData* sheet;
    Rect rect;
    std::vector<Rect> more;  // the areas after the first of a union (A1,B2)
};
struct Value {
    runtime::Variant v;
    std::optional<RefValue> ref;
};

class Engine {
public:
  explicit Engine(ModelAccess& model);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Every formula of the workbook from its precedents up.
  void Recalculate(WorkbookData& book);
  // How many formulas the calculations so far have computed (benchmarks and tests read it).
  uint64_t Computed() const { return computed_; }
  // One formula cell (or the array block it belongs to), now.
  void ComputeCell(SheetData& sheet, int row, int column);

  // Evaluates `expr` with `sheet` as the sheet of unqualified references. With `at` (the
  // cell of an ordinary formula) a block read where one value is wanted gives its cell in
  // that row or column, as the host's implicit intersection does; without it (array
  // formulas, Evaluate) blocks are read as arrays.
  Value Evaluate(const Expr& expr, SheetData& sheet,
                 std::optional<std::pair<int, int>> at = std::nullopt);
  // Evaluate of a formula text (without "=") on `sheet`: plain arithmetic the short way,
  // #NAME? for a text that does not parse.
  Value EvaluateText(SheetData& sheet, std::string_view text);

  ModelAccess& Model() const { return model_; }

  // The host's changes: cells of `area` changed. Automatic calculation notes the area and
  // recomputes what reads it when something next reads the workbook (Settle), so that a run
  // of changes nobody reads in between costs what each change touches, not what they reach
  // again and again; manual calculation waits for Calculate.
  void CellsChanged(SheetData& sheet, const Rect& area);
  // A formula has just been placed at (row, column): computed at once under manual
  // calculation, with the noted changes under automatic.
  void Entered(SheetData& sheet, int row, int column);
  // Recomputes what the changes noted since the last time reach (the formulas that read the
  // changed cells, the formulas that read those, volatile formulas), each once, precedents
  // first.
  // Everything that reads results from outside the engine calls it first (calc::Settle).
  void Settle(WorkbookData& book);

  // A cell's value for a formula that reads it: computed first when it is pending.
  runtime::Variant CellValue(SheetData& sheet, int row, int column);
  // Computes the pending formulas inside `area` before a function reads the block.
  void EnsureComputed(SheetData& sheet, const Rect& area);

  // References of every formula of the workbook follow a row or column move of `sheet`.
  void Shift(SheetData& sheet, const CellShift& shift);
  // References written with a sheet's name follow its new name, or become #REF! when the
  // sheet is deleted; the workbook is recalculated.
  void SheetRenamed(WorkbookData& book, const std::string& oldName, const std::string& newName);
  void SheetDeleted(WorkbookData& book, const std::string& name);

private:
    struct Key {
        const SheetData* sheet;
        uint32_t cell;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const noexcept {
            return std::hash<const void*>()(k.sheet) ^ (size_t(k.cell) * 0x9E3779B97F4A7C15ull);
        }
    };
    enum State : uint8_t { Pending, Running, Done };

    Dependencies& DepsOf(WorkbookData& book);
    // Computes `seeds` and everything that depends on them, in dependency order.
    void Run(Dependencies& deps, const std::vector<Dependencies::Id>& seeds);
    void Store(SheetData& sheet, int row, int column, const FormulaData& formula, const Value& result);

    ModelAccess& model_;
    std::unordered_map<Key, State, KeyHash> states_;  // formula cells of the running recalculation
    bool recalculating_ = false;
    int depth_ = 0;
    uint64_t computed_ = 0;
    struct BookDeps {
        std::weak_ptr<WorkbookData> book;
        std::unique_ptr<Dependencies> deps;
        // What automatic calculation has not followed yet: areas written, formulas placed.
        std::vector<std::pair<SheetData*, Rect>> changed;
        std::vector<std::tuple<SheetData*, int, int>> entered;
        bool everything = false;  // what was noted can no longer be placed: recompute all
    };
    // Past this many noted changes the engine settles on its own, so that a long run of
    // writes nobody reads keeps bounded memory.
    static constexpr size_t kMaxNoted = 65536;
    // The book's index and noted changes, made anew for a book not seen before.
    BookDeps& Book(WorkbookData& book);
    // The book's index and noted changes if it has them; null otherwise.
    BookDeps* Noted(WorkbookData& book);
    // Marks the book as waiting for a settle, settling at once past kMaxNoted.
    void Waiting(WorkbookData& book, const BookDeps& d);
    std::unordered_map<const WorkbookData*, BookDeps> deps_;
    std::vector<uint32_t> mark_, local_;  // per formula id: the run that took it, its place
    uint32_t run_ = 0;
    // Marks the formulas on cycles among those Kahn's order left, and appends the others in
    // order; see Run.
    static void MarkCircular(const std::vector<uint32_t>& indegree, const std::vector<uint32_t>& start,
                             const std::vector<uint32_t>& next, std::vector<char>& circular,
                             std::vector<uint32_t>& order);
    // A formula on a circular reference shows 0.
    void ShowCircular(SheetData& sheet, int row, int column);
    // Replaces every formula of `book` for which change(formula, its sheet) gives a new one.
    void ChangeFormulas(
        WorkbookData& book,
        const std::function<std::shared_ptr<FormulaData>(const FormulaData&, const SheetData&)>& change);
    // Rewrites the text of every formula and formula name of `book` by rewrite(text, the
    // formula's sheet), then recalculates.
    void RewriteFormulas(WorkbookData& book,
                         const std::function<std::string(const std::string&, const std::string&)>& rewrite);
};

// The engine that calculates the workbook `sheet` belongs to (the host keeps one per
// application; host/calc_model.cpp). Error 91 for a sheet of a closed workbook.
Engine& EngineOf(const SheetData& sheet);

// Brings the results of the workbook `sheet` belongs to up to date before they are read:
// a flag test when nothing is waiting.
void Settle(const SheetData& sheet);

// The value a formula result leaves in one cell: an array's first element, a reference's
// first cell, 0 for an empty cell.
runtime::Variant CellResult(Engine& engine, const Value& v);

// The reference of `expr`'s text shifted by `shift` on `sheet` (relative and absolute parts
// alike); a reference into deleted cells becomes #REF!.
std::string ShiftFormulaText(const std::string& text, const std::string& formulaSheet,
                             const std::string& shiftedSheet, const CellShift& shift);

}  // namespace calc
}  // namespace host
