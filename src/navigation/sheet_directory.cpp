#include "navigation/sheet_directory.h"

#include <string>

#include "tool/context.h"
#include "host/application.h"
#include "host/cell_format.h"
#include "host/hyperlinks.h"
#include "runtime/error.h"
#include "runtime/numeric.h"
#include "runtime/text.h"
#include "runtime/variant.h"

namespace navigation {

using runtime::TryStep;

namespace {

// The popup of the tool's first version, which may still stand on the menu bar.
constexpr const char* kOldPopupCaption = "Zestra(&B)";
constexpr int kBlack = 1;
constexpr int kWhite = 2;

// The link target inside the workbook. An apostrophe in the name is doubled, as the host's
// reference syntax requires; without that the link of such a sheet could not be followed.
std::string SubAddressOf(const std::string& sheetName) {
    std::string target = "'";
    target += runtime::Replace(sheetName, "'", "''");
    target += "'!A1";
    return target;
}

bool DirectoryExists(host::Application& app) {
    host::Sheets sheets = app.ActiveWorkbook().Sheets();
    for (int i = 1; i <= sheets.Count(); ++i)
        if (sheets.Item(i).Name() == kDirectorySheetName) return true;
    return false;
}

bool DirectoryIsActive(host::Application& app) {
    return app.ActiveSheet().Name() == kDirectorySheetName;
}

void ListSheets(host::Application& app) {
    int count = 0;
    TryStep([&] { count = app.Sheets().Count(); });
    for (int r = 2; r <= count; ++r) {
        TryStep([&] { app.Cells(r, 4).SetValue(r - 1); });
        TryStep([&] { app.Cells(r, 5).SetValue(app.Sheets().Item(r).Name()); });
        TryStep([&] {
            host::Range anchor = app.Cells(r, 5);
            std::string name = app.Sheets().Item(r).Name();
            std::string tip = "单击打开：";
            tip += runtime::CStr(anchor.Value());
            app.ActiveSheet().Hyperlinks().Add(anchor, "", SubAddressOf(name), tip, name);
        });
    }
}

// The existing directory sheet is protected: its listing cannot be written.
bool DirectoryIsProtected(host::Application& app) {
    bool locked = false;
    TryStep([&] {
        if (DirectoryExists(app))
            locked = app.ActiveWorkbook().Sheets().Item(kDirectorySheetName).ProtectContents();
    });
    return locked;
}

void Build(tool::ToolContext& ctx) {
    host::Application& app = ctx.app;
    // Moving and selecting a directory that then could not be rewritten would leave a stale
    // listing that looks current: say so instead, and change nothing.
    if (DirectoryIsProtected(app)) {
        TryStep([&] {
            ctx.prompts.MsgBox(kProtectedDirectoryMessage, ui::vbExclamation, tool::kMessageTitle);
        });
        return;
    }
    TryStep([&] {
        app.CommandBars().Item("Worksheet Menu Bar").Controls().Item(kOldPopupCaption).Delete();
    });
    TryStep([&] { app.SetScreenUpdating(false); });

    bool exists = false;
    TryStep([&] { exists = DirectoryExists(app); });
    if (!exists) {
        // Only a sheet that was just added is renamed: should the addition fail, the active
        // sheet is the person's own and must not become the directory.
        bool added = TryStep([&] { app.Sheets().Add(); });
        if (added) TryStep([&] { app.ActiveSheet().SetName(kDirectorySheetName); });
    }
    TryStep([&] { app.Sheets().Item(kDirectorySheetName).Move(app.Sheets().Item(1)); });
    TryStep([&] { app.Sheets().Item(kDirectorySheetName).Select(); });

    // The steps below address the active sheet's cells. Should the directory not have become
    // the active sheet, they would clear and blacken a sheet of the person's own, so they are
    // left out.
    bool onDirectory = false;
    TryStep([&] { onDirectory = DirectoryIsActive(app); });
    if (onDirectory) {
        TryStep([&] { app.Range("D:E").Clear(); });
        TryStep([&] { app.Range("D:E").SetNumberFormatLocal("@"); });
        TryStep([&] {
            runtime::Array header(1, 2);
            header(1, 1) = "编号";
            header(1, 2) = "目录";
            app.Range("D1:E1").SetValue(runtime::Variant(std::move(header)));
        });
        ListSheets(app);
        TryStep([&] { app.Columns().Columns("D:D").SetHorizontalAlignment(host::xlCenter); });
        TryStep([&] { app.Columns().Columns("E:E").SetHorizontalAlignment(host::xlLeft); });
        // After the links, so that the link cells show white text too.
        TryStep([&] { app.Cells().Interior().SetColorIndex(kBlack); });
        TryStep([&] { app.Cells().Font().SetColorIndex(kWhite); });
        TryStep([&] { app.Range("d2").Select(); });
        TryStep([&] { app.ActiveWindow().SetFreezePanes(true); });
    }
    TryStep([&] { app.SetScreenUpdating(true); });
}

}  // namespace

void BuildSheetDirectory(tool::ToolContext& ctx) { Build(ctx); }

void ReturnToFirstSheet(tool::ToolContext& ctx) {
    TryStep([&] { ctx.app.ActiveWorkbook().Sheets().Item(1).Activate(); });
}

}  // namespace navigation
