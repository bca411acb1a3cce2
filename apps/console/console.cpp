#include "console.h"

#include <ostream>

#include "addin/connect.h"
#include "host/address.h"
#include "runtime/error.h"
#include "ui/forms.h"

namespace console {

Session::Session(std::ostream& out, std::ostream& err) : out_(out), err_(err), ui_(out) {
    app_.Workbooks().Add();
    app_.SetAlertHandler([this](const std::string& message) {
        return ui_.MsgBox(message, ui::vbOKCancel + ui::vbExclamation, "") == ui::vbOK;
    });
    ui_.SetModalLoop([this](ui::UserForm& form) { RunModal(form); });
    registry_.Register(addin::Registration(ui_));
    addins_ = std::make_unique<host::COMAddIns>(app_, registry_);
    addins_->StartUp();
}

Session::~Session() { addins_.reset(); }

int Session::Run(LineSource source, bool interactive) {
    source_ = std::move(source);
    interactive_ = interactive;
    if (interactive)
        ui_.SetAsker([this](const std::string& question) -> std::optional<std::string> {
            out_ << question << " ? " << std::flush;
            return source_();
        });
    while (!quit_) {
        if (interactive_) out_ << "zestra> " << std::flush;
        auto line = source_();
        if (!line) break;
        if (!RunLine(*line)) break;
    }
    return failed_ && !interactive_ ? 2 : 0;
}

void Session::RunModal(ui::UserForm& form) {
    // A modal dialog holds the script until it closes: the lines in between drive it.
    while (!quit_ && form.IsVisible()) {
        if (interactive_) out_ << "dialog> " << std::flush;
        auto line = source_();
        if (!line || !RunLine(*line)) break;
    }
}

bool Session::RunLine(const std::string& raw) {
    ++lineNo_;
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') return true;
    std::string message;
    try {
        std::string why;
        auto args = Tokenize(line, why);
        if (!args) throw LineError(why);
        Execute(*args);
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
    ui_.TakeFault();
    out_ << std::flush;
    err_ << "error: line " << lineNo_ << ": " << message << std::endl;
    failed_ = true;
    return interactive_;
}

namespace {

void Need(const std::vector<Token>& a, size_t min, size_t max, const char* usage) {
    if (a.size() < min || a.size() > max) throw LineError(std::string("usage: ") + usage);
}


}  // namespace

int WholeNumber(const Token& t) {
    try {
        size_t used = 0;
        int v = std::stoi(t.text, &used);
        if (used == t.text.size()) return v;
    } catch (const std::exception&) {
    }
    throw LineError("not a whole number: " + t.text);
}

void Session::Execute(const std::vector<Token>& a) {
    const std::string& cmd = a[0].text;
    auto arg = [&](size_t i) -> const std::string& { return a[i].text; };
    if (cmd == "help") { Need(a, 1, 1, "help"); Help(); }
    else if (cmd == "quit") { Need(a, 1, 1, "quit"); quit_ = true; }
    else if (cmd == "new") { Need(a, 1, 1, "new"); app_.Workbooks().Add(); }
    else if (cmd == "add") AddSheet(a);
    else if (cmd == "activate") { Need(a, 2, 2, "activate NAME"); app_.Sheets().Item(arg(1)).Activate(); }
    else if (cmd == "sheets") { Need(a, 1, 1, "sheets"); ListSheets(); }
    else if (cmd == "put") Put(a);
    else if (cmd == "format") { Need(a, 3, 3, "format REF FORMAT"); Ref(arg(1)).SetNumberFormat(arg(2)); }
    else if (cmd == "protect") {
        Need(a, 2, 3, "protect NAME [PASSWORD]");
        app_.Sheets().Item(arg(1)).Protect(a.size() > 2 ? arg(2) : "");
    }
    else if (cmd == "rename") { Need(a, 3, 3, "rename OLD NEW"); app_.Sheets().Item(arg(1)).SetName(arg(2)); }
    else if (cmd == "delete") {
        Need(a, 3, 3, "delete sheet NAME");
        if (arg(1) != "sheet") throw LineError("usage: delete sheet NAME");
        app_.Sheets().Item(arg(2)).Delete();
    }
    else if (cmd == "hide") {
        Need(a, 3, 3, "hide rows SPAN | hide columns SPAN");
        // A single row or column may be written alone: "hide rows 3", "hide columns B".
        std::string span = arg(2).find(':') == std::string::npos ? arg(2) + ":" + arg(2) : arg(2);
        if (arg(1) == "rows") Ref(span).EntireRow().SetHidden(true);
        else if (arg(1) == "columns") Ref(span).EntireColumn().SetHidden(true);
        else throw LineError("usage: hide rows SPAN | hide columns SPAN");
    }
    else if (cmd == "window") {
        Need(a, 3, 3, "window ROWS COLUMNS");
        app_.ActiveWindow().SetVisibleSize(WholeNumber(a[1]), WholeNumber(a[2]));
    }
    else if (cmd == "scroll") {
        Need(a, 3, 3, "scroll ROW COLUMN");
        app_.ActiveWindow().SetScrollRow(WholeNumber(a[1]));
        app_.ActiveWindow().SetScrollColumn(WholeNumber(a[2]));
    }
    else if (cmd == "unmerge") { Need(a, 2, 2, "unmerge REF"); Ref(arg(1)).UnMerge(); }
    else if (cmd == "fill") { Need(a, 3, 3, "fill SOURCE DESTINATION"); Ref(arg(1)).AutoFill(Ref(arg(2))); }
    else if (cmd == "clock") Clock(a);
    else if (cmd == "select") { Need(a, 2, 2, "select REF"); Select(arg(1)); }
    else if (cmd == "selection") { Need(a, 1, 1, "selection"); PrintSelection(); }
    else if (cmd == "print") { Need(a, 2, 2, "print REF"); Print(arg(1), false); }
    else if (cmd == "values") { Need(a, 2, 2, "values REF"); Print(arg(1), true); }
    else if (cmd == "inspect") { Need(a, 2, 2, "inspect REF"); Inspect(arg(1)); }
    else if (cmd == "names") { Need(a, 1, 1, "names"); ListNames(); }
    else if (cmd == "lists") { Need(a, 1, 1, "lists"); ListCustomLists(); }
    else if (cmd == "menu") { Need(a, 1, 1, "menu"); PrintMenu(); }
    else if (cmd == "disconnect") { Need(a, 1, 1, "disconnect"); addins_->SetConnect(addin::kProgId, false); }
    else if (cmd == "connect") { Need(a, 1, 1, "connect"); addins_->SetConnect(addin::kProgId, true); }
    else if (cmd == "answer") {
        Need(a, 2, size_t(-1), "answer TOKEN...");
        for (size_t i = 1; i < a.size(); ++i)
            ui_.Queue(a[i].quoted ? ui::Answer::Typed(a[i].text) : ui::Answer::FromWord(a[i].text));
    }
    else if (cmd == "click") { Need(a, 2, 2, "click TEXT"); Click(arg(1)); }
    else if (cmd == "dialog") { Need(a, 1, 1, "dialog"); PrintDialog(); }
    else if (cmd == "set") SetControl(a);
    else if (cmd == "press") { Need(a, 2, 2, "press CONTROL"); PressControl(arg(1), false); }
    else if (cmd == "hover") { Need(a, 2, 2, "hover CONTROL|FORM"); PressControl(arg(1), true); }
    else if (cmd == "close") { Need(a, 1, 1, "close"); CloseDialog(); }
    else throw LineError("unknown command: " + cmd + " (try help)");
}

void Session::Help() {
    out_ << R"(Workbook and sheets:
  new                          a new workbook (becomes active)
  add worksheet NAME           a worksheet after the last sheet
  add chart NAME               a chart sheet after the last sheet
  activate NAME | sheets | rename OLD NEW | delete sheet NAME | protect NAME [PASSWORD]
Cells:
  put REF TOKEN...             fill REF row by row; one token fills every cell
                               tokens: 12.5 TRUE FALSE #N/A _ (empty) =A1*2 "typed text"
  format REF FORMAT            number format
  print REF | values REF | inspect REF | names | lists
  select REF | selection
  hide rows SPAN | hide columns SPAN | unmerge REF | fill SOURCE DESTINATION
View and time:
  window ROWS COLUMNS | scroll ROW COLUMN | clock YYYY-MM-DD [HH:MM[:SS]]
Zestra:
  menu | click TEXT (caption or key) | disconnect | connect
  answer TOKEN...              next answers: ok cancel yes no "text" range:REF folder:PATH
  dialog | set CONTROL VALUE | set LIST[INDEX] TRUE|FALSE | press CONTROL | close
  hover CONTROL | hover FORM   the mouse over an image, or over the dialog's bare background
  quit
)";
}

host::Range Session::Ref(const std::string& ref) {
    if (!host::ParseAddress(ref)) throw LineError("not a reference: " + ref);
    return app_.Range(ref);
}

}  // namespace console
