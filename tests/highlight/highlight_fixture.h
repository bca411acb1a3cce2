#pragma once
// A tool host whose selection changes reach the highlight, as the add-in's sink delivers them,
// with a settings folder of the test's own and a small window (5 rows by 4 columns) so that the
// bands are easy to read.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../tool/tool_fixture.h"
#include "highlight/selection_highlight.h"
#include "host/format_conditions.h"
#include "host/address.h"
#include "host/application.h"
#include "runtime/error.h"

namespace highlight::testing {

class OwnSettingsFolder {
protected:
    OwnSettingsFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("zestra-highlight-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(path_);
        ::setenv("ZESTRA_CONFIG_HOME", path_.c_str(), 1);
    }
    ~OwnSettingsFolder() {
        ::unsetenv("ZESTRA_CONFIG_HOME");
        std::filesystem::remove_all(path_);
    }

private:
    std::filesystem::path path_;
};

class HighlightTest : private OwnSettingsFolder, public tool::testing::ToolTest {
protected:
    HighlightTest() {
        sink_ = app.SheetSelectionChange.Attach([this](host::Worksheet sh, host::Range target) {
            runtime::TryStep([&] { xlApp2_SheetSelectionChange(ctx, sh, target); });
        });
        app.ActiveWindow().SetVisibleSize(5, 4);
    }

    void Store(const std::string& mode, const std::string& color) {
        ctx.settings.Save(kAppName, kSection, kModeKey, mode);
        ctx.settings.Save(kAppName, kSection, kColorKey, color);
    }

    // The conditions of a sheet, in priority order: "FORMULA COLOUR at AREAS", with "(own)"
    // for the highlight's.
    static std::vector<std::string> Conditions(const host::Worksheet& sheet) {
        std::vector<std::string> out;
        auto all = sheet.Cells().FormatConditions();
        for (int i = 1; i <= all.Count(); ++i) {
            auto c = all.Item(i);
            out.push_back(c.Formula1() + " " + std::to_string(c.Interior().ColorIndex()) + " at " +
                          c.AppliesTo().Address(false, false) +
                          (c.Owner() == kConditionOwner ? " (own)" : ""));
        }
        return out;
    }
    std::vector<std::string> Conditions() { return Conditions(app.ActiveSheet()); }

    // "NAME REFERS-TO", hidden names marked.
    std::vector<std::string> Names(const host::Workbook& book) {
        std::vector<std::string> out;
        auto names = book.Names();
        for (int i = 1; i <= names.Count(); ++i)
            out.push_back(names.Item(i).GetName() + " " + names.Item(i).RefersTo() +
                          (names.Item(i).Visible() ? "" : " hidden"));
        return out;
    }

private:
    host::Event<host::Worksheet, host::Range>::Connection sink_;
};

}  // namespace highlight::testing
