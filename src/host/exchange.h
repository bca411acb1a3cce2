#pragma once
// The host's side of workbook files: what a file reader and writer (src/io) may do to and see
// of a workbook, and nothing more. A reader builds a new workbook through BookImport, whose
// writes go through the mutation door and leave the workbook saved (not dirty); a writer reads
// one through BookExport. Neither learns how the host stores cells, and the host never learns a
// file format: whatever a file holds that the host does not model stays with the reader, in a
// FileOrigin the workbook carries for the writer.
//
// Dependency rule: this header includes only the host's plain data headers; src/io includes
// this header and application.h, never model.h.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/geometry.h"
#include "host/journal.h"
#include "host/line_map.h"
#include "host/password_hash.h"
#include "host/sheet_attachments.h"
#include "host/shift.h"
#include "host/style.h"
#include "host/workbook.h"
#include "runtime/variant.h"

namespace host {

class Application;
struct WorkbookData;
struct SheetData;

namespace exchange {

// What a file reader keeps of a workbook beyond the host's model, handed back to its writer.
struct FileOrigin {
    virtual ~FileOrigin() = default;
};

// A sheet's protection as the host keeps it.
struct SheetProtection {
    bool contents = false, drawingObjects = false, scenarios = false;
    PasswordHash password;
    friend bool operator==(const SheetProtection&, const SheetProtection&) = default;
};

// A sheet's window state: selection, scroll position, frozen panes.
struct SheetWindow {
    std::vector<Rect> selection{Rect::Cell(1, 1)};
    int activeRow = 1, activeColumn = 1;
    int scrollRow = 1, scrollColumn = 1;
    bool freezePanes = false;
    int freezeRow = 1, freezeColumn = 1;
    friend bool operator==(const SheetWindow&, const SheetWindow&) = default;
};

struct NameEntry {
    std::string name;
    std::string refersTo;  // "=Sheet1!$A$1" or any formula text
    bool visible = true;
};

// Builds a new workbook of `app`. Sheets are numbered from 0 in the order they are added.
// Nothing is visible to the person until Finish; a builder dropped unfinished closes its
// workbook again.
class BookImport {
  public:
    BookImport(Application& app, const std::string& name);
    ~BookImport();
    BookImport(const BookImport&) = delete;
    BookImport& operator=(const BookImport&) = delete;

    // The number of a format in the new workbook's table (equal formats share one).
    uint32_t AddStyle(const Style& style);
    int AddSheet(const std::string& name, bool chart);

    // Cells, given row by row and left to right within a row, for speed.
    void SetValue(int sheet, int row, int column, const runtime::Variant& value, uint32_t style);
    // A formula as written ("=A1*2") with its last result; `block` for an array formula, given
    // once for its whole block with the result of its first cell.
    void SetFormula(int sheet, int row, int column, const std::string& formula,
                    const runtime::Variant& result, uint32_t style,
                    const std::optional<Rect>& block = std::nullopt);
    // The result of a cell of an array block already given.
    void SetArrayResult(int sheet, int row, int column, const runtime::Variant& result,
                        uint32_t style);

    void SetRowStyle(int sheet, int row, uint32_t style);
    void SetColumnStyle(int sheet, int column, uint32_t style);
    void SetColumnWidth(int sheet, int column, double width);
    void HideRow(int sheet, int row);
    void HideColumn(int sheet, int column);
    void Merge(int sheet, const Rect& area);
    void AddHyperlink(int sheet, const HyperlinkData& link);
    void AddCondition(int sheet, const FormatConditionData& condition);
    void SetProtection(int sheet, const SheetProtection& protection);
    void SetWindow(int sheet, const SheetWindow& window);
    // False when the host refuses the name (it is then left to the reader to keep).
    bool AddName(const NameEntry& name);
    void SetActiveSheet(int sheet);
    void SetOrigin(std::shared_ptr<FileOrigin> origin);

    // Opens the workbook among the application's workbooks, active and saved.
    Workbook Finish();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The workbook a sheet told of by an event (Application::CellsShifted) belongs to, and its
// number there (SheetEntry::id), so a reader can follow row and column moves in what it keeps.
const WorkbookData* BookOf(const SheetData& sheet);
uint32_t SheetIdOf(const SheetData& sheet);
const WorkbookData* BookOf(const Workbook& book);

// Formula text ("=...") as the host moves it: copied `rows` down and `columns` right (the
// cells of a shared formula), or with its references into `shiftedSheet` following a row or
// column move (a deleted reference becomes #REF!), as the host rewrites cell formulas.
std::string MoveFormula(const std::string& text, int rows, int columns);
std::string ShiftFormula(const std::string& text, const std::string& formulaSheet,
                         const std::string& shiftedSheet, const CellShift& shift);

// One sheet as a writer sees it.
struct SheetEntry {
    std::string name;
    bool chart = false;
    uint32_t id = 0;  // the host's number of the sheet, stable while the workbook is open
};

// A cell as a writer sees it: value (a formula's last result), formula text ("" for a
// constant), array block of an array formula's cell, format number.
struct CellEntry {
    int column;
    const runtime::Variant* value;
    const std::string* formula;
    const Rect* arrayBlock;
    uint32_t style;
};

// Reads a workbook for a writer.
class BookExport {
  public:
    explicit BookExport(const Workbook& book);

    std::vector<SheetEntry> Sheets() const;
    int ActiveSheet() const;
    const Style& StyleOf(uint32_t id) const;
    // f(row, cells of the row in column order), for the rows that hold cells.
    void ForEachRow(int sheet,
                    const std::function<void(int, const std::vector<CellEntry>&)>& f) const;
    std::optional<Rect> UsedBounds(int sheet) const;
    const LineMap<uint32_t>& RowStyles(int sheet) const;
    const LineMap<uint32_t>& ColumnStyles(int sheet) const;
    const LineMap<double>& ColumnWidths(int sheet) const;
    const LineMap<bool>& HiddenRows(int sheet) const;
    const LineMap<bool>& HiddenColumns(int sheet) const;
    const std::vector<Rect>& Merges(int sheet) const;
    const std::vector<HyperlinkData>& Hyperlinks(int sheet) const;
    const std::vector<FormatConditionData>& Conditions(int sheet) const;
    SheetProtection Protection(int sheet) const;
    SheetWindow Window(int sheet) const;
    std::vector<NameEntry> Names() const;

    // The journal, to tell what changed since the workbook was opened.
    const Journal& Changes() const;
    FileOrigin* Origin() const;
    void SetOrigin(std::shared_ptr<FileOrigin> origin) const;
    // Marks the workbook saved, as a successful save does.
    void MarkSaved() const;

  private:
    std::shared_ptr<WorkbookData> book_;
};

}  // namespace exchange
}  // namespace host
