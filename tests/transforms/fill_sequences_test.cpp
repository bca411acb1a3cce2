// The surname and column-letter lists, and what the fill handle does with them afterwards.

#include "transforms/fill_sequences.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../host/fixture.h"
#include "tool/context.h"
#include "ui/forms.h"
#include "host/application.h"
#include "runtime/numeric.h"
#include "transforms/sequence_lists.h"
#include "ui/ui.h"

namespace {

using runtime::Variant;

// Records the message boxes; every other door of the ui stays shut.
class MessageRecorder : public ui::Ui {
public:
    struct Box {
        std::string prompt;
        int buttons;
        std::string title;
    };
    std::vector<Box> boxes;

    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override {
        boxes.push_back({prompt, buttons, title});
        return ui::vbOK;
    }
    std::string InputBox(const std::string&, const std::string&, const std::string&) override {
        ADD_FAILURE() << "unexpected input box";
        return "";
    }
    std::optional<std::string> HostInputBox(const std::string&, const std::string&,
                                            const std::string&, int) override {
        ADD_FAILURE() << "unexpected input box";
        return std::nullopt;
    }
    std::optional<std::string> PasswordBox(const std::string&, const std::string&,
                                           const std::string&) override {
        ADD_FAILURE() << "unexpected password box";
        return std::nullopt;
    }
    std::optional<std::string> PickFolder(const std::string&) override {
        ADD_FAILURE() << "unexpected folder picker";
        return std::nullopt;
    }
    void ShowForm(const std::shared_ptr<ui::UserForm>&, int) override {
        ADD_FAILURE() << "unexpected form";
    }
    void HideForm(ui::UserForm&) override {}
};

// A configuration folder of the test's own, in place before the host starts, so that the
// host's saved custom lists neither leak in nor out.
class TempConfigHome {
protected:
    TempConfigHome()
        : path_(std::filesystem::temp_directory_path() /
                ("zestra-fill-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        ::setenv("ZESTRA_CONFIG_HOME", path_.c_str(), 1);
    }
    ~TempConfigHome() {
        ::unsetenv("ZESTRA_CONFIG_HOME");
        std::filesystem::remove_all(path_);
    }

private:
    std::filesystem::path path_;
};

class FillSequencesTest : private TempConfigHome, public host::testing::HostTest {
protected:
    void FillSequences() { transforms::FillSequences(ctx_); }

    // What the fill handle writes below `start` when dragged down `count` cells.
    std::vector<std::string> DragDown(const std::string& start, int count) {
        R("K1").SetValue(start);
        R("K1").AutoFill(Sheet().Range("K1").Resize(count + 1));
        std::vector<std::string> out;
        for (int r = 2; r <= count + 1; ++r)
            out.push_back(runtime::CStr(Sheet().Cells(r, 11).Value()));
        R("K:K").Clear();
        return out;
    }

    MessageRecorder ui_;
    ui::FormInstances forms_{&ui_};
    tool::ToolContext ctx_{app, ui_, forms_};
};

TEST_F(FillSequencesTest, TellsThePersonWhatWasAdded) {
    FillSequences();
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0].prompt,
              "填充完毕！\n"
              "1.本工具收录了477个姓氏。\n"
              "以后您不仅可以输入省力，还可以将职工姓名以百家姓顺序排序啦。\n"
              "2.Excel本身没有 ABCDE 的序列，即输入字母 A 后无法用鼠标向下拖出 BCD。\n"
              "本工具可以生成A到IV的序列，使你可以一拉到底。");
    EXPECT_EQ(ui_.boxes[0].buttons, 64);
    EXPECT_EQ(ui_.boxes[0].title, "填充字母");
    EXPECT_TRUE(app.ScreenUpdating());
}

TEST_F(FillSequencesTest, TheFillHandleContinuesBothLists) {
    R("B2").SetValue("keep");
    FillSequences();
    // No cell was written on the lists' way to the host.
    EXPECT_EQ(Sheet().UsedRange().Address(), "$B$2");
    EXPECT_EQ(R("B2").Value(), Variant("keep"));

    using Names = std::vector<std::string>;
    struct Case {
        std::string start;
        Names next;
    };
    Names afterA;
    for (char c = 'B'; c <= 'Z'; ++c) afterA.push_back(std::string(1, c));
    afterA.push_back("AA");
    afterA.push_back("AB");
    const std::vector<Case> cases = {
        {"赵", {"钱", "孙", "李"}}, {"李", {"周", "吴"}}, {"公", {"万俟", "司马"}},
        {"南宫", {"赵", "钱"}},     {"A", afterA},        {"IU", {"IV", "A"}},
    };
    for (const Case& c : cases) EXPECT_EQ(DragDown(c.start, int(c.next.size())), c.next) << c.start;
}

TEST_F(FillSequencesTest, TheHostHoldsOneListOfEachAcrossRunsAndSessions) {
    const int before = app.CustomListCount();
    FillSequences();
    FillSequences();
    EXPECT_EQ(app.CustomListCount(), before + 2);
    EXPECT_EQ(ui_.boxes.size(), 2u);
    const int surnames = app.GetCustomListNum(transforms::SurnameList());
    const int letters = app.GetCustomListNum(transforms::ColumnLetterList());
    ASSERT_GT(surnames, 0);
    ASSERT_GT(letters, 0);
    EXPECT_EQ(app.GetCustomListContents(surnames).size(), 477u);
    EXPECT_EQ(app.GetCustomListContents(letters).size(), 256u);

    // The host keeps the lists for the next session, where another run adds nothing.
    host::Application next;
    next.Workbooks().Add();
    tool::ToolContext nextCtx(next, ui_, forms_);
    transforms::FillSequences(nextCtx);
    EXPECT_EQ(next.CustomListCount(), before + 2);
}

}  // namespace
