// When a value repeats one above it, for the duplicate tools: COUNTIF's equality of plain
// values, with a cell's text never read as a pattern or a condition and ID numbers kept whole.

#include "transforms/repeat_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../host/fixture.h"
#include "host/application.h"
#include "runtime/clock.h"

namespace transforms {
namespace {

const runtime::Clock clock = runtime::Clock::FixedAt(46000.5);

using runtime::Date;
using runtime::ErrorValue;
using runtime::Variant;

struct Pair {
    const char* what;
    Variant first, second;
    bool repeats;
    // Whether COUNTIF, given the second value as its criterion, must count the first the same
    // way: false where the rule deliberately departs from it (patterns, conditions, long IDs).
    bool asCountIf;
};

const std::vector<Pair>& Pairs() {
    static const std::vector<Pair> pairs = {
        {"letter case is folded", "Zhang San", "ZHANG san", true, true},
        {"ID letters fold too", "11010519491231002X", "11010519491231002x", true, true},
        {"a number and its digit text", 12.0, "12", true, true},
        {"a digit text and its number", "12", 12.0, true, true},
        {"blanks around a numeric text", "12", " 12 ", true, true},
        {"leading zeros read as the number", "0012", 12.0, true, true},
        {"a decimal text", 1.5, "1.50", true, true},
        {"a percentage text", 0.5, "50%", true, true},
        {"15 digits still read as a number", 123456789012345.0, "123456789012345", true, true},
        {"a date text and the date", Date{45292}, "2024-01-01", true, true},
        {"a date and its serial", Date{45292}, 45292.0, true, true},
        {"minus zero", 0.0, -0.0, true, true},
        {"different numbers", 1.0, 2.0, false, true},
        {"different texts", "abc", "abd", false, true},
        {"TRUE and TRUE", true, true, true, true},
        {"TRUE and the text TRUE", true, "TRUE", false, false},
        {"TRUE and 1", true, 1.0, false, true},
        {"equal errors", ErrorValue::NA, ErrorValue::NA, true, true},
        {"different errors", ErrorValue::NA, ErrorValue::Div0, false, true},
        {"an error and its text", ErrorValue::NA, "#N/A", false, false},
        {"a star is no wildcard", "abc", "a*", false, false},
        {"a star repeats its equal", "A*", "a*", true, true},
        {"a question mark is no wildcard", "x", "?", false, false},
        {"a question mark repeats itself", "?", "?", true, true},
        {"a comparison is no condition", 7.0, ">5", false, false},
        {"a comparison repeats its equal", ">5", ">5", true, false},
        {"an equals sign is no condition", 5.0, "=5", false, false},
        {"18-digit IDs that differ after digit 15", "110105194912310021", "110105194912310022",
         false, false},
        {"the same 18-digit ID", "110105194912310021", "110105194912310021", true, true},
        {"a 16-digit ID and a number", 1234567890123456.0, "1234567890123456", false, false},
        {"a 16-digit ID and the same ID with blanks", "1234567890123456", " 1234567890123456", true,
         true},
        {"an empty cell and zero", Variant(), 0.0, false, false},
        {"zero and an empty cell", 0.0, Variant(), false, false},
        {"two empty cells", Variant(), Variant(), false, false},
        {"two empty texts", "", "", false, false},
    };
    return pairs;
}

TEST(RepeatValuesTest, SecondValueRepeatsTheFirstByTheRule) {
    for (const Pair& p : Pairs()) {
        const std::vector<int> expected = p.repeats ? std::vector<int>{1} : std::vector<int>{};
        EXPECT_EQ(RepeatPositions({p.first, p.second}, clock), expected) << p.what;
    }
}

TEST(RepeatValuesTest, RuleAgreesWithCountIfOnPlainValues) {
    host::Application app;
    app.Workbooks().Add();
    auto wf = app.WorksheetFunction();
    for (const Pair& p : Pairs()) {
        if (!p.asCountIf) continue;
        // Written straight, so that a text stays a text.
        host::Range cell = app.Range("A1");
        runtime::Array block(1, 1);
        block(1, 1) = p.first;
        cell.SetNumberFormat(p.first.IsText() ? "@" : "General");
        cell.SetValue(Variant(std::move(block)));
        ASSERT_EQ(cell.Value().type(), p.first.IsDate() ? Variant::Type::Date : p.first.type())
            << p.what;
        EXPECT_EQ(wf.CountIf(cell, p.second) == 1, p.repeats) << p.what;
    }
}

// The tools read a column's stored cells in place rather than as Variants: the same rule.
TEST(RepeatValuesTest, StoredCellsFollowTheRule) {
    host::Application app;
    app.Workbooks().Add();
    for (const Pair& p : Pairs()) {
        host::Range cells = app.Range("B3:B4");
        cells.Clear();
        runtime::Array block(2, 1);
        block(1, 1) = p.first;
        block(2, 1) = p.second;
        cells.Cells(1, 1).SetNumberFormat(p.first.IsText() ? "@" : "General");
        cells.Cells(2, 1).SetNumberFormat(p.second.IsText() ? "@" : "General");
        cells.SetValue(Variant(std::move(block)));
        std::vector<host::Range::StoredValue> stored;
        cells.ReadStoredValues(stored);
        const std::vector<int> expected = p.repeats ? std::vector<int>{1} : std::vector<int>{};
        EXPECT_EQ(RepeatPositions(stored, 3, clock), expected) << p.what;
    }
}

TEST(RepeatValuesTest, OnlyLaterOccurrencesRepeat) {
    const std::vector<Variant> column = {"b", "a", "B",       Variant(), "a",
                                         "c", "b", Variant(), 1.0,       "1"};
    EXPECT_EQ(RepeatPositions(column, clock), (std::vector<int>{2, 4, 6, 9}));
}

}  // namespace
}  // namespace transforms
