#include "host/worksheet_function.h"

#include "host/application.h"
#include "host/calc/criterion.h"
#include "host/calc/entry.h"
#include "host/format/format_cache.h"
#include "host/format/number_format.h"
#include "host/model.h"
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
    double n = 0;
    for (const Rect& a : range.AreaRects()) n += calc::CountA(sheet, a);
    return n;
}

double WorksheetFunction::CountIf(const Range& range, const runtime::Variant& criterion) const {
    const SheetData& sheet = *range.Sheet();
    calc::Criterion c(criterion, app_->Clock());
    if (c.error()) Fail("CountIf");
    return calc::CountIf(sheet, range.FirstArea(), c);
}

std::string WorksheetFunction::Text(const runtime::Variant& value, const std::string& format) const {
    runtime::Variant x = value;
    double d;
    if (x.IsError() || x.IsArray()) Fail("Text");
    if (x.IsText() && calc::TextAsNumber(x.AsText(), d, app_->Clock())) x = d;
    if (x.IsEmpty()) x = 0.0;
    return format::FormatValue(x, format, format::FormatCodesOf(*app_));
}

}  // namespace host
