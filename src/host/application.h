#pragma once
// Application: the root of the embedded host's object model. It includes the handles its
// members return; the others (hyperlinks.h, format_conditions.h, cell_format.h, ...) are
// included where they are used.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/command_bars.h"
#include "host/evaluation.h"
#include "host/events.h"
#include "host/range.h"
#include "host/window.h"
#include "host/workbook.h"
#include "host/worksheet.h"
#include "host/worksheet_function.h"

namespace runtime {
class Clock;
}

namespace host {

struct WorkbookData;
struct SheetData;
struct ClipboardData;
struct CellShift;
class CalcModel;
namespace calc {
class Engine;
}
namespace format {
class FormatCache;
}
namespace internal {
struct ApplicationAccess;
}

enum XlCalculation { xlCalculationAutomatic = -4105, xlCalculationManual = -4135,
                     xlCalculationSemiautomatic = 2 };

class Application {
public:
    Application();  // on the system clock
    explicit Application(const runtime::Clock& clock);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    host::Workbooks Workbooks() { return host::Workbooks(this); }
    host::Workbook ActiveWorkbook() const;  // error 91 when no workbook is open
    host::Worksheet ActiveSheet() const;
    host::Range ActiveCell() const;
    host::Window ActiveWindow() const;

    // The selected object. Selection() raises error 438 when it is not a range (a shape).
    host::Range Selection() const;
    std::string SelectionTypeName() const;  // "Range" for cells
    // Selects a drawing object on the active sheet (a stand-in for shapes and charts).
    void SelectShape(const std::string& typeName = "Rectangle");

    host::Range Range(std::string_view address) const;  // on the active sheet unless qualified
    host::Range Range(const host::Range& cell1, const host::Range& cell2) const;
    host::Range Cells() const;
    host::Range Cells(int row, int column) const;
    host::Range Rows() const;
    host::Range Columns() const;
    host::Sheets Sheets() const;
    host::Sheets Worksheets() const;

    bool ScreenUpdating() const noexcept { return screenUpdating_; }
    void SetScreenUpdating(bool on);
    bool DisplayAlerts() const noexcept { return displayAlerts_; }
    void SetDisplayAlerts(bool on) noexcept { displayAlerts_ = on; }
    int Calculation() const noexcept { return calculation_; }
    void SetCalculation(int mode);

    // Nothing when the ranges do not meet; ranges on different sheets raise error 1004.
    std::optional<host::Range> Intersect(const host::Range& a, const host::Range& b) const;
    // Every cell once, in order of first appearance.
    host::Range Union(const host::Range& a, const host::Range& b) const;

    // Application.Evaluate: a name, a reference, or (with the calculation engine) a formula.
    Evaluation Evaluate(std::string_view expression) const;

    // The host's menus: "Worksheet Menu Bar" and the cell shortcut menu "cell".
    host::CommandBars CommandBars() const { return commandBars_; }
    // Worksheet functions for tools: CountA, CountIf, Text.
    host::WorksheetFunction WorksheetFunction() const { return host::WorksheetFunction(*this); }
    // Application.Text, the late-bound TEXT: an error value instead of raising.
    runtime::Variant Text(const runtime::Variant& value, const std::string& format) const;

    // --- events, raised synchronously
    Event<host::Worksheet, host::Range> SheetSelectionChange;
    // Raised by every change of cell content, after the change.
    Event<SheetData&, const Rect&> CellsChanged;
    // Raised after a row or column insertion or deletion has moved cells, once per shift, so
    // that formulas and whatever else keeps cell positions can follow.
    Event<SheetData&, const CellShift&> CellsShifted;
    // Raised after a sheet of `book` was renamed (old name, new name) or deleted (its name), so
    // that references written with its name can follow.
    Event<WorkbookData&, const std::string&, const std::string&> SheetRenamed;
    Event<WorkbookData&, const std::string&> SheetDeleted;
    // Raised when ScreenUpdating comes back on, so a front end repaints once.
    Event<> ScreenRefresh;

    // --- hooks that the front end installs
    // Asks the person to confirm a destructive step (deleting a sheet, merging over values);
    // with alerts off the host takes the default answer, proceeding.
    using AlertHandler = std::function<bool(const std::string& message)>;
    void SetAlertHandler(AlertHandler handler) { alertHandler_ = std::move(handler); }
    bool ConfirmAlert(const std::string& message) const;

    // --- custom lists (custom_lists.cpp), kept per user under ConfigDirectory()
    // Adds the texts as a list unless the same list exists. A range gives one list per
    // column when it has at least as many rows as columns, else one per row, unless byRow
    // says which.
    void AddCustomList(const std::vector<std::string>& list);
    void AddCustomList(const host::Range& list, std::optional<bool> byRow = std::nullopt);
    int CustomListCount() const;
    std::vector<std::string> GetCustomListContents(int index) const;  // from 1; error 9
    // The number of the list equal to `list` (letter case ignored), or 0.
    int GetCustomListNum(const std::vector<std::string>& list) const;
    // --- the clipboard (clipboard.cpp): false when empty
    bool CutCopyMode() const;
    void SetCutCopyMode(bool keep);

    // The calculation engine: formulas, recalculation, Evaluate of formulas.
    calc::Engine& CalcEngine() const;
    // The clock this host reads for TODAY, NOW, typed dates and the tools' Date.
    runtime::Clock& Clock() const { return *clock_; }

private:
    // The host's own files reach the members below through internal/application_access.h.
    friend struct internal::ApplicationAccess;
    Evaluation EvaluateOn(const host::Worksheet& context, std::string_view expression) const;

    std::vector<std::shared_ptr<WorkbookData>> books_;
    std::weak_ptr<WorkbookData> activeBook_;
    int lastBookNumber_ = 0;
    bool screenUpdating_ = true;
    bool displayAlerts_ = true;
    int calculation_ = xlCalculationAutomatic;
    std::optional<std::string> shapeSelection_;  // type name of a selected drawing object
    AlertHandler alertHandler_;
    host::CommandBars commandBars_;
    std::shared_ptr<ClipboardData> clipboard_;
    std::unique_ptr<runtime::Clock> clock_;
    std::unique_ptr<format::FormatCache> formatCodes_;  // the compiled number format codes
    std::unique_ptr<CalcModel> calc_;  // last: it detaches from the events above first
};

}  // namespace host
