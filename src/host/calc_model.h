#pragma once
// The host's side of the calculation engine: the model interface over an Application's
// workbooks, the engine itself, and the one place where the Application's change events
// reach the engine. Application owns one; nothing else creates an engine for the host.

#include <string_view>

#include "host/calc/engine.h"
#include "host/calc/model_access.h"
#include "host/evaluation.h"
#include "host/events.h"
#include "host/shift.h"

namespace host {

class Application;
class Worksheet;

class CalcModel final : public calc::ModelAccess {
public:
    explicit CalcModel(Application& app);
    CalcModel(const CalcModel&) = delete;
    CalcModel& operator=(const CalcModel&) = delete;

    calc::Engine& Engine() { return engine_; }
    // Evaluate of a formula text on `context`: a reference comes back as a Range.
    Evaluation Evaluate(const Worksheet& context, std::string_view text);

    bool AutomaticCalculation() const override;
    const runtime::Clock& Clock() const override;
    const format::FormatCache& FormatCodes() const override;
    SheetData* SheetNamed(const WorkbookData& book, std::string_view name) const override;
    const NameData* NameNamed(const WorkbookData& book, std::string_view name) const override;
    void StoreResult(SheetData& sheet, int row, int column, const runtime::Variant& value) override;
    void ReplaceFormula(SheetData& sheet, int row, int column,
                        std::shared_ptr<FormulaData> formula) override;
    void ReplaceNameFormula(WorkbookData& book, size_t index, std::string formula) override;
    void MoveFormulaPlaces(SheetData& sheet, std::set<std::pair<int, int>> cells,
                           std::vector<Rect> arrayBlocks) override;

private:
    Application& app_;
    calc::Engine engine_;
    Event<SheetData&, const Rect&>::Connection changed_;
    Event<SheetData&, const CellShift&>::Connection shifted_;
    Event<WorkbookData&, const std::string&, const std::string&>::Connection renamed_;
    Event<WorkbookData&, const std::string&>::Connection deleted_;
};

}  // namespace host
