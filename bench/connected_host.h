#pragma once
// A host with Zestra connected, as the console starts it, for benchmarks that run a tool
// from its menu entry.

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string_view>

#include "addin/connect.h"
#include "host/application.h"
#include "host/com_addins.h"
#include "ui/scripted_ui.h"

namespace bench {

struct ConnectedHost {
    ConnectedHost() : ui(transcript) {
        app.Workbooks().Add();
        registry.Register(addin::Registration(ui));
        addins = std::make_unique<host::COMAddIns>(app, registry);
        addins->StartUp();
    }
    // The entry of Zestra's popup whose action key is `key`.
    host::CommandBarControl Entry(std::string_view key) {
        for (const host::CommandBarControl& entry : app.CommandBars()
                                                        .Item("Worksheet Menu Bar")
                                                        .Controls()
                                                        .Item("Zestra2.0(&B)")
                                                        .Controls()
                                                        .All())
            if (entry.OnAction() == key) return entry;
        std::abort();
    }

    host::Application app;
    std::ostringstream transcript;
    ui::ScriptedUi ui;
    host::AddinRegistry registry;
    std::unique_ptr<host::COMAddIns> addins;
};

}  // namespace bench
