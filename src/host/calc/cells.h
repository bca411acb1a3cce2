#pragma once
// Cells with formulas and typed entries: the seam between Range and the calculation engine.

#include <memory>
#include <span>
#include <vector>

#include "host/cell_store.h"
#include "host/geometry.h"
#include "runtime/variant.h"

namespace host {
struct SheetData;
struct FormulaData;
namespace mutate {
class Change;
}
}

namespace host::calc {

// Writes row-major values into `area` the way the host reads typed entries: "" empties
// the cell, a text that begins with "=" becomes a formula, one that begins with "'" keeps the rest as a text, a
// cell formatted "@" keeps the text, other texts that read as numbers, percentages,
// logicals, error values or dates become those (a date or a percentage gives a General
// cell a matching format); a Date gives a General cell a date format.
// Plain values (no text or date) go from `source` into the store without a copy.
void WriteEntries(SheetData& sheet, const Rect& area, std::span<const runtime::Variant> source);

// The number format the host gives a General cell on entry of `formula`: a date format for
// DATE and TODAY, date and time for NOW, also through "+" and "-" (=DATE(2026,1,1)+7) and
// from a referenced cell that shows a date. Cells without General keep theirs. Part of
// `change`, whose sheet it formats.
void GiveEntryFormat(mutate::Change& change, const Rect& area, const FormulaData& formula);

// A cell's value as Range.Value reads it: a Date when its number format shows a date.
runtime::Variant ValueAsRead(const SheetData& sheet, const Cell& cell);

// The formula `text` (with "=") with its relative references moved by rows and columns.
std::string MoveRelative(const std::string& text, int rows, int columns);

// Gives the cell at (row, column) of the change's sheet the formula `source` copied from
// `rows` and `columns` away, its relative references moved by that offset, as a fill or a
// paste does; the formula is computed at once. An array formula's copy is kept as it is.
void PlaceCopiedFormula(mutate::Change& change, int row, int column,
                        const std::shared_ptr<FormulaData>& source, int rows, int columns);

}  // namespace host::calc
