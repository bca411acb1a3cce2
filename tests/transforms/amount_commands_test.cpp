#include "transforms/amount_commands.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "../host/fixture.h"
#include "runtime/rounding.h"
#include "ui/scripted_ui.h"

namespace transforms {
namespace {

using runtime::ErrorValue;
using runtime::Variant;

class AmountCommandsTest : public host::testing::HostTest {
protected:
    // Runs the first tool on `address` and gives what the message boxes printed.
    std::string ToUppercase(std::string_view address) {
        R(address).Select();
        std::ostringstream out;
        ui::ScriptedUi ui(out);
        AmountToUppercase(app, ui);
        return out.str();
    }
    void ToAmount(std::string_view address) {
        R(address).Select();
        UppercaseToAmount(app);
    }
    // Writes `values` down column A from A1.
    void Column(const std::vector<Variant>& values) {
        for (size_t i = 0; i < values.size(); ++i) app.Cells(int(i) + 1, 1).SetValue(values[i]);
    }
    Variant At(int row, int column = 1) { return app.Cells(row, column).Value(); }
};

constexpr const char* kClosing =
    "msgbox flags=64 title=\"Zestra2.0\" text=\"小写金额转换大写完毕！\\n如果需要验算或者返回小写数字可以使用工具——"
    "大写转小写。\\n提示：必须标准的大写形式才能使用“大写转小写”工具。如“壹拾万”不能写成“拾萬”或者“拾万”；"
    "\\n“元”不能写成“圆”；“角”不能写成“毛”；“整”不能写成“正”等等，否则无法转换成功！\"\n";

struct WrittenCase {
    double value;
    const char* written;
};

TEST_F(AmountCommandsTest, WritesAmountsInUppercase) {
    const WrittenCase cases[] = {
        {0, "零元整"},
        {10.5, "壹拾元伍角"},
        {1005.07, "壹仟零伍元柒分"},
        {-3, "负叁元整"},
        {100, "壹佰元整"},
        {0.5, "伍角"},
        {0.05, "伍分"},
        {10.05, "壹拾元伍分"},
        {-0.5, "负伍角"},
        {0.125, "壹角贰分"},
        {0.375, "叁角捌分"},
        {0.004, "零元整"},  // rounds to zero: written as zero, not wiped out
        {-0.004, "零元整"},
        {123456789.12, "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角贰分"},
        {1234567890123, "壹万贰仟叁佰肆拾伍亿陆仟柒佰捌拾玖万零壹佰贰拾叁元整"},
        {100002000, "壹亿零贰仟元整"},
        {120000000, "壹亿贰仟万元整"},
        {10005, "壹万零伍元整"},
    };
    std::vector<Variant> values;
    for (const auto& c : cases) values.emplace_back(c.value);
    Column(values);
    EXPECT_EQ(ToUppercase("A1:A" + std::to_string(values.size())), kClosing);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(At(int(i) + 1), Variant(cases[i].written)) << cases[i].value;
}

TEST_F(AmountCommandsTest, LeavesAmountsBeyondFifteenDigitsUnchanged) {
    Column({Variant(1), Variant(12345678901234.56), Variant(1e16), Variant(123456789012345.0),
            Variant(-12345678901234.56)});
    const std::string transcript = ToUppercase("A1:A5");
    // The closing message counts what was left and names the first such cell.
    EXPECT_NE(transcript.find("\\n另有 3 个单元格超过15位有效数字，未转换（第一个：$A$2）。\"\n"),
              std::string::npos)
        << transcript;
    EXPECT_EQ(At(5), Variant(-12345678901234.56));
    EXPECT_EQ(At(2), Variant(12345678901234.56));
    EXPECT_EQ(At(3), Variant(1e16));
    EXPECT_EQ(At(4), Variant("壹佰贰拾叁万肆仟伍佰陆拾柒亿捌仟玖佰零壹万贰仟叁佰肆拾伍元整"));
}

TEST_F(AmountCommandsTest, RefusesAFirstCellThatHoldsNoAmount) {
    const Variant firsts[] = {Variant(), Variant("abc"), Variant(""), Variant(ErrorValue::NA),
                              Variant(true), Variant(false)};
    for (const Variant& first : firsts) {
        Column({first, Variant(5)});
        if (first == Variant("")) app.Cells(1, 1).SetFormula("=\"\"");  // only a formula holds ""
        EXPECT_EQ(ToUppercase("A1:A2"),
                  "msgbox flags=64 title=\"Zestra2.0\" text=\"不要选择非数字区及空白区。\"\n")
            << first.Debug();
        EXPECT_EQ(At(1), first);
        EXPECT_EQ(At(2), Variant(5));
    }
}

TEST_F(AmountCommandsTest, ConvertsNumbersAndNumericTextsOnly) {
    Column({Variant(1), Variant("abc"), Variant(), Variant(ErrorValue::Div0), Variant(true),
            Variant(false)});
    // Texts that read as numbers: entered under the text format, and with an apostrophe.
    R("A7").SetNumberFormat("@");
    R("A7").SetValue("12.5");
    R("A8").SetValue("'0");
    ASSERT_EQ(At(7), Variant("12.5"));
    ASSERT_EQ(At(8), Variant("0"));
    R("B1").SetValue(2.5);  // a second area
    R("A1:A8,B1").Select();
    std::ostringstream out;
    ui::ScriptedUi ui(out);
    AmountToUppercase(app, ui);
    EXPECT_EQ(out.str(), kClosing);
    EXPECT_EQ(At(1), Variant("壹元整"));
    EXPECT_EQ(At(2), Variant("abc"));
    EXPECT_EQ(At(3), Variant());
    EXPECT_EQ(At(4), Variant(ErrorValue::Div0));
    EXPECT_EQ(At(5), Variant(true));
    EXPECT_EQ(At(6), Variant(false));
    EXPECT_EQ(At(7), Variant("壹拾贰元伍角"));
    EXPECT_EQ(At(8), Variant("零元整"));
    EXPECT_EQ(At(1, 2), Variant("贰元伍角"));
}

struct AmountCase {
    const char* text;
    Variant written;
};

TEST_F(AmountCommandsTest, ReadsUppercaseAmountsBack) {
    const AmountCase cases[] = {
        {"零元整", Variant(0)},
        {"伍角", Variant(0.5)},
        {"壹拾元伍分", Variant(10.05)},
        {"壹拾贰元叁角肆分", Variant(12.34)},
        {"壹仟零伍元柒分", Variant(1005.07)},
        {"壹拾万元整", Variant(100000)},
        {"壹亿贰仟万元整", Variant(120000000)},
        {"壹亿贰仟元整", Variant(100002000)},
        {"负叁元整", Variant(-3)},
        {"负壹万元整", Variant(-10000)},
        {"负壹万", Variant(-10000)},
        // Texts that give no number stay as they are, in both branches.
        {"壹拾伍", Variant("壹拾伍")},
        {"拾万元", Variant("拾万元")},
        {"壹拾圆整", Variant("壹拾圆整")},
        {"负拾万元", Variant("负拾万元")},
        {"负", Variant("负")},
        {"", Variant()},  // writing "" left the cell empty, and it stays so
        // Spaces are no multipliers; 整 anywhere is ignored.
        {"壹 拾 元", Variant(10)},
        {"壹拾元整整", Variant(10)},
    };
    std::vector<Variant> texts;
    for (const auto& c : cases) texts.emplace_back(c.text);
    Column(texts);
    ToAmount("A1:A" + std::to_string(texts.size()));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(At(int(i) + 1), cases[i].written) << cases[i].text;
}

TEST_F(AmountCommandsTest, LeavesEverythingButAmountTextsUnchanged) {
    Column({Variant(123), Variant(), Variant(true), Variant(ErrorValue::NA), Variant("壹元")});
    // Texts of digits end in no unit: dropping their last character would give 12 for 123.
    R("A6").SetValue("'123");
    R("A7").SetValue("'12.5");
    ToAmount("A1:A7");
    EXPECT_EQ(At(1), Variant(123));
    EXPECT_EQ(At(2), Variant());
    EXPECT_EQ(At(3), Variant(true));
    EXPECT_EQ(At(4), Variant(ErrorValue::NA));
    EXPECT_EQ(At(5), Variant(1));
    EXPECT_EQ(At(6), Variant("123"));
    EXPECT_EQ(At(7), Variant("12.5"));
}

constexpr double kStandardWidth = 8.38;

// Every column the selection touches is fitted once the run is over, even one whose cells
// were all left as they were; a refused run fits nothing.
TEST_F(AmountCommandsTest, FitsTheColumnsOfTheSelection) {
    R("A1").SetValue(10.05);
    R("B1").SetValue("abc");
    R("C1").SetValue(1e16);  // beyond fifteen digits: left unchanged
    ToUppercase("A1:B1,C1");
    EXPECT_EQ(At(1), Variant("壹拾元伍分"));
    EXPECT_DOUBLE_EQ(R("A1").ColumnWidth(), 10.63);  // five wide characters
    EXPECT_DOUBLE_EQ(R("B1").ColumnWidth(), 3.63);
    EXPECT_DOUBLE_EQ(R("C1").ColumnWidth(), 5.63);   // 1E+16
    EXPECT_DOUBLE_EQ(R("D1").ColumnWidth(), kStandardWidth);

    R("E1").SetValue("abc");
    R("E2").SetValue(1234567.0);
    ToUppercase("E1:E2");
    EXPECT_DOUBLE_EQ(R("E1").ColumnWidth(), kStandardWidth);

    ToAmount("A1");
    EXPECT_EQ(At(1), Variant(10.05));
    EXPECT_DOUBLE_EQ(R("A1").ColumnWidth(), 5.63);  // 10.05

    R("F1").SetValue("壹仟元");
    ToAmount("F1");
    EXPECT_DOUBLE_EQ(R("F1").ColumnWidth(), 4.63);  // 1000
}

// A text too long for the 8-bit positions of the rewriting is no amount: it stays, and the
// run goes on to the later cells and the column fit.
TEST_F(AmountCommandsTest, ATextBeyondTheLimitsStaysAndTheRunGoesOn) {
    std::string tooLong;
    for (int i = 0; i < 254; ++i) tooLong += "壹";
    Column({Variant("壹元"), Variant(tooLong), Variant("贰元"), Variant(tooLong + "元")});
    R("A1:A4").Select();
    UppercaseToAmount(app);
    EXPECT_EQ(At(1), Variant(1));
    EXPECT_EQ(At(2), Variant(tooLong));
    EXPECT_EQ(At(3), Variant(2));
    EXPECT_EQ(At(4), Variant(tooLong + "元"));
    EXPECT_GT(R("A1").ColumnWidth(), kStandardWidth);  // fitted to the long texts
}

// Malformed texts stay texts; the well-formed ones around them convert.
TEST_F(AmountCommandsTest, MalformedAmountsStayAsTheyAre) {
    std::string nines;
    for (int i = 0; i < 20; ++i) nines += "玖";
    const std::vector<std::string> malformed = {"伍仟仟元整", "壹壹元", "壹拾拾元", "伍万万元",
                                                "叁元伍拾角", nines + "元", "壹拾零元", "元"};
    std::vector<Variant> column;
    for (const auto& t : malformed) column.emplace_back(t);
    column.emplace_back("贰拾万零伍元");
    Column(column);
    R("A1:A" + std::to_string(column.size())).Select();
    UppercaseToAmount(app);
    for (size_t i = 0; i < malformed.size(); ++i)
        EXPECT_EQ(At(int(i) + 1), Variant(malformed[i])) << malformed[i];
    EXPECT_EQ(At(int(column.size())), Variant(200005));
}

// Every written amount reads back as the amount rounded to the fen.
TEST_F(AmountCommandsTest, EveryWrittenAmountReadsBackAsTheRoundedAmount) {
    std::vector<double> amounts;
    for (int cents = -300; cents <= 300; ++cents) amounts.push_back(cents / 100.0);
    std::mt19937_64 random(7);
    for (double scale : {1e3, 1e5, 1e8, 1e9, 1e12, 1e13}) {
        for (int i = 0; i < 300; ++i) {
            const double x = double(random() % 100000000000000ULL) / 1e14 * scale;
            amounts.push_back(i % 2 ? -x : x);
        }
    }
    for (double exact : {10000.0, 100000000.0, 100010000.0, 1000000000000.0, 101000000.0,
                         1001000.0, 100000000.01, -200000000.5, 999999999999.99})
        amounts.push_back(exact);

    std::vector<Variant> values;
    for (double a : amounts) values.emplace_back(a);
    Column(values);
    const std::string column = "A1:A" + std::to_string(values.size());
    ToUppercase(column);
    ToAmount(column);
    for (size_t i = 0; i < amounts.size(); ++i)
        EXPECT_EQ(At(int(i) + 1), Variant(runtime::RoundHalfEven(amounts[i], 2))) << amounts[i];
}

}  // namespace
}  // namespace transforms

namespace transforms {
namespace {

// A formula in the selection is read only once the cells before it are rewritten, as a cell by
// cell run reads it: one that follows a rewritten amount is no amount any more and stays.
TEST_F(AmountCommandsTest, AFormulaIsReadAfterTheCellsBeforeItAreRewritten) {
    R("A1").SetValue(5);
    R("A2").SetFormula("=A1*2");
    R("B1").SetValue(7);
    ToUppercase("A1:B2");
    EXPECT_EQ(At(1), Variant("伍元整"));
    EXPECT_TRUE(R("A2").HasFormula());
    EXPECT_EQ(At(2), Variant(ErrorValue::Value));
    EXPECT_EQ(At(1, 2), Variant("柒元整"));

    R("C1").SetValue("伍元整");
    R("C2").SetFormula("=C1");
    R("D2").SetValue("叁角");
    ToAmount("C1:D2");
    EXPECT_EQ(At(1, 3), Variant(5));
    EXPECT_TRUE(R("C2").HasFormula());
    EXPECT_EQ(At(2, 3), Variant(5));
    EXPECT_EQ(At(2, 4), Variant(0.3));
}

// A block of constants is rewritten in runs: what is no amount breaks a run and stays as it is.
TEST_F(AmountCommandsTest, ABlockIsRewrittenAroundTheCellsThatStay) {
    const Variant rows[3][4] = {{Variant(1), Variant("x"), Variant(2.5), Variant(3)},
                                {Variant(), Variant(1e16), Variant(true), Variant(-4)},
                                {Variant("6"), Variant(7), Variant(ErrorValue::NA), Variant(0.5)}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) app.Cells(r + 1, c + 1).SetValue(rows[r][c]);
    R("A3").SetNumberFormat("@");
    R("A3").SetValue("6");
    const std::string transcript = ToUppercase("A1:D3");
    EXPECT_NE(transcript.find("另有 1 个单元格超过15位有效数字，未转换（第一个：$B$2）。"), std::string::npos);
    const Variant written[3][4] = {{Variant("壹元整"), Variant("x"), Variant("贰元伍角"), Variant("叁元整")},
                                   {Variant(), Variant(1e16), Variant(true), Variant("负肆元整")},
                                   {Variant("陆元整"), Variant("柒元整"), Variant(ErrorValue::NA), Variant("伍角")}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(At(r + 1, c + 1), written[r][c]) << r + 1 << "," << c + 1;
    ToAmount("A1:D3");
    // A number shown as a date is no amount either way.
    R("E1:E2").SetValue(45000);
    R("E2").SetNumberFormat("yyyy/m/d");
    ToUppercase("E1:E2");
    EXPECT_EQ(At(1, 5), Variant("肆万伍仟元整"));
    EXPECT_EQ(R("E2").Text(), "2023/3/15");
    const Variant back[3][4] = {{Variant(1), Variant("x"), Variant(2.5), Variant(3)},
                                {Variant(), Variant(1e16), Variant(true), Variant(-4)},
                                {Variant(6), Variant(7), Variant(ErrorValue::NA), Variant(0.5)}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(At(r + 1, c + 1), back[r][c]) << r + 1 << "," << c + 1;
}

}  // namespace
}  // namespace transforms
