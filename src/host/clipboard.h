#pragma once
// What Range.Copy leaves on the host's clipboard: a snapshot of the copied block, its
// formats by value (so that it pastes into any workbook) and its merged areas.

#include <memory>
#include <optional>
#include <vector>

#include "host/geometry.h"
#include "host/line_map.h"
#include "host/model.h"
#include "host/mutation.h"

namespace host {

struct ClipboardData {
    struct Item {
        int row, column;  // from the block's top-left, 0-based
        runtime::Variant value;
        std::shared_ptr<FormulaData> formula;
        Style style;
        bool ownStyle;  // false: the cell showed its row's, column's or sheet's format
        int fromRow, fromColumn;  // where it was copied from: a formula moves by the distance
    };
    Rect area;
    std::vector<Item> items;
    std::vector<Rect> merges;  // relative to the top-left, 0-based
    std::optional<Style> wholeStyle;  // the whole sheet was copied
    LineMap<Style> lineStyles;        // whole rows or columns: their formats, 0-based
};

ClipboardData TakeSnapshot(const SheetData& sheet, const Rect& area);
// Several areas that share the same rows (or the same columns) are copied packed together,
// side by side (one below the other) in the order of the sheet; others raise error 1004.
ClipboardData TakeSnapshot(const SheetData& sheet, const std::vector<Rect>& areas);
// The block turned over its diagonal (PasteSpecial's Transpose); 1004 for whole rows or
// columns and for array formulas.
ClipboardData Transposed(const ClipboardData& clip);
// The copy as plain values: no formulas (array elements included), dates as their serials.
ClipboardData ValuesOf(const ClipboardData& clip);

// Lands copies of array formulas: the cells copied from one block by one offset become one
// new block, its relative references moved by that offset, registered and computed as
// Range.FormulaArray does, as part of `change`.
class ArrayCopies {
public:
    explicit ArrayCopies(mutate::Change& change) : change_(change) {}
    // The cell at (row, column) takes its part of the array `source`, copied from `rows` and
    // `columns` away.
    void Add(int row, int column, const std::shared_ptr<FormulaData>& source, int rows, int columns);
    // Makes the blocks; call once every cell is in place.
    void Place();

private:
    struct Block {
        std::shared_ptr<FormulaData> source;
        int rows, columns;
        Rect area;
    };
    mutate::Change& change_;
    std::vector<Block> blocks_;
};

// A formula copied from `rows` and `columns` away: an array formula joins `arrays`, any other
// is placed at once.
void PlaceCopy(mutate::Change& change, ArrayCopies& arrays, int row, int column,
               const std::shared_ptr<FormulaData>& source, int rows, int columns);

// All: values, formulas, formats and merges; Formulas: values and formulas; Values: what the
// cells show, never a formula; Formats: formats and merges. None touches links or conditions.
enum class PastePart { All, Formats, Values, Formulas };
// How many times a paste repeats the copy, down and across, side by side from its top-left.
struct PasteCopies {
    int down = 1, across = 1;
};
// With `skipBlanks` the blank cells of the copy leave the cells under them as they are.
void PasteSnapshot(const ClipboardData& clip, SheetData& sheet, int row, int column, PastePart part,
                   bool skipBlanks = false, PasteCopies copies = {});
// The copies each destination area takes: a whole multiple of the copy's rows (columns)
// repeats it, anything else takes one; with several areas each must take whole copies, or
// error 1004 `failure`.
std::vector<std::pair<Rect, PasteCopies>> PastePlan(const Rect& source, const std::vector<Rect>& destination,
                                                    const char* failure);
// Pastes into every area of `destination` by its plan; with several areas, every refusal is
// found before anything changes.
void PasteInto(const ClipboardData& clip, SheetData& sheet, const std::vector<Rect>& destination,
               PastePart part, bool skipBlanks, const char* failure);
// PasteSpecial's Operation (add 2, subtract 3, multiply 4, divide 5) on the values: each
// number of the copy, a blank counting as 0, is combined with the number under it (an empty
// cell or a text that reads as a number counting as that number); a text, logical or error
// of the copy replaces what is under it; a text under a number stays; a formula under it
// becomes "=(formula)<op>number"; a formula of the copy gives its value.
void PasteOperation(const ClipboardData& clip, SheetData& sheet, int row, int column, int operation,
                    bool skipBlanks, PasteCopies copies = {});

}  // namespace host
