#pragma once
// What a worksheet keeps beside its cells and moves with them: hyperlinks and conditional
// formats. Each has a number unique in its sheet, so a handle finds it again after edits.

#include <cstdint>
#include <string>
#include <vector>

#include "host/geometry.h"
#include "host/style.h"

namespace host {

struct HyperlinkData {
    uint64_t id = 0;
    Rect anchor;
    std::string address;
    std::string subAddress;
    std::string screenTip;
    std::string textToDisplay;
};

struct FormatConditionData {
    uint64_t id = 0;
    std::vector<Rect> areas;  // the cells it covers
    int type = 0;
    int op = 0;
    std::string formula1;
    std::string formula2;
    Style format;  // only the interior and font parts are shown
    // Empty for the person's own condition. A tool that paints with conditions of its own
    // tags them, removes only those, and copies of cells or sheets leave them out, so its
    // colouring never becomes part of what the person copies.
    std::string owner;
};

}  // namespace host
