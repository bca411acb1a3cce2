#include "addin/tool_menu.h"

#include <optional>
#include <string>

#include "addin/cb_events.h"
#include "addin/registry.h"
#include "addin/module1.h"
#include "runtime/error.h"

namespace addin {
namespace {

using runtime::TryStep;
void AddEntry(const host::CommandBarControls& menu, const ToolEntry& entry) {
    std::optional<host::CommandBarControl> button;
    TryStep([&] { button = menu.Add(host::msoControlButton, 1, std::nullopt, std::nullopt, true); });
    // Each property is its own step: one that fails leaves the others set.
    TryStep([&] { button.value().SetCaption(entry.caption); });
    TryStep([&] { button.value().SetStyle(host::msoButtonIconAndCaption); });
    if (entry.key) {
        TryStep([&] { button.value().SetOnAction(entry.key); });
        TryStep([&] { button.value().SetFaceId(entry.faceId); });
    }
    if (entry.tooltip) TryStep([&] { button.value().SetTooltipText(entry.tooltip); });
    if (entry.beginGroup) TryStep([&] { button.value().SetBeginGroup(true); });
    if (!entry.key) return;
    TryStep([&] {
        Module1::WorkingSink = std::make_shared<cbEvents>();
        Module1::WorkingSink->SetCbBtn(button.value());
        Module1::ButtonSinks.push_back(Module1::WorkingSink);
    });
}

}  // namespace

void BuildToolMenu() noexcept {
    RemoveToolMenu();
    auto bars = [] { return Module1::App().CommandBars(); };
    TryStep([&] { bars().Item("Worksheet Menu Bar").Controls().Item(kOldPopupCaption).Delete(); });
    Module1::ButtonSinks.clear();

    std::optional<host::CommandBarControls> popupControls;
    TryStep([&] {
        auto popup = bars().Item("Worksheet Menu Bar").Controls().Add(host::msoControlPopup, 1,
                                                                      std::nullopt, 3, true);
        TryStep([&] { popup.SetCaption(kPopupCaption); });
        TryStep([&] { popup.SetTag(kPopupTag); });
        popupControls = popup.Controls();
    });
    std::optional<host::CommandBarControls> cellControls;
    TryStep([&] { cellControls = bars().Item("cell").Controls(); });

    for (const auto& entry : ToolEntries()) {
        const auto& controls = entry.place == MenuPlace::Popup ? popupControls : cellControls;
        if (controls) AddEntry(*controls, entry);
    }
}

void RemoveToolMenu() noexcept {
    TryStep([] {
        auto bar = Module1::App().CommandBars().Item("Worksheet Menu Bar");
        // A control that cannot be deleted would be found again and again: stop there.
        std::optional<host::CommandBarControl> last;
        while (auto found = bar.FindControl(std::nullopt, std::nullopt, std::string(kPopupTag))) {
            if (last && *found == *last) break;
            last = found;
            if (!TryStep([&] { found->Delete(); })) break;
        }
    });
    TryStep([] {
        // Our entry on the cell menu goes too, so that connecting again adds no second one.
        auto controls = Module1::App().CommandBars().Item("cell").Controls();
        for (const auto& entry : ToolEntries()) {
            if (entry.place != MenuPlace::CellMenu) continue;
            for (const auto& c : controls.All())
                if (c.Caption() == entry.caption && c.OnAction() == entry.key)
                    TryStep([&] { c.Delete(); });
        }
    });
    Module1::ButtonSinks.clear();
    Module1::WorkingSink.reset();
}

}  // namespace addin
