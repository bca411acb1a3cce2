#include "host/format/display_text.h"

#include "host/format/format_cache.h"
#include "host/format/number_format.h"
#include "host/model.h"
#include "host/mutation.h"
#include "host/names_compare.h"
#include "host/calc/engine.h"

namespace host {

std::string GeneralText(const runtime::Variant& value) {
    return format::FormatValue(value, "General");
}

std::string DisplayText(const SheetData& sheet, int row, int column) {
    calc::Settle(sheet);
    const Cell* c = sheet.cells.Find(row, column);
    if (!c || c->value.IsEmpty()) return std::string();
    const std::string& code = mutate::EffectiveStyle(sheet, row, column).numberFormat;
    // A text under General or "@" shows as it stands: taken straight from the cell.
    const bool asItStands = code.empty() || code == "@" || code == "General" ||
                            (code.size() == 7 && SameName(code, "General"));
    if (c->value.IsText() && asItStands)
        return std::string(c->value.AsText());
    return format::FormatValue(c->value, code, format::FormatCodesOf(sheet));
}

}  // namespace host
