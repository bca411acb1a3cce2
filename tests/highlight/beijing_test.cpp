#include "highlight/beijing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../tool/workbook_snapshot.h"
#include "highlight_fixture.h"
#include "host/format_conditions.h"

namespace highlight::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class BeijingTest : public HighlightTest {
protected:
    std::shared_ptr<Beijing> Open() {
        tool::OpenForm<Beijing>(ctx);
        return ctx.forms.Existing<Beijing>();
    }
    // The names of the selected option buttons.
    static std::vector<std::string> Chosen(const Beijing& form) {
        std::vector<std::string> out;
        for (ui::OptionButton* b : form.OptionButtons())
            if (b->Value()) out.push_back(b->Name());
        return out;
    }
    std::string Stored(const char* key) {
        return ctx.settings.Get(kAppName, kSection, key, "<none>");
    }
};

TEST_F(BeijingTest, EveryFrameHoldsItsOwnGroupOfButtons) {
    auto form = Open();
    EXPECT_EQ(form->Caption(), "背景选项");
    EXPECT_THAT(Chosen(*form), ElementsAre("hhh", "OptionButton3"));
    form->OptionButton6.Press();
    form->XQ.Press();
    EXPECT_THAT(Chosen(*form), ElementsAre("XQ", "OptionButton6"));
}

struct Restore {
    const char* mode;
    const char* color;
    std::vector<std::string> chosen;
};

void PrintTo(const Restore& r, std::ostream* os) { *os << r.mode << "/" << r.color; }

class BeijingRestores : public BeijingTest, public ::testing::WithParamInterface<Restore> {};

TEST_P(BeijingRestores, TheStoredModeAndColourEachTimeItOpens) {
    Store(GetParam().mode, GetParam().color);
    EXPECT_EQ(Chosen(*Open()), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    StoredSettings, BeijingRestores,
    ::testing::Values(Restore{"1", "40", {"LLL", "OptionButton4"}},
                      Restore{"3", "7", {"HL", "OptionButton6"}},
                      Restore{"4", "36", {"XQ", "OptionButton1"}},
                      Restore{"2", "42", {"hhh", "OptionButton2"}},
                      Restore{"1", "4", {"LLL", "OptionButton5"}},
                      // Other numbers leave the designed choices.
                      Restore{"9", "5", {"hhh", "OptionButton3"}},
                      // No number: the defaults, as the highlight reads them.
                      Restore{"列", "茶色", {"hhh", "OptionButton3"}},
                      // No stored mode: the designed choices, whatever the colour says.
                      Restore{"", "40", {"hhh", "OptionButton3"}}));

TEST_F(BeijingTest, EnableStoresBothSettingsClosesAndPaintsOnlyAtTheNextSelection) {
    auto before = tool::testing::Snapshot(app);
    auto form = Open();
    form->LLL.Press();
    form->OptionButton4.Press();
    form->CommandButton1.Press();
    EXPECT_TRUE(form->IsUnloaded());
    EXPECT_EQ(Stored(kModeKey), "1");
    EXPECT_EQ(Stored(kColorKey), "40");
    EXPECT_EQ(tool::testing::Snapshot(app), before);
    R("B2").Select();
    EXPECT_THAT(Conditions(), ElementsAre("TRUE 40 at B1:B5 (own)"));
    // Opened again, it shows what was stored.
    EXPECT_THAT(Chosen(*Open()), ElementsAre("LLL", "OptionButton4"));
}

TEST_F(BeijingTest, DisableClearsTheActiveWorkbookAndForgetsTheSettings) {
    Sheet().Range("B2").FormatConditions().Add(host::xlExpression, 0, "=B2>0");
    Store("3", "36");
    host::Workbook book1 = app.ActiveWorkbook();
    R("B2").Select();
    host::Workbook book2 = app.Workbooks().Add();
    app.ActiveWindow().SetVisibleSize(5, 4);
    R("C3").Select();
    book1.Activate();
    auto other = Conditions(book2.Sheets().Item(1));

    auto form = Open();
    form->CommandButton2.Press();
    EXPECT_TRUE(form->IsUnloaded());
    EXPECT_THAT(Conditions(book1.Sheets().Item(1)), ElementsAre("=B2>0 -4142 at B2"));
    EXPECT_THAT(Names(book1), IsEmpty());
    EXPECT_EQ(Conditions(book2.Sheets().Item(1)), other);
    EXPECT_EQ(Names(book2).size(), 3u);
    EXPECT_EQ(Stored(kModeKey), "<none>");
    EXPECT_EQ(Stored(kColorKey), "<none>");
    // Off now: the next selection paints nothing.
    R("D4").Select();
    EXPECT_THAT(Conditions(), ElementsAre("=B2>0 -4142 at B2"));
}

TEST_F(BeijingTest, DisableWithNothingToClearStillCloses) {
    auto before = tool::testing::Snapshot(app);
    auto form = Open();
    form->CommandButton2.Press();
    EXPECT_TRUE(form->IsUnloaded());
    EXPECT_EQ(tool::testing::Snapshot(app), before);
}

}  // namespace
}  // namespace highlight::testing
