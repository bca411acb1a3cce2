#pragma once
// A host with Book1/Sheet1 and a tool context over it and a scripted ui whose transcript the
// tests read: what a tool sees when the add-in hands it a click.

#include <sstream>
#include <string>

#include "../host/fixture.h"
#include "tool/context.h"
#include "ui/forms.h"
#include "ui/scripted_ui.h"

namespace tool::testing {

class ToolTest : public host::testing::HostTest {
protected:
    ToolTest() : ui(transcript), forms(&ui), ctx(app, ui, forms) {}
    ~ToolTest() override { forms.UnloadAll(); }

    std::string TakeTranscript() {
        auto s = transcript.str();
        transcript.str("");
        return s;
    }

    std::ostringstream transcript;
    ui::ScriptedUi ui;
    ui::FormInstances forms;
    ToolContext ctx;
};

}  // namespace tool::testing
