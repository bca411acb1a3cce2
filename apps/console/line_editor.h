#pragma once
// The interactive prompt's line editing on the BSD-licensed editline library: arrows and
// search, a history kept between sessions, and completion of command words and menu entries.

#include <optional>
#include <string>

namespace console {

class Session;

class LineEditor {
public:
    // The history lives in $XDG_STATE_HOME/zestra/history (~/.local/state/zestra/history).
    explicit LineEditor(Session& session);
    ~LineEditor();
    LineEditor(const LineEditor&) = delete;
    LineEditor& operator=(const LineEditor&) = delete;

    // The next line typed after `prompt`; nothing at the end of input.
    std::optional<std::string> Read(const std::string& prompt);

private:
    std::string historyFile_;
};

}  // namespace console
