#pragma once
// The console's commands as a person reads them: one row per usage, in the groups that `help`
// and the README show. `help`, `help COMMAND`, every usage error and the README's command
// tables come from this one table (a test holds the README to it).

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace console {

struct CommandHelp {
    const char* group;  // "Workbook and sheets", "Cells", "View, time and Zestra"
    const char* usage;  // begins with the command word: "put REF TOKEN..."
    const char* does;   // README markdown: `code` spans allowed
};

std::span<const CommandHelp> CommandHelps();

// The command word of a usage: its first word.
std::string_view CommandWord(const CommandHelp& help);
// Every usage of a command word joined by " | "; empty for a word that is no command.
std::string UsageOf(std::string_view word);
// The command words, each once, in table order.
std::vector<std::string> CommandWords();

}  // namespace console
