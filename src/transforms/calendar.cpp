#include "transforms/calendar.h"

#include <string>

#include "addin/module1.h"
#include "addin/prompts.h"
#include "host/application.h"
#include "runtime/clock.h"
#include "runtime/dates.h"
#include "runtime/error.h"
#include "runtime/variant.h"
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

void WriteCalendar(host::Application& app) {
    host::Range t = app.ActiveCell();
    const std::string a = t.Address(false, false);

    t.SetValue(runtime::FormatDate(app.Clock().Today(), kCalendarTitlePattern));

    host::Range title = t.Resize(1, 7);
    title.Merge();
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
}

}  // namespace

void BuildCalendar() {
    host::Application& app = addin::Module1::App();
    ScreenUpdatingOff screen(app);
    try {
        WriteCalendar(app);
    } catch (const runtime::Error&) {
        // What was written stays, and the person sees it behind the message.
        screen.Restore();
        addin::MsgBox(std::string(kCalendarFailure), ui::vbOKOnly, addin::kMessageTitle);
    }
}

}  // namespace transforms
