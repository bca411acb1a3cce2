#include "addin/module1.h"

#include "addin/cb_events.h"
#include "runtime/error.h"

namespace addin::Module1 {

host::Application* HostApplication = nullptr;
std::vector<std::shared_ptr<cbEvents>> ButtonSinks;
std::shared_ptr<cbEvents> WorkingSink;
ui::Ui* UserInterface = nullptr;

host::Application& App() {
    if (!HostApplication) runtime::Raise(runtime::err::ObjectVariableNotSet);
    return *HostApplication;
}

ui::Ui& Ui() {
    if (!UserInterface) runtime::Raise(runtime::err::ObjectVariableNotSet);
    return *UserInterface;
}

ui::FormInstances& Forms() {
    static ui::FormInstances forms;
    forms.SetUi(UserInterface);
    return forms;
}

tool::ToolContext& Context() {
    // Made afresh whenever the connected application or ui is not the one it was made for.
    static std::unique_ptr<tool::ToolContext> context;
    auto& app = App();
    auto& ui = Ui();
    if (!context || &context->app != &app || &context->ui != &ui)
        context = std::make_unique<tool::ToolContext>(app, ui, Forms());
    return *context;
}

}  // namespace addin::Module1
