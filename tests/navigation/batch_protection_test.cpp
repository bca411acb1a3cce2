// The batch-protection dialog: the list and its ticks, protecting and unprotecting the ticked
// sheets, refused sheets, Cancel, and a password that never reaches the transcript.

#include "navigation/batch_protection.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../tool/workbook_snapshot.h"
#include "sheets_fixture.h"
#include "tool/context.h"

namespace {

using tool::testing::Snapshot;
using 密码 = navigation::密码;

// Each test builds its workbook with Book, where the asterisk marks a chart sheet, opens the
// dialog, ticks entries and queues the prompt's answer before pressing a button, because the press
// itself consumes the answer.
class BatchProtectionTest : public navigation::testing::SheetsTest {
  protected:
    // Process id and test name together keep tests that run at the same time out of each other's
    // settings.
    BatchProtectionTest() {
        // The default entry is a setting: every test starts from an empty settings store.
        dir_ = std::filesystem::temp_directory_path() /
               ("zestra-protection-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        // The last argument replaces a value already in the environment, so a person's own
        // settings are not read.
        setenv("ZESTRA_CONFIG_HOME", dir_.c_str(), 1);
    }
    ~BatchProtectionTest() override {
        // The variable belongs to the whole process; left set, it would point later tests at a
        // removed folder.
        unsetenv("ZESTRA_CONFIG_HOME");
        std::filesystem::remove_all(dir_);
    }

    // The returned pointer keeps the dialog object alive after it closes, so tests ask FormOpen,
    // not the pointer, whether it is still registered.
    std::shared_ptr<密码> Open() {
        tool::OpenForm<密码>(ctx);
        return forms.Existing<密码>();
    }
    // The ticked entries, as "0 2".
    static std::string Ticks(const 密码& f) {
        // Positions count from 0 here, while the dialog's messages number the sheets from 1.
        std::string out;
        for (int k = 0; k < f.ListBox1.ListCount(); ++k)
            if (f.ListBox1.Selected(k)) out += (out.empty() ? "" : " ") + std::to_string(k);
        return out;
    }
    // "A+ B C+": the sheets in order, + for a protected one.
    std::string Protection() {
        std::string out;
        for (const host::Worksheet& s : app.Sheets().All())
            out += (out.empty() ? "" : " ") + s.Name() + (s.ProtectContents() ? "+" : "");
        return out;
    }
    bool FormOpen() { return forms.Existing<密码>() != nullptr; }

    std::filesystem::path dir_;
};

// Opening ticks B and C, protected with and without a password. CommandButton2 inverts the ticks,
// so "1 2" becomes "0"; CommandButton1 ticks everything, and inverting that leaves nothing.
TEST_F(BatchProtectionTest, TheListTicksTheProtectedSheetsAndTheButtonsChangeTheTicks) {
    Book("A B C*", "A");
    app.Sheets().Item("B").Protect("pw");
    app.Sheets().Item("C").Protect();
    auto f = Open();
    EXPECT_EQ(f->ListBox1.Items(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Ticks(*f), "1 2");
    // A list filled again by the second opening would read "A2"; the old name shows that it was
    // left alone.
    app.Sheets().Item("A").SetName("A2");
    EXPECT_EQ(Open(), f);  // a second click shows the same dialog with the same list
    EXPECT_EQ(f->ListBox1.Items(), (std::vector<std::string>{"A", "B", "C"}));
    f->CommandButton2.Press();
    EXPECT_EQ(Ticks(*f), "0");
    f->CommandButton1.Press();
    EXPECT_EQ(Ticks(*f), "0 1 2");
    f->CommandButton2.Press();
    EXPECT_EQ(Ticks(*f), "");

    // Nothing ticked: both actions do nothing, ask nothing and keep the dialog open.
    TakeTranscript();
    const auto before = Snapshot(app);
    f->CommandButton3.Press();
    f->CommandButton4.Press();
    EXPECT_EQ(Snapshot(app), before);
    EXPECT_EQ(TakeTranscript(), "");
    EXPECT_TRUE(FormOpen());
}

TEST_F(BatchProtectionTest, ProtectsTheTickedSheetsWithTheTypedPassword) {
    Book("A B C*", "A");
    auto f = Open();
    f->ListBox1.SetSelected(0, true);
    f->ListBox1.SetSelected(2, true);
    TakeTranscript();
    ui.Queue(ui::Answer::Typed("Geheim9"));
    f->CommandButton3.Press();
    EXPECT_EQ(Protection(), "A+ B C+");
    EXPECT_FALSE(FormOpen());
    // The whole transcript is compared, so the typed text cannot turn up anywhere in it; default
    // and answer both appear as "hidden".
    const std::string t = TakeTranscript();
    EXPECT_EQ(t,
              "inputbox masked title=\"加密\" prompt=\"请输入密码：\" default=hidden -> hidden\n"
              "dialog 密码 closed\n");
    auto a = app.Sheets().Item("A").Data()->protection;
    EXPECT_TRUE(a.contents && a.drawingObjects && a.scenarios);
    // The check goes through CheckPassword, so it does not depend on the form in which the
    // password is stored.
    EXPECT_TRUE(host::CheckPassword(a.password, "Geheim9"));
    EXPECT_TRUE(host::CheckPassword(app.Sheets().Item("C").Data()->protection.password, "Geheim9"));
}

TEST_F(BatchProtectionTest, TheDefaultEntryIsASetting) {
    Book("A B", "A");
    // No setting yet: the three-character default stands in.
    auto f = Open();
    f->ListBox1.SetSelected(0, true);
    // The word "ok" accepts the offered entry unchanged, which makes the resulting password reveal
    // the default.
    ui.Queue(ui::Answer::FromWord("ok"));
    f->CommandButton3.Press();
    EXPECT_TRUE(host::CheckPassword(app.Sheets().Item("A").Data()->protection.password, "123"));

    ctx.settings.Save(navigation::kPasswordSettingsApp, navigation::kPasswordSettingsSection,
                      navigation::kPasswordSettingsKey, "x7!");
    // The first dialog closed after its work, so this opens a new one. A is protected by now and
    // starts out ticked too; the check below looks at B.
    f = Open();
    f->ListBox1.SetSelected(1, true);
    ui.Queue(ui::Answer::FromWord("ok"));
    f->CommandButton3.Press();
    EXPECT_TRUE(host::CheckPassword(app.Sheets().Item("B").Data()->protection.password, "x7!"));
    EXPECT_EQ(TakeTranscript().find("123"), std::string::npos);
}

TEST_F(BatchProtectionTest, CancelOnEitherPromptChangesNothingAndKeepsTheDialog) {
    Book("A B", "A");
    app.Sheets().Item("B").Protect("pw");
    auto f = Open();
    // With A and B both ticked, each button has work to do and really reaches its prompt.
    f->CommandButton1.Press();
    const auto before = Snapshot(app);
    ui.Queue(ui::Answer::FromWord("cancel"));
    f->CommandButton3.Press();
    ui.Queue(ui::Answer::FromWord("cancel"));
    f->CommandButton4.Press();
    EXPECT_EQ(Snapshot(app), before);
    EXPECT_TRUE(FormOpen());
    EXPECT_EQ(Ticks(*f), "0 1");
}

TEST_F(BatchProtectionTest, AWrongPasswordInTheMiddleSkipsThatSheetAndGoesOn) {
    Book("A B C D", "A");
    // A, B and C are protected and therefore open ticked; B alone has a different password, so the
    // failure falls between two successes.
    for (const char* s : {"A", "C"}) app.Sheets().Item(s).Protect("right");
    app.Sheets().Item("B").Protect("other");
    auto f = Open();
    f->ListBox1.SetSelected(3, true);  // D is not protected: unprotecting it does nothing
    TakeTranscript();
    // One answer serves the whole run: the password is asked once, not per sheet.
    ui.Queue(ui::Answer::Typed("right"));
    f->CommandButton4.Press();
    EXPECT_EQ(Protection(), "A B+ C D");
    EXPECT_FALSE(FormOpen());
    // The numbers are sheet positions, so 2 is missing where B failed. D is listed as done
    // although it had no protection to remove.
    EXPECT_EQ(
        TakeTranscript(),
        "inputbox masked title=\"解密\" prompt=\"请输入原设置密码：\" default=hidden -> hidden\n"
        "msgbox flags=64 title=\"Zestra2.0\" text=\"B　　密码不正确，程序暂停。\\n"
        "已完成解密之工作表如下：\\n1：A\\n3：C\\n4：D\"\n"
        "dialog 密码 closed\n");
}

TEST_F(BatchProtectionTest, SheetsTheHostRefusesAreNamedOnceAtTheEnd) {
    Book("A B C D", "A");
    app.Sheets().Item("B").Protect("other");  // already holds a password
    auto f = Open();
    f->CommandButton1.Press();
    // The dialog keeps the name "C" from its opening, finds no such sheet and reports it under
    // that old name.
    app.Sheets().Item("C").SetName("C2");  // renamed while the dialog is open
    TakeTranscript();
    ui.Queue(ui::Answer::Typed("new"));
    f->CommandButton3.Press();
    // D is protected although B and C were refused before it.
    EXPECT_EQ(Protection(), "A+ B+ C2 D+");
    EXPECT_TRUE(host::CheckPassword(app.Sheets().Item("B").Data()->protection.password, "other"));
    EXPECT_NE(TakeTranscript().find("msgbox flags=64 title=\"Zestra2.0\" "
                                    "text=\"下列工作表未能加密：\\n2：B\\n3：C\"\n"
                                    "dialog 密码 closed\n"),
              std::string::npos);

    // Unprotecting a sheet that has gone is a refusal as well.
    f = Open();
    f->CommandButton1.Press();
    // Deleted after the list was filled, D stays ticked and is reported beside B, whose password
    // is "other". C2 carries no protection and counts as done.
    app.Sheets().Item("D").Delete();
    ui.Queue(ui::Answer::Typed("new"));
    f->CommandButton4.Press();
    EXPECT_EQ(Protection(), "A B+ C2");
    EXPECT_NE(TakeTranscript().find("text=\"B、D　　密码不正确，程序暂停。\\n"
                                    "已完成解密之工作表如下：\\n1：A\\n3：C2\""),
              std::string::npos);
}

}  // namespace
