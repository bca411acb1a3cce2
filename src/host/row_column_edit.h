#pragma once
// Row and column edits: how lines move, and how a rectangle attached to cells (a merged
// area, a link's anchor, a name's area, a conditional format's area) follows them.

#include <optional>

#include "host/geometry.h"
#include "host/shift.h"

namespace host {

struct SheetData;

struct LineEdit {
    bool rows = true;  // the lines are rows (cells move up or down), else columns
    LineMapping map;
    int bandFrom = 1, bandTo = kMaxColumns;  // the columns (or rows) whose cells move

    bool Entire() const;
};

// `r` after the edit; nothing when it was deleted. A rectangle reaching outside the band
// stays where it is.
std::optional<Rect> ShiftRect(const Rect& r, const LineEdit& edit);

}  // namespace host
