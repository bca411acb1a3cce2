// Deleting several runs of entire rows (columns) in one call must leave a workbook exactly as
// deleting the same runs one at a time, from the last to the first: checked on random grids
// of numbers, texts and formulas, with names, links, merges, conditions, an array block,
// hidden lines, widths and formats at every level.

#include <algorithm>
#include <functional>
#include <random>
#include <sstream>

#include "fixture.h"
#include "host/address.h"
#include "host/cell_format.h"
#include "host/format_conditions.h"
#include "host/hyperlinks.h"
#include "host/model.h"

namespace host::testing {
namespace {

constexpr int kRows = 10, kColumns = 6;

std::string Cell(int row, int column, bool absRow, bool absColumn) {
    return std::string(absColumn ? "$" : "") + ColumnLetters(column) + (absRow ? "$" : "") +
           std::to_string(row);
}

Worksheet Opened(Application& app) {
    app.Workbooks().Add();
    return app.ActiveSheet();
}

// One random workbook; two calls with the same seed build the same one.
class RandomBook {
  public:
    RandomBook(unsigned seed, bool rows)
        : first(Opened(app)), second(app.Worksheets().Add()), random_(seed), rows_(rows) {
        // Computed once the edits are done, so that the values compared are the formulas' own.
        app.SetCalculation(xlCalculationManual);
        Fill();
    }

    Application app;
    Worksheet first, second;

  private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    bool Coin() { return Pick(0, 1) == 1; }

    // A reference to a cell of rows 1..maxRow, each part relative or absolute at random.
    std::string Ref(int maxRow) {
        return Cell(Pick(1, maxRow), Pick(1, kColumns + 1), Coin(), Coin());
    }
    std::string Block(int maxRow) {
        const int r1 = Pick(1, maxRow), r2 = Pick(r1, maxRow), c1 = Pick(1, kColumns),
                  c2 = Pick(c1, kColumns + 1);
        return Cell(r1, c1, Coin(), Coin()) + ":" + Cell(r2, c2, Coin(), Coin());
    }

    std::string Rows(int maxRow) {
        const int r1 = Pick(1, maxRow), r2 = Pick(r1, maxRow);
        return std::string(Coin() ? "$" : "") + std::to_string(r1) + ":" + std::to_string(r2);
    }

    // Formulas of the first sheet read only rows above them, so no edit makes a cycle.
    std::string FirstSheetFormula(int row) {
        const int above = row - 1;
        switch (Pick(0, 2)) {
            case 0:
                return "=" + Ref(above) + "+1";
            case 1:
                return "=SUM(" + Block(above) + ")";
            default:
                return "=" + Ref(above) + "&\"-\"&COUNTA(" + Block(above) + ")";
        }
    }

    std::string SecondSheetFormula() {
        const std::string s = "Sheet1!";
        switch (Pick(0, 3)) {
            case 0:
                return "=" + s + Ref(kRows + 2) + "*2";
            case 1:
                return "=SUM(" + s + Block(kRows + 2) + ")";
            case 2: {
                const int c1 = Pick(1, kColumns + 1), c2 = Pick(c1, kColumns + 1);
                return "=SUM(" + s + "$" + ColumnLetters(c1) + ":" + ColumnLetters(c2) + ")";
            }
            default:
                return "=COUNTA(" + s + Block(kRows + 2) + ")+" + s + Ref(kRows + 2);
        }
    }

    void Fill() {
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kColumns; ++c) {
                Range cell = first.Cells(r, c);
                const int kind = Pick(0, 9);
                if (kind < 3)
                    cell.SetValue(double(Pick(-50, 50)));
                else if (kind < 5)
                    cell.SetValue("t" + std::to_string(Pick(0, 9)));
                else if (kind < 8 && r > 1)
                    cell.SetFormula(FirstSheetFormula(r));
            }
        for (int r = 1; r <= 4; ++r)
            for (int c = 1; c <= 3; ++c) second.Cells(r, c).SetFormula(SecondSheetFormula());
        // Whole rows cost the calculation engine every column: one reader of them per sheet.
        first.Cells(kRows + 1, 1).SetFormula("=SUM(" + Rows(kRows) + ")");
        second.Cells(5, 1).SetFormula("=SUM(Sheet1!" + Rows(kRows + 2) + ")");

        // An array block that a run either takes whole or leaves: one row tall for row edits,
        // one column wide for column edits.
        if (rows_)
            first.Range("B12:C12").SetFormulaArray("=B1:C1*2");
        else
            first.Range("H1:H2").SetFormulaArray("=A1:A2*2");

        for (int i = 0; i < 2; ++i) {
            const int r = Pick(1, kRows), c = Pick(1, kColumns);
            Range area = first.Range(first.Cells(r, c), first.Cells(r + Pick(0, 1), c + 1));
            if (!area.MergeCells()) {
                area.ClearContents();
                area.Merge();
            }
        }

        Names names = app.ActiveWorkbook().Names();
        names.Add("Area", first.Range(Block(kRows)));
        names.Add("Spot", first.Range(Ref(kRows)));
        names.Add("Lines", first.Range(std::to_string(Pick(1, kRows)) + ":" +
                                       std::to_string(Pick(kRows, kRows + 2))));
        names.Add("Twice", "=Sheet1!" + Ref(kRows) + "*2+Sheet1!" + Ref(kRows));

        first.Range(Block(kRows)).FormatConditions().Add(xlExpression, 0, "=" + Ref(kRows) + ">1");
        second.Range("E1").FormatConditions().Add(xlExpression, 0, "=Sheet1!" + Ref(kRows) + ">E2");
        first.Hyperlinks().Add(first.Range("J2"), "", Ref(kRows));
        second.Hyperlinks().Add(second.Range("E3"), "", "Sheet1!" + Block(kRows));

        first.Rows(Pick(1, kRows + 2)).SetHidden(true);
        first.Columns(Pick(1, kColumns + 2)).SetHidden(true);
        first.Columns(Pick(1, kColumns + 2)).SetColumnWidth(double(Pick(3, 30)));
        first.Rows(Pick(1, kRows + 2)).Interior().SetColorIndex(3);
        first.Columns(Pick(1, kColumns + 2)).Interior().SetColorIndex(4);
        first.Cells(Pick(1, kRows), Pick(1, kColumns)).Interior().SetColorIndex(6);
    }

    std::mt19937 random_;
    bool rows_;
};

// Everything a deletion may change, as text, one line per fact.
std::string Picture(RandomBook& book) {
    book.app.SetCalculation(xlCalculationAutomatic);
    std::ostringstream out;
    for (Worksheet sheet : {book.first, book.second}) {
        out << sheet.Name() << "\n";
        for (int r = 1; r <= kRows + 3; ++r)
            for (int c = 1; c <= kColumns + 4; ++c) {
                Range cell = sheet.Cells(r, c);
                out << cell.Address() << " " << cell.Formula().Debug() << " = "
                    << cell.Value().Debug() << " " << cell.Interior().ColorIndex()
                    << (cell.MergeCells() ? " merged " + cell.MergeArea().Address() : "")
                    << (cell.HasArray() ? " array " + cell.CurrentArray().Address() : "") << "\n";
            }
        for (int line = 1; line <= kRows + 3; ++line)
            out << "row " << line << (sheet.Rows(line).Hidden() ? " hidden" : "") << "\n";
        for (int line = 1; line <= kColumns + 4; ++line)
            out << "column " << line << " " << sheet.Columns(line).ColumnWidth()
                << (sheet.Columns(line).Hidden() ? " hidden" : "") << "\n";
        for (const HyperlinkData& h : sheet.Data()->hyperlinks)
            out << "link " << h.anchor.row1 << "," << h.anchor.column1 << " " << h.subAddress
                << "\n";
        for (const FormatConditionData& f : sheet.Data()->formatConditions) {
            out << "condition " << f.formula1;
            for (const Rect& a : f.areas)
                out << " " << a.row1 << "," << a.column1 << ":" << a.row2 << "," << a.column2;
            out << "\n";
        }
    }
    Names names = book.app.ActiveWorkbook().Names();
    for (int i = 1; i <= names.Count(); ++i)
        out << "name " << names.Item(i).GetName() << " " << names.Item(i).RefersTo() << "\n";
    return out.str();
}

std::string LineAddress(bool rows, int first, int last) {
    return rows ? std::to_string(first) + ":" + std::to_string(last)
                : ColumnLetters(first) + ":" + ColumnLetters(last);
}

// Two books from one seed, one edited in one call, the other step by step; false when the one
// call was refused (a case that says nothing), a failure when the two books differ.
bool SameEnd(unsigned seed, bool rows, const std::string& what,
             const std::function<void(Worksheet)>& once,
             const std::function<void(Worksheet)>& steps) {
    RandomBook a(seed, rows), b(seed, rows);
    try {
        once(a.first);
    } catch (const runtime::Error&) {
        return false;
    }
    steps(b.first);
    // The first fact that differs, not two pictures of 300 lines.
    std::istringstream x(Picture(a)), y(Picture(b));
    for (std::string lineX, lineY;;) {
        const bool moreX = bool(std::getline(x, lineX)), moreY = bool(std::getline(y, lineY));
        if (!moreX && !moreY) break;
        EXPECT_EQ(moreX ? lineX : "", moreY ? lineY : "") << "seed " << seed << ": " << what;
        if ((moreX ? lineX : "") != (moreY ? lineY : "")) break;
    }
    return true;
}

// Two to four runs of lines, apart or touching, over the filled lines and a little beyond.
std::vector<std::pair<int, int>> RandomRuns(std::mt19937& random, bool rows) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    std::vector<std::pair<int, int>> runs;
    const int lastLine = rows ? kRows + 3 : kColumns + 3;
    for (int line = pick(1, 3); line <= lastLine && runs.size() < 4; line += pick(1, 4)) {
        const int end = std::min(lastLine, line + pick(0, 1));
        runs.emplace_back(line, end);
        line = end + 1;
    }
    return runs;
}

std::string Lines(bool rows, const std::vector<std::pair<int, int>>& runs) {
    std::string all;
    for (const auto& [a, b] : runs) all += (all.empty() ? "" : ",") + LineAddress(rows, a, b);
    return all;
}

TEST(RowColumnEditProperty, OneCallDeletionOfRunsEqualsDeletingThemOneByOneFromTheLast) {
    int compared = 0;
    for (unsigned seed = 1; seed <= 250; ++seed) {
        const bool rows = seed % 2 == 1;
        std::mt19937 random(seed * 7919u);
        const auto runs = RandomRuns(random, rows);
        if (runs.size() < 2) continue;
        const std::string all = Lines(rows, runs);
        compared += SameEnd(
            seed, rows, "deleting " + all, [&](Worksheet s) { s.Range(all).Delete(); },
            [&](Worksheet s) {
                for (auto it = runs.rbegin(); it != runs.rend(); ++it)
                    s.Range(LineAddress(rows, it->first, it->second)).Delete();
            });
    }
    EXPECT_GT(compared, 200);
}

TEST(RowColumnEditProperty, OneCallInsertionBeforeRunsEqualsInsertingBeforeEachFromTheLast) {
    int compared = 0;
    for (unsigned seed = 1; seed <= 100; ++seed) {
        const bool rows = seed % 2 == 1;
        std::mt19937 random(seed * 104729u);
        const auto runs = RandomRuns(random, rows);
        if (runs.size() < 2) continue;
        const std::string all = Lines(rows, runs);
        compared += SameEnd(
            seed, rows, "inserting " + all, [&](Worksheet s) { s.Range(all).Insert(); },
            [&](Worksheet s) {
                for (auto it = runs.rbegin(); it != runs.rend(); ++it)
                    s.Range(LineAddress(rows, it->first, it->second)).Insert();
            });
    }
    EXPECT_GT(compared, 60);
}

// A block of several lines shifted in one call ends as shifting it line by line: deleted from
// its last line up, or inserted one line at a time at its first.
TEST(RowColumnEditProperty, BlockShiftOfSeveralLinesEqualsShiftingLineByLine) {
    int compared = 0;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        const bool rows = seed % 2 == 1, insert = seed % 4 >= 2;
        std::mt19937 random(seed * 15485863u);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        const int crossLast = rows ? kColumns + 2 : kRows + 2;
        const int band1 = pick(1, crossLast), band2 = pick(band1, crossLast);
        const int line1 = pick(1, rows ? kRows : kColumns), line2 = line1 + pick(1, 2);
        auto block = [&](int from, int to) {
            return rows ? Cell(from, band1, false, false) + ":" + Cell(to, band2, false, false)
                        : Cell(band1, from, false, false) + ":" + Cell(band2, to, false, false);
        };
        const int shift = rows ? (insert ? int(xlShiftDown) : int(xlShiftUp))
                               : (insert ? int(xlShiftToRight) : int(xlShiftToLeft));
        compared += SameEnd(
            seed, rows, (insert ? "inserting " : "deleting ") + block(line1, line2),
            [&](Worksheet s) {
                if (insert)
                    s.Range(block(line1, line2)).Insert(shift);
                else
                    s.Range(block(line1, line2)).Delete(shift);
            },
            [&](Worksheet s) {
                for (int line = line2; line >= line1; --line) {
                    if (insert)
                        s.Range(block(line1, line1)).Insert(shift);
                    else
                        s.Range(block(line, line)).Delete(shift);
                }
            });
    }
    EXPECT_GT(compared, 80);
}

}  // namespace
}  // namespace host::testing
