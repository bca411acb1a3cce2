#include <optional>
#include <string>
#include <vector>

#include "host/application.h"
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

bool IsMark(const host::Border& b) {
    return b.LineStyle() == host::xlDash && b.Weight() == host::xlMedium &&
           b.ColorIndex() == kMarkColorIndex;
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

std::vector<runtime::Variant> ColumnValues(const host::Range& column) {
    runtime::Variant block = column.Value();
    if (!block.IsArray()) return {std::move(block)};
    return std::move(block.MutableArray().Cells());
}

// The cells at `positions` (from 0) of the column, gathered into one range.
std::optional<host::Range> CellsAt(const host::Application& app, const host::Range& column,
                                   const std::vector<int>& positions) {
    std::optional<host::Range> cells;
    for (int p : positions) {
        const host::Range cell = column.Cells(p + 1, 1);
        cells = cells ? app.Union(*cells, cell) : cell;
    }
    return cells;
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
    if (auto repeats = CellsAt(ctx.app, *column, RepeatPositions(ColumnValues(*column))))
        repeats->ClearContents();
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
        const std::vector<int> repeats = RepeatPositions(ColumnValues(*column));
        // A cell that no longer repeats loses the mark an earlier run gave it.
        std::vector<int> stale;
        size_t next = 0;
        const int n = column->Rows().Count();
        for (int i = 0; i < n; ++i) {
            if (next < repeats.size() && repeats[next] == i) {
                ++next;
                continue;
            }
            if (IsMark(column->Cells(i + 1, 1).Borders(host::xlDiagonalDown))) stale.push_back(i);
        }
        if (auto old = CellsAt(ctx.app, *column, stale))
            old->Borders(host::xlDiagonalDown).SetLineStyle(host::xlLineStyleNone);
        if (auto marks = CellsAt(ctx.app, *column, repeats)) {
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
