#pragma once
// Range: a small value, a sheet handle plus a list of rectangular areas in order. Row, column
// and counts of a multi-area range are those of its first area, as in the real host; Count
// and enumeration cover every area, area by area, row by row within an area.

#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/area_list.h"
#include "host/format_constants.h"
#include "host/geometry.h"
#include "runtime/variant.h"

namespace host {

struct SheetData;
class Worksheet;
class Name;
class Interior;
class Font;
class Border;
class Borders;
class FormatConditions;
class CellValue;

// Directions of Range.End.
enum XlDirection { xlDown = -4121, xlToLeft = -4159, xlToRight = -4161, xlUp = -4162 };

class Range {
public:
    // What the range counts and enumerates: cells, or the rows or columns of Rows()/Columns().
    enum class Span { Cells, Rows, Columns };

    Range(std::shared_ptr<SheetData> sheet, const Rect& area);
    Range(std::shared_ptr<SheetData> sheet, const std::vector<Rect>& areas);

    // --- identity and shape
    host::Worksheet Parent() const;
    host::Worksheet Worksheet() const;
    int AreaCount() const noexcept { return int(count_) + 1; }
    Rect Area(int index0) const;  // 0-based
    std::vector<Rect> AreaRects() const;
    std::vector<Range> Areas() const;
    Rect FirstArea() const { return Area(0); }
    Span GetSpan() const noexcept { return span_; }
    // Whether an area of whole lines stands for rows: a whole-sheet rectangle is both, and is
    // taken as columns when the range came from EntireColumn or Columns.
    bool AsRows(const Rect& area) const noexcept;

    int64_t CountLarge() const;
    long Count() const;
    int Row() const { return FirstArea().row1; }
    int Column() const { return FirstArea().column1; }
    std::string Address(bool rowAbsolute = true, bool columnAbsolute = true) const;

    // --- navigation
    Range Rows() const;
    Range Columns() const;
    Range Rows(int index) const;                 // index relative to the first area
    Range Columns(int index) const;
    Range Rows(std::string_view span) const;     // "1:3", relative to the first area
    Range Columns(std::string_view span) const;  // "A:B", relative to the first area
    Range Cells() const { return WithSpan(Span::Cells); }
    Range Cells(int index) const;  // row by row in the first area, continuing downward
    Range Cells(int row, int column) const;
    Range Item(int index) const;  // a cell, or a row or column of Rows() / Columns()
    Range Item(int row, int column) const { return Cells(row, column); }
    Range Resize(std::optional<int> rows, std::optional<int> columns = std::nullopt) const;
    Range Offset(int rows, int columns = 0) const;
    Range End(XlDirection direction) const;
    Range EntireRow() const;
    Range EntireColumn() const;
    // A reference relative to this range's top-left cell: Range("A1") is that cell.
    Range RangeAt(std::string_view address) const;

    // --- content
    runtime::Variant Value() const;  // one cell: its value; a block: a 2-D array
    // A cell of the first area as Value reads it, without building a Variant: its stored value
    // and whether Value gives it as a Date (a number shown as a date).
    struct StoredValue {
        int row;
        int column;
        const CellValue* value;
        bool date;
    };
    // The first area's cells that hold a value, row by row, left to right, into `out` (cleared
    // first); the others read as Empty. The pointers hold until the sheet next changes.
    void ReadStoredValues(std::vector<StoredValue>& out) const;
    // The text such a cell shows, as Text reads it: a text shown as it stands is a view of the
    // cell (it holds as the pointer does), any other text is built in `scratch`.
    std::string_view ShownText(const StoredValue& cell, std::string& scratch) const;
    void SetValue(const runtime::Variant& value);
    std::string Text() const;
    void Clear();
    void ClearContents();

    // --- number format (stored per cell here; row, column and sheet levels join it later)
    std::string NumberFormat() const;
    void SetNumberFormat(const std::string& format);

    // --- formats, merges, links, conditional formats, row and column edits, clipboard
    // Formats (range_formats.cpp); reading gives the first cell's.
    std::string NumberFormatLocal() const;
    void SetNumberFormatLocal(const std::string& format);
    int HorizontalAlignment() const;
    void SetHorizontalAlignment(int alignment);
    int VerticalAlignment() const;
    void SetVerticalAlignment(int alignment);
    host::Interior Interior() const;
    host::Font Font() const;
    host::Borders Borders() const;
    host::Border Borders(int index) const;
    // Merged areas (merges.cpp). Merging over values asks first (ConfirmAlert) and keeps the
    // upper-left value only; with alerts off it proceeds.
    void Merge(bool across = false) const;
    void UnMerge() const;
    bool MergeCells() const;  // some cell of the range lies in a merged area
    void SetMergeCells(bool merge) const;
    Range MergeArea() const;  // the merged area of the first cell, or that cell
    host::FormatConditions FormatConditions() const;
    // Row and column edits (row_column_edit.cpp). Without a shift the host decides from the
    // shape: entire rows and columns move as such, a block no taller than wide shifts down
    // (up), another one right (left).
    void Insert(std::optional<int> shift = std::nullopt) const;
    void Delete(std::optional<int> shift = std::nullopt) const;
    // Only for entire rows or columns (error 1004 otherwise).
    bool Hidden() const;
    void SetHidden(bool hidden) const;
    // xlCellTypeVisible, or xlCellTypeConstants or xlCellTypeFormulas with XlSpecialCellsValue
    // bits (all without);
    // error 1004 "No cells were found." when nothing matches. A single cell searches the
    // used range, as the host does.
    Range SpecialCells(int type, std::optional<int> value = std::nullopt) const;
    // The clipboard (clipboard.cpp).
    void Copy() const;                         // onto the clipboard
    void Copy(const Range& destination) const;  // values, formats and merges, at once
    void PasteSpecial(int paste = xlPasteAll, int operation = xlPasteSpecialOperationNone,
                      bool skipBlanks = false, bool transpose = false) const;
    // Column widths in characters of the standard font (autofit.cpp).
    void AutoFit() const;
    double ColumnWidth() const;
    void SetColumnWidth(double width) const;
    // Fills (autofill.cpp). The destination holds this range and extends it one way.
    void AutoFill(const Range& destination, int type = xlFillDefault) const;
    void FillDown() const;
    void FillRight() const;

    // --- formulas, arrays, replace
    // "=..." of a formula cell; a constant's text otherwise ("" for an empty cell). A block
    // of the first area gives a 2-D array (1-based) of those texts.
    runtime::Variant Formula() const;
    // Every cell of every area: a text beginning with "=" becomes a formula (relative
    // references follow each cell, as when the host fills a block), anything else is entered
    // as through SetValue. An array gives each cell of the first area its own element (an
    // element beyond a smaller array is #N/A, a single row or column repeats).
    void SetFormula(const runtime::Variant& formula);
    bool HasFormula() const;
    // The array formula the first cell belongs to; nothing when it belongs to none.
    std::optional<std::string> FormulaArray() const;
    // One array formula over the first area: each cell shows its element of the result.
    // Error 1004 when the block cuts through another array formula.
    void SetFormulaArray(const std::string& formula);
    bool HasArray() const;
    // The whole block of the array formula that holds the first cell; error 1004 when none.
    Range CurrentArray() const;
    // Every occurrence of `what` (letter case ignored) in texts and formulas of the cells
    // becomes `replacement`; an array block is rewritten as one formula. True when done.
    bool Replace(const std::string& what, const std::string& replacement);

    // --- selection and names
    void Select() const;
    void Activate() const;
    host::Name GetName() const;
    void SetName(const std::string& name) const;

    // --- enumeration of the cells (or rows, or columns)
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Range;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Range;

        Iterator(const host::Range* range, int area, int64_t offset);
        Range operator*() const;
        Iterator& operator++();
        Iterator operator++(int) {
            Iterator t = *this;
            ++*this;
            return t;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) {
            return a.area_ == b.area_ && a.offset_ == b.offset_;
        }

    private:
        void SkipEmptyAreas();
        const host::Range* range_;
        int area_;
        int64_t offset_;
    };
    Iterator begin() const;
    Iterator end() const;

    // --- internal
    const std::shared_ptr<SheetData>& Sheet() const;  // raises when the sheet is deleted
    const std::shared_ptr<SheetData>& SheetHandle() const noexcept { return sheet_; }
    // Every cell of `other` not yet in this range appended, in order; used by Union.
    Range Appended(const Range& other) const;
    bool SameSheet(const Range& other) const noexcept { return sheet_ == other.sheet_; }

private:
    Range WithSpan(Span span) const;
    int64_t ItemsInArea(const Rect& area) const;
    Range ItemOfArea(const Rect& area, int64_t offset) const;
    void AppendArea(const Rect& area);

    std::shared_ptr<SheetData> sheet_;
    std::shared_ptr<AreaList> list_;  // the areas before the last; shared by copies
    size_t count_ = 0;                // how many of list_ belong to this range
    Rect last_;                       // the last area
    Span span_ = Span::Cells;
    Span entire_ = Span::Cells;  // taken as EntireRow (Rows) or EntireColumn (Columns)
};

}  // namespace host
