// The indexed sheet list and the workbook's generation: look-ups stay right through every
// change of the sheet list, and formulas follow sheets and names without a rescan.

#include <string>
#include <vector>

#include "fixture.h"
#include "host/model.h"
#include "host/names_compare.h"

namespace host::testing {
namespace {

class SheetIndexTest : public HostTest {
protected:
    Workbook Book() { return app.ActiveWorkbook(); }

    // Item, Count and Find against the sheet list itself, for both collections.
    void ExpectIndexMatchesList() {
        const auto& sheets = Book().Data()->sheets;
        std::vector<std::string> worksheets;
        for (const auto& s : sheets)
            if (s->kind == SheetKind::Worksheet) worksheets.push_back(s->name);
        ASSERT_EQ(Book().Sheets().Count(), int(sheets.size()));
        ASSERT_EQ(Book().Worksheets().Count(), int(worksheets.size()));
        for (size_t i = 0; i < sheets.size(); ++i) {
            EXPECT_EQ(Book().Sheets().Item(int(i) + 1).Name(), sheets[i]->name);
            EXPECT_EQ(Book().Sheets().Item(UpperAscii(sheets[i]->name)).Index(), int(i) + 1);
        }
        for (size_t i = 0; i < worksheets.size(); ++i)
            EXPECT_EQ(Book().Worksheets().Item(int(i) + 1).Name(), worksheets[i]);
    }
};

TEST_F(SheetIndexTest, LookUpsFollowEveryChangeOfTheSheetList) {
    app.SetDisplayAlerts(false);
    Worksheet first = Sheet();
    SheetAddOptions chart;
    chart.Type = xlChart;
    Book().Sheets().Add(chart);
    ExpectIndexMatchesList();
    Worksheet data = Book().Sheets().Add();
    data.SetName("Data");
    ExpectIndexMatchesList();
    EXPECT_FALSE(Book().Sheets().Find("Sheet2"));
    first.Copy(data);
    first.Move(std::nullopt, data);
    ExpectIndexMatchesList();
    data.SetName("data2");
    EXPECT_FALSE(Book().Sheets().Find("Data"));
    EXPECT_EQ(Book().Sheets().Item("DATA2").Name(), "data2");
    EXPECT_FALSE(Book().Worksheets().Find("Chart1"));
    EXPECT_TRUE(Book().Sheets().Find("chart1"));
    Book().Sheets().Item("Chart1").Delete();
    ExpectIndexMatchesList();
    EXPECT_EQ(ErrorOf([&] { Book().Worksheets().Item(4); }), 9);
}

TEST_F(SheetIndexTest, FormulasFollowSheetsAndNamesWithoutARescan) {
    R("A1").SetFormula("=Other!A1+Rate");
    EXPECT_TRUE(R("A1").Value().IsError());
    Worksheet other = Book().Sheets().Add();
    other.SetName("Other");
    other.Range("A1").SetValue(2.0);
    Book().Names().Add("Rate", "=10");
    Book().Sheets().Item("Sheet1").Range("B1").SetValue(1.0);  // any write brings A1 up to date
    EXPECT_EQ(Book().Sheets().Item("Sheet1").Range("A1").Value(), runtime::Variant(12.0));
    Book().Names().Item("Rate").Delete();
    other.Range("A1").SetValue(3.0);
    EXPECT_TRUE(Book().Sheets().Item("Sheet1").Range("A1").Value().IsError());
}

// Writes to a book without formulas are followed at once by a formula entered later on
// another sheet.
TEST_F(SheetIndexTest, AFormulaEnteredLaterReadsABookThatHadNone) {
    Worksheet other = Book().Sheets().Add();
    Worksheet first = Book().Sheets().Item("Sheet1");
    first.Range("A1").SetValue(1.0);
    first.Range("A2").SetValue(2.0);
    other.Range("B1").SetFormula("=Sheet1!A1*10");
    first.Range("A1").SetValue(4.0);
    EXPECT_EQ(other.Range("B1").Value(), runtime::Variant(40.0));
    first.Range("B1").SetFormula("=A2+1");
    first.Range("A2").SetValue(5.0);
    EXPECT_EQ(first.Range("B1").Value(), runtime::Variant(6.0));
}

}  // namespace
}  // namespace host::testing
