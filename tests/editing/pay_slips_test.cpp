#include "editing/pay_slips.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../tool/tool_fixture.h"
#include "../tool/workbook_snapshot.h"
#include "host/application.h"

namespace editing {
namespace {

using tool::testing::Snapshot;
using ui::Answer;

const std::string kAsk =
    "inputbox title=\"确认行数\" prompt=\"请根据工资条头行数输入数据-----只能是自然数！\" "
    "default=\"1\" -> ";
const std::string kRetry =
    "msgbox flags=68 title=\"错误\" text=\"输入行数必须是自然数！！\\n是否重新指定？\" -> ";

class PaySlipsTest : public tool::testing::ToolTest {
protected:
    // `slips` pay slips of `h` header rows: the headers "表头1".. in A and B, the data row
    // "员工k" / k*100, and the separator row holding "分隔k" in column C only, so column B
    // ends at the last data row.
    void LayOut(int h, int slips) {
        int row = 1;
        for (int k = 1; k <= slips; ++k) {
            for (int i = 1; i <= h; ++i, ++row) {
                Sheet().Cells(row, 1).SetValue(runtime::Variant("表头" + std::to_string(i)));
                Sheet().Cells(row, 2).SetValue(runtime::Variant("项目" + std::to_string(i)));
            }
            Sheet().Cells(row, 1).SetValue(runtime::Variant("员工" + std::to_string(k)));
            Sheet().Cells(row, 2).SetValue(runtime::Variant(k * 100.0));
            ++row;
            Sheet().Cells(row, 3).SetValue(runtime::Variant("分隔" + std::to_string(k)));
            ++row;
        }
    }
    // What a plain table of those slips looks like: the header once, the data rows, and the
    // last separator, which lies below the data and stays.
    static std::vector<std::string> PlainTable(int h, int slips) {
        std::vector<std::string> out;
        for (int i = 1; i <= h; ++i)
            out.push_back("表头" + std::to_string(i) + "|项目" + std::to_string(i) + "|");
        for (int k = 1; k <= slips; ++k)
            out.push_back("员工" + std::to_string(k) + "|" + std::to_string(k * 100) + "|");
        out.push_back("||分隔" + std::to_string(slips));
        out.push_back("||");
        return out;
    }
    std::vector<std::string> Rows(int count) {
        std::vector<std::string> out;
        for (int r = 1; r <= count; ++r)
            out.push_back(Sheet().Cells(r, 1).Text() + "|" + Sheet().Cells(r, 2).Text() + "|" +
                          Sheet().Cells(r, 3).Text());
        return out;
    }
    void Answers(std::initializer_list<const char*> words) {
        for (const char* w : words) ui.Queue(Answer::FromWord(w));
    }
};

struct Layout {
    const char* answer;
    int h;
    int slips;
};

void PrintTo(const Layout& l, std::ostream* os) {
    *os << l.answer << " over " << l.slips << " slips";
}

class PaySlipLayouts : public PaySlipsTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(PaySlipLayouts, LeaveTheHeaderOnceAndTheDataRowsTogether) {
    const Layout& l = GetParam();
    LayOut(l.h, l.slips);
    Answers({l.answer});
    DeletePaySlips(ctx);
    EXPECT_EQ(Rows(l.h + l.slips + 2), PlainTable(l.h, l.slips));
    EXPECT_EQ(TakeTranscript(), kAsk + "\"" + l.answer + "\"\n");
    EXPECT_TRUE(app.ScreenUpdating());
    EXPECT_EQ(app.Calculation(), host::xlCalculationAutomatic);
}

INSTANTIATE_TEST_SUITE_P(HeaderRows, PaySlipLayouts,
                         ::testing::Values(Layout{"2", 2, 3}, Layout{"1", 1, 4}, Layout{"0", 0, 5},
                                           // Halves go to the even number.
                                           Layout{"2.5", 2, 3}, Layout{"3.5", 4, 2},
                                           Layout{" 1 ", 1, 2}));

// The layout of the example: rows 4-6 and 8-10 go, the separator of row 12 is row 6 after.
TEST_F(PaySlipsTest, DeletesEveryBlockInOneCallAndTheRowNumbersReferToTheSheetBefore) {
    LayOut(2, 3);
    Answers({"2"});
    DeletePaySlips(ctx);
    EXPECT_EQ(app.Selection().Address(), "$4:$6,$8:$10");
    EXPECT_EQ(Sheet().Cells(6, 3).Text(), "分隔3");
    EXPECT_EQ(Sheet().UsedRange().Address(), "$A$1:$C$6");
}

TEST_F(PaySlipsTest, AnAnswerThatIsNoNaturalNumberAsksAgain) {
    LayOut(1, 3);
    auto before = Snapshot(app);
    // Cancel gives the empty text; -1 is negative; 40000 header rows leave no slip on the sheet.
    for (const char* wrong : {"abc", "", "-1", "40000", "1e400"}) {
        SCOPED_TRACE(wrong);
        Answers({wrong, "no"});
        DeletePaySlips(ctx);
        EXPECT_EQ(TakeTranscript(), kAsk + "\"" + wrong + "\"\n" + kRetry + "no\n");
        EXPECT_EQ(Snapshot(app), before);
        EXPECT_TRUE(app.ScreenUpdating());
        EXPECT_EQ(app.Calculation(), host::xlCalculationAutomatic);
    }
    Answers({"abc", "yes", "1"});
    DeletePaySlips(ctx);
    EXPECT_EQ(TakeTranscript(), kAsk + "\"abc\"\n" + kRetry + "yes\n" + kAsk + "\"1\"\n");
    EXPECT_EQ(Rows(6), PlainTable(1, 3));
}

// A block is deleted only where it starts within the data of column B: a single slip, or
// slips followed by other content that column B does not reach, lose nothing.
TEST_F(PaySlipsTest, ASingleSlipKeepsTheRowsBelowIt) {
    LayOut(2, 1);
    Sheet().Range("D4:D8").SetValue(runtime::Variant("备注"));
    auto before = Snapshot(app);
    Answers({"2"});
    DeletePaySlips(ctx);
    EXPECT_EQ(Snapshot(app), before);
    EXPECT_TRUE(app.ScreenUpdating());
}

TEST_F(PaySlipsTest, TheCalculationModeFoundBeforeComesBack) {
    LayOut(1, 3);
    app.SetCalculation(host::xlCalculationManual);
    Answers({"1"});
    DeletePaySlips(ctx);
    EXPECT_EQ(app.Calculation(), host::xlCalculationManual);
    EXPECT_TRUE(app.ScreenUpdating());
}

TEST_F(PaySlipsTest, SlipsPastRow32767AreHandledToTheLastRow) {
    const int slips = 12000;  // H = 1: three rows a slip, the last data row at 35999
    runtime::Array column(slips * 3, 1);
    for (int k = 0; k < slips; ++k) column(k * 3 + 2, 1) = double(k + 1);
    Sheet().Range("B1").Resize(slips * 3).SetValue(runtime::Variant(column));
    Answers({"1"});
    DeletePaySlips(ctx);
    EXPECT_EQ(Sheet().Cells(slips + 1, 2).Value().Debug(), runtime::Variant(double(slips)).Debug());
    EXPECT_EQ(Sheet().UsedRange().Address(), "$B$2:$B$" + std::to_string(slips + 1));
}

// The refusal comes from the deletion itself, after the blocks were selected: the rows stay,
// the person is told, and the host's settings come back.
TEST_F(PaySlipsTest, ADeletionTheHostRefusesIsToldAndTheSettingsComeBack) {
    for (bool protect : {true, false}) {
        SCOPED_TRACE(protect ? "protected sheet" : "part of an array");
        Sheet().Unprotect();
        Sheet().Cells().Clear();
        LayOut(1, 3);
        if (protect)
            Sheet().Protect();
        else
            Sheet().Range("E4:E5").SetFormulaArray("=ROW(E4:E5)");  // block 1 is rows 3-4
        const auto before = Rows(10);
        Answers({"1"});
        DeletePaySlips(ctx);
        EXPECT_THAT(TakeTranscript(),
                    ::testing::HasSubstr("msgbox flags=48 title=\"Zestra2.0\" "
                                         "text=\"工作表拒绝删除这些行，工资条未作改动："));
        EXPECT_EQ(Rows(10), before);
        EXPECT_TRUE(app.ScreenUpdating());
        EXPECT_EQ(app.Calculation(), host::xlCalculationAutomatic);
    }
}

}  // namespace
}  // namespace editing
