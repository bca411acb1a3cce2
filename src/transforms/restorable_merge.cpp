#include <optional>
#include <string>

#include "highlight/selection_highlight.h"
#include "host/application.h"
#include "host/cell_format.h"
#include "host/format_conditions.h"
#include "host/format_constants.h"
#include "runtime/error.h"
#include "tool/context.h"
#include "transforms/host_switches.h"
#include "transforms/merge_commands.h"
#include "ui/ui.h"

namespace transforms {

namespace {

// The scratch sheet goes again, and the home sheet is active again, however the run ends. With
// alerts off the host deletes the sheet without asking.
class ScratchSheet {
  public:
    ScratchSheet(host::Application& app, const host::Worksheet& home) : app_(app), home_(home) {}
    ~ScratchSheet() {
        runtime::TryStep([&] {
            if (!sheet_) return;
            app_.SetDisplayAlerts(false);
            if (!sheet_->IsDeleted()) sheet_->Delete();
        });
        runtime::TryStep([&] { home_.Activate(); });
    }
    ScratchSheet(const ScratchSheet&) = delete;
    ScratchSheet& operator=(const ScratchSheet&) = delete;

    host::Worksheet Add() {
        sheet_ = app_.Sheets().Add();
        return *sheet_;
    }

  private:
    host::Application& app_;
    host::Worksheet home_;
    std::optional<host::Worksheet> sheet_;
};

}  // namespace

void RestorableMerge(tool::ToolContext& ctx) {
    host::Application& app = ctx.app;
    const host::Worksheet home = app.ActiveSheet();
    if (home.ProtectContents()) {
        ctx.prompts.MsgBox(std::string(kSheetProtected), ui::vbInformation, tool::kMessageTitle);
        return;
    }
    ScreenUpdatingOff screen(app);
    AlertsOnAtExit alerts(app);
    const std::string homeName = home.Name();
    const host::Range selection = app.Selection();
    // The host copies one block only: several areas end the run here, before the scratch sheet.
    if (selection.AreaCount() > 1)
        runtime::Raise(runtime::err::Application, "This action won't work on multiple selections.");
    const std::string address = selection.Address();
    selection.Copy();
    ScratchSheet scratch(app, home);
    const host::Worksheet copy = scratch.Add();
    copy.Range(address).Select();
    app.ActiveSheet().Paste();
    app.SetDisplayAlerts(false);
    host::Range pasted = app.Selection();
    pasted.SetHorizontalAlignment(host::xlCenter);
    pasted.SetVerticalAlignment(host::xlCenter);
    pasted.Merge();
    // Selecting the scratch range let the selection highlight paint it; its bands belong to
    // the scratch selection and must not travel back with the formats.
    pasted.FormatConditions().DeleteOwned(highlight::kConditionOwner);
    pasted.Copy();
    app.Sheets().Item(homeName).Select();
    const host::Range target = app.Selection();
    target.PasteSpecial(host::xlPasteFormats, host::xlPasteSpecialOperationNone);
    target.Borders().SetLineStyle(host::xlContinuous);
}

}  // namespace transforms
