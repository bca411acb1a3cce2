// The console interpreter on a whole script, as `zestra SCRIPT` runs it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "console.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4000) return 0;
    // The settings and custom lists a script may write stay in a folder of the fuzzer's own.
    static const bool configured = [] {
        ::setenv("ZESTRA_CONFIG_HOME", "/tmp/zestra-fuzz-config", 1);
        return true;
    }();
    (void)configured;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out, err;
    console::Session session(out, err);
    session.Run(
        [&](const std::string&) -> std::optional<std::string> {
            std::string line;
            if (!std::getline(in, line)) return std::nullopt;
            return line;
        },
        false);
    return 0;
}
