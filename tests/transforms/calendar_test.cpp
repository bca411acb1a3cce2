// The perpetual calendar: the grid of a month for the months whose first day and length
// matter, the layout and formats of the block, the formula pointed at the title cell, a new
// date typed into the title, and the blocks that cannot be written.

#include "host/cell_format.h"
#include "transforms/calendar.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../addin/addin_fixture.h"
#include "../tool/workbook_snapshot.h"
#include "host/application.h"
#include "runtime/clock.h"
#include "runtime/dates.h"

namespace transforms {
namespace {

using runtime::DateSerial;

constexpr const char* kFailureLine =
    "msgbox flags=0 title=\"Zestra2.0\" text=\"当前区域无法写入数据！\"\n";

class CalendarTest : public addin::testing::AddinTest {
protected:
    CalendarTest() { Start(); }

    host::Range R(std::string_view address) { return app.Range(address); }

    // Runs the command from its menu entry with the active cell at `at` on the day `today`.
    void Run(std::string_view at, double today) {
        R(at).Select();
        runtime::ScopedFixedClock clock(app.Clock(), today);
        for (const host::CommandBarControl& entry : Popup().Controls().All())
            if (entry.OnAction() == "日历") return entry.Execute();
        FAIL() << "no menu entry with the key 日历";
    }

    // The grid below the title at `at` as displayed, one text per row, cells separated by a
    // space, an empty day shown as ".".
    std::vector<std::string> Grid(std::string_view at) {
        host::Range grid = R(at).Offset(2, 0).Resize(6, 7);
        std::vector<std::string> rows;
        for (int r = 1; r <= 6; ++r) {
            std::string line;
            for (int c = 1; c <= 7; ++c) {
                const std::string text = grid.Cells(r, c).Text();
                if (c > 1) line += ' ';
                line += text.empty() ? "." : text;
            }
            rows.push_back(line);
        }
        return rows;
    }
};

struct MonthCase {
    const char* what;
    int year, month, day;
    std::vector<std::string> grid;
};

TEST_F(CalendarTest, GridShowsTheMonthFromItsSunday) {
    const MonthCase cases[] = {
        {"starts on a Sunday", 2023, 1, 14,
         {"1 2 3 4 5 6 7", "8 9 10 11 12 13 14", "15 16 17 18 19 20 21", "22 23 24 25 26 27 28",
          "29 30 31 . . . .", ". . . . . . ."}},
        {"starts on a Saturday, 31 days: the sixth row", 2022, 10, 3,
         {". . . . . . 1", "2 3 4 5 6 7 8", "9 10 11 12 13 14 15", "16 17 18 19 20 21 22",
          "23 24 25 26 27 28 29", "30 31 . . . . ."}},
        {"28-day February from a Sunday: exactly four rows", 2026, 2, 5,
         {"1 2 3 4 5 6 7", "8 9 10 11 12 13 14", "15 16 17 18 19 20 21", "22 23 24 25 26 27 28",
          ". . . . . . .", ". . . . . . ."}},
        {"31 days from a Friday: the sixth row", 2021, 1, 31,
         {". . . . . 1 2", "3 4 5 6 7 8 9", "10 11 12 13 14 15 16", "17 18 19 20 21 22 23",
          "24 25 26 27 28 29 30", "31 . . . . . ."}},
    };
    for (const MonthCase& c : cases) {
        SCOPED_TRACE(c.what);
        R("A1:Z20").Clear();
        Run("B2", DateSerial(c.year, c.month, c.day));
        EXPECT_EQ(Grid("B2"), c.grid);
        EXPECT_EQ(TakeTranscript(), "");
    }
}

TEST_F(CalendarTest, BlockLayoutAndFormats) {
    Run("B2", DateSerial(2026, 2, 5));

    host::Range title = R("B2");
    EXPECT_EQ(title.Text(), "2026年2月5日");
    EXPECT_EQ(title.Value(), runtime::Variant(runtime::Date{DateSerial(2026, 2, 5)}));
    EXPECT_EQ(title.MergeArea().Address(), "$B$2:$H$2");
    EXPECT_EQ(title.HorizontalAlignment(), host::xlCenter);
    EXPECT_EQ(title.Interior().ColorIndex(), 1);
    EXPECT_EQ(title.Font().ColorIndex(), 2);
    EXPECT_EQ(title.Font().Name(), "黑体");
    EXPECT_EQ(title.Font().Size(), 18);

    host::Range weekdays = R("B3:H3");
    runtime::Array names(1, 7);
    const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int c = 1; c <= 7; ++c) names(1, c) = days[c - 1];
    EXPECT_EQ(weekdays.Value(), runtime::Variant(names));
    EXPECT_EQ(weekdays.HorizontalAlignment(), host::xlCenter);
    EXPECT_EQ(weekdays.Interior().ColorIndex(), 42);
    EXPECT_TRUE(weekdays.Font().Bold());

    host::Range grid = R("B4:H9");
    EXPECT_TRUE(grid.HasArray());
    EXPECT_EQ(grid.NumberFormat(), "d");
    EXPECT_EQ(grid.HorizontalAlignment(), host::xlCenter);
    EXPECT_EQ(grid.Interior().ColorIndex(), 8);
    // A day is a date; a day of another month is the empty text, not an empty cell.
    EXPECT_EQ(R("B4").Value(), runtime::Variant(runtime::Date{DateSerial(2026, 2, 1)}));
    EXPECT_EQ(R("B8").Value(), runtime::Variant(""));

    host::Range block = R("B2:H9");
    EXPECT_EQ(block.Borders().LineStyle(), host::xlContinuous);
    EXPECT_EQ(block.Borders(host::xlEdgeRight).LineStyle(), host::xlContinuous);
    EXPECT_EQ(block.Borders(host::xlInsideHorizontal).LineStyle(), host::xlContinuous);
    EXPECT_NE(R("J5").Borders().LineStyle(), host::xlContinuous);

    // Fitted to "Sun" ... "Sat" and day numbers: narrower than a standard column, whose width
    // the columns outside the block keep. The merged title does not widen its first column.
    const double standard = R("A1").ColumnWidth();
    for (const char* column : {"B1", "C1", "D1", "E1", "F1", "G1", "H1"}) {
        SCOPED_TRACE(column);
        EXPECT_LT(R(column).ColumnWidth(), standard);
    }
    EXPECT_EQ(R("I1").ColumnWidth(), standard);

    EXPECT_TRUE(app.ScreenUpdating());
    EXPECT_EQ(TakeTranscript(), "");
}

TEST_F(CalendarTest, FormulaReadsYearAndMonthOfTheTitleCell) {
    Run("B2", DateSerial(2026, 2, 5));
    EXPECT_EQ(R("B4:H9").FormulaArray(),
              std::optional<std::string>(
                  R"(=IF(MONTH(DATE(YEAR(B2),MONTH(B2),1))<>MONTH(DATE(YEAR(B2),MONTH(B2),1)-(WEEKDAY(DATE(YEAR(B2),MONTH(B2),1))-1)+{0;1;2;3;4;5}*7+{1,2,3,4,5,6,7}-1),"",DATE(YEAR(B2),MONTH(B2),1)-(WEEKDAY(DATE(YEAR(B2),MONTH(B2),1))-1)+{0;1;2;3;4;5}*7+{1,2,3,4,5,6,7}-1))"));
    EXPECT_EQ(R("F7").FormulaArray(), R("B4").FormulaArray());
}

TEST_F(CalendarTest, NewDateInTheTitleShowsItsMonth) {
    Run("B2", DateSerial(2026, 2, 5));
    R("B2").SetValue("2026年8月1日");  // typed as a person types it
    EXPECT_EQ(Grid("B2"), (std::vector<std::string>{
                              ". . . . . . 1", "2 3 4 5 6 7 8", "9 10 11 12 13 14 15",
                              "16 17 18 19 20 21 22", "23 24 25 26 27 28 29", "30 31 . . . . ."}));
    R("B2").SetValue(runtime::Date{DateSerial(2023, 1, 9)});
    EXPECT_EQ(Grid("B2")[0], "1 2 3 4 5 6 7");
    EXPECT_EQ(Grid("B2")[4], "29 30 31 . . . .");
}

// The last cell from which the block still fits, whose address makes the formula the longest.
TEST_F(CalendarTest, BlockFitsAgainstTheLastRowAndColumn) {
    Run("IP65529", DateSerial(2022, 10, 3));
    EXPECT_EQ(TakeTranscript(), "");
    EXPECT_EQ(Grid("IP65529")[0], ". . . . . . 1");
    EXPECT_EQ(Grid("IP65529")[5], "30 31 . . . . .");
    const std::string formula = R("IP65531").FormulaArray().value_or("");
    EXPECT_NE(formula.find("DATE(YEAR(IP65529),MONTH(IP65529),1)"), std::string::npos);
}

// Every block the host would refuse is refused before the first write: the workbook is as it
// was, the message is shown with OK only, and screen updating is back on.
TEST_F(CalendarTest, BlocksThatCannotBeWrittenChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(host::Application&)> prepare;
        const char* at;
    };
    const Case cases[] = {
        {"a protected sheet", [](host::Application& a) { a.ActiveSheet().Protect(); }, "B2"},
        {"too close to the right edge", [](host::Application&) {}, "IQ5"},
        {"too close to the bottom", [](host::Application&) {}, "C65531"},
        {"the grid over merged cells", [](host::Application& a) { a.Range("D6:E7").Merge(); }, "B2"},
        {"the title over a wider merge", [](host::Application& a) { a.Range("A2:C2").Merge(); }, "B2"},
        {"the grid over part of another array",
         [](host::Application& a) { a.Range("G8:J9").SetFormulaArray("={1,2,3,4}"); }, "B2"},
        {"one row below a calendar, over its array",
         [this](host::Application&) { Run("B2", DateSerial(2026, 2, 5)); TakeTranscript(); }, "B3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.Workbooks().Add();
        c.prepare(app);
        R(c.at).Select();
        const auto before = tool::testing::Snapshot(app);
        Run(c.at, DateSerial(2026, 2, 5));
        EXPECT_EQ(TakeTranscript(), kFailureLine);
        EXPECT_EQ(tool::testing::Snapshot(app), before);
        EXPECT_TRUE(app.ScreenUpdating());
    }
}

constexpr const char* kOverwriteQuestion =
    "msgbox flags=292 title=\"Zestra2.0\" text=\"$B$2:$H$9 中已有数据，是否覆盖？\"";

// A block that holds data is written over only when the person says so; No, or Cancel of the
// host's warning that the merge discards values, leaves everything as it was.
TEST_F(CalendarTest, DataInTheBlockIsOverwrittenOnlyWithYes) {
    struct Case {
        const char* what;
        std::vector<ui::Answer> answers;
        bool written;
        std::string transcript;
    };
    const std::string mergeWarning =
        "msgbox flags=49 title=\"\" text=\"The selection contains multiple data values. Merging into "
        "one cell will keep the upper-left most data only.\"";
    const Case cases[] = {
        {"no", {ui::Answer::FromWord("no")}, false, std::string(kOverwriteQuestion) + " -> no\n"},
        {"yes, then cancel of the merge warning", {ui::Answer::FromWord("yes"), ui::Answer::FromWord("cancel")}, false,
         std::string(kOverwriteQuestion) + " -> yes\n" + mergeWarning + " -> cancel\n"},
        {"yes, then ok", {ui::Answer::FromWord("yes"), ui::Answer::FromWord("ok")}, true,
         std::string(kOverwriteQuestion) + " -> yes\n" + mergeWarning + " -> ok\n"},
    };
    // The host's warnings reach the person through the ui, as under the console.
    app.SetAlertHandler([this](const std::string& message) {
        return ui.MsgBox(message, ui::vbOKCancel + ui::vbExclamation, "") == ui::vbOK;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.Workbooks().Add();
        R("B2:H2").SetValue("old");
        R("C5").SetValue(7);
        R("B2").Select();
        const auto before = tool::testing::Snapshot(app);
        for (const auto& answer : c.answers) ui.Queue(answer);
        Run("B2", DateSerial(2026, 2, 5));
        EXPECT_EQ(TakeTranscript(), c.transcript);
        if (c.written) {
            EXPECT_EQ(R("B2").Text(), "2026年2月5日");
            EXPECT_TRUE(R("B2:H2").MergeCells());
            EXPECT_EQ(Grid("B2")[0], "1 2 3 4 5 6 7");
        } else {
            EXPECT_EQ(tool::testing::Snapshot(app), before);
        }
    }
}

TEST_F(CalendarTest, ACalendarRunAgainOnItsOwnCellIsRefreshedAfterTheQuestion) {
    Run("B2", DateSerial(2026, 2, 5));
    ui.Queue(ui::Answer::FromWord("yes"));
    Run("B2", DateSerial(2026, 3, 9));
    EXPECT_EQ(TakeTranscript(), std::string(kOverwriteQuestion) + " -> yes\n");
    EXPECT_EQ(R("B2").Text(), "2026年3月9日");
    EXPECT_EQ(Grid("B2")[0], "1 2 3 4 5 6 7");
}

}  // namespace
}  // namespace transforms
