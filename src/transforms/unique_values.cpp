#include "transforms/unique_values.h"

#include <bit>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "host/application.h"
#include "runtime/error.h"
#include "runtime/variant.h"
#include "tool/context.h"
#include "transforms/host_switches.h"
#include "ui/ui.h"

namespace transforms {

namespace {

using runtime::TryStep;
using runtime::Variant;

// The distinct values in order of first occurrence. Each value is keyed by its kind and its
// content, so that values of different kinds never meet.
class DistinctValues {
  public:
    void Add(const Variant& v) {
        if (v.IsEmpty() || v.IsArray() || (v.IsText() && v.AsText().empty())) return;
        if (keys_.insert(Key(v)).second) values_.push_back(v);
    }
    const std::vector<Variant>& Values() const { return values_; }

  private:
    static std::string Bits(double x) {
        const uint64_t bits = std::bit_cast<uint64_t>(x + 0.0);  // -0 is 0
        return std::string(reinterpret_cast<const char*>(&bits), sizeof bits);
    }
    static std::string Key(const Variant& v) {
        switch (v.type()) {
            case Variant::Type::Number:
                return "n" + Bits(v.AsNumber());
            case Variant::Type::Date:
                return "d" + Bits(v.AsNumber());
            case Variant::Type::Boolean:
                return v.AsBoolean() ? "b1" : "b0";
            case Variant::Type::Error:
                return "e" + std::to_string(int(v.AsError()));
            default:
                return "t" + v.AsText();
        }
    }

    std::unordered_set<std::string> keys_;
    std::vector<Variant> values_;
};

void AddArea(DistinctValues& distinct, const host::Range& area, bool byRows) {
    const Variant table = area.Value();
    if (!table.IsArray()) return distinct.Add(table);
    const runtime::Array& cells = table.AsArray();
    if (byRows) {
        for (const Variant& v : cells.Cells()) distinct.Add(v);
        return;
    }
    for (int c = 1; c <= cells.Columns(); ++c)
        for (int r = 1; r <= cells.Rows(); ++r) distinct.Add(cells(r, c));
}

bool InSelection(const host::Range& selection, int row, int column) {
    for (const host::Rect& a : selection.AreaRects())
        if (a.Contains(row, column)) return true;
    return false;
}

// Why the list cannot be written from `first` down without losing data; "" when it can.
std::string Obstacle(const host::Range& selection, const host::Range& first, size_t count) {
    if (int64_t(first.Row()) + int64_t(count) - 1 > host::kMaxRows)
        return "共有 " + std::to_string(count) + " 个唯一值，从 " + first.Address(false, false) +
               " 向下写不下（超出工作表的最后一行），本程序拒绝执行！";
    for (int i = 0; i < int(count); ++i) {
        const int row = first.Row() + i;
        if (InSelection(selection, row, first.Column())) continue;
        const host::Range cell = first.Offset(i, 0);
        if (!cell.Value().IsEmpty() || cell.HasFormula())
            return "唯一值列表会覆盖选区之外的非空单元格 " + cell.Address(false, false) +
                   "，本程序拒绝执行！";
    }
    return "";
}

// The list as one column; a text goes behind an apostrophe unless its cell is formatted as text,
// so that it is not read again as a number, a date or a formula.
Variant Column(const std::vector<Variant>& values, const host::Range& first) {
    runtime::Array block(int(values.size()), 1);
    for (size_t i = 0; i < values.size(); ++i) {
        const Variant& v = values[i];
        const bool asTyped = v.IsText() && first.Offset(int(i), 0).NumberFormat() != "@";
        block(int(i) + 1, 1) = asTyped ? Variant("'" + v.AsText()) : v;
    }
    return Variant(std::move(block));
}

}  // namespace

void ExtractUniqueValues(tool::ToolContext& ctx) {
    host::Application& app = ctx.app;
    std::optional<host::Range> selection;
    TryStep([&] {
        if (app.SelectionTypeName() == "Range") selection = app.Selection();
    });
    if (!selection || selection->Count() == 1) {
        ctx.prompts.MsgBox(std::string(kPickUniqueRange), ui::vbInformation);
        return;
    }
    bool byRows = false;
    if (selection->AreaCount() > 1 ||
        (selection->Rows().Count() > 1 && selection->Columns().Count() > 1))
        byRows = ctx.prompts.MsgBox(std::string(kReadingOrderQuestion), ui::vbYesNo,
                                    std::string(kReadingOrderTitle)) == ui::vbNo;
    ScreenUpdatingOff screen(app);
    DistinctValues distinct;
    for (const host::Range& area : selection->Areas())
        TryStep([&] { AddArea(distinct, area, byRows); });
    const host::Range first = selection->Cells(1, 1);
    const std::vector<Variant>& values = distinct.Values();
    if (const std::string obstacle = Obstacle(*selection, first, values.size());
        !obstacle.empty()) {
        ctx.prompts.MsgBox(obstacle, ui::vbInformation, tool::kMessageTitle);
        return;
    }
    TryStep([&] { selection->ClearContents(); });
    if (values.empty()) return;
    TryStep([&] { first.Resize(int(values.size()), 1).SetValue(Column(values, first)); });
}

}  // namespace transforms
