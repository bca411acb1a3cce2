// zestra: runs a scenario script, standard input, or an interactive prompt.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "console.h"
#include "line_editor.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))) {
        std::cerr << "usage: zestra [SCRIPT]\n"
                     "  with no script, reads standard input; on a terminal, an interactive "
                     "prompt (type help)\n";
        return argc > 2 ? 2 : 0;
    }
    std::ifstream file;
    std::istream* in = &std::cin;
    if (argc == 2) {
        file.open(argv[1], std::ios::binary);
        if (!file) {
            std::cerr << "error: cannot open " << argv[1] << '\n';
            return 2;
        }
        in = &file;
    }
    const bool interactive = argc == 1 && ::isatty(0);
    console::Session session(std::cout, std::cerr);
    if (interactive) {
        console::LineEditor editor(session);
        return session.Run([&](const std::string& prompt) { return editor.Read(prompt); }, true);
    }
    return session.Run(
        [in](const std::string&) -> std::optional<std::string> {
            std::string line;
            if (!std::getline(*in, line)) return std::nullopt;
            return line;
        },
        false);
}
