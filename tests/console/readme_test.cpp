// The README's command tables are the console's own command table, row for row.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "command_table.h"

namespace console {
namespace {

// "group | usage | does" for every command row of the README's console section.
std::vector<std::string> ReadmeRows() {
    std::ifstream in(ZESTRA_README);
    std::vector<std::string> rows;
    std::string line, group;
    bool inConsole = false;
    const std::regex row(R"(^\| `([^`]+)` \| (.+) \|$)");
    while (std::getline(in, line)) {
        if (line.starts_with("## ")) inConsole = line == "## The console";
        if (!inConsole) continue;
        if (!line.empty() && line.back() == ':' && !line.starts_with("|")) group = line.substr(0, line.size() - 1);
        std::smatch m;
        if (std::regex_match(line, m, row)) rows.push_back(group + " | " + m[1].str() + " | " + m[2].str());
    }
    return rows;
}

TEST(Readme, ListsEveryConsoleCommandAsTheTableDoes) {
    std::vector<std::string> expected;
    std::ostringstream markdown;
    std::string group;
    for (const auto& h : CommandHelps()) {
        expected.push_back(std::string(h.group) + " | " + h.usage + " | " + h.does);
        if (h.group != group) {
            group = h.group;
            markdown << "\n" << group << ":\n\n| Command | Does |\n|---|---|\n";
        }
        markdown << "| `" << h.usage << "` | " << h.does << " |\n";
    }
    EXPECT_EQ(ReadmeRows(), expected) << "the README's tables should read:\n" << markdown.str();
}

}  // namespace
}  // namespace console
