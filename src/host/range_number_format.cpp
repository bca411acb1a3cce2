/*
 * Reads a number format code from the first area's top-left cell, and writes one to the whole of
 * each area.
 */
#include "host/format/number_format.h"
#include "host/model.h"
#include "host/mutation.h"
#include "host/range.h"
#include "runtime/error.h"
#include "runtime/text.h"

namespace host {

std::string Range::NumberFormat() const {
    Rect a = FirstArea();
    return mutate::EffectiveStyle(*Sheet(), a.row1, a.column1).numberFormat;
}

void Range::SetNumberFormat(const std::string& format) {
    SheetData& sheet = *Sheet();
    // Checked before the loop, so an overlong code raises with no area changed.
    if (runtime::Len(format) > format::kMaxCodeLength)
        runtime::Raise(runtime::err::Application, "Unable to set the NumberFormat property of the Range class");
    for (Rect a : AreaRects())
        mutate::ChangeStyle(sheet, a, [&](Style& s) { s.numberFormat = format; });
}

}  // namespace host
