/*
 * Each method takes the range's sheet, passes it to calc::Settle before any cell is read, and
 * leaves the counting to the calc functions. Text reads no sheet and goes straight to the
 * formatter. Fail turns input that cannot give a value into a raised error.
 */
#include "host/worksheet_function.h"

#include "host/application.h"
#include "host/calc/criterion.h"
#include "host/calc/functions.h"
#include "host/format/format_cache.h"
#include "host/model.h"
#include "host/calc/engine.h"
#include "runtime/error.h"

namespace host {

namespace {
[[noreturn]] void Fail(const char* name) {
    runtime::Raise(runtime::err::Application,
                   std::string("Unable to get the ") + name + " property of the WorksheetFunction class");
}
}  // namespace

double WorksheetFunction::CountA(const Range& range) const {
    const SheetData& sheet = *range.Sheet();
    calc::Settle(sheet);
    double n = 0;
    for (const Rect& a : range.AreaRects()) n += calc::CountA(sheet, a);
    return n;
}

double WorksheetFunction::CountIf(const Range& range, const runtime::Variant& criterion) const {
    const SheetData& sheet = *range.Sheet();
    calc::Settle(sheet);
    calc::Criterion c(criterion, app_->Clock());
    // Checked before counting, so a criterion that holds an error raises and no cell is visited.
    if (c.error()) Fail("CountIf");
    return calc::CountIf(sheet, range.FirstArea(), c);
}

std::string WorksheetFunction::Text(const runtime::Variant& value, const std::string& format) const {
    // Errors and arrays raise here, so FormatAsText receives neither.
    if (value.IsError() || value.IsArray()) Fail("Text");
    return calc::FormatAsText(value, format, app_->Clock(), format::FormatCodesOf(*app_));
}

}  // namespace host
