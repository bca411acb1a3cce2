#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "host/application.h"
#include "host/cell_format.h"
#include "host/format_constants.h"
#include "runtime/variant.h"
#include "tool/context.h"
#include "transforms/duplicate_commands.h"
#include "transforms/host_switches.h"
#include "transforms/repeat_values.h"
#include "ui/ui.h"

namespace transforms {

namespace {

// The mark of a repeat: red, dashed, medium, from the top-left to the bottom-right corner.
constexpr int kMarkColorIndex = 3;

bool IsMark(const host::BorderLine& b) {
    return b.lineStyle == host::xlDash && b.weight == host::xlMedium &&
           b.colorIndex == kMarkColorIndex;
}

// The two refusals of the selection, each with its message.
bool Refused(tool::ToolContext& ctx, const host::Range& selection) {
    if (selection.Count() == 1) {
        ctx.prompts.MsgBox(std::string(kPickLargerRange), ui::vbInformation, tool::kMessageTitle);
        return true;
    }
    if (selection.Columns().Count() > 1) {
        ctx.prompts.MsgBox(std::string(kOneColumnOnly), ui::vbInformation, tool::kMessageTitle);
        return true;
    }
    return false;
}

// The selection's column within the used range, every row of it; nothing when the selection
// lies wholly outside the used range.
std::optional<host::Range> WorkColumn(const host::Application& app, const host::Range& selection) {
    const auto work = app.Intersect(app.ActiveSheet().UsedRange(), selection);
    if (!work) return std::nullopt;
    const host::Range first = work->Areas().front();
    return first.Resize(first.Rows().Count(), 1);
}

// The positions of the column's repeats, read from its stored cells in place.
std::vector<int> RepeatsIn(const tool::ToolContext& ctx, const host::Range& column) {
    std::vector<host::Range::StoredValue> cells;
    cells.reserve(size_t(column.FirstArea().Height()));
    column.ReadStoredValues(cells);
    return RepeatPositions(cells, column.FirstArea().row1, ctx.app.Clock());
}

// The cells at `positions` (from 0, ascending) of the column, gathered into one range; each run
// of neighbouring positions joins it as one block.
// The runs lie apart, in order, so they are the areas of the range as they stand.
std::optional<host::Range> CellsAt(const host::Range& column, const std::vector<int>& positions) {
    const host::Rect area = column.FirstArea();
    std::vector<host::Rect> runs;
    for (size_t i = 0; i < positions.size();) {
        size_t end = i + 1;
        while (end < positions.size() && positions[end] == positions[end - 1] + 1) ++end;
        const int row = area.row1 + positions[i];
        runs.push_back({row, area.column1, row + int(end - i) - 1, area.column1});
        i = end;
    }
    if (runs.empty()) return std::nullopt;
    return host::Range(column.Sheet(), runs);
}

}  // namespace

void ClearColumnDuplicates(tool::ToolContext& ctx) {
    const host::Range selection = ctx.app.Selection();
    if (Refused(ctx, selection)) return;
    const std::optional<host::Range> column = WorkColumn(ctx.app, selection);
    if (!column) return;
    if (column->MergeCells()) {
        ctx.prompts.MsgBox(std::string(kMergedInColumn), ui::vbInformation, tool::kMessageTitle);
        return;
    }
    if (auto repeats = CellsAt(*column, RepeatsIn(ctx, *column))) repeats->ClearContents();
    column->Cells(1, 1).Select();
}

void MarkDuplicates(tool::ToolContext& ctx) {
    const host::Range selection = ctx.app.Selection();
    if (Refused(ctx, selection)) return;
    std::optional<host::Range> column;
    {
        ScreenUpdatingOff screen(ctx.app);
        column = WorkColumn(ctx.app, selection);
        if (!column) return;
        const std::vector<int> repeats = RepeatsIn(ctx, *column);
        // A cell that no longer repeats loses the mark an earlier run gave it; a repeat that
        // carries its mark already keeps it as it is.
        const std::vector<int> marked =
            host::CellsWithDiagonal(*column, host::xlDiagonalDown, IsMark);
        std::vector<int> stale, fresh;
        std::set_difference(repeats.begin(), repeats.end(), marked.begin(), marked.end(),
                            std::back_inserter(fresh));
        std::set_difference(marked.begin(), marked.end(), repeats.begin(), repeats.end(),
                            std::back_inserter(stale));
        if (auto old = CellsAt(*column, stale))
            old->Borders(host::xlDiagonalDown).SetLineStyle(host::xlLineStyleNone);
        if (auto marks = CellsAt(*column, fresh)) {
            const host::Border diagonal = marks->Borders(host::xlDiagonalDown);
            diagonal.SetLineStyle(host::xlDash);
            diagonal.SetWeight(host::xlMedium);
            diagonal.SetColorIndex(kMarkColorIndex);
        }
    }
    column->Cells(1, 1).Select();
    ctx.prompts.MsgBox(std::string(kMarkedMessage), ui::vbOKOnly, tool::kMessageTitle);
}

}  // namespace transforms
