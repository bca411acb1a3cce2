// Conditions a tool tags as its own: removed only by that tool, and never carried into a copy
// of the cells or of the sheet, so a tool's colouring cannot become the person's.

#include "fixture.h"
#include "host/format_conditions.h"

namespace host::testing {
namespace {

class OwnedConditionsTest : public HostTest {
protected:
    OwnedConditionsTest() {
        R("A1:C3").FormatConditions().Add(xlExpression, 0, "TRUE").Interior().SetColorIndex(6);
        auto own = R("A1:C3").FormatConditions().Add(xlExpression, 0, "TRUE");
        own.Interior().SetColorIndex(6);
        own.SetOwner("tool");
    }
    // "OWNER@AREAS" per condition of the sheet, "-" for the person's own.
    static std::vector<std::string> Tags(const Worksheet& sheet) {
        std::vector<std::string> out;
        auto all = sheet.Cells().FormatConditions();
        for (int i = 1; i <= all.Count(); ++i) {
            auto c = all.Item(i);
            out.push_back((c.Owner().empty() ? "-" : c.Owner()) + "@" +
                          c.AppliesTo().Address(false, false));
        }
        return out;
    }
};

TEST_F(OwnedConditionsTest, DeleteOwnedTakesOnlyThatOwnersConditionsFromTheRangesCells) {
    R("B2:C3").FormatConditions().DeleteOwned("another tool");
    EXPECT_EQ(Tags(Sheet()), (std::vector<std::string>{"-@A1:C3", "tool@A1:C3"}));
    R("B2:C3").FormatConditions().DeleteOwned("tool");
    EXPECT_EQ(Tags(Sheet()), (std::vector<std::string>{"-@A1:C3", "tool@A1:C1,A2:A3"}));
    R("A1:C3").FormatConditions().DeleteOwned("tool");
    EXPECT_EQ(Tags(Sheet()), (std::vector<std::string>{"-@A1:C3"}));
}

TEST_F(OwnedConditionsTest, SheetCopiesLeaveTheOwnedConditionsOut) {
    Worksheet original = Sheet();
    original.Copy(std::nullopt, original);
    EXPECT_EQ(Tags(app.ActiveSheet()), (std::vector<std::string>{"-@A1:C3"}));
    original.Copy();  // into a new workbook
    EXPECT_EQ(Tags(app.ActiveSheet()), (std::vector<std::string>{"-@A1:C3"}));
    EXPECT_EQ(Tags(original), (std::vector<std::string>{"-@A1:C3", "tool@A1:C3"}));
}

TEST_F(OwnedConditionsTest, CopiedAndPastedFormatsCarryNoOwnedCondition) {
    R("A1:C3").Copy();
    R("E1").PasteSpecial(xlPasteFormats);
    R("E5").PasteSpecial(xlPasteAll);
    R("A1:C3").Copy(R("I1"));
    for (const char* pasted : {"E1:G3", "E5:G7", "I1:K3"}) {
        auto conditions = R(pasted).FormatConditions();
        for (int i = 1; i <= conditions.Count(); ++i)
            EXPECT_EQ(conditions.Item(i).Owner(), "") << pasted;
    }
}

}  // namespace
}  // namespace host::testing
