/*
 * Drives a host application and its add-in from lines of text. Run pulls lines from the source,
 * and RunLine splits each into tokens for Execute, which picks the command's branch. Errors travel
 * as exceptions to RunLine, which turns them into a message and decides whether to go on. When a
 * command opens a modal form, the ui's modal loop calls RunModal, which reads further lines from
 * the same source, so RunLine can run inside itself. The flags quit_ and failed_ carry the outcome
 * through those levels to Run.
 */
#include "console.h"

#include <ostream>

#include "addin/connect.h"
#include "host/format_conditions.h"
#include "host/address.h"
#include "host/format_conditions.h"
#include "runtime/error.h"
#include "command_table.h"
#include "ui/forms.h"
#include "ui/json_text.h"

namespace console {

Session::Session(std::ostream& out, std::ostream& err) : out_(out), err_(err), ui_(out) {
    app_.Workbooks().Add();
    app_.SetAlertHandler([this](const std::string& message) {
        return ui_.MsgBox(message, ui::vbOKCancel + ui::vbExclamation, "") == ui::vbOK;
    });
    ui_.SetModalLoop([this](ui::UserForm& form) { RunModal(form); });
    // Registration comes before StartUp, which would otherwise work from an empty registry.
    registry_.Register(addin::Registration(ui_));
    addins_ = std::make_unique<host::COMAddIns>(app_, registry_);
    addins_->StartUp();
}

// The add-ins go first, while every other member still exists. Left to member order, source_ would
// be destroyed before addins_, because it is declared after it.
Session::~Session() { addins_.reset(); }

int Session::Run(LineSource source, bool interactive) {
    source_ = std::move(source);
    interactive_ = interactive;
    if (interactive)
        ui_.SetAsker([this](const std::string& question) -> std::optional<std::string> {
            return source_(question + " ? ");
        });
    while (!quit_) {
        auto line = source_("zestra> ");
        if (!line) break;
        // False covers both `quit` and a script's first failure; failed_ tells them apart below.
        if (!RunLine(*line)) break;
    }
    // Answers left over mean the script expected a box or prompt that never came.
    if (!failed_ && ui_.Pending() > 0)
        err_ << "warning: " << ui_.Pending() << (ui_.Pending() == 1 ? " queued answer was" : " queued answers were")
             << " not used" << std::endl;
    // An interactive session returns 0 even after failed lines, since each was reported and the
    // session went on.
    return failed_ && !interactive_ ? 2 : 0;
}

void Session::RunModal(ui::UserForm& form) {
    // A modal dialog holds the script until it closes: the lines in between drive it.
    while (!quit_ && form.IsVisible()) {
        // Lines read here are used up and do not come back to Run. After a `click` that opens a
        // form, the `set` and `close` lines that follow run here, and only then does the RunLine
        // of the click finish.
        auto line = source_("dialog> ");
        if (!line || !RunLine(*line)) break;
    }
}

bool Session::RunLine(const std::string& raw) {
    // Blank lines, comments and lines read inside a dialog count too, so the number in an error
    // can be found in the script.
    ++lineNo_;
    std::string line = raw;
    // A script with CRLF line ends may leave the carriage return on the line, where it would
    // become part of the last argument.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') return true;
    std::string message;
    try {
        // Far beyond any script a person writes; a longer line is a mistake, not a command.
        constexpr size_t kMaxLine = 1 << 20;
        if (line.size() > kMaxLine)
            throw LineError("line longer than " + std::to_string(kMaxLine) + " bytes");
        std::string why;
        auto args = Tokenize(line, why);
        if (!args) throw LineError(why);
        Execute(*args);
        // A command can return normally and still have left a fault in the ui. Taking it here
        // makes the line fail like one that threw.
        if (auto fault = ui_.TakeFault()) throw LineError(*fault);
        out_ << std::flush;
        return !quit_;
    } catch (const LineError& e) {
        message = e.what();
    } catch (const runtime::Error& e) {
        message = "run-time error " + std::to_string(e.Number()) + ": " + e.Description();
    } catch (const std::exception& e) {
        message = e.what();
    }
    // Drops a fault left by a command that also threw; otherwise the next line that succeeds would
    // be blamed for it.
    ui_.TakeFault();
    // Output goes out before the message, so on a shared terminal the results printed before the
    // failure come first.
    out_ << std::flush;
    err_ << "error: line " << lineNo_ << ": " << message << std::endl;
    failed_ = true;
    return interactive_;
}

namespace {

// The usage of the line's command from the command table, when the line's arguments do not fit.
void Need(const std::vector<Token>& a, size_t min, size_t max) {
    // The counts include the command word: Need(a, 2, 2) means exactly one argument, so `open`
    // alone has size 1 and fails with `usage: open PATH`.
    if (a.size() < min || a.size() > max) throw LineError("usage: " + UsageOf(a[0].text));
}

// The README's markdown, as a terminal shows it.
std::string Plain(std::string_view markdown) {
    std::string out;
    for (char c : markdown)
        if (c != '`') out += c;
    return out;
}

}  // namespace

int WholeNumber(const Token& t) {
    try {
        size_t used = 0;
        int v = std::stoi(t.text, &used);
        // stoi stops at the first character that does not fit, so the whole text must have been
        // used: `12` uses 2 of 2, `12x` uses 2 of 3 and is refused. Empty or too large text throws
        // and ends in the same LineError. Negative numbers pass, so callers check their own range.
        if (used == t.text.size()) return v;
    } catch (const std::exception&) {
    }
    throw LineError("not a whole number: " + t.text);
}

void Session::Execute(const std::vector<Token>& a) {
    const std::string& cmd = a[0].text;
    auto arg = [&](size_t i) -> const std::string& { return a[i].text; };
    // The largest size_t, which leaves the number of arguments open at the top.
    constexpr size_t any = size_t(-1);
    if (cmd == "help") { Need(a, 1, 2); Help(a.size() > 1 ? arg(1) : ""); }
    else if (cmd == "quit") { Need(a, 1, 1); quit_ = true; }
    else if (cmd == "new") { Need(a, 1, 1); app_.Workbooks().Add(); }
    else if (cmd == "add") AddSheet(a);
    else if (cmd == "activate") { Need(a, 2, 2); SheetNamed(arg(1)).Activate(); }
    else if (cmd == "sheets") { Need(a, 1, 1); ListSheets(); }
    else if (cmd == "book") Book(a);
    else if (cmd == "open") { Need(a, 2, 2); OpenFile(arg(1)); }
    else if (cmd == "save") { Need(a, 1, 2); SaveFile(a); }
    else if (cmd == "calculation") Calculation(a);
    else if (cmd == "put") Put(a);
    else if (cmd == "format") { Need(a, 3, 3); Ref(arg(1)).SetNumberFormat(arg(2)); }
    else if (cmd == "protect") {
        Need(a, 2, 3);
        SheetNamed(arg(1)).Protect(a.size() > 2 ? arg(2) : "");
    }
    else if (cmd == "rename") { Need(a, 3, 3); SheetNamed(arg(1)).SetName(arg(2)); }
    else if (cmd == "delete") {
        Need(a, 3, 3);
        if (arg(1) != "sheet") throw LineError("usage: " + UsageOf(cmd));
        SheetNamed(arg(2)).Delete();
    }
    else if (cmd == "hide") { Need(a, 3, 3); Hide(arg(1), arg(2)); }
    else if (cmd == "columns") { Need(a, 2, 2); ListColumns(arg(1)); }
    else if (cmd == "window") {
        // Tested before Need because `window` takes either no argument or two; `window 30` has
        // size 2 and gets the usage error.
        if (a.size() == 1) return PrintWindow();
        Need(a, 3, 3);
        app_.ActiveWindow().SetVisibleSize(WholeNumber(a[1]), WholeNumber(a[2]));
    }
    else if (cmd == "scroll") {
        Need(a, 3, 3);
        app_.ActiveWindow().SetScrollRow(WholeNumber(a[1]));
        app_.ActiveWindow().SetScrollColumn(WholeNumber(a[2]));
    }
    else if (cmd == "unmerge") { Need(a, 2, 2); Ref(arg(1)).UnMerge(); }
    else if (cmd == "fill") { Need(a, 3, 3); Ref(arg(1)).AutoFill(Ref(arg(2))); }
    else if (cmd == "clock") Clock(a);
    else if (cmd == "select") { Need(a, 2, 2); Select(arg(1)); }
    else if (cmd == "selection") { Need(a, 1, 1); PrintSelection(); }
    else if (cmd == "follow") { Need(a, 2, 2); Follow(arg(1)); }
    else if (cmd == "print") { Need(a, 2, 2); Print(arg(1), false); }
    else if (cmd == "values") { Need(a, 2, 2); Print(arg(1), true); }
    else if (cmd == "inspect") { Need(a, 2, 2); Inspect(arg(1)); }
    else if (cmd == "borders") { Need(a, 2, 2); PrintBorders(arg(1)); }
    else if (cmd == "names") { Need(a, 1, 1); ListNames(); }
    else if (cmd == "conditions") { Need(a, 1, 1); ListConditions(); }
    else if (cmd == "condition") {
        Need(a, 4, 4);
        Ref(arg(1)).FormatConditions().Add(host::xlExpression, 0, arg(2)).Interior().SetColorIndex(
            WholeNumber(a[3]));
    }
    else if (cmd == "lists") { Need(a, 1, 1); ListCustomLists(); }
    else if (cmd == "menu") { Need(a, 1, 1); PrintMenu(); }
    else if (cmd == "controls") { Need(a, 2, 2); PrintControls(arg(1)); }
    else if (cmd == "disconnect") { Need(a, 1, 1); addins_->SetConnect(addin::kProgId, false); }
    else if (cmd == "connect") { Need(a, 1, 1); addins_->SetConnect(addin::kProgId, true); }
    else if (cmd == "answer") { Need(a, 2, any); QueueAnswers(a); }
    else if (cmd == "click") { Need(a, 2, 2); Click(arg(1)); }
    else if (cmd == "dialog") { Need(a, 1, 1); PrintDialog(); }
    else if (cmd == "set") SetControl(a);
    else if (cmd == "press") { Need(a, 2, 2); PressControl(arg(1), false); }
    else if (cmd == "hover") { Need(a, 2, 2); PressControl(arg(1), true); }
    else if (cmd == "close") { Need(a, 1, 1); CloseDialog(); }
    else throw LineError("unknown command: " + cmd + " (try help)");
}

void Session::Help(const std::string& command) {
    if (!command.empty()) {
        if (UsageOf(command).empty())
            throw LineError("unknown command: " + command + " (try help)");
        for (const auto& h : CommandHelps())
            if (CommandWord(h) == command) out_ << "  " << h.usage << "\n      " << Plain(h.does) << '\n';
        return;
    }
    std::string group;
    for (const auto& h : CommandHelps()) {
        // The left side is a char pointer and the right a std::string, so the characters are
        // compared, not addresses. The first row differs from the empty start value and prints its
        // heading.
        if (h.group != group) {
            group = h.group;
            out_ << group << ":\n";
        }
        out_ << "  " << h.usage << '\n';
    }
    out_ << "help COMMAND tells what a command takes and does.\n";
}

// Works in two passes: all words are parsed before the first is queued, so a line with one bad
// word queues nothing.
void Session::QueueAnswers(const std::vector<Token>& a) {
    std::vector<ui::Answer> answers;
    for (size_t i = 1; i < a.size(); ++i) {
        // Quotes decide the meaning: `"ok"` is text typed into a prompt, while a bare `ok` goes
        // through ParseWord.
        if (a[i].quoted) {
            answers.push_back(ui::Answer::Typed(a[i].text));
            continue;
        }
        auto word = ui::Answer::ParseWord(a[i].text);
        if (!word)
            throw LineError("not an answer: " + a[i].text +
                            " (answers: ok cancel yes no \"text\" range:REF folder:PATH)");
        answers.push_back(*word);
    }
    for (auto& answer : answers) ui_.Queue(std::move(answer));
}

host::Worksheet Session::SheetNamed(const std::string& name) {
    auto sheets = app_.ActiveWorkbook().Sheets();
    // An exact match wins before the host is asked.
    for (const auto& s : sheets.All())
        if (s.Name() == name) return s;
    // The host's own look-up ignores letter case.
    try {
        return sheets.Item(name);
    } catch (const runtime::Error&) {
        throw LineError("no sheet named " + ui::JsonQuote(name) + " in " +
                        app_.ActiveWorkbook().Name());
    }
}

host::Range Session::Ref(const std::string& ref) {
    // Checked before the host sees it, so a malformed reference fails with a message that quotes
    // it.
    if (!host::ParseAddress(ref)) throw LineError("not a reference: " + ref);
    return app_.Range(ref);
}

}  // namespace console
