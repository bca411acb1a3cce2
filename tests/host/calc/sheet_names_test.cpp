// References written with a sheet's name follow a rename and turn to #REF! when the sheet goes.
#include "../fixture.h"

namespace host::testing {
namespace {

using runtime::Variant;

// Every test starts with Sheet1!A1 holding 1 and two Sheet2 formulas reading it, one through a
// single cell and one through a block, so Sheet2!A1 begins at 1*10 = 10.
class SheetNamesInFormulasTest : public HostTest {
protected:
    SheetNamesInFormulasTest() {
        app.Sheets().Add({.After = Sheet()});  // Sheet2, after Sheet1, active
        data = app.Sheets()("Sheet1");
        report = app.Sheets()("Sheet2");
        data->Range("A1").SetValue(1);
        report->Range("A1").SetValue("=Sheet1!A1*10");
        report->Range("A2").SetValue("=SUM(Sheet1!A1:A3)");
    }
    // Filled in the constructor body, since Sheet2 exists only after the Add there; data still
    // reaches its sheet after SetName.
    std::optional<Worksheet> data, report;
};

TEST_F(SheetNamesInFormulasTest, RenameRewritesTheReferences) {
    data->SetName("My Data");
    // The new name contains a space, so the rewritten reference gains quotes; "Main" in the later
    // tests needs none.
    EXPECT_EQ(report->Range("A1").Formula(), Variant("='My Data'!A1*10"));
    EXPECT_EQ(report->Range("A2").Formula(), Variant("=SUM('My Data'!A1:A3)"));
    data->Range("A1").SetValue(4);
    EXPECT_EQ(report->Range("A1").Value(), Variant(40.0));
    // A new sheet that takes the old name is not what the formulas read.
    Worksheet newcomer = app.Sheets().Add();
    newcomer.SetName("Sheet1");
    newcomer.Range("A1").SetValue(100);
    // Still 4*10; a lookup by the old name would give 100*10 = 1000.
    EXPECT_EQ(report->Range("A1").Value(), Variant(40.0));
}

TEST_F(SheetNamesInFormulasTest, RenameReachesFormulaNames) {
    app.ActiveWorkbook().Names().Add("Twice", "=Sheet1!$A$1*2");
    data->SetName("Main");
    EXPECT_EQ(app.ActiveWorkbook().Names().Item("Twice").RefersTo(), "=Main!$A$1*2");
}

TEST_F(SheetNamesInFormulasTest, DeletedSheetGivesRefErrorAtOnce) {
    app.SetDisplayAlerts(false);
    data->Delete();
    // Only the reference is replaced, and the rest of the formula text stays.
    EXPECT_EQ(report->Range("A1").Formula(), Variant("=#REF!*10"));
    EXPECT_EQ(report->Range("A1").Value(), Variant(runtime::ErrorValue::Ref));
    EXPECT_EQ(report->Range("A2").Value(), Variant(runtime::ErrorValue::Ref));
}

TEST_F(SheetNamesInFormulasTest, ManualCalculationRewritesTextAndWaitsForValues) {
    app.SetCalculation(xlCalculationManual);
    data->SetName("Main");
    EXPECT_EQ(report->Range("A1").Formula(), Variant("=Main!A1*10"));
    data->Range("A1").SetValue(7);
    // 1*10 from before the switch to manual, though the formula's text already names Main.
    EXPECT_EQ(report->Range("A1").Value(), Variant(10.0));
    app.SetCalculation(xlCalculationAutomatic);
    EXPECT_EQ(report->Range("A1").Value(), Variant(70.0));
}

}  // namespace
}  // namespace host::testing
