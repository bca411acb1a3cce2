#pragma once
// The pay-slip tool: turns a sheet laid out as pay slips (each data row under its own copy of
// the header rows, a separator row below it) back into a plain table, by deleting every
// separator with the repeated header rows after it in one deletion.

namespace tool {
struct ToolContext;
}

namespace editing {

// Asks for the number of header rows of one slip, then deletes the blocks of the active
// sheet that lie within its data (column B). Screen updating and the calculation mode are
// back as they were on every way out.
void DeletePaySlips(tool::ToolContext& ctx);

}  // namespace editing
