#include "host/format/display_text.h"

#include "host/format/format_cache.h"
#include "host/format/number_format.h"
#include "host/model.h"
#include "host/mutation.h"

namespace host {

std::string GeneralText(const runtime::Variant& value) {
    return format::FormatValue(value, "General");
}

std::string DisplayText(const SheetData& sheet, int row, int column) {
    const Cell* c = sheet.cells.Find(row, column);
    if (!c || c->value.IsEmpty()) return std::string();
    return format::FormatValue(c->value, mutate::EffectiveStyle(sheet, row, column).numberFormat,
                               format::FormatCodesOf(sheet));
}

}  // namespace host
