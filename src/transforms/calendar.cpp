#include "transforms/calendar.h"

#include <optional>
#include <string>

#include "host/application.h"
#include "host/cell_format.h"
#include "runtime/clock.h"
#include "runtime/dates.h"
#include "runtime/error.h"
#include "runtime/variant.h"
#include "tool/context.h"
#include "ui/ui.h"

namespace transforms {
namespace {

// Colour indexes of the host's default palette.
constexpr int kBlack = 1, kWhite = 2, kWeekdayFill = 42, kGridFill = 8;

// Screen updating comes back on however the command ends.
class ScreenUpdatingOff {
  public:
    explicit ScreenUpdatingOff(host::Application& app) : app_(app) { app_.SetScreenUpdating(false); }
    ~ScreenUpdatingOff() { Restore(); }
    void Restore() { app_.SetScreenUpdating(true); }
    ScreenUpdatingOff(const ScreenUpdatingOff&) = delete;
    ScreenUpdatingOff& operator=(const ScreenUpdatingOff&) = delete;

  private:
    host::Application& app_;
};

runtime::Variant WeekdayNames() {
    runtime::Array names(1, 7);
    const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int c = 1; c <= 7; ++c) names(1, c) = days[c - 1];
    return runtime::Variant(std::move(names));
}

enum class Check { Fits, Refused, Declined };

// Everything the host would refuse halfway is refused here, before the first write: a
// protected sheet, a block past the last row or column, merged cells or another array in its
// way. A block that holds something is overwritten only when the person says so. A calendar
// standing on the same cell (its merged title, its array grid) may be written over.
Check CheckBlock(tool::ToolContext& ctx, const host::Range& t) {
    if (t.Row() + 7 > host::kMaxRows || t.Column() + 6 > host::kMaxColumns) return Check::Refused;
    const host::Worksheet sheet = t.Worksheet();
    if (sheet.ProtectContents()) return Check::Refused;
    const host::Range block = t.Resize(8, 7);
    const std::string title = t.Resize(1, 7).Address();
    const std::string grid = t.Offset(2, 0).Resize(6, 7).Address();
    bool holdsData = false;
    for (const host::Range& cell : block) {
        if (cell.MergeCells() && cell.MergeArea().Address() != title) return Check::Refused;
        if (cell.HasArray() && cell.CurrentArray().Address() != grid) return Check::Refused;
        holdsData = holdsData || cell.HasFormula() || !cell.Value().IsEmpty();
    }
    if (!holdsData) return Check::Fits;
    const int answer = ctx.prompts.MsgBox(block.Address() + " 中已有数据，是否覆盖？",
                                          ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                                          tool::kMessageTitle);
    return answer == ui::vbYes ? Check::Fits : Check::Declined;
}

// False when the person cancelled the host's warning that merging discards values: then
// nothing has been written.
bool WriteCalendar(host::Range t, double today) {
    const std::string a = t.Address(false, false);

    // The title is merged first, so that a Cancel of the host's merge warning leaves the
    // block as it was; the merged title then takes the date as the calendar always wrote it.
    host::Range title = t.Resize(1, 7);
    title.Merge();
    if (!title.MergeCells()) return false;
    t.SetValue(runtime::FormatDate(today, kCalendarTitlePattern));
    title.SetHorizontalAlignment(host::xlCenter);
    title.Interior().SetColorIndex(kBlack);
    title.Font().SetColorIndex(kWhite);
    title.Font().SetName("黑体");
    title.Font().SetSize(18);

    host::Range weekdays = t.Offset(1, 0).Resize(1, 7);
    weekdays.SetValue(WeekdayNames());
    weekdays.SetHorizontalAlignment(host::xlCenter);
    weekdays.Interior().SetColorIndex(kWeekdayFill);
    weekdays.Font().SetBold(true);

    host::Range grid = t.Offset(2, 0).Resize(6, 7);
    grid.SetFormulaArray(std::string(kCalendarTemplate));
    grid.Replace(",m,", ",MONTH(" + a + "),");
    grid.Replace("y,", "YEAR(" + a + "),");
    grid.SetNumberFormat("d");
    grid.SetHorizontalAlignment(host::xlCenter);
    grid.Interior().SetColorIndex(kGridFill);

    host::Range block = t.Resize(8, 7);
    block.Borders().SetLineStyle(host::xlContinuous);
    block.EntireColumn().AutoFit();
    return true;
}

}  // namespace

void BuildCalendar(tool::ToolContext& ctx) {
    host::Application& app = ctx.app;
    auto fail = [&](ScreenUpdatingOff& screen) {
        screen.Restore();
        ctx.prompts.MsgBox(std::string(kCalendarFailure), ui::vbOKOnly, tool::kMessageTitle);
    };
    std::optional<host::Range> t;
    Check check = Check::Refused;
    try {
        t = app.ActiveCell();
        check = CheckBlock(ctx, *t);
    } catch (const runtime::Error&) {
    }
    if (check == Check::Declined) return;
    ScreenUpdatingOff screen(app);
    if (check == Check::Refused) return fail(screen);
    try {
        WriteCalendar(*t, app.Clock().Today());
    } catch (const runtime::Error&) {
        // Not foreseen by the check: what was written stays behind the message.
        fail(screen);
    }
}

}  // namespace transforms
