#pragma once
// The clock of the host a sheet belongs to, for the files of host that do not see the
// Application (the calculation engine, typed entries). The sheet is one of an open workbook.

namespace runtime {
class Clock;
}

namespace host {

struct SheetData;

const runtime::Clock& ClockOf(const SheetData& sheet);

}  // namespace host
