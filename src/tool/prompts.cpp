/*
 * Passes each prompt on to the ui object and returns its answer; only the range prompt adds a
 * step, resolving the typed reference through the application.
 */
#include "tool/prompts.h"

#include "host/application.h"
#include "runtime/error.h"

namespace tool {

int Prompts::MsgBox(const std::string& prompt, int buttons, const std::string& title) const {
    return ui_.MsgBox(prompt, buttons, title);
}

std::string Prompts::InputBox(const std::string& prompt, const std::string& title,
                              const std::string& defaultText) const {
    return ui_.InputBox(prompt, title, defaultText);
}

std::optional<std::string> Prompts::InputBoxText(const std::string& prompt,
                                                 const std::string& title,
                                                 const std::string& defaultText) const {
    // The input kind is what separates this prompt from InputBoxRange, which asks through the same
    // call.
    return ui_.HostInputBox(prompt, title, defaultText, ui::kInputText);
}

std::optional<host::Range> Prompts::InputBoxRange(const std::string& prompt,
                                                  const std::string& title,
                                                  const std::string& defaultText) const {
    auto answer = ui_.HostInputBox(prompt, title, defaultText, ui::kInputRange);
    // Cancel leaves before the lookup, so it brings up no error box.
    if (!answer) return std::nullopt;
    try {
        // Only runtime::Error from the lookup counts as a bad reference; another exception passes
        // through to the caller.
        return app_.Range(*answer);
    } catch (const runtime::Error&) {
        // Told here because the caller gets the same empty result as for Cancel; there is no
        // second prompt.
        ui_.MsgBox("The reference that you typed is not valid.", ui::vbExclamation, "");
        return std::nullopt;
    }
}

std::optional<std::string> Prompts::PasswordBox(const std::string& prompt,
                                                const std::string& title,
                                                const std::string& defaultText) const {
    return ui_.PasswordBox(prompt, title, defaultText);
}

std::optional<std::string> Prompts::PickFolder(const std::string& title) const {
    return ui_.PickFolder(title);
}

}  // namespace tool
