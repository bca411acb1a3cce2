#pragma once
// A book laid out by name for the sheet tools' tests: "A X B" makes worksheets A, X and B; a
// name ending in "*" is a chart sheet.

#include <sstream>
#include <string>
#include <vector>

#include "../tool/tool_fixture.h"
#include "host/application.h"

namespace navigation::testing {

class SheetsTest : public tool::testing::ToolTest {
  protected:
    // Replaces Book1's sheets by `layout` and activates `active`.
    void Book(const std::string& layout, const std::string& active) {
        std::istringstream words(layout);
        std::string first = "Sheet1";
        for (std::string word; words >> word;) {
            host::SheetAddOptions at;
            at.After = app.Sheets().Item(app.Sheets().Count());
            if (word.back() == '*') {
                word.pop_back();
                at.Type = host::xlChart;
            }
            app.Sheets().Add(at).SetName(word);
        }
        app.Sheets().Item(active).Activate();
        app.SetDisplayAlerts(false);
        app.Sheets().Item(first).Delete();
        app.SetDisplayAlerts(true);
    }

    // The sheets' names in order, separated by spaces; a name the host made up ("Sheet12")
    // reads "new".
    std::string Order() {
        std::string out;
        for (const host::Worksheet& s : app.Sheets().All()) {
            std::string name = s.Name();
            if (name.starts_with("Sheet") && name.size() > 5 &&
                name.find_first_not_of("0123456789", 5) == std::string::npos)
                name = "new";
            out += (out.empty() ? "" : " ") + name;
        }
        return out;
    }
};

}  // namespace navigation::testing
