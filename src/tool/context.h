#pragma once
// The tool context: everything a tool may reach, handed to it by the add-in on every click.
// A tool includes this header, host, ui and runtime, and never the add-in; the add-in builds
// one context per connection and names each tool's command in its registration table.

#include <optional>
#include <string>
#include <type_traits>

#include "host/settings.h"
#include "tool/prompts.h"
#include "ui/forms.h"
#include "ui/ui.h"

namespace host {
class Application;
}

namespace tool {

// The per-user settings store, as the tools see it.
class Settings {
public:
    std::string Get(const std::string& appName, const std::string& section,
                    const std::string& key, const std::string& defaultValue = "") const {
        return host::GetSetting(appName, section, key, defaultValue);
    }
    void Save(const std::string& appName, const std::string& section, const std::string& key,
              const std::string& value) const {
        host::SaveSetting(appName, section, key, value);
    }
    void Delete(const std::string& appName, const std::string& section,
                const std::optional<std::string>& key = std::nullopt) const {
        host::DeleteSetting(appName, section, key);
    }
};

struct ToolContext {
    ToolContext(host::Application& application, ui::Ui& userInterface, ui::FormInstances& f)
        : app(application), ui(userInterface), prompts(application, userInterface), forms(f) {}
    ToolContext(const ToolContext&) = delete;
    ToolContext& operator=(const ToolContext&) = delete;

    host::Application& app;
    ui::Ui& ui;
    Prompts prompts;
    Settings settings;
    // The one shared instance of each dialog.
    ui::FormInstances& forms;
};

// A menu command: runs inside the click, on the state of the workbook at that moment.
using Command = void (*)(ToolContext&);

// Opens a dialog: its one shared instance, created on first use with the context (a form
// whose constructor takes none is made without it), shown modeless.
template <class F>
void OpenForm(ToolContext& ctx) {
    if constexpr (std::is_constructible_v<F, ToolContext&>)
        ctx.forms.Get<F>(ctx)->Show(ui::vbModeless);
    else
        ctx.forms.Get<F>()->Show(ui::vbModeless);
}

}  // namespace tool
