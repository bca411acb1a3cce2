/*
 * Turns what a tool names, be it the active object, an address or an expression, into handles on
 * shared sheet data, and switches the screen and calculation modes. Lookups without a sheet of
 * their own start from the weak activeBook_ and go on to that workbook's active sheet. Evaluate
 * tries the cheap readings first: arithmetic, then an evident formula, then a defined name, then
 * an address, and whatever is left goes to the calculation model. SetCalculation brings every book
 * in books_ up to date when the mode changes, and the destructor cuts those same books loose from
 * the host.
 */
#include "host/application.h"

#include <algorithm>

#include "host/address.h"
#include "host/calc/arithmetic.h"
#include "host/calc_model.h"
#include "host/format/format_cache.h"
#include "host/host_clock.h"
#include "host/internal/application_access.h"
#include "host/model.h"
#include "host/mutation.h"
#include "host/names_compare.h"
#include "runtime/clock.h"
#include "runtime/error.h"
#include "runtime/text.h"

namespace host {

using runtime::Raise;
namespace err = runtime::err;

Application::Application() : Application(runtime::Clock()) {}

// The clock is copied, so the caller's own may go away. calc_ receives *this during construction;
// it is declared last, so the clock and the format cache already exist when its constructor runs.
Application::Application(const runtime::Clock& clock)
    : clock_(std::make_unique<runtime::Clock>(clock)),
      formatCodes_(std::make_unique<format::FormatCache>()),
      calc_(std::make_unique<CalcModel>(*this)) {}

calc::Engine& Application::CalcEngine() const { return calc_->Engine(); }

Application::~Application() {
    // Handles that outlive the host see closed workbooks and deleted sheets.
    for (auto& book : books_) {
        // ClockOf tests both links, so a sheet that a handle keeps alive past this point gets
        // ObjectRequired there instead of a pointer to a destroyed book or host.
        for (auto& sheet : book->sheets) sheet->book = nullptr;
        book->app = nullptr;
    }
}

host::Workbook Application::ActiveWorkbook() const {
    // The pointer is weak, so a workbook whose data is gone counts the same as none open.
    auto book = activeBook_.lock();
    if (!book) Raise(err::ObjectVariableNotSet);
    return host::Workbook(book);
}

host::Worksheet Application::ActiveSheet() const { return ActiveWorkbook().ActiveSheet(); }

host::Window Application::ActiveWindow() const { return ActiveWorkbook().Window(); }

host::Range Application::ActiveCell() const {
    auto sheet = ActiveSheet().Data();
    if (sheet->kind == SheetKind::Chart) Raise(err::ObjectVariableNotSet);
    return host::Range(sheet, Rect::Cell(sheet->view.activeRow, sheet->view.activeColumn));
}

host::Range Application::Selection() const {
    // A selected shape is refused before the active sheet is looked up, and a chart sheet is
    // refused too, because its type name is "ChartArea".
    if (SelectionTypeName() != "Range")
        Raise(runtime::err::NotSupported);
    auto sheet = ActiveSheet().Data();
    return host::Range(sheet, sheet->view.selection);
}

std::string Application::SelectionTypeName() const {
    if (shapeSelection_) return *shapeSelection_;
    if (ActiveSheet().IsChart()) return "ChartArea";
    return "Range";
}

void Application::SelectShape(const std::string& typeName) {
    // An empty name ends the shape selection, so SelectionTypeName() goes back to judging by the
    // active sheet.
    if (typeName.empty())
        shapeSelection_.reset();
    else
        shapeSelection_ = typeName;
}

host::Range Application::Range(std::string_view address) const {
    if (auto area = ParsePlainArea(address)) {
        // One area of the active sheet, the way tools name cells in loops: no list to build.
        auto book = activeBook_.lock();
        // This path goes round ActiveWorkbook() to save a handle, so it has to repeat the check
        // for no open workbook.
        if (!book) Raise(err::ObjectVariableNotSet);
        auto sheet = book->active.lock();
        if (!sheet) Raise(err::ObjectVariableNotSet);
        mutate::CheckAlive(*sheet);
        return host::Range(std::move(sheet), *area);
    }
    auto parsed = ParseAddress(address);
    if (!parsed) Raise(err::Application, "Method 'Range' of object '_Global' failed");
    if (parsed->sheet) {
        // The sheet is sought in the active workbook only. An unknown sheet raises the same error
        // as an address that does not parse.
        auto sheet = ActiveWorkbook().Sheets().Find(*parsed->sheet);
        if (!sheet) Raise(err::Application, "Method 'Range' of object '_Global' failed");
        return host::Range(sheet->Data(), parsed->areas);
    }
    return host::Range(ActiveSheet().Data(), parsed->areas);
}

host::Range Application::Range(const host::Range& cell1, const host::Range& cell2) const {
    // The sheet of cell1 decides where the range lies, whichever sheet is active.
    return cell1.Parent().Range(cell1, cell2);
}

host::Range Application::Cells() const { return ActiveSheet().Cells(); }
host::Range Application::Cells(int row, int column) const { return ActiveSheet().Cells(row, column); }
host::Range Application::Rows() const { return ActiveSheet().Rows(); }
host::Range Application::Columns() const { return ActiveSheet().Columns(); }
host::Sheets Application::Sheets() const { return ActiveWorkbook().Sheets(); }
host::Sheets Application::Worksheets() const { return ActiveWorkbook().Worksheets(); }

void Application::SetScreenUpdating(bool on) {
    const bool resumed = on && !screenUpdating_;
    // Set before the event, so a handler that reads ScreenUpdating() already sees true. Switching
    // on what is already on raises nothing.
    screenUpdating_ = on;
    if (resumed) ScreenRefresh.Raise();
}

void Application::SetCalculation(int mode) {
    if (mode != xlCalculationAutomatic && mode != xlCalculationManual &&
        mode != xlCalculationSemiautomatic)
        Raise(err::Application);
    // Taken before calculation_ is overwritten. Semiautomatic counts as not automatic here, so
    // going from it to automatic recalculates, while manual to semiautomatic does neither step.
    const bool resumed = mode == xlCalculationAutomatic && calculation_ != xlCalculationAutomatic;
    // Leaving automatic: what it noted and has not followed yet is followed now, so that the
    // values stand as they were when calculation stopped.
    if (mode != xlCalculationAutomatic && calculation_ == xlCalculationAutomatic)
        for (auto& book : books_) calc_->Engine().Settle(*book);
    // Assigned between the two loops: Settle runs while Calculation() still reports automatic, and
    // Recalculate runs once it reports automatic again.
    calculation_ = mode;
    // Back to automatic: whatever changed meanwhile is brought up to date.
    if (resumed)
        for (auto& book : books_) calc_->Engine().Recalculate(*book);
}

std::optional<host::Range> Application::Intersect(const host::Range& a,
                                                  const host::Range& b) const {
    if (!a.SameSheet(b)) Raise(err::Application, "Method 'Intersect' of object '_Application' failed");
    std::vector<Rect> out;
    const auto bAreas = b.AreaRects();
    // Each area of a is cut with each area of b, and the pieces follow the order of a's areas:
    // A1:B2,D1:D4 with A2:D2 gives A2:B2, then D2.
    for (const Rect& x : a.AreaRects()) {
        for (const Rect& y : bAreas)
            if (auto piece = host::Intersection(x, y)) out.push_back(*piece);
    }
    // No common cell is an ordinary outcome, so it gives nothing rather than an error.
    if (out.empty()) return std::nullopt;
    return host::Range(a.Sheet(), out);
}

host::Range Application::Union(const host::Range& a, const host::Range& b) const {
    if (!a.SameSheet(b)) Raise(err::Application, "Method 'Union' of object '_Application' failed");
    a.Sheet();
    return a.Appended(b);
}

Evaluation Application::Evaluate(std::string_view expression) const {
    return EvaluateOn(ActiveSheet(), expression);
}

namespace {

// A text that can be neither a defined name nor an address: it holds an operator or a
// parenthesis, or starts with a digit without a ":" (as "1:3" would). Quotes and "!" may
// belong to a sheet name, so such texts take the full path. The amount tools evaluate
// arithmetic texts by the hundred thousand; they skip the name and address look-ups.
bool PlainFormulaText(std::string_view text) {
    // An empty text has no front() for the test at the end, and it does not look like a formula.
    if (text.empty()) return false;
    bool op = false, colon = false;
    for (char c : text) {
        switch (c) {
            // Returns at once, whatever operators came before or follow: Sheet1!A1+1 gives false
            // and still reaches the engine after the look-ups.
            case '!': case '\'': return false;
            case ':': colon = true; break;
            case '+': case '-': case '*': case '/': case '^': case '&': case '=': case '<':
            case '>': case '%': case '(': case ')': case '"': case '{': case '}': op = true; break;
            default: break;
        }
    }
    // A1:A3*2 is true through its operator, and 2x through its leading digit. 1:3 is false because
    // of the colon, and a bare word such as Total is false because neither test holds.
    return op || (text.front() >= '0' && text.front() <= '9' && !colon);
}

}  // namespace

Evaluation Application::EvaluateOn(const host::Worksheet& context,
                                   std::string_view expression) const {
    // The host evaluates at most 255 characters; a longer text gives #VALUE!.
    if (expression.size() > 255 && runtime::Len(expression) > 255)
        return Evaluation{std::nullopt, runtime::ErrorValue::Value};
    std::string_view text = expression;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // One equals sign goes, after the outer spaces, so " =A1 " is read as the address A1.
    if (!text.empty() && text.front() == '=') text.remove_prefix(1);
    // Plain arithmetic is neither a name nor an address and needs no sheet: the engine would
    // take the same short way for it.
    if (auto plain = calc::EvaluateArithmetic(text)) return Evaluation{std::nullopt, *plain};
    if (PlainFormulaText(text)) return calc_->Evaluate(context, text);
    const auto& sheet = context.Data();
    WorkbookData& book = *sheet->book;
    // Names come from the workbook of the context sheet, which need not be the active one, and are
    // tried before addresses.
    if (auto name = host::Names(book.shared_from_this()).Find(text)) {
        // Only a definition that mentions a sheet is tried as a range. A name for a constant, say
        // =5, falls through to the calculation model at the end.
        if (name->RefersTo().find('!') != std::string::npos) {
            try {
                return Evaluation{name->RefersToRange(), {}};
            } catch (const runtime::Error&) {
                return Evaluation{std::nullopt, runtime::ErrorValue::Ref};
            }
        }
    }
    if (auto parsed = ParseAddress(text)) {
        std::shared_ptr<SheetData> target = sheet;
        if (parsed->sheet) {
            // Cleared first, so that a sheet name matching nothing leaves target null and gives
            // #REF! instead of quietly using the context sheet.
            target.reset();
            for (const auto& s : book.sheets)
                if (SameName(s->name, *parsed->sheet)) target = s;
        }
        if (target) return Evaluation{host::Range(target, parsed->areas), {}};
        return Evaluation{std::nullopt, runtime::ErrorValue::Ref};
    }
    return calc_->Evaluate(context, text);
}

runtime::Variant Application::Text(const runtime::Variant& value, const std::string& format) const {
    try {
        return WorksheetFunction().Text(value, format);
    } catch (const runtime::Error&) {
        // Whatever error was raised, the caller sees #VALUE!.
        return runtime::ErrorValue::Value;
    }
}

bool Application::ConfirmAlert(const std::string& message) const {
    // With alerts off, or with no front end to ask, the answer is yes and the step goes ahead.
    if (!displayAlerts_ || !alertHandler_) return true;
    return alertHandler_(message);
}

const runtime::Clock& ClockOf(const SheetData& sheet) {
    if (!sheet.book || !sheet.book->app) Raise(err::ObjectRequired);
    return sheet.book->app->Clock();
}

namespace format {
const FormatCache& FormatCodesOf(const Application& app) {
    return internal::ApplicationAccess::FormatCodes(app);
}
}  // namespace format

}  // namespace host
