#pragma once
// How a tool talks to the person: message boxes and prompts through the front end's ui, with
// the host's InputBox answers turned into the host's own values.

#include <optional>
#include <string>

#include "host/range.h"
#include "ui/ui.h"

namespace host {
class Application;
}

namespace tool {

// The title of Zestra's boxes wherever a tool does not give one of its own.
inline constexpr const char* kMessageTitle = "Zestra2.0";

class Prompts {
public:
    Prompts(host::Application& app, ui::Ui& ui) : app_(app), ui_(ui) {}

    // MsgBox(text, flags, title): the button pressed (ui::vbYes, ui::vbNo, ...).
    int MsgBox(const std::string& prompt, int buttons = ui::vbOKOnly,
               const std::string& title = "") const;
    // The platform's InputBox: the text, "" on Cancel.
    std::string InputBox(const std::string& prompt, const std::string& title = "",
                         const std::string& defaultText = "") const;
    // Application.InputBox Type:=2: the text, nothing for False (Cancel).
    std::optional<std::string> InputBoxText(const std::string& prompt,
                                            const std::string& title = "Input",
                                            const std::string& defaultText = "") const;
    // Application.InputBox Type:=8: the range, nothing for False (Cancel). A reference the
    // host cannot read is refused with the host's message and counts as Cancel.
    std::optional<host::Range> InputBoxRange(const std::string& prompt,
                                             const std::string& title = "Input",
                                             const std::string& defaultText = "") const;
    // A masked prompt: the text, nothing on Cancel.
    std::optional<std::string> PasswordBox(const std::string& prompt,
                                           const std::string& title = "",
                                           const std::string& defaultText = "") const;
    // The folder picker: the folder, nothing on Cancel.
    std::optional<std::string> PickFolder(const std::string& title) const;

private:
    host::Application& app_;
    ui::Ui& ui_;
};

}  // namespace tool
