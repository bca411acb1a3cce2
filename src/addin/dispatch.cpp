#include "addin/dispatch.h"

#include <string>

#include "addin/module1.h"
#include "runtime/error.h"

namespace addin {

void DispatchCommand(const host::CommandBarControl& Ctrl, bool& CancelDefault) noexcept {
    DispatchWith(ToolEntries(), Ctrl, CancelDefault);
}

void DispatchWith(std::span<const ToolEntry> table, const host::CommandBarControl& Ctrl,
                  bool& CancelDefault) noexcept {
    std::string key;
    runtime::TryStep([&] { key = Ctrl.OnAction(); });
    for (const auto& entry : table) {
        if (!entry.key || key != entry.key) continue;
        runtime::TryStep([&] {
            auto& ctx = Module1::Context();
            if (entry.command) entry.command(ctx);
            else ToolNotAvailableYet(ctx, Ctrl.Caption());
        });
        break;
    }
    CancelDefault = true;
}

}  // namespace addin
