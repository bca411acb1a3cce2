// Automatic calculation follows dependencies: a write recomputes the formulas that read the
// changed cells, through blocks, whole columns, names and other sheets, transitively, in
// dependency order, each once; a write that nobody reads computes nothing.

#include <functional>

#include "../fixture.h"
#include "host/calc/engine.h"
#include "host/worksheet.h"
#include "runtime/clock.h"

namespace host::testing {
namespace {

using runtime::Variant;

class RecalcTest : public HostTest {
protected:
    uint64_t Computed() { return app.CalcEngine().Computed(); }
    void Set(std::string_view at, double v) { R(at).SetValue(v); }
    void F(std::string_view at, const std::string& formula) { R(at).SetFormula(formula); }
};

void Set(Application& app, std::string_view at, double v) { app.Range(at).SetValue(v); }
void F(Application& app, std::string_view at, const std::string& formula) { app.Range(at).SetFormula(formula); }

struct Case {
    const char* name;
    std::function<void(Application&)> setup;  // formulas and values before the write
    std::function<void(Application&)> write;
    const char* cell;  // the formula cell read afterwards
    Variant expected;
};

TEST(RecalcCases, AWriteReachesEveryFormulaThatReadsIt) {
    const Case cases[] = {
        {"direct", [](Application& t) { F(t, "B1", "=A1*2"); }, [](Application& t) { Set(t, "A1", 5); }, "B1", 10.0},
        {"through a block", [](Application& t) { F(t, "B1", "=SUM(A1:A3)"); }, [](Application& t) { Set(t, "A2", 4); },
         "B1", 4.0},
        {"whole column", [](Application& t) { F(t, "B1", "=SUM(A:A)"); }, [](Application& t) { Set(t, "A60000", 7); },
         "B1", 7.0},
        {"whole row", [](Application& t) { F(t, "A2", "=SUM(1:1)"); }, [](Application& t) { Set(t, "IV1", 3); }, "A2",
         3.0},
        {"another sheet",
         [](Application& t) {
             t.Sheets().Add();
             F(t, "Sheet2!A1", "=Sheet1!C3+1");
         },
         [](Application& t) { Set(t, "Sheet1!C3", 1); }, "Sheet2!A1", 2.0},
        {"range name",
         [](Application& t) {
             t.ActiveWorkbook().Names().Add("rate", "=Sheet1!$A$1");
             F(t, "B1", "=rate*3");
         },
         [](Application& t) { Set(t, "A1", 2); }, "B1", 6.0},
        {"name defined by a formula",
         [](Application& t) {
             t.ActiveWorkbook().Names().Add("next", "=Sheet1!$A$1+1");
             F(t, "B1", "=next");
         },
         [](Application& t) { Set(t, "A1", 41); }, "B1", 42.0},
        {"chain entered from its end",
         [](Application& t) {
             F(t, "D1", "=C1+1");
             F(t, "C1", "=B1+1");
             F(t, "B1", "=A1+1");
         },
         [](Application& t) { Set(t, "A1", 10); }, "D1", 13.0},
        {"chain through an array block",
         [](Application& t) {
             t.Range("C1:D2").SetFormulaArray("=A1*{1,2;3,4}");
             F(t, "E1", "=SUM(C1:D2)");
         },
         [](Application& t) { Set(t, "A1", 2); }, "E1", 20.0},
        {"volatile TODAY on an unrelated write",
         [](Application& t) {
             t.Clock().SetFixed(46000);
             F(t, "B1", "=TODAY()");
             t.Clock().SetFixed(46001);
         },
         [](Application& t) { Set(t, "Z99", 1); }, "B1", runtime::Date{46001.0}},  // TODAY gives a date format
        {"after an inserted row",
         [](Application& t) {
             F(t, "B1", "=A5*2");
             t.Range("3:3").Insert();
         },
         [](Application& t) { Set(t, "A6", 9); }, "B1", 18.0},
        {"after a deleted row",
         [](Application& t) {
             F(t, "B1", "=A5*2");
             t.Range("3:3").Delete();
         },
         [](Application& t) { Set(t, "A4", 8); }, "B1", 16.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Application t;  // each case in a host of its own
        t.Workbooks().Add();
        c.setup(t);
        c.write(t);
        EXPECT_EQ(t.Range(c.cell).Value(), c.expected);
    }
}

// A name that no formula mentions (a tool's bookmark, redefined at every selection change)
// costs no recalculation; one that a formula reads, or will read once it is defined, does.
TEST_F(RecalcTest, OnlyNamesThatFormulasMentionRecalculateWhenRedefined) {
    for (int i = 1; i <= 20; ++i) app.Cells(i, 3).SetFormula("=A" + std::to_string(i) + "+1");
    F("D1", "=rate*2");
    F("D2", "=later+1");
    auto names = app.ActiveWorkbook().Names();
    names.Add("rate", "=Sheet1!$A$1");
    Set("B1", 0);  // settles what the definition above set off
    const uint64_t before = Computed();
    names.Add("bookmark", "=Sheet1!$E$5");
    names.Add("bookmark", "=Sheet1!$F$6");
    Set("B1", 1);
    EXPECT_EQ(Computed(), before);

    Set("A2", 5);
    names.Add("rate", "=Sheet1!$A$2");
    Set("B1", 2);
    EXPECT_EQ(R("D1").Value(), Variant(10.0));
    names.Add("later", "=Sheet1!$A$2");
    Set("B1", 3);
    EXPECT_EQ(R("D2").Value(), Variant(6.0));
}

TEST_F(RecalcTest, AWriteNobodyReadsComputesNothingAndOneWithReadersComputesThemOnce) {
    R("H3:N8").SetFormulaArray("=H1+{0;1;2;3;4;5}*7+{1,2,3,4,5,6,7}");
    for (int i = 1; i <= 50; ++i) app.Cells(i, 16).SetFormula("=Q" + std::to_string(i) + "+1");
    F("B1", "=A1+1");
    F("C1", "=A1+B1");  // reads A1 directly and through B1: still one computation
    F("D1", "=C1+B1");
    EXPECT_EQ(R("D1").Value(), Variant(2.0));  // reading settles the entries
    const uint64_t before = Computed();
    for (int i = 1; i <= 100; ++i) app.Cells(i, 1 + (i % 2) * 4).SetValue(double(i));  // A2.., E1..
    EXPECT_EQ(Computed(), before);
    EXPECT_EQ(R("D1").Value(), Variant(2.0));
    EXPECT_EQ(Computed(), before);
    Set("A1", 1);
    EXPECT_EQ(Computed(), before);  // nothing is computed before something reads
    EXPECT_EQ(R("D1").Value(), Variant(5.0));
    EXPECT_EQ(Computed(), before + 3);
    Set("H1", 1);
    EXPECT_EQ(R("N8").Value(), Variant(43.0));
    EXPECT_EQ(Computed(), before + 4);  // the block once
}

// Automatic calculation waits for a reader: a chain entered from its far end (each link
// before the link it reads) computes every link once, when it is read, not once per link
// entered after it; and what is read, by any door, is current.
TEST_F(RecalcTest, ResultsAreComputedOnceWhenReadAndAreCurrentWhereverRead) {
    const int n = 300;
    const uint64_t before = Computed();
    for (int i = 1; i < n; ++i) F("A" + std::to_string(i), "=A" + std::to_string(i + 1) + "+1");
    Set("A" + std::to_string(n), 1);
    EXPECT_EQ(Computed(), before);
    EXPECT_EQ(R("A1").Value(), Variant(double(n)));
    EXPECT_EQ(Computed(), before + uint64_t(n - 1));

    // Whoever reacts to a change reads the results that follow from it.
    Variant seen;
    auto reader = app.CellsChanged.Attach([&](SheetData&, const Rect&) { seen = R("A1").Value(); });
    Set("A" + std::to_string(n), 10);
    EXPECT_EQ(seen, Variant(double(n + 9)));
    reader = {};

    // The displayed text, a count, a search by kind, Evaluate, a copy and a fill read results.
    F("C1", "=A1*0+1/0");
    F("C2", "=A2*2");
    EXPECT_EQ(R("C2").Text(), std::to_string(2 * (n + 8)));
    Set("A" + std::to_string(n), 1);
    EXPECT_EQ(app.WorksheetFunction().CountIf(R("C2"), Variant(double(2 * (n - 1)))), 1.0);
    F("C3", "=1/0");
    EXPECT_EQ(R("C1:C3").SpecialCells(xlCellTypeFormulas, xlErrors).Address(), "$C$1,$C$3");
    Set("A" + std::to_string(n), 2);
    EXPECT_EQ(app.Evaluate("C2*1").value, Variant(double(2 * n)));
    Set("A" + std::to_string(n), 3);
    R("C2").Copy();
    R("E2").PasteSpecial(xlPasteValues);
    EXPECT_EQ(R("E2").Value(), Variant(double(2 * (n + 1))));
}

// Leaving automatic calculation keeps the values as they stood: what it had noted is followed
// first, and only what changes afterwards waits for Calculate.
TEST_F(RecalcTest, SwitchingToManualKeepsTheResultsOfEarlierChanges) {
    F("B1", "=A1*2");
    Set("A1", 3);
    app.SetCalculation(xlCalculationManual);
    Set("A1", 5);
    EXPECT_EQ(R("B1").Value(), Variant(6.0));
    app.SetCalculation(xlCalculationAutomatic);
    EXPECT_EQ(R("B1").Value(), Variant(10.0));
}

TEST_F(RecalcTest, CircularReferencesShowZeroAndTheirReadersFollow) {
    // Without iterative calculation the host shows 0 on a circular reference; formulas that
    // only read the cycle are computed from that.
    Set("C1", 1);
    F("A1", "=B1+C1");
    F("B1", "=A1");
    F("D1", "=A1+100");
    F("E1", "=E1+1");  // refers to itself
    EXPECT_EQ(R("A1").Value(), Variant(0.0));
    EXPECT_EQ(R("B1").Value(), Variant(0.0));
    EXPECT_EQ(R("D1").Value(), Variant(100.0));
    EXPECT_EQ(R("E1").Value(), Variant(0.0));
    Set("C1", 2);  // a write into the cycle ends, and it still shows 0
    EXPECT_EQ(R("A1").Value(), Variant(0.0));
    EXPECT_EQ(R("D1").Value(), Variant(100.0));
    F("B1", "=C1");  // the cycle is broken: everything computes again
    EXPECT_EQ(R("A1").Value(), Variant(4.0));
    EXPECT_EQ(R("D1").Value(), Variant(104.0));
}

TEST_F(RecalcTest, ManualCalculationWaitsAndAutomaticCatchesUp) {
    F("B1", "=A1*2");
    app.SetCalculation(xlCalculationManual);
    Set("A1", 3);
    F("C1", "=B1+1");  // an entered formula is computed at once, from what B1 shows
    EXPECT_EQ(R("B1").Value(), Variant(0.0));
    EXPECT_EQ(R("C1").Value(), Variant(1.0));
    app.SetCalculation(xlCalculationAutomatic);
    EXPECT_EQ(R("B1").Value(), Variant(6.0));
    EXPECT_EQ(R("C1").Value(), Variant(7.0));
    Set("A1", 4);  // formulas entered under manual calculation are followed afterwards
    EXPECT_EQ(R("C1").Value(), Variant(9.0));
}

TEST_F(RecalcTest, RowEditsKeepTheIndexRight) {
    F("B10", "=SUM(A1:A5)");
    Set("A2", 1);
    R("1:1").Insert();  // B11 =SUM(A2:A6)
    EXPECT_EQ(R("B11").Formula(), "=SUM(A2:A6)");
    Set("A1", 100);  // above the block now
    EXPECT_EQ(R("B11").Value(), Variant(1.0));
    Set("A6", 5);
    EXPECT_EQ(R("B11").Value(), Variant(6.0));
    F("C1", "=A7");
    R("7:7").Delete();
    EXPECT_TRUE(R("C1").Value().IsError());  // #REF! once the deletion is told
    // One call deleting many separate rows recomputes a reader once, after the whole edit.
    F("D1", "=SUM(A:A)");
    for (int i = 20; i <= 220; ++i) app.Cells(i, 1).SetValue(1.0);
    const uint64_t before = Computed();
    std::string rows;
    for (int i = 20; i <= 218; i += 2) rows += (rows.empty() ? "" : ",") + std::to_string(i) + ":" + std::to_string(i);
    R(rows).Delete();
    EXPECT_EQ(R("D1").Value(), Variant(100.0 + 1 + 5 + 101));
    EXPECT_LE(Computed() - before, 3u);
}

TEST_F(RecalcTest, CopiedAndDeletedSheets) {
    F("B1", "=A1+1");
    Sheet().Copy(std::nullopt, Sheet());  // "Sheet1 (2)" after Sheet1, its formulas its own
    Worksheet copy = app.ActiveSheet();
    copy.Range("A1").SetValue(10.0);
    EXPECT_EQ(copy.Range("B1").Value(), Variant(11.0));
    R("Sheet1!A1").SetValue(1.0);
    EXPECT_EQ(R("Sheet1!B1").Value(), Variant(2.0));
    EXPECT_EQ(copy.Range("B1").Value(), Variant(11.0));
    app.SetDisplayAlerts(false);
    copy.Range("C1").SetFormula("=Sheet1!A1*3");
    R("Sheet1!D1").SetFormula("='" + copy.Name() + "'!A1");
    EXPECT_EQ(R("Sheet1!D1").Value(), Variant(10.0));
    copy.Delete();
    R("Sheet1!A1").SetValue(2.0);  // the deleted sheet's formulas are gone from the index
    EXPECT_EQ(R("Sheet1!B1").Value(), Variant(3.0));
    EXPECT_EQ(R("Sheet1!D1").Value(), Variant(runtime::ErrorValue::Ref));
}

TEST_F(RecalcTest, FillsAndPastesMoveAFormulasRelativeReferences) {
    for (int i = 1; i <= 4; ++i) app.Cells(i, 1).SetValue(double(i));
    F("B1", "=A1*10+$A$1");
    R("B1:B3").FillDown();
    EXPECT_EQ(R("B3").Formula(), "=A3*10+$A$1");
    EXPECT_EQ(R("B3").Value(), Variant(31.0));
    R("B1").AutoFill(R("B1:B4"));
    EXPECT_EQ(R("B4").Formula(), "=A4*10+$A$1");
    EXPECT_EQ(R("B4").Value(), Variant(41.0));
    R("B1").Copy(R("D2"));
    EXPECT_EQ(R("D2").Formula(), "=C2*10+$A$1");
    R("B2").Copy();
    Sheet().Paste(R("B6"));
    EXPECT_EQ(R("B6").Formula(), "=A6*10+$A$1");
    // The copies are followed like any formula.
    Set("A4", 5);
    Set("C2", 2);
    Set("A6", 3);
    EXPECT_EQ(R("B4").Value(), Variant(51.0));
    EXPECT_EQ(R("D2").Value(), Variant(21.0));
    EXPECT_EQ(R("B6").Value(), Variant(31.0));
}

}  // namespace
}  // namespace host::testing
