#include "addin_fixture.h"

#include "addin/dispatch.h"
#include "addin/frm_about2.h"

namespace addin::testing {
namespace {

class DispatchTest : public AddinTest {
protected:
    DispatchTest() { Start(); }
    // A button of our own on the cell menu carrying `key`, clicked through the dispatcher.
    bool Click(const std::string& key) {
        auto b = CellMenu().Controls().Add(host::msoControlButton, 1, std::nullopt, std::nullopt, true);
        b.SetOnAction(key);
        bool cancel = false;
        DispatchCommand(b, cancel);
        b.Delete();
        return cancel;
    }
    host::CommandBarControl Entry(int index) { return Popup().Controls().Item(index); }
};

TEST_F(DispatchTest, KeysAreExactAndEveryClickCancelsTheDefault) {
    for (const char* key : {"frmabouts", "frmAbout", "frmAboutss", "FrmAbouts", "", "nothing"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(Click(key));
        EXPECT_EQ(ui.OpenForms().size(), 0u);
        EXPECT_EQ(TakeTranscript(), "");
    }
    EXPECT_TRUE(Click("frmAbouts"));
    EXPECT_EQ(ui.OpenForms().size(), 1u);
}

TEST_F(DispatchTest, KeysDifferingByATrailingLetterRunDifferentEntries) {
    Click("Mulu");  // the capitalised key reaches nothing
    EXPECT_EQ(app.Sheets().Count(), 1);
    Entry(1).Execute();  // "mulu": the sheet directory, silently
    EXPECT_EQ(app.Sheets().Item(1).Name(), "工作表目录");
    Entry(2).Execute();  // "mulus": its own tool, the file directory, asks for a folder
    EXPECT_EQ(TakeTranscript(), "inputbox title=\"\" prompt=\"\" default=\"\" -> cancel (default)\n");
}

TEST_F(DispatchTest, TheEightSharedEntriesNameThemselvesInTheirMessage) {
    Entry(20).Execute();
    Entry(27).Execute();
    EXPECT_EQ(TakeTranscript(),
              "msgbox flags=64 title=\"Zestra2.0\" text=\"“根据工资计算钞票面额张数”功能暂未提供，敬请期待。\"\n"
              "msgbox flags=64 title=\"Zestra2.0\" text=\"“删除空白行”功能暂未提供，敬请期待。\"\n");
    EXPECT_TRUE(app.CommandBars().MacrosRun().empty());
}

TEST_F(DispatchTest, TheDividerStartsNothing) {
    Entry(19).Execute();
    EXPECT_EQ(TakeTranscript(), "");
    EXPECT_TRUE(app.CommandBars().MacrosRun().empty());
}

TEST_F(DispatchTest, AClickAfterDisconnectionReachesNoSink) {
    auto about = Entry(28);
    Disconnect();
    EXPECT_TRUE(about.IsDeleted());
    EXPECT_EQ(ui.OpenForms().size(), 0u);
}

void WritesThenFails(tool::ToolContext& ctx) {
    auto& app = ctx.app;
    app.Range("A1").SetValue(1);
    runtime::Raise(1004);
}
int ran = 0;
void CountsRuns(tool::ToolContext&) { ++ran; }

TEST_F(DispatchTest, ACommandFailingHalfWayKeepsItsChangesAndTheNextClickWorks) {
    const ToolEntry table[] = {{"Fails", "fails", 0, false, nullptr, WritesThenFails},
                               {"Counts", "counts", 0, false, nullptr, CountsRuns}};
    auto b = CellMenu().Controls().Add();
    b.SetOnAction("fails");
    bool cancel = false;
    DispatchWith(table, b, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(app.Range("A1").Value(), runtime::Variant(1));
    b.SetOnAction("counts");
    cancel = false;
    ran = 0;
    DispatchWith(table, b, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(TakeTranscript(), "");
}

TEST_F(DispatchTest, TheAboutOpenerShowsOneSharedInstance) {
    Entry(28).Execute();
    auto first = ui.TopForm();
    Entry(28).Execute();
    ASSERT_EQ(ui.OpenForms().size(), 1u);
    EXPECT_EQ(ui.TopForm(), first);
    EXPECT_EQ(Module1::Forms().Count(), 1u);

    auto about = std::static_pointer_cast<frmAbout2>(first);
    about->Label1.SetCaption("changed");
    first.reset();
    about->CommandButton1.Press();  // unloads itself
    EXPECT_EQ(ui.OpenForms().size(), 0u);
    EXPECT_EQ(Module1::Forms().Count(), 0u);
    about.reset();

    Entry(28).Execute();
    auto again = std::static_pointer_cast<frmAbout2>(ui.TopForm());
    EXPECT_EQ(again->Label1.Caption(), "Zestra第二版");
}

}  // namespace
}  // namespace addin::testing
