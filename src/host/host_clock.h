#pragma once
// The clock of the host a sheet belongs to, for the files of host that do not see the
// Application (typed entries, pasted operands); a sheet outside any host raises error 424.

namespace runtime {
class Clock;
}

namespace host {

struct SheetData;

const runtime::Clock& ClockOf(const SheetData& sheet);

}  // namespace host
