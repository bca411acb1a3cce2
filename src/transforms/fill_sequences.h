#pragma once
// The command that hands the surname and column-letter lists to the host, so that the fill
// handle and the sort by list know them.

namespace tool {
struct ToolContext;
}

namespace transforms {

// Adds both lists and tells the person what they can do now. Changes no cell; every step
// that fails is skipped, so the closing message always comes.
void FillSequences(tool::ToolContext& ctx);

}  // namespace transforms
