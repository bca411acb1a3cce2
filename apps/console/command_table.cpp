/*
 * Keeps the help text of the console's commands in one constant array and works out command words
 * and usage lines by scanning it, so nothing is cached or changed at run time. CommandWord cuts
 * the word off a row's usage, and UsageOf and CommandWords both build on it. Session::Help walks
 * the rows directly, while argument checks such as Need ask UsageOf for the text of a usage error.
 * The rows only describe: a command runs through its own branch in Session::Execute, so a new
 * command needs a change in both places.
 */
#include "command_table.h"

#include <array>

namespace console {
namespace {

// Rows that carry the same heading must stand together in the array. Session::Help prints a
// heading when the group differs from that of the row before, so a row placed among another
// group's rows would make headings appear twice.
constexpr const char* kBook = "Workbook and sheets";
constexpr const char* kCells = "Cells";
constexpr const char* kZestra = "View, time and Zestra";

// The length is deduced from the rows, so adding one needs no count. Order matters: help prints
// and UsageOf joins in this order, and the usages of one command have to be neighbours, as `add
// worksheet NAME` and `add chart NAME` are, because CommandWords compares only with the word
// before. A usage starts with its command word, followed by a space or by nothing.
constexpr std::array kHelps = {
    CommandHelp{kBook, "new", "a new workbook; it becomes active"},
    CommandHelp{kBook, "add worksheet NAME", "a worksheet after the last sheet"},
    CommandHelp{kBook, "add chart NAME", "a chart sheet after the last sheet"},
    CommandHelp{kBook, "activate NAME", "activates a sheet"},
    CommandHelp{kBook, "sheets",
                "a line per sheet: position, name, `worksheet` or `chart`, and `protected`"},
    CommandHelp{kBook, "rename OLD NEW", "renames a sheet"},
    CommandHelp{kBook, "delete sheet NAME",
                "deletes a sheet; it asks for confirmation, as the host does, and takes the "
                "queued answer"},
    CommandHelp{kBook, "protect NAME [PASSWORD]", "protects the sheet's contents"},
    CommandHelp{kBook, "book [saved]",
                "the active workbook: `book Book1 dirty=false changes=0`; `saved` marks it "
                "saved first"},
    CommandHelp{kBook, "open PATH",
                "opens a .xlsx workbook; it becomes active, not dirty. An encrypted or damaged file "
                "is reported and nothing opens"},
    CommandHelp{kBook, "save [PATH]",
                "saves the active workbook as .xlsx (alone: back to the file it was opened from, "
                "refused when that file changed on disk since); a refused save is reported and "
                "writes nothing"},
    CommandHelp{kBook, "calculation MODE",
                "the calculation mode, `automatic` or `manual`; back to automatic recalculates"},

    CommandHelp{kCells, "put REF TOKEN...",
                "writes the cells of REF row by row; one token fills every cell. A bare token is "
                "a number, `TRUE`, `FALSE`, an error value such as `#N/A`, `_` for empty, or a "
                "formula without spaces (`=A1*2`); a JSON string is typed as a person types it "
                "(`\"12.5\"` becomes a number, `\"'12.5\"` stays a text, "
                "`\"=TEXT(A1,\\\"0.00\\\")\"` becomes a formula)"},
    CommandHelp{kCells, "format REF FORMAT", "sets the number format"},
    CommandHelp{kCells, "hide rows SPAN", "hides rows: `2:4`, or one row `3`"},
    CommandHelp{kCells, "hide columns SPAN", "hides columns: `B:C`, or one column `B`"},
    CommandHelp{kCells, "columns SPAN",
                "one line per column: `B width=8.38 hidden=false`"},
    CommandHelp{kCells, "unmerge REF", "undoes merged areas"},
    CommandHelp{kCells, "fill SOURCE DESTINATION",
                "the fill handle dragged from SOURCE over DESTINATION: custom lists continue "
                "(and wrap), numbers go on by their step, other values are copied"},
    CommandHelp{kCells, "select REF", "selects (several areas allowed) and raises the selection change"},
    CommandHelp{kCells, "selection", "the sheet and address of the selection"},
    CommandHelp{kCells, "follow REF",
                "follows the cell's link as a click would: activates and selects its target and "
                "prints the new selection, or prints `no link at A1` and moves nothing"},
    CommandHelp{kCells, "print REF",
                "displayed texts, one row a line, cells separated by a tab"},
    CommandHelp{kCells, "values REF",
                "typed values: numbers, JSON-quoted texts, `TRUE`/`FALSE`, error values, "
                "`date:SERIAL`, `_`"},
    CommandHelp{kCells, "inspect REF",
                "one JSON object per cell: value, type, text, number format, alignment, fill "
                "and font colours, font, borders, merge area, link, conditional formats, hidden "
                "row/column"},
    CommandHelp{kCells, "borders REF",
                "one line per cell that has a border: the edges by line style, the diagonals "
                "(`down`, `up`) by line style, weight and colour index"},
    CommandHelp{kCells, "names", "defined names"},
    CommandHelp{kCells, "lists",
                "custom lists, one a line (number, length, items; a long one abridged)"},
    CommandHelp{kCells, "conditions",
                "the active sheet's conditional formats, one a line in priority order: type, "
                "formula, fill colour index, the cells it covers, and the owner tag of one that "
                "a tool added"},
    CommandHelp{kCells, "condition REF FORMULA COLORINDEX",
                "adds a conditional format of the person's own: an expression with a fill "
                "colour"},

    CommandHelp{kZestra, "window",
                "the window: `visible=A1:M30 scroll=A1 freeze=D2` (`freeze=none` when not frozen)"},
    CommandHelp{kZestra, "window ROWS COLUMNS", "sets the window's visible size"},
    CommandHelp{kZestra, "scroll ROW COLUMN", "sets the window's scroll position"},
    CommandHelp{kZestra, "clock DATE [TIME]",
                "fixes the date and time the host and the tools see (`2024-02-29 13:45`)"},
    CommandHelp{kZestra, "menu",
                "the worksheet menu bar and the cell menu as a tree: captions, keys, face ids, "
                "`----` for a group line"},
    CommandHelp{kZestra, "controls POPUP",
                "one JSON object per control of a popup or a command bar: caption, key, "
                "tooltip, style, face id, begin-group, enabled, visible"},
    CommandHelp{kZestra, "click TEXT",
                "clicks the menu entry whose caption (with or without its `(&X)` part) or "
                "action key is TEXT; when none is, suggests the nearest"},
    CommandHelp{kZestra, "disconnect", "disconnects Zestra while the host keeps running"},
    CommandHelp{kZestra, "connect", "connects Zestra again"},
    CommandHelp{kZestra, "answer TOKEN...",
                "queues answers for the next boxes and prompts: `ok`, `cancel`, `yes`, `no`, "
                "`\"text\"`, `range:REF`, `folder:PATH`"},
    CommandHelp{kZestra, "dialog", "the topmost open dialog's controls and their state"},
    CommandHelp{kZestra, "set CONTROL VALUE", "sets a text or a value, firing the events"},
    CommandHelp{kZestra, "set LIST[INDEX] TICK", "ticks (`TRUE`) or clears (`FALSE`) a list entry"},
    CommandHelp{kZestra, "press CONTROL", "clicks a control"},
    CommandHelp{kZestra, "hover CONTROL",
                "moves the mouse over an image, or, given the dialog's own name, over its bare "
                "background"},
    CommandHelp{kZestra, "close", "closes the dialog"},
    CommandHelp{kZestra, "help [COMMAND]", "every command, or what one command takes and does"},
    CommandHelp{kZestra, "quit", "ends the run"},
};

}  // namespace

// The span points into the constant array, which lives as long as the program, so callers may keep
// it.
std::span<const CommandHelp> CommandHelps() { return kHelps; }

// Returns a view into the usage text, not a copy. For rows of the table that text is a string
// literal, so the view does not expire.
std::string_view CommandWord(const CommandHelp& help) {
    std::string_view usage = help.usage;
    // For `put REF TOKEN...` the space is at 3 and the result is `put`. A usage without a space,
    // such as `sheets`, makes find return npos, and substr then takes the whole text.
    return usage.substr(0, usage.find(' '));
}

// Matches whole words with their letter case, so neither `Put` nor `pu` finds anything.
// Session::Help takes the empty result as the sign of an unknown command.
std::string UsageOf(std::string_view word) {
    std::string out;
    for (const auto& h : kHelps) {
        if (CommandWord(h) != word) continue;
        // The bar goes in front of every match but the first: `window` gives `window | window ROWS
        // COLUMNS`, and `sheets` gives just `sheets`.
        if (!out.empty()) out += " | ";
        out += h.usage;
    }
    return out;
}

std::vector<std::string> CommandWords() {
    std::vector<std::string> words;
    for (const auto& h : kHelps) {
        std::string w(CommandWord(h));
        // Looking at the last kept word is enough while a command's usages are adjacent: `hide
        // rows SPAN` adds `hide`, and `hide columns SPAN` then adds nothing. The empty test comes
        // first because back() on an empty vector is undefined.
        if (words.empty() || words.back() != w) words.push_back(w);
    }
    return words;
}

}  // namespace console
