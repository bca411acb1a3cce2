#include <gtest/gtest.h>

#include <sstream>

#include "ui/json_text.h"
#include "ui/scripted_ui.h"

namespace ui {
namespace {

class ScriptedUiTest : public ::testing::Test {
protected:
    std::string Take() {
        auto s = out.str();
        out.str("");
        return s;
    }
    std::ostringstream out;
    ScriptedUi ui{out};
};

TEST_F(ScriptedUiTest, MessageBoxesTakeQueuedAnswersOrTheirDefaultButton) {
    EXPECT_EQ(ui.MsgBox("a\r\nb", vbInformation, "T"), vbOK);
    EXPECT_EQ(ui.MsgBox("q", vbYesNo + vbQuestion, "T"), vbYes);
    EXPECT_EQ(ui.MsgBox("q", vbYesNo + vbDefaultButton2, "T"), vbNo);
    ui.Queue(Answer::FromWord("no"));
    EXPECT_EQ(ui.MsgBox("q", 68, "T"), vbNo);
    EXPECT_EQ(Take(),
              "msgbox flags=64 title=\"T\" text=\"a\\r\\nb\"\n"
              "msgbox flags=36 title=\"T\" text=\"q\" -> yes (default)\n"
              "msgbox flags=260 title=\"T\" text=\"q\" -> no (default)\n"
              "msgbox flags=68 title=\"T\" text=\"q\" -> no\n");
    EXPECT_FALSE(ui.TakeFault());
}

TEST_F(ScriptedUiTest, AnAnswerThatDoesNotFitIsAFault) {
    ui.Queue(Answer::FromWord("range:A1"));
    ui.MsgBox("q", vbYesNo, "");
    auto fault = ui.TakeFault();
    ASSERT_TRUE(fault);
    EXPECT_NE(fault->find("range:A1"), std::string::npos);
    ui.Queue(Answer::FromWord("ok"));
    ui.PickFolder("pick");
    EXPECT_TRUE(ui.TakeFault());
}

TEST_F(ScriptedUiTest, PromptsAnswerTextRangeFalseOrTheEmptyText) {
    ui.Queue(Answer::Typed("5"));
    ui.Queue(Answer::FromWord("cancel"));
    ui.Queue(Answer::FromWord("range:B2:C3"));
    ui.Queue(Answer::FromWord("cancel"));
    ui.Queue(Answer::Typed("密码"));
    ui.Queue(Answer::FromWord("folder:/data/x y"));
    EXPECT_EQ(ui.InputBox("n?", "T", "3"), "5");
    EXPECT_EQ(ui.InputBox("n?", "T", "3"), "");
    EXPECT_EQ(ui.HostInputBox("r?", "T", "", kInputRange), "B2:C3");
    EXPECT_EQ(ui.HostInputBox("t?", "T", "", kInputText), std::nullopt);
    EXPECT_EQ(ui.PasswordBox("p?", "T", "123"), "密码");
    EXPECT_EQ(ui.PickFolder("f"), "/data/x y");
    EXPECT_EQ(ui.InputBox("n?", "T", "3"), "3");
    EXPECT_EQ(ui.PickFolder("f"), std::nullopt);
    EXPECT_EQ(Take(),
              "inputbox title=\"T\" prompt=\"n?\" default=\"3\" -> \"5\"\n"
              "inputbox title=\"T\" prompt=\"n?\" default=\"3\" -> cancel\n"
              "inputbox title=\"T\" prompt=\"r?\" default=\"\" -> range:B2:C3\n"
              "inputbox title=\"T\" prompt=\"t?\" default=\"\" -> cancel\n"
              "inputbox title=\"T\" prompt=\"p?\" default=\"123\" -> \"**\"\n"
              "inputbox title=\"f\" prompt=\"\" default=\"\" -> folder:/data/x y\n"
              "inputbox title=\"T\" prompt=\"n?\" default=\"3\" -> \"3\" (default)\n"
              "inputbox title=\"f\" prompt=\"\" default=\"\" -> cancel (default)\n");
}

TEST(JsonText, QuotesAndParsesBack) {
    const std::string samples[] = {"", "plain", "a \"b\" \\c", "line\nbreak\r\t", "中文 ok"};
    for (const auto& s : samples) {
        auto quoted = JsonQuote(s);
        size_t pos = 0;
        EXPECT_EQ(ParseJsonString(quoted, pos), s);
        EXPECT_EQ(pos, quoted.size());
    }
    size_t pos = 0;
    EXPECT_EQ(ParseJsonString(R"("\u4e2d\ud83d\ude00")", pos), "中😀");
    for (const char* bad : {"\"open", "\"bad \\x escape\"", "plain", "\"\\ud800\"",
                            "\"\\udc00x\"", "\"\\ud83dx\""}) {
        pos = 0;
        EXPECT_EQ(ParseJsonString(bad, pos), std::nullopt) << bad;
    }
}

}  // namespace
}  // namespace ui
