#include <gtest/gtest.h>

#include <sstream>

#include "ui/json_text.h"
#include "ui/scripted_ui.h"

namespace ui {
namespace {

class ScriptedUiTest : public ::testing::Test {
protected:
    // Empties the stream as it reads it, so the next call returns just the lines written since.
    std::string Take() {
        auto s = out.str();
        out.str("");
        return s;
    }
    // Must be declared before ui, which is constructed with a reference to it.
    std::ostringstream out;
    ScriptedUi ui{out};
};

// The flags are sums: 4 + 32 = 36 for a Yes/No question, and 4 + 256 = 260 when the second button,
// No, is the default. A box with just an OK button offers no choice, so its line has no answer
// part.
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

// A range cannot answer a Yes/No box and "ok" cannot answer a folder prompt. The calls still
// return, and the fault text names the answer that did not fit.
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

// The six answers serve the first six calls, and the last two fall back to their defaults. Cancel
// gives an empty text from InputBox but no value from HostInputBox and PickFolder.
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
              "inputbox masked title=\"T\" prompt=\"p?\" default=hidden -> hidden\n"
              "inputbox title=\"f\" prompt=\"\" default=\"\" -> folder:/data/x y\n"
              "inputbox title=\"T\" prompt=\"n?\" default=\"3\" -> \"3\" (default)\n"
              "inputbox title=\"f\" prompt=\"\" default=\"\" -> cancel (default)\n");
}

TEST_F(ScriptedUiTest, APasswordPromptNeverShowsItsDefaultOrItsAnswer) {
    std::string asked;
    // Called once, for the fourth prompt, after the queue has run out. Its reply is a quoted JSON
    // string, and the question is appended so that an extra call would show in the final
    // comparison.
    ui.SetAsker([&](const std::string& question) -> std::optional<std::string> {
        asked += question;
        return "\"typed-live\"";
    });
    ui.Queue(Answer::Typed("s3cret"));
    // "ok" accepts the default, so the caller receives "d3f" while the transcript still says
    // hidden.
    ui.Queue(Answer::FromWord("ok"));
    ui.Queue(Answer::FromWord("cancel"));
    EXPECT_EQ(ui.PasswordBox("p?", "T", "d3f"), "s3cret");
    EXPECT_EQ(ui.PasswordBox("p?", "T", "d3f"), "d3f");
    EXPECT_EQ(ui.PasswordBox("p?", "T", "d3f"), std::nullopt);
    EXPECT_EQ(ui.PasswordBox("p?", "T", "d3f"), "typed-live");
    const std::string line = "inputbox masked title=\"T\" prompt=\"p?\" default=hidden";
    EXPECT_EQ(Take(), line + " -> hidden\n" + line + " -> hidden\n" + line + " -> cancel\n" +
                          line + " -> hidden\n");
    EXPECT_EQ(asked, line + " [\"text\"/ok/cancel]");
}

TEST(JsonText, QuotesAndParsesBack) {
    const std::string samples[] = {"", "plain", "a \"b\" \\c", "line\nbreak\r\t", "中文 ok"};
    for (const auto& s : samples) {
        auto quoted = JsonQuote(s);
        size_t pos = 0;
        EXPECT_EQ(ParseJsonString(quoted, pos), s);
        // The position must end just past the closing quote, so that a caller can go on reading
        // from there.
        EXPECT_EQ(pos, quoted.size());
    }
    size_t pos = 0;
    // The last two escapes are a surrogate pair and join into one character: 0x10000 + (0x3d <<
    // 10) + 0x200 = 0x1F600.
    EXPECT_EQ(ParseJsonString(R"("\u4e2d\ud83d\ude00")", pos), "中😀");
    // In order: no closing quote, an unknown escape, no opening quote, a high surrogate at the
    // end, a low surrogate alone, and a high surrogate followed by an ordinary letter.
    for (const char* bad : {"\"open", "\"bad \\x escape\"", "plain", "\"\\ud800\"",
                            "\"\\udc00x\"", "\"\\ud83dx\""}) {
        pos = 0;
        EXPECT_EQ(ParseJsonString(bad, pos), std::nullopt) << bad;
    }
}

}  // namespace
}  // namespace ui
