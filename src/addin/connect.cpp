#include "addin/connect.h"

#include <exception>

#include "addin/module1.h"
#include "addin/tool_menu.h"

namespace addin {

Connect::~Connect() {
    if (xlb_) xlb_->SetXlApp2(nullptr);
}

void Connect::AddinInstance_OnConnection(host::Application& Application, int /*ConnectMode*/) {
    Module1::HostApplication = &Application;
    Module1::UserInterface = &ui_;
    BuildToolMenu();
    if (!xlb_) xlb_ = std::make_unique<cbEvents>();
    xlb_->SetXlApp2(Module1::HostApplication);
}

void Connect::AddinInstance_OnDisconnection(int /*RemoveMode*/) {
    // A disconnected add-in neither follows the selection nor keeps dialogs that would act
    // through a released application or ui, whatever fails on the way: the first failure is
    // raised once all of it is let go.
    std::exception_ptr failed;
    try {
        RemoveToolMenu();
    } catch (...) {
        failed = std::current_exception();
    }
    if (xlb_) xlb_->SetXlApp2(nullptr);
    try {
        Module1::Forms().UnloadAll();
    } catch (...) {
        if (!failed) failed = std::current_exception();
    }
    Module1::HostApplication = nullptr;
    Module1::UserInterface = nullptr;
    if (failed) std::rethrow_exception(failed);
}

host::AddinRegistration Registration(ui::Ui& ui) {
    return {
        kProgId, kFriendlyName, kDescription, host::kLoadAtStartup,
        [&ui]() -> std::unique_ptr<host::AddinInstance> { return std::make_unique<Connect>(ui); }};
}

}  // namespace addin
