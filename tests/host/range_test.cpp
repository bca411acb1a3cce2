#include <functional>
#include <limits>

#include "fixture.h"

namespace host::testing {
namespace {

using runtime::Variant;

class RangeTest : public HostTest {
protected:
    std::string Addresses(const Range& r) {
        std::string out;
        for (Range c : r) out += (out.empty() ? "" : " ") + c.Address(false, false);
        return out;
    }
};

TEST_F(RangeTest, BlockValuesBothWaysIndexedFromOne) {
    runtime::Array block(2, 3);
    block(1, 1) = 1.0;
    block(1, 3) = "x";
    block(2, 2) = true;
    R("B2:D3").SetValue(block);
    Variant back = R("B2:D3").Value();
    ASSERT_TRUE(back.IsArray());
    EXPECT_EQ(back.AsArray(), block);
    EXPECT_EQ(R("D2").Value(), Variant("x"));
    EXPECT_TRUE(R("B3").Value().IsEmpty());
    EXPECT_EQ(Sheet().UsedRange().Address(), "$B$2:$D$3");
}

TEST_F(RangeTest, ArraysRepeatARowOrColumnAndPadWithNA) {
    runtime::Array row(1, 2);
    row(1, 1) = 1.0;
    row(1, 2) = 2.0;
    R("A1:C2").SetValue(row);
    EXPECT_EQ(R("A2").Value(), Variant(1.0));
    EXPECT_EQ(R("B2").Value(), Variant(2.0));
    EXPECT_EQ(R("C1").Value(), Variant(runtime::ErrorValue::NA));
    R("A1:C2").SetValue(7);
    for (Range c : R("A1:C2")) EXPECT_EQ(c.Value(), Variant(7)) << c.Address();
    R("A1:C2").SetValue(Variant());
    EXPECT_EQ(Sheet().UsedRange().Address(), "$A$1");
}

TEST_F(RangeTest, CountsRowsColumnsAndAreas) {
    Range multi = R("A1:B2,C3:D5");
    EXPECT_EQ(multi.Count(), 10);
    EXPECT_EQ(multi.AreaCount(), 2);
    EXPECT_EQ(multi.Rows().Count(), 2);  // first area only
    EXPECT_EQ(multi.Columns().Count(), 2);
    EXPECT_EQ(multi.Row(), 1);
    EXPECT_EQ(multi.Address(), "$A$1:$B$2,$C$3:$D$5");
    EXPECT_EQ(Sheet().Rows().Count(), 65536);
    EXPECT_EQ(Sheet().Columns().Count(), 256);
    EXPECT_EQ(Sheet().Cells().Count(), 65536L * 256);
    EXPECT_EQ(R("A1:B2").Rows(5).Address(), "$A$5:$B$5");  // may index outside the range
    EXPECT_EQ(R("A1").EntireRow().Count(), 256);
}

TEST_F(RangeTest, CellsItemsAndRelativeMoves) {
    struct Case {
        Range got;
        const char* address;
    };
    Range c3 = R("C3");
    const Case cases[] = {
        {R("B2:D3").Cells(2), "$C$2"},
        {R("B2:D3").Cells(4), "$B$3"},
        {R("B2:D3").Cells(7), "$B$4"},  // past the end: continues downward
        {R("A1:B2,D4:E5").Cells(5), "$A$3"},  // never steps into the second area
        {c3.Cells(2, 2), "$D$4"},
        {R("B2:D3").Item(3), "$D$2"},
        {R("B2:D9").Rows(2), "$B$3:$D$3"},
        {R("B2:D9").Columns(3), "$D$2:$D$9"},
        {R("B2:D9").Rows("2:3"), "$B$3:$D$4"},
        {R("B2:D9").Columns("A:B"), "$B$2:$C$9"},
        {c3.Resize(2, 3), "$C$3:$E$4"},
        {R("C3:D4").Resize(std::nullopt, 1), "$C$3:$C$4"},
        {c3.Offset(-1, 2), "$E$2"},
        {R("A1,C3").Offset(1, 0), "$A$2,$C$4"},
        {R("B2:C3,E5").EntireRow(), "$2:$3,$5:$5"},
        {R("B2:C3").EntireColumn(), "$B:$C"},
        {c3.RangeAt("B2"), "$D$4"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got.Address(), c.address);
    EXPECT_EQ(ErrorOf([&] { R("A1").Offset(-1, 0); }), 1004);
    EXPECT_EQ(ErrorOf([&] { R("IV1").Resize(1, 2); }), 1004);
    EXPECT_EQ(ErrorOf([&] { R("A1").Resize(0, 1); }), 1004);
}

TEST_F(RangeTest, HugeSizesAndIndexesAreOffTheGridNotWrapped) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    Range b2 = R("B2:C3");
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"Resize rows", [&] { b2.Resize(kMax, 1).SetValue(1); }},
        {"Resize columns", [&] { b2.Resize(1, kMax).SetValue(1); }},
        {"Resize both", [&] { b2.Resize(kMax, kMax).SetValue(1); }},
        {"Offset down", [&] { b2.Offset(kMax, 0).SetValue(1); }},
        {"Offset up", [&] { b2.Offset(kMin, 0).SetValue(1); }},
        {"Offset left", [&] { b2.Offset(0, kMin).SetValue(1); }},
        {"Offset right", [&] { b2.Offset(0, kMax).SetValue(1); }},
        {"Cells(i)", [&] { b2.Cells(kMax).SetValue(1); }},
        {"Cells(r, c) row", [&] { b2.Cells(kMax, 1).SetValue(1); }},
        {"Cells(r, c) low", [&] { b2.Cells(kMin, 1).SetValue(1); }},
        {"Cells(r, c) column", [&] { b2.Cells(1, kMax).SetValue(1); }},
        {"Rows", [&] { b2.Rows(kMax).SetValue(1); }},
        {"Rows low", [&] { b2.Rows(kMin).SetValue(1); }},
        {"Columns", [&] { b2.Columns(kMax).SetValue(1); }},
        {"Columns low", [&] { b2.Columns(kMin).SetValue(1); }},
    };
    for (const auto& [what, call] : cases) EXPECT_EQ(ErrorOf(call), 1004) << what;
    for (const char* cell : {"A1", "B2", "IV65536", "B65536", "IV2"}) EXPECT_TRUE(R(cell).Value().IsEmpty()) << cell;
    // The last cells of the grid are still reached.
    EXPECT_EQ(b2.Resize(kMaxRows - 1, 1).Address(), "$B$2:$B$65536");
    EXPECT_EQ(b2.Offset(kMaxRows - 3, kMaxColumns - 3).Address(), "$IU$65535:$IV$65536");
    EXPECT_EQ(b2.Cells(kMaxRows - 1, kMaxColumns - 1).Address(), "$IV$65536");
}

TEST_F(RangeTest, EnumeratesAreaByAreaRowByRow) {
    EXPECT_EQ(Addresses(R("A1:B2,D4")), "A1 B1 A2 B2 D4");
    EXPECT_EQ(Addresses(R("A1:B3").Rows()), "A1:B1 A2:B2 A3:B3");
    EXPECT_EQ(Addresses(R("A1:C1").Columns()), "A1 B1 C1");
}

TEST_F(RangeTest, EndMovesAsTheHostDoes) {
    // Column B: B3:B5 filled, B9 filled.
    for (const char* a : {"B3", "B4", "B5", "B9"}) R(a).SetValue(1);
    struct Case {
        const char* from;
        XlDirection dir;
        const char* to;
    };
    const Case cases[] = {
        {"B1", xlDown, "$B$3"},  {"B3", xlDown, "$B$5"},    {"B5", xlDown, "$B$9"},
        {"B9", xlDown, "$B$65536"}, {"B65536", xlUp, "$B$9"}, {"B4", xlUp, "$B$3"},
        {"B3", xlUp, "$B$1"},    {"C1", xlDown, "$C$65536"}, {"A4", xlToRight, "$B$4"},
        {"B4", xlToRight, "$IV$4"}, {"IV4", xlToLeft, "$B$4"}, {"B4", xlToLeft, "$A$4"},
    };
    for (const auto& c : cases) EXPECT_EQ(R(c.from).End(c.dir).Address(), c.to) << c.from;
}

TEST_F(RangeTest, UnionKeepsEveryCellOnceInOrder) {
    struct Case {
        const char* a;
        const char* b;
        const char* result;
    };
    const Case cases[] = {
        {"A1", "A10", "$A$1,$A$10"},
        {"A1", "A2", "$A$1:$A$2"},  // joined into one rectangle
        {"A1", "B1", "$A$1:$B$1"},
        {"A1:B2", "B2:C3", "$A$1:$B$2,$C$2,$B$3:$C$3"},
        {"A1:C3", "B2", "$A$1:$C$3"},
        {"C3", "A1:B2,C3,D4", "$C$3,$A$1:$B$2,$D$4"},
    };
    for (const auto& c : cases) {
        Range u = app.Union(R(c.a), R(c.b));
        EXPECT_EQ(u.Address(), c.result) << c.a << " + " << c.b;
    }
    Range u = app.Union(R("A1:B2"), R("B2:C3"));
    EXPECT_EQ(u.Count(), 7);
}

TEST_F(RangeTest, UnionDoesNotDisturbEarlierRanges) {
    Range base = app.Union(R("A1"), R("C1"));
    Range left = app.Union(base, R("E1"));
    Range right = app.Union(base, R("G1"));
    EXPECT_EQ(base.Address(), "$A$1,$C$1");
    EXPECT_EQ(left.Address(), "$A$1,$C$1,$E$1");
    EXPECT_EQ(right.Address(), "$A$1,$C$1,$G$1");
    EXPECT_EQ(app.Union(left, R("C1")).Address(), "$A$1,$C$1,$E$1");
}

TEST_F(RangeTest, UnionOfManyCellsFindsOverlapsThroughTheIndex) {
    Range u = R("A1");
    for (int r = 1; r <= 200; ++r)
        for (int c = 1; c <= 5; c += 2) u = app.Union(u, Sheet().Cells(r, c));
    EXPECT_EQ(u.Count(), 600);
    u = app.Union(u, R("A1:E200"));
    EXPECT_EQ(u.Count(), 1000);
}

TEST_F(RangeTest, UnionSeesWhatItHoldsInEveryTileOfTheIndexAndInLargeAreas) {
    // 510 cells apart from each other over several tiles, then each of them again.
    Range u = R("A1");
    for (int pass = 0; pass < 2; ++pass)
        for (int r = 1; r <= 100; r += 3)
            for (int c = 1; c <= 100; c += 7) u = app.Union(u, Sheet().Cells(r, c));
    EXPECT_EQ(u.Count(), 510);
    // A block across the corner of four tiles, holding two of those cells.
    u = app.Union(u, R("AC31:AG34"));
    EXPECT_EQ(u.Count(), 528);
    u = app.Union(u, Sheet().Cells(33, 32));
    EXPECT_EQ(u.Count(), 528);
    // An area too large for the index, then a cell inside it.
    u = app.Union(u, R("A1:IV3000"));
    EXPECT_EQ(u.Count(), 256 * 3000);
    u = app.Union(u, Sheet().Cells(2999, 255));
    EXPECT_EQ(u.Count(), 256 * 3000);
}

TEST_F(RangeTest, IntersectGivesNothingWhenApart) {
    auto both = app.Intersect(R("A1:C3"), R("B2:D4"));
    ASSERT_TRUE(both);
    EXPECT_EQ(both->Address(), "$B$2:$C$3");
    EXPECT_FALSE(app.Intersect(R("A1"), R("B2")));
    auto multi = app.Intersect(R("A1:A10,C1:C10"), R("5:6"));
    ASSERT_TRUE(multi);
    EXPECT_EQ(multi->Address(), "$A$5:$A$6,$C$5:$C$6");
    Worksheet other = app.Sheets().Add();
    EXPECT_EQ(ErrorOf([&] { app.Intersect(other.Range("A1"), app.Sheets()("Sheet1").Range("A1")); }),
              1004);
}

TEST_F(RangeTest, SelectRaisesSelectionChangeBeforeReturning) {
    std::vector<std::string> seen;
    auto sink = app.SheetSelectionChange.Attach(
        [&](Worksheet sh, Range target) { seen.push_back(sh.Name() + "!" + target.Address()); });
    auto second = app.SheetSelectionChange.Attach([&](Worksheet, Range) { seen.push_back("2"); });
    R("B2:C3,E5").Select();
    EXPECT_EQ(seen, (std::vector<std::string>{"Sheet1!$B$2:$C$3,$E$5", "2"}));
    EXPECT_EQ(app.Selection().Address(), "$B$2:$C$3,$E$5");
    EXPECT_EQ(app.ActiveCell().Address(), "$B$2");
    R("C3").Activate();  // inside the selection: only the active cell moves
    EXPECT_EQ(app.Selection().Address(), "$B$2:$C$3,$E$5");
    EXPECT_EQ(app.ActiveCell().Address(), "$C$3");
    EXPECT_EQ(seen.size(), 2u);
    sink.Reset();
    R("A1").Select();
    EXPECT_EQ(seen.back(), "2");
    EXPECT_EQ(seen.size(), 3u);
    Worksheet other = app.Sheets().Add();
    EXPECT_EQ(ErrorOf([&] { app.Sheets()("Sheet1").Range("A1").Select(); }), 1004);
    app.SelectShape();
    EXPECT_EQ(app.SelectionTypeName(), "Rectangle");
    EXPECT_EQ(ErrorOf([&] { app.Selection(); }), 438);
    other.Range("A1").Select();
    EXPECT_EQ(app.SelectionTypeName(), "Range");
}

TEST_F(RangeTest, ClearKeepsOrDropsFormats) {
    R("A1:B1").SetValue(5);
    R("A1:B1").SetNumberFormat("0.00");
    R("A1").ClearContents();
    EXPECT_TRUE(R("A1").Value().IsEmpty());
    EXPECT_EQ(R("A1").NumberFormat(), "0.00");
    R("B1").Clear();
    EXPECT_EQ(R("B1").NumberFormat(), "General");
    EXPECT_EQ(Sheet().UsedRange().Address(), "$A$1");
}

TEST_F(RangeTest, ApplicationRangeAcceptsSheetQualifiedAddresses) {
    Worksheet other = app.Sheets().Add();
    other.SetName("My data");
    app.Range("'Sheet1'!B2").SetValue("there");
    EXPECT_EQ(app.Sheets()("Sheet1").Range("B2").Value(), Variant("there"));
    EXPECT_EQ(app.Range(R("C3"), R("A1")).Address(), "$A$1:$C$3");
    EXPECT_EQ(ErrorOf([&] { app.Range("Nowhere!A1"); }), 1004);
    EXPECT_EQ(ErrorOf([&] { app.Range("A0"); }), 1004);
}

}  // namespace
}  // namespace host::testing
