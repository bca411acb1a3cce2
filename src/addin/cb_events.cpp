#include "addin/cb_events.h"

#include "addin/module1.h"
#include "addin/registry.h"
#include "addin/dispatch.h"
#include "runtime/error.h"

namespace addin {

void cbEvents::SetCbBtn(const host::CommandBarControl& button) {
    click_ = host::AttachClick(button, [this](host::CommandBarControl ctrl, bool& cancel) {
        cbBtn_Click(std::move(ctrl), cancel);
    });
    cbBtn_ = button;
}

void cbEvents::SetXlApp2(host::Application* application) {
    selectionChange_.Reset();
    xlApp2_ = application;
    if (application)
        selectionChange_ = application->SheetSelectionChange.Attach(
            [this](host::Worksheet sh, host::Range target) {
                xlApp2_SheetSelectionChange(std::move(sh), std::move(target));
            });
}

void cbEvents::cbBtn_Click(host::CommandBarControl Ctrl, bool& CancelDefault) {
    DispatchCommand(Ctrl, CancelDefault);
}

void cbEvents::xlApp2_SheetSelectionChange(host::Worksheet Sh, host::Range Target) {
    if (!kSelectionChangeHandler) return;
    // The highlight never lets an error escape into the host's Select, which may be running
    // in the middle of a tool.
    runtime::TryStep([&] { kSelectionChangeHandler(Module1::Context(), Sh, Target); });
}

}  // namespace addin
