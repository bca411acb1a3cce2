/*
 * Inverts the selection within the active sheet's used range. InvertSelection refuses a protected
 * sheet, then passes the used range and the selected areas as plain rectangles to ComplementAreas,
 * which works on numbers alone and touches no host object. The blocks it returns never overlap and
 * are selected together as one range.
 */
#include "editing/invert_selection.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "host/application.h"
#include "runtime/error.h"
#include "tool/context.h"

namespace editing {

namespace {

constexpr const char* kProtected = "工作表已保护,本程序拒绝执行！";
constexpr const char* kWholeRange = "你已全选当前数据区域，不存在反向区域！";
constexpr const char* kFailed = "反向选择未能完成：";

// Where a selected area starts (+1) or stops (-1) covering the columns c1..c2.
struct Edge {
    int row;
    int delta;
    int column1, column2;
};

}  // namespace

// A sweep down the rows of `used`: between two edges every row has the same uncovered runs,
// so the cost follows the number of areas, never the cells.
std::vector<host::Rect> ComplementAreas(const host::Rect& used,
                                        const std::vector<host::Rect>& selection) {
    std::vector<Edge> edges;
    for (const host::Rect& area : selection) {
        // Clipping to `used` keeps every column index into `cover` in range and drops areas that
        // lie wholly outside.
        auto part = host::Intersection(area, used);
        if (!part) continue;
        edges.push_back({part->row1, +1, part->column1, part->column2});
        // The closing edge lies one row past the area: rows 2 to 3 give +1 at row 2 and -1 at row
        // 4.
        edges.push_back({part->row2 + 1, -1, part->column1, part->column2});
    }
    std::sort(edges.begin(), edges.end(),
              [](const Edge& a, const Edge& b) { return a.row < b.row; });

    // A count per column, not a flag, because selected areas may overlap: a column is free again
    // when the last area over it has stopped.
    std::vector<int> cover(size_t(used.Width()), 0);
    std::vector<host::Rect> blocks;
    std::map<std::pair<int, int>, size_t> above, here;  // a run's columns -> its block
    size_t next = 0;
    for (int row = used.row1; row <= used.row2;) {
        for (; next < edges.size() && edges[next].row == row; ++next)
            for (int c = edges[next].column1; c <= edges[next].column2; ++c)
                cover[size_t(c - used.column1)] += edges[next].delta;
        const int end =
            next < edges.size() ? std::min(edges[next].row, used.row2 + 1) : used.row2 + 1;
        here.clear();
        for (int c = used.column1; c <= used.column2;) {
            if (cover[size_t(c - used.column1)]) {
                ++c;
                continue;
            }
            const int start = c;
            while (c <= used.column2 && !cover[size_t(c - used.column1)]) ++c;
            const std::pair run{start, c - 1};
            // `above` holds just the preceding band, so only touching blocks are joined. With
            // A1:C4 used and B2:B3 selected, bands start at rows 1, 2 and 4 and give A1:C1, A2:A3,
            // C2:C3 and A4:C4.
            if (auto it = above.find(run); it != above.end()) {
                blocks[it->second].row2 = end - 1;
                here[run] = it->second;
            } else {
                blocks.push_back({row, start, end - 1, c - 1});
                here[run] = blocks.size() - 1;
            }
        }
        above.swap(here);
        row = end;
    }
    return blocks;
}

void InvertSelection(tool::ToolContext& ctx) {
    host::Application& app = ctx.app;
    if (app.ActiveSheet().ProtectContents()) {
        ctx.prompts.MsgBox(kProtected, ui::vbInformation, tool::kMessageTitle);
        return;
    }
    app.SetScreenUpdating(false);
    try {
        host::Worksheet sheet = app.ActiveSheet();
        const auto complement =
            ComplementAreas(sheet.UsedRange().FirstArea(), app.Selection().AreaRects());
        if (complement.empty())
            ctx.prompts.MsgBox(kWholeRange, ui::vbInformation, tool::kMessageTitle);
        else
            host::Range(sheet.Data(), complement).Select();
    } catch (const runtime::Error& e) {
        ctx.prompts.MsgBox(kFailed + e.Description(), ui::vbInformation, tool::kMessageTitle);
    }
    // Also reached after a caught error, so a failed selection does not leave the screen frozen.
    app.SetScreenUpdating(true);
}

}  // namespace editing
