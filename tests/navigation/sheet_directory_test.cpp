// The worksheet directory as a person meets it: first run, rebuilds, odd sheet names, the old
// menu popup, and the jump back to the front.

#include "navigation/sheet_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../tool/tool_fixture.h"
#include "../tool/workbook_snapshot.h"
#include "host/address.h"
#include "host/application.h"
#include "host/cell_format.h"
#include "host/hyperlinks.h"
#include "host/model.h"
#include "runtime/numeric.h"

namespace {

using navigation::kDirectorySheetName;
using host::testing::ErrorOf;
using runtime::Variant;

class SheetDirectoryTest : public tool::testing::ToolTest {
protected:
    void BuildSheetDirectory() { navigation::BuildSheetDirectory(ctx); }
    void ReturnToFirstSheet() { navigation::ReturnToFirstSheet(ctx); }

    std::vector<std::string> SheetNames() {
        std::vector<std::string> names;
        for (const host::Worksheet& s : app.Sheets().All()) names.push_back(s.Name());
        return names;
    }
    host::Worksheet Directory() { return app.Sheets().Item(kDirectorySheetName); }
    Variant At(const std::string& address) { return Directory().Range(address).Value(); }
    // Numbers and names in D:E from row 2 down, as "1 A" pieces.
    std::vector<std::string> Listing() {
        std::vector<std::string> rows;
        for (int r = 2; !Directory().Cells(r, 5).Value().IsEmpty(); ++r)
            rows.push_back(runtime::CStr(Directory().Cells(r, 4).Value()) + " " +
                           runtime::CStr(Directory().Cells(r, 5).Value()));
        return rows;
    }
    void AddSheetsAfterLast(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            host::SheetAddOptions at;
            at.After = app.Sheets().Item(app.Sheets().Count());
            app.Sheets().Add(at).SetName(name);
        }
    }
};

TEST_F(SheetDirectoryTest, FirstRunOnAOneSheetBook) {
    int repaints = 0;
    auto watch = app.ScreenRefresh.Attach([&] { ++repaints; });

    BuildSheetDirectory();

    EXPECT_EQ(repaints, 1);  // screen updating was off for the whole build

    EXPECT_EQ(SheetNames(), (std::vector<std::string>{kDirectorySheetName, "Sheet1"}));
    EXPECT_EQ(app.ActiveSheet().Name(), kDirectorySheetName);
    EXPECT_EQ(At("D1"), Variant("编号"));
    EXPECT_EQ(At("E1"), Variant("目录"));
    EXPECT_EQ(At("D2"), Variant(1));
    EXPECT_EQ(At("E2"), Variant("Sheet1"));
    EXPECT_TRUE(At("D3").IsEmpty());
    EXPECT_TRUE(At("E3").IsEmpty());

    ASSERT_EQ(Directory().Hyperlinks().Count(), 1);
    host::Hyperlink link = Directory().Hyperlinks().Item(1);
    EXPECT_EQ(link.Range().Address(), "$E$2");
    EXPECT_EQ(link.Address(), "");
    EXPECT_EQ(link.SubAddress(), "'Sheet1'!A1");
    EXPECT_EQ(link.ScreenTip(), "单击打开：Sheet1");
    EXPECT_EQ(link.TextToDisplay(), "Sheet1");

    EXPECT_EQ(Directory().Range("D:E").NumberFormatLocal(), "@");
    EXPECT_EQ(Directory().Range("D7").HorizontalAlignment(), -4108);
    EXPECT_EQ(Directory().Range("E7").HorizontalAlignment(), -4131);
    for (const char* cell : {"A1", "E2", "IV65536"}) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(Directory().Range(cell).Interior().ColorIndex(), 1);
        EXPECT_EQ(Directory().Range(cell).Font().ColorIndex(), 2);
    }
    // The colours are kept for the whole sheet, not cell by cell.
    EXPECT_EQ(Directory().UsedRange().Address(), "$D$1:$E$2");

    EXPECT_EQ(app.Selection().Address(), "$D$2");
    EXPECT_TRUE(app.ActiveWindow().FreezePanes());
    const host::SheetView& view = Directory().Data()->view;
    EXPECT_EQ(view.freezeRow, 2);
    EXPECT_EQ(view.freezeColumn, 4);
    EXPECT_TRUE(app.ScreenUpdating());
}

TEST_F(SheetDirectoryTest, ADirectoryStandingThirdMovesToTheFrontAndKeepsOtherColumns) {
    Sheet().SetName("A");
    AddSheetsAfterLast({"B", kDirectorySheetName, "C"});
    Directory().Range("A1").SetValue("mine");
    Directory().Range("G5").SetValue(42);
    Directory().Range("E9").SetValue("stale");
    Directory().Range("D9").SetNumberFormat("0.00");
    app.Sheets().Item("B").Activate();

    BuildSheetDirectory();

    EXPECT_EQ(SheetNames(), (std::vector<std::string>{kDirectorySheetName, "A", "B", "C"}));
    EXPECT_EQ(Listing(), (std::vector<std::string>{"1 A", "2 B", "3 C"}));
    EXPECT_EQ(At("A1"), Variant("mine"));
    EXPECT_EQ(At("G5"), Variant(42));
    EXPECT_EQ(Directory().Range("G5").Interior().ColorIndex(), 1);
    EXPECT_EQ(Directory().Range("G5").Font().ColorIndex(), 2);
    EXPECT_TRUE(At("E9").IsEmpty());
    EXPECT_EQ(Directory().Range("D9").NumberFormatLocal(), "@");
}

TEST_F(SheetDirectoryTest, RebuildReusesTheSheetAndDropsRowsOfDeletedSheets) {
    AddSheetsAfterLast({"Two", "Three"});
    BuildSheetDirectory();
    host::Worksheet first = Directory();
    app.Sheets().Item("Sheet1").Activate();  // the rebuild starts elsewhere
    app.SetDisplayAlerts(false);
    app.Sheets().Item("Three").Delete();

    BuildSheetDirectory();

    EXPECT_EQ(SheetNames(), (std::vector<std::string>{kDirectorySheetName, "Sheet1", "Two"}));
    EXPECT_TRUE(Directory() == first);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"1 Sheet1", "2 Two"}));
    EXPECT_TRUE(At("D4").IsEmpty());
    ASSERT_EQ(Directory().Hyperlinks().Count(), 2);
    for (int i = 1; i <= 2; ++i) EXPECT_NE(Directory().Hyperlinks().Item(i).Range().Row(), 4);
}

// Names that a naive listing or link would get wrong.
TEST_F(SheetDirectoryTest, OddSheetNamesAreListedAsTextWithWorkingLinks) {
    struct Case {
        std::string name;
        std::string subAddress;
    };
    const std::vector<Case> cases = {
        {"2009", "'2009'!A1"},
        {"It's", "'It''s'!A1"},
        {"Q1 'a' b", "'Q1 ''a'' b'!A1"},
        {"数据 表", "'数据 表'!A1"},
    };
    std::vector<std::string> names;
    for (const Case& c : cases) names.push_back(c.name);
    AddSheetsAfterLast(names);

    BuildSheetDirectory();

    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        int row = int(i) + 3;  // after Sheet1
        EXPECT_EQ(Directory().Cells(row, 5).Value(), Variant(c.name));
        EXPECT_EQ(Directory().Cells(row, 5).Text(), c.name);
        host::Hyperlink link = Directory().Hyperlinks().Item(int(i) + 2);
        EXPECT_EQ(link.Range().Row(), row);
        EXPECT_EQ(link.SubAddress(), c.subAddress);
        EXPECT_EQ(link.TextToDisplay(), c.name);
        EXPECT_EQ(link.ScreenTip(), "单击打开：" + c.name);
        // The host reads the target back to the very sheet.
        auto target = host::ParseAddress(link.SubAddress());
        ASSERT_TRUE(target.has_value());
        EXPECT_EQ(target->sheet, c.name);
    }
}

TEST_F(SheetDirectoryTest, ChartSheetsGetARowLikeWorksheets) {
    host::SheetAddOptions chart;
    chart.After = Sheet();
    chart.Type = host::xlChart;
    std::string chartName = app.Sheets().Add(chart).Name();

    BuildSheetDirectory();

    EXPECT_EQ(SheetNames(), (std::vector<std::string>{kDirectorySheetName, "Sheet1", chartName}));
    EXPECT_EQ(Listing(), (std::vector<std::string>{"1 Sheet1", "2 " + chartName}));
    EXPECT_EQ(Directory().Hyperlinks().Item(2).SubAddress(), "'" + chartName + "'!A1");
}

TEST_F(SheetDirectoryTest, RemovesTheOldPopupAndKeepsTheCurrentOne) {
    host::CommandBarControls bar = app.CommandBars().Item("Worksheet Menu Bar").Controls();
    bar.Add(host::msoControlPopup).SetCaption("Zestra(&B)");
    bar.Add(host::msoControlPopup).SetCaption("Zestra2.0(&B)");
    const int before = bar.Count();

    BuildSheetDirectory();

    EXPECT_EQ(bar.Count(), before - 1);
    EXPECT_EQ(ErrorOf([&] { bar.Item("Zestra(&B)"); }), 5);
    EXPECT_EQ(bar.Item("Zestra2.0(&B)").Caption(), "Zestra2.0(&B)");
    // Without an old popup the build goes on as usual.
    BuildSheetDirectory();
    EXPECT_EQ(bar.Count(), before - 1);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"1 Sheet1"}));
}

// A protected directory cannot be rewritten: one message, and the workbook as it was.
TEST_F(SheetDirectoryTest, AProtectedDirectoryIsReportedAndNothingChanges) {
    AddSheetsAfterLast({kDirectorySheetName, "New"});
    Directory().Range("E2").SetValue("old");
    Directory().Protect("pw");
    const auto before = tool::testing::Snapshot(app);

    BuildSheetDirectory();

    EXPECT_EQ(TakeTranscript(),
              "msgbox flags=48 title=\"Zestra2.0\" text=\"工作表目录受保护，目录未能更新。\"\n");
    EXPECT_EQ(tool::testing::Snapshot(app), before);
    EXPECT_TRUE(app.ScreenUpdating());
}

TEST(SheetDirectoryWithoutWorkbook, BothCommandsDoNothingVisible) {
    host::Application app;
    std::ostringstream transcript;
    ui::ScriptedUi ui(transcript);
    ui::FormInstances forms(&ui);
    tool::ToolContext ctx(app, ui, forms);
    navigation::BuildSheetDirectory(ctx);
    navigation::ReturnToFirstSheet(ctx);
    EXPECT_EQ(transcript.str(), "");
    EXPECT_EQ(app.Workbooks().Count(), 0);
    EXPECT_TRUE(app.ScreenUpdating());
}

TEST_F(SheetDirectoryTest, ReturnToFirstSheetActivatesWhateverStandsFirst) {
    AddSheetsAfterLast({"Two"});
    ReturnToFirstSheet();
    EXPECT_EQ(app.ActiveSheet().Name(), "Sheet1");

    BuildSheetDirectory();
    app.Sheets().Item("Two").Activate();
    ReturnToFirstSheet();
    EXPECT_EQ(app.ActiveSheet().Name(), kDirectorySheetName);
}

}  // namespace
