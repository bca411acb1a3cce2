// The locator's rules one value at a time: comparisons with a number, numeric ranges and text
// patterns, for every kind of cell value.

#include "editing/cell_locator.h"

#include <gtest/gtest.h>

#include <string>

#include "../tool/tool_fixture.h"
#include "runtime/numeric.h"
#include "runtime/variant.h"

namespace {

using editing::Comparison;
using runtime::Date;
using runtime::ErrorValue;
using runtime::Variant;

TEST(LocatorRules, ComparisonWithANumber) {
    struct Case {
        Variant v;
        Comparison op;
        double t;
        bool meets;
    };
    const Case cases[] = {
        {70.0, Comparison::Greater, 60, true},
        {50.0, Comparison::Greater, 60, false},
        {60.0, Comparison::Equal, 60, true},
        {60.0, Comparison::NotEqual, 60, false},
        {-3.0, Comparison::Less, 0, true},
        // A number stored as text is greater than every number and unequal to it.
        {"5", Comparison::Greater, 100, true},
        {"5", Comparison::NotEqual, 100, true},
        {"5", Comparison::Less, 100, false},
        {"5", Comparison::Equal, 5, false},
        {" 1,234 ", Comparison::Greater, 1e9, true},
        // Texts that are no number, the empty text and empty cells are never found.
        {"abc", Comparison::Greater, 60, false},
        {"abc", Comparison::NotEqual, 60, false},
        {"", Comparison::NotEqual, 1, false},
        {Variant(), Comparison::Equal, 0, false},
        {Variant(), Comparison::Less, 1, false},
        // Logicals are -1 and 0.
        {true, Comparison::Equal, -1, true},
        {true, Comparison::Less, 0, true},
        {false, Comparison::Equal, 0, true},
        {false, Comparison::Greater, -1, true},
        // A date compares by its serial but does not read as a number.
        {Date{100}, Comparison::Equal, 100, false},
        {Date{100}, Comparison::Greater, 0, false},
        // An error value meets no condition.
        {ErrorValue::NA, Comparison::NotEqual, 0, false},
        {ErrorValue::Div0, Comparison::Less, 1e300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v.Debug() + " op " + std::to_string(int(c.op)) + " " + std::to_string(c.t));
        EXPECT_EQ(editing::MeetsComparison(c.v, c.op, c.t), c.meets);
    }
}

TEST(LocatorRules, InsideAndOutsideARange) {
    struct Case {
        Variant v;
        bool inside, outside;
    };
    // lo = 10, hi = 20: both bounds count as inside and as outside.
    const Case cases[] = {
        {5.0, false, true},
        {10.0, true, true},
        {15.0, true, false},
        {20.0, true, true},
        {25.0, false, true},
        {"15", false, true},
        {"abc", false, false},
        {Variant(), false, false},
        {true, false, true},
        {Date{15}, false, false},
        {ErrorValue::NA, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v.Debug());
        EXPECT_EQ(editing::MeetsBounds(c.v, 10, 20, true), c.inside);
        EXPECT_EQ(editing::MeetsBounds(c.v, 10, 20, false), c.outside);
    }
}

TEST(LocatorRules, PatternsAreCaseSensitiveWithHalfWidthWildcards) {
    struct Case {
        Variant v;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"王小明", "王*", true},
        {"李王", "王*", false},
        {"王五", "王?", true},
        {"王小明", "王?", false},
        {"王五", "王？", false},  // the full-width question mark is an ordinary character
        {"王？", "王？", true},
        {"ABC", "abc", false},
        {"abc", "a[a-c]c", true},
        {"abc", "a[x-z]c", false},
        {"abc", "a[!x]c", true},
        {"A7", "A#", true},
        {"AB", "A#", false},
        {100.0, "100", true},  // a number as its plain decimal text
        {100.5, "100.5", true},
        {1e15, "1E+15", true},
        {Variant(), "", true},
        {Variant(), "*", true},
        {Variant(), "?*", false},
        {true, "True", true},
        {ErrorValue::NA, "[#]N/A", true},  // an error value as the cell shows it
        {ErrorValue::Div0, "[#]DIV/0!", true},
        {ErrorValue::NA, "#N/A", false},  // "#" stands for a digit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v.Debug() + " like " + c.pattern);
        EXPECT_EQ(editing::MeetsPattern(c.v, c.pattern, false), c.matches);
        EXPECT_EQ(editing::MeetsPattern(c.v, c.pattern, true), !c.matches);
    }
}

class GatherTest : public tool::testing::ToolTest {};

TEST_F(GatherTest, WalksAreaByAreaRowByRowAndVisitsEachCellOnce) {
    R("A1:C3").SetValue(1.0);
    std::string visited;
    auto found = editing::GatherCells(app, R("B2:C3,A1"), [&](const Variant& v) {
        visited += runtime::CStr(v);
        return true;
    });
    EXPECT_EQ(visited, "11111");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Address(false, false), "B2:C2,B3:C3,A1");

    // Overlapping areas of a selection are walked as they stand; each cell joins once.
    found = editing::GatherCells(app, R("A1:B2,B2:C2"), [](const Variant&) { return true; });
    ASSERT_TRUE(found);
    EXPECT_EQ(found->CountLarge(), 5);

    EXPECT_FALSE(editing::GatherCells(app, R("A1:C3"), [](const Variant&) { return false; }));
}

TEST_F(GatherTest, ReadsLargeAreasInPiecesInTheSameOrder) {
    // An area wider than one read and taller than one read: every fourth cell of column IV.
    for (int r = 1; r <= 100; r += 4) Sheet().Cells(r, 256).SetValue(r);
    auto found =
        editing::GatherCells(app, R("A1:IV100"), [](const Variant& v) { return v.IsNumber(); });
    ASSERT_TRUE(found);
    EXPECT_EQ(found->CountLarge(), 25);
    EXPECT_EQ(found->Area(0), host::Rect::Cell(1, 256));
    EXPECT_EQ(found->Area(24), host::Rect::Cell(97, 256));
}

// The match set must be the very one a chain of single-cell Unions gives, area for area: the
// walk builds it on its own while cells come in row order and hands over to Union after.
TEST_F(GatherTest, BuildsTheSameAreasAsAUnionOfEachCell) {
    // Columns joining downward, a cell under a single cell then its row-mate, gaps, a text.
    for (const char* a : {"B1", "B2", "C2", "B3", "B4", "D5", "E5", "F5", "A6", "C7", "C8"})
        R(a).SetValue(60.0);
    R("D1").SetValue(40.0);
    R("E2").SetValue("x");
    R("F1").SetValue(Date{60});  // a date is no number to the search
    const char* areas[] = {"A1:F8", "B1:C8", "C5:F8,A1:C3", "A1:C3,B2:E6,B2", "F8,A1:B4"};
    for (const char* address : areas) {
        SCOPED_TRACE(address);
        const host::Range area = R(address);
        for (const bool numeric : {true, false}) {
            auto meets = [&](const Variant& v) {
                return numeric ? editing::MeetsComparison(v, Comparison::Greater, 50)
                               : editing::MeetsPattern(v, "x", true);  // also every empty cell
            };
            std::optional<host::Range> chain;
            for (const host::Rect& a : area.AreaRects())
                for (int r = a.row1; r <= a.row2; ++r)
                    for (int c = a.column1; c <= a.column2; ++c) {
                        host::Range cell = Sheet().Cells(r, c);
                        if (meets(cell.Value())) chain = chain ? app.Union(*chain, cell) : cell;
                    }
            auto found = editing::GatherCells(app, area, [&](const editing::CellRead& cell) {
                return numeric ? editing::MeetsComparison(cell, Comparison::Greater, 50)
                               : editing::MeetsPattern(cell, "x", true);
            });
            ASSERT_EQ(found.has_value(), chain.has_value());
            if (found) {
                EXPECT_EQ(found->AreaRects(), chain->AreaRects());
            }
        }
    }
}

}  // namespace
