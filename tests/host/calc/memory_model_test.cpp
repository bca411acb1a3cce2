// The engine on a workbook of its own, without an Application: everything it reads and
// stores goes through the model interface.

#include "host/calc/memory_model.h"

#include <gtest/gtest.h>

namespace host::calc {
namespace {

using runtime::ErrorValue;
using runtime::Variant;

TEST(EngineOnMemoryModel, FollowsChangesAcrossSheetsAndNames) {
    MemoryModel m(2);
    SheetData& s1 = m.sheet(1);
    SheetData& s2 = m.sheet(2);
    m.SetValue(s1, 1, 1, 2.0);
    m.SetValue(s2, 1, 1, 5.0);
    m.AddName("Rate", s2, Rect::Cell(1, 1));
    ASSERT_TRUE(m.SetFormula(s1, 1, 2, "=A1*Rate+Sheet2!A1"));
    ASSERT_TRUE(m.SetFormula(s1, 1, 3, "=SUM(A1:B1)+TODAY()"));
    EXPECT_EQ(m.ValueAt(s1, 1, 2), Variant(15.0));
    EXPECT_EQ(m.ValueAt(s1, 1, 3), Variant(17.0 + m.clock.Today()));

    const uint64_t stored = m.resultsStored;
    m.SetValue(s2, 1, 1, 10.0);
    EXPECT_EQ(m.ValueAt(s1, 1, 2), Variant(30.0));
    EXPECT_EQ(m.ValueAt(s1, 1, 3), Variant(32.0 + m.clock.Today()));
    EXPECT_GT(m.resultsStored, stored);

    // Manual calculation waits; recalculating the workbook catches up.
    m.automatic = false;
    m.SetValue(s1, 1, 1, 3.0);
    EXPECT_EQ(m.ValueAt(s1, 1, 2), Variant(30.0));
    m.engine().Recalculate(m.book());
    EXPECT_EQ(m.ValueAt(s1, 1, 2), Variant(40.0));
}

TEST(EngineOnMemoryModel, UnknownFunctionsAndArgumentCounts) {
    MemoryModel m;
    SheetData& s = m.sheet();
    ASSERT_TRUE(m.SetFormula(s, 1, 1, "=NOSUCH(1)"));
    ASSERT_TRUE(m.SetFormula(s, 2, 1, "=IF(1)"));
    ASSERT_TRUE(m.SetFormula(s, 3, 1, "=Sheet9!A1"));
    ASSERT_TRUE(m.SetFormula(s, 4, 1, "=Missing"));
    EXPECT_EQ(m.ValueAt(s, 1, 1), Variant(ErrorValue::Name));
    EXPECT_EQ(m.ValueAt(s, 2, 1), Variant(ErrorValue::Value));
    EXPECT_EQ(m.ValueAt(s, 3, 1), Variant(ErrorValue::Ref));
    EXPECT_EQ(m.ValueAt(s, 4, 1), Variant(ErrorValue::Name));
}

// A chain far longer than the stack could follow by recursion: 100,000 formulas down
// columns A and B, each reading the one before.
TEST(EngineOnMemoryModel, LongChainsRecalculateWithoutRecursion) {
    constexpr int kLength = 100000, kRows = 50000;
    auto address = [](int i) {
        return std::string(1, char('A' + (i - 1) / kRows)) + std::to_string((i - 1) % kRows + 1);
    };
    MemoryModel m;
    SheetData& s = m.sheet();
    m.SetValue(s, 1, 1, 1.0);
    for (int i = 2; i <= kLength; ++i)
        ASSERT_TRUE(
            m.SetFormula(s, (i - 1) % kRows + 1, (i - 1) / kRows + 1, "=" + address(i - 1) + "+1"));
    EXPECT_EQ(m.ValueAt(s, kRows, 2), Variant(double(kLength)));
    m.SetValue(s, 1, 1, 2.0);
    EXPECT_EQ(m.ValueAt(s, kRows, 2), Variant(double(kLength + 1)));
    m.engine().Recalculate(m.book());
    EXPECT_EQ(m.ValueAt(s, kRows, 2), Variant(double(kLength + 1)));
}

}  // namespace
}  // namespace host::calc
