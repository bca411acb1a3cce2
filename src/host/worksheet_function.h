#pragma once
// Application.WorksheetFunction: worksheet functions called from a tool. A function whose
// result would be an error value raises error 1004 instead, as the host does.

#include <string>

#include "host/range.h"
#include "runtime/variant.h"

namespace host {

class Application;

class WorksheetFunction {
public:
    explicit WorksheetFunction(const Application& app) : app_(&app) {}

    // Cells that hold anything (empty texts and errors count), over every area.
    double CountA(const Range& range) const;
    // Cells of the range's first area that meet `criterion` (COUNTIF's rules).
    double CountIf(const Range& range, const runtime::Variant& criterion) const;
    // TEXT(value, format): a number (or a text that reads as one) in the format's text.
    std::string Text(const runtime::Variant& value, const std::string& format) const;

private:
    const Application* app_;
};

}  // namespace host
