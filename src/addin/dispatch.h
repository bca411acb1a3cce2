#pragma once
// The dispatcher: a click on a menu button runs the command of its OnAction text.

#include <span>

#include "addin/registry.h"
#include "host/command_bars.h"

namespace addin {

// Runs the command of Ctrl's OnAction (exact, case-sensitive keys, in table order). Every
// error of the command is swallowed, so the command ends at its failing step; CancelDefault
// is set in every case, so the host never runs its own default action for our buttons.
void DispatchCommand(const host::CommandBarControl& Ctrl, bool& CancelDefault) noexcept;
// The same over another table (tests).
void DispatchWith(std::span<const ToolEntry> table, const host::CommandBarControl& Ctrl,
                  bool& CancelDefault) noexcept;

}  // namespace addin
