#pragma once
// What the calculation engine asks of the workbook model it calculates. The engine reads
// cells from the sheets' stores (model.h: cells by sheet and position) and goes through this
// interface for everything else: sheets and names by name, the calculation mode, the clock,
// and every store it makes. host implements it over an Application (host/calc_model.h);
// tests and benchmarks implement it over a few sheets of their own, without an Application.
//
// Dependency rule of calc/: it includes model.h, cell_store.h, geometry.h, shift.h, format/
// and runtime/, never application.h, range.h or worksheet.h; the host reaches the engine
// through Engine's members and the engine reaches the host through this interface only.

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/geometry.h"
#include "runtime/variant.h"

namespace runtime {
class Clock;
}

namespace host::format {
class FormatCache;
}

namespace host {
struct SheetData;
struct WorkbookData;
struct NameData;
struct FormulaData;
}  // namespace host

namespace host::calc {

class ModelAccess {
public:
    virtual ~ModelAccess() = default;

    // False under manual calculation: changes are not followed until it comes back.
    virtual bool AutomaticCalculation() const = 0;
    // The host's clock, for TODAY and NOW and for texts that read as a month and day; the
    // compiled number format codes, for TEXT.
    virtual const runtime::Clock& Clock() const = 0;
    virtual const format::FormatCache& FormatCodes() const = 0;

    // The sheet of `book` named `name` (letter case ignored), or null.
    virtual SheetData* SheetNamed(const WorkbookData& book, std::string_view name) const = 0;
    // The workbook name `name` of `book` (letter case ignored), or null.
    virtual const NameData* NameNamed(const WorkbookData& book, std::string_view name) const = 0;

    // The value a formula cell computed. A result is derived from the workbook, not a
    // change of it: nothing is recorded and no change is announced.
    virtual void StoreResult(SheetData& sheet, int row, int column,
                             const runtime::Variant& value) = 0;
    // A formula whose references followed moved cells or a renamed or deleted sheet; part of
    // the structural change that caused it.
    virtual void ReplaceFormula(SheetData& sheet, int row, int column,
                                std::shared_ptr<FormulaData> formula) = 0;
    // The same for the formula of the workbook name at `index` of `book.names`.
    virtual void ReplaceNameFormula(WorkbookData& book, size_t index, std::string formula) = 0;
    // Where a sheet's formula cells and array blocks stand after its rows or columns moved.
    virtual void MoveFormulaPlaces(SheetData& sheet, std::set<std::pair<int, int>> cells,
                                   std::vector<Rect> arrayBlocks) = 0;
};

}  // namespace host::calc
