#pragma once
// Workbook files (.xlsx): open one into the host, save a workbook. A workbook opened from a
// file is saved by editing that file in place: parts nothing changed are copied as stored, a
// changed sheet has only the elements the host changed written anew, and every part Zestra
// does not model (charts, pictures, comments, themes, macros...) comes through byte for byte.
//
// Dependency rule: src/io reaches the host only through host/exchange.h and application.h,
// and uses the host's plain value headers (geometry, style, palette, number formats, events,
// shifts); it never includes model.h or the calculation engine.

#include <string>

#include "host/application.h"
#include "io/error.h"

namespace io {

// Opens `path` as a new workbook of `app`, active and saved. Raises FileError.
host::Workbook Open(host::Application& app, const std::string& path);
// The same from the bytes of a file (`name` becomes the workbook's name).
host::Workbook OpenBytes(host::Application& app, std::string bytes, const std::string& name);

// Saves `book` to `path` (a temporary file beside it, then renamed over it) and marks it
// saved. Raises FileError: nothing is written when the save is refused.
void Save(const host::Workbook& book, const std::string& path);
// The file `book` was opened from or last saved to; empty for one never opened.
std::string PathOf(const host::Workbook& book);
// True when that file has changed on disk since it was opened or saved.
bool ChangedOnDisk(const host::Workbook& book);

}  // namespace io
