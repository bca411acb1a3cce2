#pragma once
// Module1: the state every command shares for the length of one connection, and the tool
// context through which the tools reach the host and the person.

#include <memory>
#include <vector>

#include "host/application.h"
#include "tool/context.h"
#include "ui/forms.h"
#include "ui/ui.h"

namespace addin {

class cbEvents;

namespace Module1 {

// Set at connection, released (nullptr) at disconnection.
extern host::Application* HostApplication;
// One sink per menu button that carries a command, in creation order.
extern std::vector<std::shared_ptr<cbEvents>> ButtonSinks;
// The sink most recently created by BuildToolMenu.
extern std::shared_ptr<cbEvents> WorkingSink;
// The ui of the front end that connected the add-in.
extern ui::Ui* UserInterface;

// The host application; error 91 while the add-in is not connected.
host::Application& App();
// The ui; error 91 while the add-in is not connected.
ui::Ui& Ui();
// The shared dialog instances.
ui::FormInstances& Forms();
// The context handed to every command: the connected application and ui, their prompts,
// the settings and the dialogs. Error 91 while the add-in is not connected.
tool::ToolContext& Context();

}  // namespace Module1
}  // namespace addin
