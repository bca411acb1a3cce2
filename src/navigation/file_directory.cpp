#include "navigation/file_directory.h"

#include <optional>
#include <string>

#include "host/address.h"
#include "host/application.h"
#include "host/geometry.h"
#include "host/hyperlinks.h"
#include "runtime/clock.h"
#include "runtime/error.h"
#include "runtime/text.h"
#include "runtime/variant.h"
#include "tool/context.h"

namespace navigation {

using runtime::TryStep;

namespace {

// The drawing that opens the question, line by line as the question has always shown it.
constexpr const char* kDrawing =
    "\r╭⌒╮⌒╮          ︸ ︷  ﹀ ︿     \n"
    "╱◥██◣ Home      ﹀ ︷    ︸       \n"
    "|田|田 田|﹏﹏﹏﹏﹏﹏﹏﹏﹏﹏﹏﹏   \n"
    "╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬ \r"
    "______________________________________\r\r";

// The rows below the header: as many files as one column can take.
constexpr size_t kRowsForFiles = size_t(host::kMaxRows) - 1;

std::string Quoted(const std::string& folder) { return "文件夹：　“" + folder + "”"; }

std::string Question(host::Application& app, size_t count, double seconds, size_t tooLong) {
    std::string text = kDrawing;
    text += "总共有　" + std::to_string(count) + "　个符合要求的文件！\n";
    text += "耗时" + app.WorksheetFunction().Text(seconds, "0.00秒。") + "\n";
    text += "是否需要生成链接？";
    if (tooLong > 0)
        text += "\n（其中" + std::to_string(tooLong) + "个文件的路径超过" +
                std::to_string(host::kMaxLinkAddress) + "个字符，不能生成链接。）";
    return text;
}

void Say(tool::ToolContext& ctx, const std::string& text) {
    ctx.prompts.MsgBox(text, ui::vbInformation, tool::kMessageTitle);
}

// The column after the last non-empty cell of row 1; 0 when row 1 is full to its last column.
int NextColumn(const host::Worksheet& sheet) {
    host::Range last = sheet.Cells(1, host::kMaxColumns);
    if (!last.Value().IsEmpty()) return 0;
    host::Range found = last.End(host::xlToLeft);
    return found.Value().IsEmpty() ? 1 : found.Column() + 1;
}

// What can be told before the folder picker: the column the list goes into, or nothing when
// the sheet cannot take a list, which has been said.
std::optional<int> TargetColumn(tool::ToolContext& ctx, const host::Worksheet& sheet) {
    if (sheet.IsChart() || sheet.ProtectContents()) {
        Say(ctx, "当前工作表不能写入，未建立文件目录。");
        return std::nullopt;
    }
    const int column = NextColumn(sheet);
    if (column == 0) {
        Say(ctx, "第1行已写到最后一列，没有空列可以建立文件目录。");
        return std::nullopt;
    }
    // Row 1 may hold a gap: the list must not go over what stands below it.
    host::Range below = sheet.Range(sheet.Cells(2, column), sheet.Cells(host::kMaxRows, column));
    if (ctx.app.WorksheetFunction().CountA(below) > 0) {
        Say(ctx, host::ColumnLetters(column) + "列第1行以下已有内容，为免覆盖，未建立文件目录。");
        return std::nullopt;
    }
    return column;
}

// The folder in the header and every path below it, in one assignment.
bool WriteList(const host::Worksheet& sheet, int column, const std::string& folder,
               const FileList& files) {
    runtime::Array block(int(files.Count()) + 1, 1);
    block(1, 1) = folder;
    for (size_t i = 0; i < files.Count(); ++i) block(int(i) + 2, 1) = std::string(files.Path(i));
    return TryStep([&] {
        sheet.Range(sheet.Cells(1, column), sheet.Cells(int(files.Count()) + 1, column))
            .SetValue(runtime::Variant(std::move(block)));
    });
}

void AddLinks(host::Application& app, const host::Worksheet& sheet, int column, size_t count) {
    TryStep([&] { app.SetScreenUpdating(false); });
    host::Hyperlinks links = sheet.Hyperlinks();
    for (size_t i = 0; i < count; ++i) {
        // A link the host refuses is left out; the others are made all the same.
        TryStep([&] {
            host::Range cell = sheet.Cells(int(i) + 2, column);
            const std::string shown = cell.Text();
            links.Add(cell, LinkAddress(shown), "", "单击可打开：“" + shown + "”", shown);
        });
    }
    TryStep([&] { app.SetScreenUpdating(true); });
}

size_t TooLongForALink(const FileList& files) {
    size_t n = 0;
    for (size_t i = 0; i < files.Count(); ++i)
        if (runtime::Len(LinkAddress(files.Path(i))) > host::kMaxLinkAddress) ++n;
    return n;
}

}  // namespace

std::string LinkAddress(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '%')
            out += "%25";
        else if (c == '#')
            out += "%23";
        else
            out += c;
    }
    return out;
}

void BuildFileDirectory(tool::ToolContext& ctx) {
    host::Application& app = ctx.app;
    const host::Worksheet sheet = app.ActiveSheet();
    const auto column = TargetColumn(ctx, sheet);
    if (!column) return;
    const auto folder = ctx.prompts.PickFolder("");
    if (!folder) return;

    const double start = ctx.app.Clock().Steady();
    FileList files(kRowsForFiles);
    CollectFiles(files, "*", *folder);
    if (files.Count() == 0) {
        // The header stays: the folder was looked at and held nothing.
        TryStep([&] { sheet.Cells(1, *column).SetValue(*folder); });
        Say(ctx, Quoted(*folder) + "下没有任何文件！");
        return;
    }
    if (!files.Complete()) {
        Say(ctx, Quoted(*folder) + "下共有" + std::to_string(files.Count()) +
                     "个文件，超过一列可以容纳的" + std::to_string(kRowsForFiles) +
                     "行，未建立文件目录。");
        return;
    }
    if (!WriteList(sheet, *column, *folder, files)) {
        Say(ctx, "当前工作表不能写入，未建立文件目录。");
        return;
    }
    const double seconds = ctx.app.Clock().Steady() - start;
    const int answer =
        ctx.prompts.MsgBox(Question(app, files.Count(), seconds, TooLongForALink(files)),
                           ui::vbYesNo + ui::vbQuestion, "链接");
    if (answer == ui::vbYes) AddLinks(app, sheet, *column, files.Count());
    TryStep([&] { sheet.Columns(*column).AutoFit(); });
}

}  // namespace navigation
