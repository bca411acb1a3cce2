#pragma once
// Inverse selection: the cells of the active sheet's used range that the selection leaves
// out become the selection.

#include <vector>

#include "host/geometry.h"

namespace tool {
struct ToolContext;
}

namespace editing {

// Selects the complement of the selection within the used range. Refuses a protected sheet;
// a selection that covers the whole used range has no complement and is told so.
void InvertSelection(tool::ToolContext& ctx);

// The cells of `used` outside every area of `selection`, as the host's cell search reports
// them: runs along each row, stacked into one block while the rows below have the same run,
// blocks in the order they start. Empty when the selection covers `used`.
std::vector<host::Rect> ComplementAreas(const host::Rect& used,
                                        const std::vector<host::Rect>& selection);

}  // namespace editing
