#include "highlight/selection_highlight.h"

#include <cmath>
#include <limits>

#include "host/format_conditions.h"
#include "host/application.h"
#include "host/format_conditions.h"
#include "runtime/error.h"
#include "runtime/numeric.h"
#include "runtime/rounding.h"
#include "tool/context.h"

namespace highlight {

using runtime::TryStep;

namespace {

// Defined as written here, looked up in lower case: the host matches names without regard
// to letter case.
constexpr const char* kColumnBand = "AAAA";
constexpr const char* kRowBand = "BBBB";
constexpr const char* kSelection = "cccc";
constexpr const char* kColumnBandLookup = "aaaa";
constexpr const char* kRowBandLookup = "bbbb";
constexpr int kHighlightMode = 4;

host::Range NamedRange(const host::Worksheet& sheet, const char* name) {
    host::Evaluation e = sheet.Evaluate(name);
    if (!e.IsRange()) runtime::Raise(runtime::err::TypeMismatch);
    return *e.range;
}

int ColorIndexOf(double stored) {
    const double whole = runtime::RoundHalfEven(stored);
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        runtime::Raise(runtime::err::Overflow);
    return int(whole);
}

// One always-true condition over the whole range, in the stored colour. The tag goes on in
// the same step as the condition, so no untagged highlight can be left behind.
void Paint(tool::ToolContext& ctx, const host::Worksheet& sheet, const char* name) {
    TryStep([&] { NamedRange(sheet, name).FormatConditions().DeleteOwned(kConditionOwner); });
    std::optional<host::FormatCondition> added;
    TryStep([&] {
        added = NamedRange(sheet, name).FormatConditions().Add(host::xlExpression, 0, "TRUE");
        added->SetOwner(kConditionOwner);
    });
    TryStep([&] {
        added.value().Interior().SetColorIndex(
            ColorIndexOf(StoredNumber(ctx, kColorKey).value_or(kDefaultColor)));
    });
}

bool IsOdd(double mode) { return std::fmod(runtime::RoundHalfEven(mode), 2.0) != 0.0; }

}  // namespace

std::optional<double> StoredNumber(const tool::ToolContext& ctx, const char* key) {
    runtime::Variant text(ctx.settings.Get(kAppName, kSection, key, ""));
    if (!runtime::IsNumeric(text)) return std::nullopt;
    return runtime::CDbl(text);
}

void ClearNamed(const host::Worksheet& sheet, const char* name) {
    NamedRange(sheet, name).FormatConditions().DeleteOwned(kConditionOwner);
}

void xlApp2_SheetSelectionChange(tool::ToolContext& ctx, host::Worksheet /*sh*/,
                                 host::Range Target) {
    if (ctx.settings.Get(kAppName, kSection, kColorKey, "").empty()) return;
    host::Application& app = ctx.app;
    host::Worksheet W = app.ActiveWorkbook().ActiveSheet();
    // Whole rows and whole columns are not highlighted; the last highlight stays.
    if (Target.Rows().Count() == W.Range("a:a").Rows().Count() ||
        Target.Columns().Count() == W.Range("1:1").Columns().Count())
        return;

    app.SetScreenUpdating(false);
    for (const char* name : {kColumnBandLookup, kRowBandLookup, kSelection})
        TryStep([&] { ClearNamed(W, name); });

    TryStep([&] {
        host::Range V = app.ActiveWindow().VisibleRange();
        W.Cells(V.Row(), Target.Column())
            .Resize(V.Rows().Count(), Target.Columns().Count())
            .SetName(kColumnBand);
    });
    TryStep([&] {
        host::Range V = app.ActiveWindow().VisibleRange();
        W.Cells(Target.Row(), V.Column())
            .Resize(Target.Rows().Count(), V.Columns().Count())
            .SetName(kRowBand);
    });
    TryStep([&] { app.Selection().SetName(kSelection); });
    for (const char* name : {kColumnBandLookup, kRowBandLookup, kSelection})
        TryStep([&] { app.ActiveWorkbook().Names().Item(name).SetVisible(false); });

    // A stored mode that is no number counts as the default, like a missing one.
    const double m = StoredNumber(ctx, kModeKey).value_or(kDefaultMode);
    if (m == kHighlightMode) {
        Paint(ctx, W, kSelection);
    } else {
        if (IsOdd(m)) Paint(ctx, W, kColumnBandLookup);
        if (m == 2 || m == 3) Paint(ctx, W, kRowBandLookup);
    }
    app.SetScreenUpdating(true);
}

}  // namespace highlight
