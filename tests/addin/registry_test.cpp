// The registration table against the menu it builds: no entry without its command or its
// declared placeholder, no command out of reach of the menu.

#include "addin_fixture.h"

#include <map>
#include <set>

#include "addin/registry.h"

namespace addin::testing {
namespace {

class RegistryTest : public AddinTest {
protected:
    RegistryTest() { Start(); }
    std::vector<host::CommandBarControl> BuiltEntries() {
        auto entries = Popup().Controls().All();
        for (const auto& c : CellMenu().Controls().All())
            if (!c.OnAction().empty()) entries.push_back(c);
        return entries;
    }
};

TEST_F(RegistryTest, EveryBuiltKeyHasItsCommandOrItsPlaceholder) {
    std::map<std::string, const ToolEntry*> byKey;
    for (const auto& e : ToolEntries())
        if (e.key) byKey.emplace(e.key, &e);
    for (const auto& control : BuiltEntries()) {
        const std::string key = control.OnAction();
        SCOPED_TRACE(control.Caption());
        if (key.empty()) continue;  // the divider
        auto it = byKey.find(key);
        ASSERT_NE(it, byKey.end()) << "a menu key that no row declares: " << key;
        if (it->second->command) continue;
        // A declared placeholder answers with the entry's own name.
        control.Execute();
        EXPECT_EQ(TakeTranscript(), "msgbox flags=64 title=\"Zestra2.0\" text=\"“" +
                                        PlainCaption(control.Caption()) +
                                        "”功能暂未提供，敬请期待。\"\n");
    }
}

TEST_F(RegistryTest, EveryCommandIsReachableFromTheMenuUnderAKeyOfItsOwn) {
    std::set<std::string> built;
    for (const auto& control : BuiltEntries()) built.insert(control.OnAction());
    std::set<std::string> seen;
    for (const auto& e : ToolEntries()) {
        SCOPED_TRACE(e.caption);
        if (!e.key) {
            EXPECT_EQ(e.command, nullptr);
            continue;
        }
        EXPECT_TRUE(built.count(e.key)) << "not on the menu: " << e.key;
        if (e.key == kSharedPendingKey) {
            EXPECT_EQ(e.command, nullptr);
            continue;
        }
        EXPECT_TRUE(seen.insert(e.key).second) << "a key declared twice: " << e.key;
    }
}

}  // namespace
}  // namespace addin::testing
