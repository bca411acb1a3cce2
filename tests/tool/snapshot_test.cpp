// The snapshot must see each kind of change a refused tool could leave behind.

#include "workbook_snapshot.h"

#include <functional>

#include "../host/fixture.h"
#include "host/format_conditions.h"

namespace tool::testing {
namespace {

class SnapshotTest : public host::testing::HostTest {};

TEST_F(SnapshotTest, SeesEveryKindOfChange) {
    const std::pair<const char*, std::function<void(host::Application&)>> changes[] = {
        {"value", [](auto& a) { a.Range("B2").SetValue(1); }},
        {"formula", [](auto& a) { a.Range("A1").SetFormula("=1+1"); }},
        {"number format", [](auto& a) { a.Range("A1").SetNumberFormat("0.00"); }},
        {"row format", [](auto& a) { a.Range("3:3").Interior().SetColorIndex(3); }},
        {"column format", [](auto& a) { a.Range("C:C").Font().SetBold(true); }},
        {"border", [](auto& a) { a.Range("A1").Borders(7).SetLineStyle(1); }},
        {"merge", [](auto& a) { a.Range("A1:B1").Merge(); }},
        {"link", [](auto& a) { a.ActiveSheet().Hyperlinks().Add(a.Range("A1"), "", "A2"); }},
        {"name", [](auto& a) { a.ActiveWorkbook().Names().Add("n", "=Sheet1!$A$1"); }},
        {"condition", [](auto& a) { a.Range("A1").FormatConditions().Add(2, 0, "=TRUE"); }},
        {"hidden row", [](auto& a) { a.Range("1:1").SetHidden(true); }},
        {"width", [](auto& a) { a.Range("A:A").SetColumnWidth(20); }},
        {"selection", [](auto& a) { a.Range("A2").Select(); }},
        {"sheet", [](auto& a) { a.Sheets().Add(); }},
        {"protection", [](auto& a) { a.ActiveSheet().Protect(); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        host::Application fresh;
        fresh.Workbooks().Add();
        fresh.Range("A1").SetValue("x");
        auto before = Snapshot(fresh);
        EXPECT_EQ(Snapshot(fresh), before);
        change(fresh);
        EXPECT_NE(Snapshot(fresh), before);
    }
}

}  // namespace
}  // namespace tool::testing
