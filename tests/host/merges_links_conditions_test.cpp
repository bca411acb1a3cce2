#include "fixture.h"
#include "host/cell_format.h"
#include "host/format_conditions.h"
#include "host/hyperlinks.h"
#include "host/model.h"

namespace host::testing {
namespace {

class MergesTest : public HostTest {};

TEST_F(MergesTest, MergeKeepsUpperLeftValueAfterConfirmation) {
    int asked = 0;
    bool answer = false;
    app.SetAlertHandler([&](const std::string&) { ++asked; return answer; });
    R("A1").SetValue("keep");
    R("B2").SetValue("lost");
    R("A1:B2").Merge();  // declined: nothing changes
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(R("A1").MergeCells());
    answer = true;
    R("A1:B2").Merge();
    EXPECT_EQ(R("B2").MergeArea().Address(), "$A$1:$B$2");
    EXPECT_EQ(R("A1").Value(), runtime::Variant("keep"));
    EXPECT_TRUE(R("B2").Value().IsEmpty());
    // With alerts off the host does not ask.
    app.SetDisplayAlerts(false);
    R("D1").SetValue(1.0);
    R("E1").SetValue(2.0);
    R("D1:E1").SetMergeCells(true);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(R("E1").Value().IsEmpty());
}

TEST_F(MergesTest, UnMergeLeavesValuesAndAcrossMergesEachRow) {
    R("A1").SetValue("v");
    R("A1:C3").Merge(true);
    EXPECT_EQ(R("B2").MergeArea().Address(), "$A$2:$C$2");
    R("A1:C3").UnMerge();
    EXPECT_FALSE(R("A1:C3").MergeCells());
    EXPECT_EQ(R("A1").Value(), runtime::Variant("v"));
    EXPECT_EQ(R("B2").MergeArea().Address(), "$B$2");
    // Merging over a part of a merged area takes the whole area in.
    R("A1:B2").Merge();
    R("B2:C3").Merge();
    EXPECT_EQ(R("A1").MergeArea().Address(), "$A$1:$C$3");
    EXPECT_EQ(Sheet().Data()->merges.size(), 1u);
}

TEST_F(MergesTest, MergeJoinsEveryMergedAreaItReachesThroughOthers) {
    struct Case {
        std::vector<const char*> before;
        const char* merged;
        const char* area;
        size_t left;  // merged areas on the sheet afterwards
    } cases[] = {
        {{"C1:D1", "A1:B3"}, "B3:C3", "$A$1:$D$3", 1},  // A1:B3 first reaches C1:D1
        {{"A1:B3", "C1:D1"}, "B3:C3", "$A$1:$D$3", 1},
        {{"A5:A7", "C1:D5", "A1:B3"}, "B3:C3", "$A$1:$D$7", 1},  // A5:A7 only through C1:D5
        {{"A1:A2", "C4:C5"}, "A2:B3", "$A$1:$B$3", 2},         // C4:C5 is never reached
    };
    for (const auto& c : cases) {
        R("A1:Z20").UnMerge();
        for (const char* m : c.before) R(m).Merge();
        R(c.merged).Merge();
        EXPECT_EQ(R("A1").MergeArea().Address(), c.area) << c.merged;
        EXPECT_EQ(Sheet().Data()->merges.size(), c.left) << c.merged;
        // No merged area is left overlapping another.
        const auto& merges = Sheet().Data()->merges;
        for (size_t i = 0; i < merges.size(); ++i)
            for (size_t j = i + 1; j < merges.size(); ++j) EXPECT_FALSE(merges[i].Overlaps(merges[j]));
    }
}

TEST_F(MergesTest, HyperlinkAddWritesTheDisplayText) {
    R("B1").SetValue("already");
    struct Case {
        const char* anchor;
        std::optional<std::string> text;
        const char* shown;
    } cases[] = {{"A1", "目录", "目录"}, {"A2", std::nullopt, "#'Sheet1'!A1"},
                 {"B1", std::nullopt, "already"}, {"B1", "new", "new"}};
    auto links = Sheet().Hyperlinks();
    for (const auto& c : cases) {
        links.Add(R(c.anchor), "", "#'Sheet1'!A1", std::string("tip"), c.text);
        EXPECT_EQ(R(c.anchor).Value(), runtime::Variant(c.shown)) << c.anchor;
    }
    EXPECT_EQ(links.Count(), 3);  // the second link on B1 replaced the first
    Hyperlink last = links.Item(3);
    EXPECT_EQ(last.SubAddress(), "#'Sheet1'!A1");
    EXPECT_EQ(last.ScreenTip(), "tip");
    EXPECT_EQ(last.TextToDisplay(), "new");
    EXPECT_EQ(last.Range().Address(), "$B$1");
    last.Delete();
    EXPECT_EQ(links.Count(), 2);
    EXPECT_EQ(ErrorOf([&] { last.Address(); }), 424);
    EXPECT_EQ(ErrorOf([&] { links.Item(3); }), 9);
}

// A link that a row edit or a clear moved or removed is found where it now is.
TEST_F(MergesTest, AddReplacesTheLinkNowAnchoredAtTheCell) {
    auto links = Sheet().Hyperlinks();
    links.Add(R("A2"), "", "#'Sheet1'!A1", std::nullopt, std::string("moved"));
    links.Add(R("B5"), "", "#'Sheet1'!A1", std::nullopt, std::string("cleared"));
    R("A1").EntireRow().Insert();  // A2 -> A3, B5 -> B6
    R("B6").Clear();
    links.Add(R("A2"), "", "#'Sheet1'!A1", std::nullopt, std::string("new"));
    links.Add(R("A3"), "", "#'Sheet1'!A1", std::nullopt, std::string("replaced"));
    links.Add(R("B6"), "", "#'Sheet1'!A1", std::nullopt, std::string("again"));
    ASSERT_EQ(links.Count(), 3);
    EXPECT_EQ(links.Item(1).Range().Address(), "$A$2");
    EXPECT_EQ(links.Item(2).TextToDisplay(), "replaced");
    EXPECT_EQ(links.Item(2).Range().Address(), "$A$3");
    EXPECT_EQ(links.Item(3).Range().Address(), "$B$6");
}

TEST_F(MergesTest, ALinkAddressLongerThanTheHostTakesIsRefused) {
    auto links = Sheet().Hyperlinks();
    const std::string longest = "/" + std::string(size_t(kMaxLinkAddress - 2), 'a') + "文";
    Hyperlink link = links.Add(R("A1"), longest, "", std::nullopt, std::string("ok"));
    EXPECT_EQ(link.Address(), longest);
    EXPECT_EQ(ErrorOf([&] { links.Add(R("A2"), longest + "x", "", std::nullopt, std::string("no")); }),
              1004);
    EXPECT_EQ(ErrorOf([&] { link.SetAddress(longest + "x"); }), 1004);
    EXPECT_EQ(links.Count(), 1);
    EXPECT_TRUE(R("A2").Value().IsEmpty());
    EXPECT_EQ(link.Address(), longest);
}

TEST_F(MergesTest, FormatConditionsCoverRangesAndPartialDeleteKeepsTheRest) {
    auto fc = R("A1:A10").FormatConditions().Add(xlExpression, 0, "TRUE");
    fc.Interior().SetColorIndex(24);
    R("A3").FormatConditions().Add(xlExpression, 0, "=A3>1");
    EXPECT_EQ(R("A1:A10").FormatConditions().Count(), 2);
    EXPECT_EQ(R("A5").FormatConditions().Count(), 1);
    EXPECT_EQ(R("A5").FormatConditions().Item(1).Formula1(), "TRUE");
    EXPECT_EQ(R("A5").FormatConditions()(1).Interior().ColorIndex(), 24);
    EXPECT_EQ(R("A5").Interior().ColorIndex(), xlColorIndexNone);  // cells keep their own

    R("A2:A4").FormatConditions().Delete();
    EXPECT_EQ(R("A3").FormatConditions().Count(), 0);
    EXPECT_EQ(R("A1").FormatConditions().Count(), 1);
    EXPECT_EQ(R("A5:A10").FormatConditions().Item(1).AppliesTo().Address(), "$A$1,$A$5:$A$10");
    R("A9").FormatConditions().Item(1).Delete();
    EXPECT_EQ(R("A10").FormatConditions().Count(), 1);
    EXPECT_EQ(R("A9").FormatConditions().Count(), 0);
    EXPECT_EQ(ErrorOf([&] { R("A1").FormatConditions().Item(2); }), 9);
}

}  // namespace
}  // namespace host::testing
