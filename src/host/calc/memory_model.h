#pragma once
// A small workbook of its own for the engine, without an Application: sheets in memory, the
// calculation mode and the clock as plain fields, and entries that tell the engine at once.
// Tests and benchmarks of the engine run on it; it also counts the results stored, so that
// they can see that every result goes through the model interface.

#include <memory>
#include <string>
#include <string_view>

#include "host/calc/engine.h"
#include "host/calc/model_access.h"
#include "host/format/format_cache.h"
#include "host/model.h"
#include "runtime/clock.h"

namespace host::calc {

class MemoryModel final : public ModelAccess {
public:
    // A workbook whose sheets are named Sheet1, Sheet2, ...
    explicit MemoryModel(int sheets = 1);
    MemoryModel(const MemoryModel&) = delete;
    MemoryModel& operator=(const MemoryModel&) = delete;

    Engine& engine() { return engine_; }
    WorkbookData& book() { return *book_; }
    SheetData& sheet(int index = 1) { return *book_->sheets.at(size_t(index - 1)); }

    // A constant, or a formula ("=..."; false when it does not parse), into one cell; the
    // engine hears of it as of any change.
    void SetValue(SheetData& sheet, int row, int column, const runtime::Variant& value);
    bool SetFormula(SheetData& sheet, int row, int column, std::string text);
    runtime::Variant ValueAt(const SheetData& sheet, int row, int column) const;
    // A workbook name that refers to a block of `sheet`.
    void AddName(std::string name, SheetData& sheet, const Rect& area);

    bool automatic = true;
    runtime::Clock clock = runtime::Clock::FixedAt(46000.5);
    format::FormatCache formatCodes;
    uint64_t resultsStored = 0;

    bool AutomaticCalculation() const override { return automatic; }
    const runtime::Clock& Clock() const override { return clock; }
    const format::FormatCache& FormatCodes() const override { return formatCodes; }
    SheetData* SheetNamed(const WorkbookData& book, std::string_view name) const override;
    const NameData* NameNamed(const WorkbookData& book, std::string_view name) const override;
    void StoreResult(SheetData& sheet, int row, int column, const runtime::Variant& value) override;
    void ReplaceFormula(SheetData& sheet, int row, int column,
                        std::shared_ptr<FormulaData> formula) override;
    void ReplaceNameFormula(WorkbookData& book, size_t index, std::string formula) override;
    void MoveFormulaPlaces(SheetData& sheet, std::set<std::pair<int, int>> cells,
                           std::vector<Rect> arrayBlocks) override;

private:
    std::shared_ptr<WorkbookData> book_;
    mutable Engine engine_;  // reading a value settles what was noted
};

}  // namespace host::calc
