#pragma once
// A snapshot of everything a person could see change in the host's workbooks: every sheet's
// cells (formula or value, kind), formats at every level as each cell shows them, merged
// areas, array blocks, links, names, conditional formats, hidden lines, widths, protection,
// selection and the sheet order. A refusal or a Cancel must leave it exactly as it was:
//
//     auto before = tool::testing::Snapshot(app);
//     ... the refused run ...
//     EXPECT_EQ(tool::testing::Snapshot(app), before);
//
// Cells are read over the filled part of each sheet with one line and one column of margin, so
// a format spread over whole rows, whole columns or the sheet shows in the margin; meant for the
// small sheets of tests.

#include <algorithm>
#include <string>
#include <vector>

#include "host/address.h"
#include "host/application.h"
#include "host/cell_format.h"
#include "host/hyperlinks.h"
#include "host/window.h"
#include "host/model.h"
#include "runtime/numeric.h"

namespace tool::testing {

inline std::string Cell(int row, int column) {
    return host::FormatArea(host::Rect::Cell(row, column), false, false);
}

inline host::Rect SnapshotBox(const host::SheetData& data) {
    host::Rect box = host::Rect::Cell(1, 1);
    auto take = [&](const host::Rect& r) {
        box.row1 = std::min(box.row1, r.row1);
        box.column1 = std::min(box.column1, r.column1);
        box.row2 = std::max(box.row2, r.row2);
        box.column2 = std::max(box.column2, r.column2);
    };
    if (auto b = data.cells.Bounds()) take(*b);
    for (const auto& m : data.merges) take(m);
    for (const auto& a : data.arrayBlocks) take(a);
    for (const auto& l : data.hyperlinks) take(l.anchor);
    box.row2 = std::min(box.row2 + 1, host::kMaxRows);
    box.column2 = std::min(box.column2 + 1, host::kMaxColumns);
    return box;
}

inline void SnapshotCells(const host::Worksheet& sheet, std::vector<std::string>& out) {
    const host::SheetData& data = *sheet.Data();
    const host::Rect box = SnapshotBox(data);
    for (int r = box.row1; r <= box.row2; ++r) {
        for (int c = box.column1; c <= box.column2; ++c) {
            host::Range cell = sheet.Cells(r, c);
            std::string line = Cell(r, c) + " " + cell.Formula().Debug() +
                               " = " + cell.Value().Debug();
            line += " fmt=" + cell.NumberFormat();
            line += " align=" + std::to_string(cell.HorizontalAlignment()) + "/" +
                    std::to_string(cell.VerticalAlignment());
            line += " fill=" + std::to_string(cell.Interior().Color()) + "/" +
                    std::to_string(cell.Interior().ColorIndex());
            auto font = cell.Font();
            line += " font=" + font.Name() + "/" + runtime::CStr(runtime::Variant(font.Size())) +
                    "/" + (font.Bold() ? "b" : "") + "/" + std::to_string(font.Color());
            for (int i = 5; i <= 10; ++i) {
                auto b = cell.Borders(i);
                line += " b" + std::to_string(i) + "=" + std::to_string(b.LineStyle()) + "/" +
                        std::to_string(b.Weight()) + "/" + std::to_string(b.Color());
            }
            line += " merge=" + cell.MergeArea().Address();
            if (cell.HasArray()) line += " array=" + cell.CurrentArray().Address();
            out.push_back(std::move(line));
        }
    }
    // Whole-line formats and hidden lines anywhere on the sheet, read through the first cell
    // of each line that carries one.
    auto line = [&](const char* what, int n, host::Range first) {
        out.push_back(std::string(what) + " " + std::to_string(n) + " fmt=" + first.NumberFormat() +
                      " fill=" + std::to_string(first.Interior().Color()) + " font=" +
                      first.Font().Name() + "/" + (first.Font().Bold() ? "b" : "") + "/" +
                      std::to_string(first.Font().Color()));
    };
    data.rowStyles.ForEachIn(1, host::kMaxRows, [&](int r, uint32_t) { line("row", r, sheet.Cells(r, 1)); });
    data.columnStyles.ForEachIn(1, host::kMaxColumns,
                                [&](int c, uint32_t) { line("column", c, sheet.Cells(1, c)); });
    data.hiddenRows.ForEachIn(1, host::kMaxRows, [&](int r, bool h) {
        if (h) out.push_back("hidden row " + std::to_string(r));
    });
    for (int c = box.column1; c <= box.column2; ++c) {
        auto column = sheet.Columns(c);
        out.push_back("column " + std::to_string(c) + " width=" +
                      runtime::CStr(runtime::Variant(column.ColumnWidth())) +
                      (column.Hidden() ? " hidden" : ""));
    }
}

inline void SnapshotAttachments(const host::Worksheet& sheet, std::vector<std::string>& out) {
    const host::SheetData& data = *sheet.Data();
    auto links = sheet.Hyperlinks();
    for (int i = 1; i <= links.Count(); ++i) {
        auto l = links.Item(i);
        out.push_back("link " + l.Range().Address() + " address=" + l.Address() + " sub=" +
                      l.SubAddress() + " tip=" + l.ScreenTip() + " text=" + l.TextToDisplay());
    }
    for (const auto& fc : data.formatConditions) {
        std::string line = "condition type=" + std::to_string(fc.type) + " op=" +
                           std::to_string(fc.op) + " " + fc.formula1 + " " + fc.formula2 + " at";
        for (const auto& a : fc.areas) line += " " + host::FormatArea(a);
        out.push_back(std::move(line));
    }
    std::string view = "view selection";
    for (const auto& r : data.view.selection) view += " " + host::FormatArea(r);
    view += " active=" + Cell(data.view.activeRow, data.view.activeColumn);
    view += " scroll=" + Cell(data.view.scrollRow, data.view.scrollColumn);
    if (data.view.freezePanes)
        view += " freeze=" + Cell(data.view.freezeRow, data.view.freezeColumn);
    out.push_back(std::move(view));
}

inline std::vector<std::string> Snapshot(host::Application& app) {
    std::vector<std::string> out;
    auto books = app.Workbooks();
    for (int b = 1; b <= books.Count(); ++b) {
        auto book = books.Item(b);
        out.push_back("book " + book.Name());
        auto sheets = book.Sheets();
        for (int s = 1; s <= sheets.Count(); ++s) {
            auto sheet = sheets.Item(s);
            out.push_back("sheet " + std::to_string(s) + " " + sheet.Name() + " " +
                          sheet.TypeName() + (sheet.ProtectContents() ? " protected" : ""));
            if (sheet.IsChart()) continue;
            SnapshotCells(sheet, out);
            SnapshotAttachments(sheet, out);
        }
        auto names = book.Names();
        for (int n = 1; n <= names.Count(); ++n) {
            auto name = names.Item(n);
            out.push_back("name " + name.GetName() + " " + name.RefersTo() +
                          (name.Visible() ? "" : " hidden"));
        }
    }
    if (books.Count() > 0) out.push_back("active " + app.ActiveSheet().Name());
    return out;
}

}  // namespace tool::testing
