// zestra: runs a scenario script, standard input, or an interactive prompt.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "console.h"
#include "line_editor.h"

namespace {

std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// zestra apply BOOK.xlsx --sheet S --select REF --click KEY -o OUT.xlsx: the script
// open, activate, select, click, save, run as any script is.
int Apply(int argc, char** argv) {
    std::vector<std::string> lines;
    std::string book, out;
    std::vector<std::string> steps;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        const bool valued = a == "--sheet" || a == "--select" || a == "--click" || a == "-o";
        if (valued && i + 1 >= argc) break;
        if (a == "--sheet") steps.push_back("activate " + Quoted(argv[++i]));
        else if (a == "--select") steps.push_back("select " + std::string(argv[++i]));
        else if (a == "--click") steps.push_back("click " + Quoted(argv[++i]));
        else if (a == "-o") out = argv[++i];
        else if (book.empty() && a.rfind("-", 0) != 0) book = a;
        else book.clear(), i = argc;
    }
    if (book.empty() || out.empty()) {
        std::cerr << "usage: zestra apply BOOK.xlsx [--sheet S] [--select REF] [--click KEY]... -o OUT.xlsx\n";
        return 2;
    }
    lines.push_back("open " + Quoted(book));
    lines.insert(lines.end(), steps.begin(), steps.end());
    lines.push_back("save " + Quoted(out));
    console::Session session(std::cout, std::cerr);
    size_t next = 0;
    return session.Run(
        [&](const std::string&) -> std::optional<std::string> {
            if (next == lines.size()) return std::nullopt;
            return lines[next++];
        },
        false);
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    if (argc >= 2 && std::string(argv[1]) == "apply") return Apply(argc, argv);
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))) {
        std::cerr << "usage: zestra [SCRIPT]\n"
                     "       zestra apply BOOK.xlsx --sheet S --select REF --click KEY -o OUT.xlsx\n"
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
