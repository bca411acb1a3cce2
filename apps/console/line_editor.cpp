#include "line_editor.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include <editline/readline.h>

#include "console.h"

namespace console {
namespace {

// The editline callbacks are plain functions: they reach the one session through this.
Session* completing = nullptr;
std::vector<std::string> candidates;

char* NextCandidate(const char* /*text*/, int state) {
    static size_t next = 0;
    if (state == 0) next = 0;
    if (next >= candidates.size()) return nullptr;
    return ::strdup(candidates[next++].c_str());
}

char** Complete(const char* text, int /*start*/, int end) {
    ::rl_attempted_completion_over = 1;  // never fall back to file names
    if (!completing) return nullptr;
    const std::string line(::rl_line_buffer, size_t(end));
    candidates = completing->Completions(line);
    // The part being completed is the word under the cursor; after `click` a caption may hold
    // no spaces of its own, so the word is what follows the command.
    (void)text;
    return ::rl_completion_matches(text, NextCandidate);
}

std::string HistoryPath() {
    std::filesystem::path base;
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state) base = state;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local" / "state";
    else return "";
    std::error_code ec;
    std::filesystem::create_directories(base / "zestra", ec);
    return ec ? "" : (base / "zestra" / "history").string();
}

}  // namespace

LineEditor::LineEditor(Session& session) : historyFile_(HistoryPath()) {
    // Chinese text is typed at this prompt: editline reads multibyte characters only under a
    // UTF-8 character type. Only LC_CTYPE changes, so numbers print as before.
    if (!std::setlocale(LC_CTYPE, "") || MB_CUR_MAX == 1) std::setlocale(LC_CTYPE, "C.UTF-8");
    completing = &session;
    ::rl_readline_name = "zestra";
    ::rl_attempted_completion_function = Complete;
    ::using_history();
    if (!historyFile_.empty()) ::read_history(historyFile_.c_str());
}

LineEditor::~LineEditor() {
    if (!historyFile_.empty()) ::write_history(historyFile_.c_str());
    completing = nullptr;
}

std::optional<std::string> LineEditor::Read(const std::string& prompt) {
    char* raw = ::readline(prompt.c_str());
    if (!raw) return std::nullopt;
    std::string line = raw;
    std::free(raw);
    if (line.find_first_not_of(" \t") != std::string::npos) ::add_history(line.c_str());
    return line;
}

}  // namespace console
