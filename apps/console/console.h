#pragma once
// The console session: a host with Book1/Sheet1, Zestra connected, the scripted ui, and the
// commands of a scenario script.

#include <functional>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/application.h"
#include "host/com_addins.h"
#include "tokens.h"
#include "ui/scripted_ui.h"

namespace console {

// A line that cannot be run.
struct LineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The whole number an argument spells; LineError otherwise.
int WholeNumber(const Token& t);

class Session {
public:
    // Reads the next line of the script (nothing at its end); an interactive source shows
    // `prompt` first, a script ignores it.
    using LineSource = std::function<std::optional<std::string>(const std::string& prompt)>;

    Session(std::ostream& out, std::ostream& err);
    ~Session();

    // Runs lines until the end or `quit`. Scripts stop at the first line that cannot be run
    // and return 2; interactive sessions report it and go on.
    int Run(LineSource source, bool interactive);
    ui::ScriptedUi& Ui() { return ui_; }
    // What may complete the last word of `line`: command words, and after `click` the menu's
    // captions and keys.
    std::vector<std::string> Completions(const std::string& line);

private:
    // Runs one line; false once the session should end.
    bool RunLine(const std::string& line);
    void Execute(const std::vector<Token>& args);
    void RunModal(ui::UserForm& form);

    // commands
    void Help(const std::string& command);
    void Hide(const std::string& kind, const std::string& span);
    void ListColumns(const std::string& span);
    void PrintWindow();
    void Follow(const std::string& ref);
    void PrintControls(const std::string& popup);
    void QueueAnswers(const std::vector<Token>& a);
    void AddSheet(const std::vector<Token>& a);
    void ListSheets();
    void Book(const std::vector<Token>& a);
    void OpenFile(const std::string& path);
    void SaveFile(const std::vector<Token>& a);
    void Calculation(const std::vector<Token>& a);
    void Put(const std::vector<Token>& a);
    void Print(const std::string& ref, bool typed);
    void Inspect(const std::string& ref);
    void PrintBorders(const std::string& ref);
    void ListNames();
    void ListConditions();
    void ListCustomLists();
    void Select(const std::string& ref);
    void PrintSelection();
    void Clock(const std::vector<Token>& a);
    void Click(const std::string& text);
    void PrintMenu();
    void PrintDialog();
    void SetControl(const std::vector<Token>& a);
    void PressControl(const std::string& name, bool hover);
    void CloseDialog();

    host::Range Ref(const std::string& ref);
    // The sheet of the active workbook with that name; a LineError naming it otherwise.
    host::Worksheet SheetNamed(const std::string& name);
    std::shared_ptr<ui::UserForm> TopDialog();

    std::ostream& out_;
    std::ostream& err_;
    ui::ScriptedUi ui_;
    host::Application app_;
    host::AddinRegistry registry_;
    std::unique_ptr<host::COMAddIns> addins_;
    LineSource source_;
    int lineNo_ = 0;
    bool interactive_ = false;
    bool quit_ = false;
    bool failed_ = false;
};

// Texts of cells as the console prints them.
std::string TypedValue(const runtime::Variant& v);
std::string NumberText(double d);

}  // namespace console
