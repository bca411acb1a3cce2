#include "fixture.h"

namespace host::testing {
namespace {

class SheetsTest : public HostTest {
protected:
    std::string Order() {
        std::string out;
        for (const Worksheet& s : app.Sheets().All()) out += (out.empty() ? "" : ",") + s.Name();
        return out;
    }
};

TEST_F(SheetsTest, AddGoesBeforeTheActiveSheetAndActivatesIt) {
    Worksheet s2 = app.Sheets().Add();
    EXPECT_EQ(s2.Name(), "Sheet2");
    EXPECT_EQ(Order(), "Sheet2,Sheet1");
    EXPECT_EQ(app.ActiveSheet(), s2);
    app.Sheets().Add({.After = app.Sheets()("Sheet1")});
    EXPECT_EQ(Order(), "Sheet2,Sheet1,Sheet3");
    app.Sheets().Add({.Before = app.Sheets()(1), .Count = 2});
    EXPECT_EQ(Order(), "Sheet5,Sheet4,Sheet2,Sheet1,Sheet3");
    EXPECT_EQ(app.ActiveSheet().Name(), "Sheet5");
}

TEST_F(SheetsTest, DefaultNumbersNeverComeBackWhileTheHostRuns) {
    Worksheet s2 = app.Sheets().Add();
    app.SetDisplayAlerts(false);
    EXPECT_TRUE(s2.Delete());
    EXPECT_EQ(app.Sheets().Add().Name(), "Sheet3");
    app.Sheets()(1).SetName("sheet9");
    EXPECT_EQ(app.Sheets().Add().Name(), "Sheet10");
}

TEST_F(SheetsTest, ItemsByPositionAndByNameIgnoringCase) {
    app.Sheets().Add({.Type = xlChart});
    EXPECT_EQ(app.Sheets().Count(), 2);
    EXPECT_EQ(app.Worksheets().Count(), 1);
    EXPECT_EQ(app.Sheets()("chart1").TypeName(), "Chart");
    EXPECT_EQ(app.Worksheets()(1).Name(), "Sheet1");
    EXPECT_EQ(app.Sheets()("SHEET1").Index(), 2);
    EXPECT_EQ(ErrorOf([&] { app.Worksheets()("Chart1"); }), 9);
    EXPECT_EQ(ErrorOf([&] { app.Sheets()(3); }), 9);
    EXPECT_EQ(ErrorOf([&] { app.Sheets()(0); }), 9);
}

TEST_F(SheetsTest, RenameRefusals) {
    app.Sheets().Add();  // Sheet2
    Worksheet s1 = app.Sheets()("Sheet1");
    const std::string refused[] = {"",       std::string(32, 'x'), "a:b", "a\\b", "a/b", "a?b",
                                   "a*b",    "a[b",                "a]b", "'ab",  "ab'", "sheet2",
                                   "History", "HISTORY", std::string("a\0b", 3), "a\nb", "\t"};
    for (const auto& name : refused) EXPECT_EQ(ErrorOf([&] { s1.SetName(name); }), 1004) << name;
    EXPECT_EQ(s1.Name(), "Sheet1");
    const std::string accepted[] = {std::string(31, 'x'), "工作表目录", "a'b", "SHEET1", "2009"};
    for (const auto& name : accepted) {
        EXPECT_EQ(ErrorOf([&] { s1.SetName(name); }), 0) << name;
        EXPECT_EQ(s1.Name(), name);
    }
    // Thirty-one characters are counted as characters, not bytes.
    std::string cjk31;
    for (int i = 0; i < 31; ++i) cjk31 += "表";
    EXPECT_EQ(ErrorOf([&] { s1.SetName(cjk31); }), 0);
    EXPECT_EQ(ErrorOf([&] { s1.SetName(cjk31 + "表"); }), 1004);
}

TEST_F(SheetsTest, CopyGetsTheCopyNameAndBecomesActive) {
    Worksheet s1 = Sheet();
    R("A1").SetValue("kept");
    s1.Copy(std::nullopt, s1);
    EXPECT_EQ(Order(), "Sheet1,Sheet1 (2)");
    EXPECT_EQ(app.ActiveSheet().Name(), "Sheet1 (2)");
    EXPECT_EQ(app.ActiveSheet().Range("A1").Value(), runtime::Variant("kept"));
    app.ActiveSheet().Copy(s1);
    EXPECT_EQ(Order(), "Sheet1 (3),Sheet1,Sheet1 (2)");
    // The copy is independent of the original.
    app.ActiveSheet().Range("A1").SetValue(1);
    EXPECT_EQ(s1.Range("A1").Value(), runtime::Variant("kept"));
}

TEST_F(SheetsTest, MoveDeleteAndDeletedHandles) {
    Worksheet s2 = app.Sheets().Add();
    Worksheet s1 = app.Sheets()("Sheet1");
    s2.Move(std::nullopt, s1);
    EXPECT_EQ(Order(), "Sheet1,Sheet2");
    bool asked = false;
    app.SetAlertHandler([&](const std::string&) {
        asked = true;
        return false;
    });
    EXPECT_FALSE(s2.Delete());
    EXPECT_TRUE(asked);
    app.SetDisplayAlerts(false);
    Range onDeleted = s2.Range("A1");
    EXPECT_TRUE(s2.Delete());
    EXPECT_EQ(Order(), "Sheet1");
    EXPECT_EQ(app.ActiveSheet(), s1);
    EXPECT_EQ(ErrorOf([&] { s2.Name(); }), 424);
    EXPECT_EQ(ErrorOf([&] { onDeleted.SetValue(1); }), 424);
    EXPECT_EQ(ErrorOf([&] { s1.Delete(); }), 1004);  // the last sheet stays
}

TEST_F(SheetsTest, ProtectionRefusesWritesAndWrongPasswords) {
    Worksheet s = Sheet();
    s.Protect("Secret");
    EXPECT_TRUE(s.ProtectContents());
    EXPECT_EQ(ErrorOf([&] { R("A1").SetValue(1); }), 1004);
    EXPECT_EQ(ErrorOf([&] { R("A1").ClearContents(); }), 1004);
    EXPECT_EQ(ErrorOf([&] { s.Unprotect("secret"); }), 1004);  // case matters
    EXPECT_TRUE(s.ProtectContents());
    s.UnProtect("Secret");
    EXPECT_FALSE(s.ProtectContents());
    EXPECT_EQ(ErrorOf([&] { R("A1").SetValue(1); }), 0);
    s.Protect();
    s.Unprotect("anything");  // no password: anyone may unprotect
    EXPECT_FALSE(s.ProtectContents());
}

TEST_F(SheetsTest, ChartSheetsHaveNoCells) {
    Worksheet chart = app.Sheets().Add({.Type = xlChart});
    EXPECT_EQ(app.SelectionTypeName(), "ChartArea");
    EXPECT_EQ(ErrorOf([&] { app.Selection(); }), 438);
    EXPECT_EQ(ErrorOf([&] { chart.Range("A1").SetValue(1); }), 438);
}

}  // namespace
}  // namespace host::testing
