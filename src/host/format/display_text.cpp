/*
 * Finds the text of a cell from its value and the number format of its style. DisplayText settles
 * the sheet, finds the cell and hands it to DisplayTextView, which avoids a copy where it can.
 */
#include "host/format/display_text.h"

#include "host/calc/engine.h"
#include "host/format/format_cache.h"
#include "host/format/format_code.h"
#include "host/format/number_format.h"
#include "host/model.h"
#include "host/mutation.h"

namespace host {

std::string GeneralText(const runtime::Variant& value) {
    return format::FormatValue(value, "General");
}

bool TextShowsAsItStands(std::string_view code) { return code == "@" || format::IsGeneralCode(code); }

std::string_view DisplayTextView(const SheetData& sheet, int row, int column, const Cell& cell,
                                 std::string& scratch) {
    if (cell.value.IsEmpty()) return {};
    // Style 0 means the cell has none of its own, so the inherited one decides.
    const uint32_t style = cell.style ? cell.style : mutate::InheritedStyleId(sheet, row, column);
    const std::string& code = sheet.book->styles.Get(style).numberFormat;
    // A text under General or "@" shows as it stands: taken straight from the cell.
    if (cell.value.IsText() && TextShowsAsItStands(code)) return cell.value.AsText();
    scratch = format::FormatValue(cell.value, code, format::FormatCodesOf(sheet));
    return scratch;
}

std::string DisplayText(const SheetData& sheet, int row, int column) {
    // Settling comes before the lookup, so that the cell is read with its results in place.
    calc::Settle(sheet);
    const Cell* c = sheet.cells.Find(row, column);
    if (!c) return std::string();
    std::string scratch;
    const std::string_view shown = DisplayTextView(sheet, row, column, *c, scratch);
    // Equal addresses mean the text was built in scratch and can be moved out; otherwise it is
    // copied from the cell.
    return shown.data() == scratch.data() ? std::move(scratch) : std::string(shown);
}

}  // namespace host
