#include "addin_fixture.h"

#include "addin/registry.h"
#include "addin/tool_menu.h"

namespace addin::testing {
namespace {

TEST_F(AddinTest, RegistrationConnectsAtStartUp) {
    const auto* reg = registry.Find(kProgId);
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->friendlyName, "Zestra第二版");
    EXPECT_EQ(reg->loadBehavior, 3);
    EXPECT_TRUE(reg->description.starts_with("Zestra第二版"));
    Start();
    EXPECT_TRUE(addins->Connected(kProgId));
    EXPECT_EQ(Module1::HostApplication, &app);
}

TEST_F(AddinTest, ThePopupIsTheThirdControlWithItsEntriesAndGroupLines) {
    Start();
    auto third = MenuBar().Controls().Item(3);
    EXPECT_EQ(third.Caption(), "Zestra2.0(&B)");
    EXPECT_EQ(third.Tag(), "AAAA");
    EXPECT_EQ(third.Type(), host::msoControlPopup);
    EXPECT_TRUE(third.Temporary());

    auto entries = third.Controls().All();
    ASSERT_EQ(entries.size(), 28u);
    // A few entries written out in full, from the menu as designed.
    struct Expect { int index; const char* caption; const char* key; int face; };
    const Expect some[] = {
        {1, "工作表目录(con&Tents)", "mulu", 36},
        {2, "建立文件目录(&Contents)", "mulus", 5},
        {6, "小写转大写(&Apitalization)", "Da", 2},
        {12, "生成千年日历(&Calendar)", "日历", 221},
        {18, "生成百家姓与字母序列(S&pace)", "序列", 263},
        {24, "合并工作簿(表)(&Merge)", kSharedPendingKey.data(), 418},
        {28, "关于本工具(&About)", "frmAbouts", 48},
    };
    for (const auto& e : some) {
        SCOPED_TRACE(e.index);
        const auto& c = entries[size_t(e.index) - 1];
        EXPECT_EQ(c.Caption(), e.caption);
        EXPECT_EQ(c.OnAction(), e.key);
        EXPECT_EQ(c.FaceId(), e.face);
    }
    std::vector<int> groups;
    for (const auto& c : entries) {
        EXPECT_EQ(c.Style(), 3);
        EXPECT_TRUE(c.Temporary());
        EXPECT_EQ(c.Tag(), "");
        if (c.BeginGroup()) groups.push_back(c.Index());
        EXPECT_EQ(c.TooltipText(), c.Index() == 1 ? "建立工作表目录" : "");
    }
    EXPECT_EQ(groups, (std::vector<int>{11, 20, 28}));

    const auto& divider = entries[18];
    EXPECT_EQ(divider.Caption(), std::string(15, '_') + "分割线" + std::string(20, '_'));
    EXPECT_EQ(divider.OnAction(), "");
    EXPECT_EQ(divider.FaceId(), 0);
    for (int i = 20; i <= 27; ++i) EXPECT_EQ(entries[size_t(i) - 1].OnAction(), kSharedPendingKey);

    auto cell = CellMenu().Controls().Item(CellMenu().Controls().Count());
    EXPECT_EQ(cell.Caption(), "返回首页(&Return)");
    EXPECT_EQ(cell.OnAction(), "返回首页");
    EXPECT_EQ(cell.FaceId(), 444);
    EXPECT_EQ(Module1::ButtonSinks.size(), 28u);
    // Sinks in build order: entries 1 to 11, the cell entry, 12 to 18, 20 to 28.
    EXPECT_EQ(Module1::ButtonSinks[11]->cbBtn()->Caption(), "返回首页(&Return)");
    EXPECT_EQ(Module1::ButtonSinks[19]->cbBtn()->Caption(), "根据工资计算钞票面额张数(&Money)");
    EXPECT_EQ(Module1::WorkingSink, Module1::ButtonSinks.back());
}

TEST_F(AddinTest, AnOldPopupAndAnyControlTaggedAAAAGoAtConnection) {
    MenuBar().Controls().Add(host::msoControlPopup).SetCaption("Zestra(&B)");
    auto foreign = MenuBar().Controls().Add(host::msoControlButton);
    foreign.SetTag("AAAA");
    foreign.SetVisible(false);
    auto foreign2 = MenuBar().Controls().Add(host::msoControlButton);
    foreign2.SetTag("AAAA");
    Start();
    EXPECT_EQ(CountCaption(MenuBar(), "Zestra(&B)"), 0);
    EXPECT_TRUE(foreign.IsDeleted());
    EXPECT_TRUE(foreign2.IsDeleted());
    EXPECT_EQ(MenuBar().Controls().Count(), 10);
}

TEST_F(AddinTest, ReconnectingLeavesOnePopupAndOneCellEntry) {
    Start();
    Disconnect();
    EXPECT_EQ(CountCaption(MenuBar(), "Zestra2.0(&B)"), 0);
    EXPECT_EQ(CountCaption(CellMenu(), "返回首页(&Return)"), 0);
    EXPECT_TRUE(Module1::ButtonSinks.empty());
    EXPECT_EQ(Module1::HostApplication, nullptr);
    Reconnect();
    Disconnect();
    Reconnect();
    EXPECT_EQ(CountCaption(MenuBar(), "Zestra2.0(&B)"), 1);
    EXPECT_EQ(CountCaption(CellMenu(), "返回首页(&Return)"), 1);
    EXPECT_EQ(Popup().Index(), 3);
    EXPECT_EQ(Module1::ButtonSinks.size(), 28u);
}

TEST_F(AddinTest, ANonDeletablePopupDoesNotHangDisconnection) {
    Start();
    MenuBar().SetProtection(host::msoBarNoCustomize);
    Disconnect();  // returns: the popup that cannot go stays
    EXPECT_EQ(CountCaption(MenuBar(), "Zestra2.0(&B)"), 1);
    EXPECT_TRUE(Module1::ButtonSinks.empty());
    MenuBar().SetProtection(host::msoBarNoProtection);
    Reconnect();
    EXPECT_EQ(CountCaption(MenuBar(), "Zestra2.0(&B)"), 1);
}

TEST_F(AddinTest, AMissingCellMenuStillBuildsThePopup) {
    CellMenu().SetProtection(host::msoBarNoCustomize);
    Start();
    EXPECT_EQ(Popup().Controls().Count(), 28);
    EXPECT_EQ(Module1::ButtonSinks.size(), 27u);
}

TEST_F(AddinTest, HostClosingDropsTheMenuAndTheNextStartBuildsItAgain) {
    Start();
    auto popup = Popup();
    addins.reset();  // the host closes
    EXPECT_TRUE(popup.IsDeleted());
    EXPECT_EQ(CountCaption(CellMenu(), "返回首页(&Return)"), 0);
    Start();
    EXPECT_EQ(CountCaption(MenuBar(), "Zestra2.0(&B)"), 1);
    EXPECT_EQ(CountCaption(CellMenu(), "返回首页(&Return)"), 1);
}

TEST_F(AddinTest, SelectionChangesReachTheSinkOnlyWhileConnected) {
    Start();
    auto* connect = static_cast<Connect*>(addins->Object(kProgId));
    ASSERT_NE(connect->Xlb(), nullptr);
    EXPECT_EQ(connect->Xlb()->xlApp2(), &app);
    Disconnect();
    EXPECT_EQ(connect->Xlb()->xlApp2(), nullptr);
    EXPECT_EQ(app.SheetSelectionChange.HandlerCount(), 0u);
    Reconnect();
    EXPECT_EQ(app.SheetSelectionChange.HandlerCount(), 1u);
}

}  // namespace
}  // namespace addin::testing
