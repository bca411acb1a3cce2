/*
 * Carries out one run of a dialog that inserts blank worksheets or copies of the active sheet. A
 * click on the orange image hides the form, records the active sheet's name, checks the typed
 * count and picks one of four routines from the option buttons. The two cell-driven routines first
 * get their names from a range prompt and stop if it yields none. Host calls mostly run as
 * separate guarded steps, so one refusal does not end the run. The finishing routines then select
 * the starting sheet again, unload the form and turn screen updating back on.
 */
#include "navigation/batch_sheets.h"

#include <cmath>

#include "host/application.h"
#include "runtime/error.h"
#include "runtime/numeric.h"
#include "tool/context.h"

namespace navigation {

using runtime::TryStep;

namespace {

// The system colour of buttons (vbButtonFace), which the option buttons keep.
constexpr long kButtonFace = 0x8000000F;
// The message text below spells out the same limit, so the two must change together.
constexpr int kMostSheetsAtOnce = 255;

constexpr const char* kCountMessage = "一次插入工作表数不可大于255个。";
constexpr const char* kCountTitle = "【友情提示】";
constexpr const char* kEmptyCellMessage = "不能选择空白单元格！";

// The selection's address when it is cells, else "A1": what the range prompt offers.
std::string DefaultRangeText(host::Application& app) {
    // The fallback is set before the guarded step, so a selection that cannot be read also gives
    // "A1".
    std::string text = "A1";
    TryStep([&] {
        if (app.SelectionTypeName() == "Range") text = app.Selection().Address();
    });
    return text;
}

}  // namespace

// Emptiness and IsNumeric are tested before the conversion, so CDbl only sees text that reads as a
// number. "12" gives 12; "2.5" fails because its floor is 2; "0" and "256" fall outside the range.
// The range test also comes before the cast to int, which therefore cannot overflow.
std::optional<int> SheetCount(const std::string& text) {
    runtime::Variant typed(text);
    if (text.empty() || !runtime::IsNumeric(typed)) return std::nullopt;
    double n = runtime::CDbl(typed);
    if (n != std::floor(n) || n < 1 || n > kMostSheetsAtOnce) return std::nullopt;
    return int(n);
}

NEWSHTSS::NEWSHTSS(tool::ToolContext& ctx)
    : ui::UserForm("NEWSHTSS", "新建/复制工作表选项", 250.5, 108), ctx_(ctx) {
    // Option buttons exclude one another within their container, so the three frames give three
    // independent choices: before or after, from cells or by count, new or copy.
    for (ui::OptionButton* o : {&OptionButton1, &OptionButton2}) o->SetContainer("Frame2");
    for (ui::OptionButton* o : {&OptionButton3, &OptionButton4}) o->SetContainer("Frame3");
    for (ui::OptionButton* o : {&OptionButton5, &OptionButton6}) o->SetContainer("Frame4");
    for (ui::OptionButton* o : OptionButtons()) o->SetBackColor(kButtonFace);
    Image2.SetControlTipText("单击执行批量新建！");

    Image1.MouseMove = [this](int, int, double, double) { Image1_MouseMove(); };
    MouseMove = [this](int, int, double, double) { UserForm_MouseMove(); };
    SpinButton1.Change = [this] { SpinButton1_Change(); };
    OptionButton3.Click = [this] { OptionButton3_Click(); };
    OptionButton4.Click = [this] { OptionButton4_Click(); };
    Image2.Click = [this] { Image2_Click(); };
}

// Both images occupy the same rectangle. Moving over Image1 reveals Image2, which alone has the
// click handler, and moving over the bare form hides it again.
void NEWSHTSS::UserForm_Initialize() { Image2.SetVisible(false); }

void NEWSHTSS::ShowCount(bool visible) {
    TextBox1.SetVisible(visible);
    SpinButton1.SetVisible(visible);
    Label3.SetVisible(visible);
}

void NEWSHTSS::Image2_Click() {
    Hide();
    host::Application& app = ctx_.app;
    const std::string defaultRange = DefaultRangeText(app);
    std::string s;
    // The name is taken before any range prompt opens, so the run still refers to this sheet if
    // the person switches to another one while picking cells.
    TryStep([&] { s = app.ActiveSheet().Name(); });
    // Only a whole number from 1 to 255 is a count; the form stays hidden, not closed.
    auto count = SheetCount(TextBox1.Text());
    if (!count) {
        ctx_.prompts.MsgBox(kCountMessage, ui::vbInformation, kCountTitle);
        return;
    }
    const bool byCount = OptionButton4.Value();
    if (OptionButton5.Value()) {
        if (byCount)
            NewByCount(*count, s);
        else
            NewFromCells(defaultRange, s);
    } else {
        if (byCount)
            CopyByCount(*count, s);
        else
            CopyFromCells(DefaultRangeText(app), s);
    }
}

void NEWSHTSS::NewByCount(int count, const std::string& s) {
    host::Application& app = ctx_.app;
    TryStep([&] { app.SetScreenUpdating(false); });
    // The active sheet itself is the insertion point, so that the run lands right next to it
    // even when a chart sheet stands in front of it.
    TryStep([&] {
        host::SheetAddOptions at;
        (After() ? at.After : at.Before) = app.ActiveSheet();
        at.Count = count;
        app.Worksheets().Add(at);
    });
    TryStep([&] { app.SetScreenUpdating(true); });
    FinishNewSheets(s);
}

void NEWSHTSS::NewFromCells(const std::string& defaultRange, const std::string& s) {
    host::Application& app = ctx_.app;
    auto names = PickNames(defaultRange, nullptr);
    if (!names) return;
    // Read once the prompt has closed: the person may have gone to another sheet meanwhile.
    std::optional<host::Worksheet> last;
    TryStep([&] { last = app.ActiveSheet(); });
    // In "before" mode each sheet goes directly in front of `s`, so names A, B end up as A, B, s.
    // In "after" mode each goes behind the one made previously, which keeps the same order.
    for (const std::string& name : *names) {
        // Without an anchor the "after" branch would dereference an empty optional; "before" mode
        // never uses `last`.
        if (After() && !last) break;
        TryStep([&] { app.SetScreenUpdating(false); });
        std::optional<host::Worksheet> added;
        TryStep([&] {
            host::SheetAddOptions at;
            if (After())
                at.After = *last;
            else
                at.Before = app.Sheets().Item(s);
            added = app.Worksheets().Add(at);
        });
        // A failed addition skips its name and leaves `last` on the latest sheet that was made, so
        // the next one still joins the run.
        if (!added) continue;
        if (After()) last = added;
        // A name the host refuses leaves the sheet its default name.
        TryStep([&] { added->SetName(name); });
    }
    FinishNewSheets(s);
}

void NEWSHTSS::CopyByCount(int count, const std::string& s) {
    host::Application& app = ctx_.app;
    TryStep([&] { app.SetScreenUpdating(false); });
    std::optional<host::Worksheet> source;
    TryStep([&] { source = app.Sheets().Item(s); });
    // `last` starts at the source and moves to each new copy in "after" mode. In "before" mode the
    // source itself stays the fixed anchor.
    std::optional<host::Worksheet> last = source;
    for (int i = 0; source && i < count; ++i) {
        auto copy = After() ? CopySheet(*source, std::nullopt, last)
                            : CopySheet(*source, source, std::nullopt);
        if (copy && After()) last = copy;
    }
    TryStep([&] { app.SetScreenUpdating(true); });
    FinishCopies(s);
}

void NEWSHTSS::CopyFromCells(const std::string& defaultRange, const std::string& s) {
    host::Application& app = ctx_.app;
    std::string address;
    auto names = PickNames(defaultRange, &address);
    if (!names) return;
    TryStep([&] { app.SetScreenUpdating(false); });
    std::optional<host::Worksheet> source, anchor;
    TryStep([&] { source = app.Sheets().Item(s); });
    // Read after the prompt has closed, so the copies land beside the sheet active by then, while
    // the source is still looked up by the name taken at the click.
    TryStep([&] { anchor = app.ActiveSheet(); });
    for (const std::string& name : *names) {
        if (!source || !anchor) break;
        auto copy = After() ? CopySheet(*source, std::nullopt, anchor)
                            : CopySheet(*source, anchor, std::nullopt);
        if (!copy) continue;
        if (After()) anchor = copy;
        // The copy keeps everything of its source but the name cells.
        TryStep([&] { copy->Range(address).Clear(); });
        TryStep([&] { copy->SetName(name); });
    }
    FinishCopies(s);
}

std::optional<std::vector<std::string>> NEWSHTSS::PickNames(const std::string& defaultRange,
                                                            std::string* address) {
    auto range = ctx_.prompts.InputBoxRange("请选择区域", "工作表名", defaultRange);
    // Every path that returns nothing has already unloaded the form, so callers just return and
    // skip their finishing routine.
    if (!range) {
        Unload();
        return std::nullopt;
    }
    // Every cell is read before the first sheet is made, so that an empty one refuses the
    // whole range and nothing is left half done.
    std::vector<std::string> names;
    bool readable = TryStep([&] {
        // The address goes back to the caller, which clears the same cells on each copy.
        if (address) *address = range->Address();
        for (const host::Range& cell : *range) {
            if (cell.Value().IsEmpty()) {
                names.clear();
                // This leaves only the guarded step, not PickNames. The step itself has not
                // failed, so it is the emptied list that triggers the refusal below.
                return;
            }
            names.push_back(cell.Text());
        }
    });
    if (!readable || names.empty()) {
        ctx_.prompts.MsgBox(kEmptyCellMessage, ui::vbInformation, tool::kMessageTitle);
        Unload();
        TryStep([&] { ctx_.app.SetScreenUpdating(true); });
        return std::nullopt;
    }
    return names;
}

std::optional<host::Worksheet> NEWSHTSS::CopySheet(const host::Worksheet& source,
                                                   const std::optional<host::Worksheet>& before,
                                                   const std::optional<host::Worksheet>& after) {
    std::optional<host::Worksheet> copy;
    TryStep([&] {
        // The copy is picked up through the active sheet, so nothing may activate another sheet
        // between these two statements. If copying fails, the assignment is skipped and the result
        // stays empty.
        source.Copy(before, after);
        // The host makes the copy the active sheet.
        copy = ctx_.app.ActiveSheet();
    });
    return copy;
}

void NEWSHTSS::FinishNewSheets(const std::string& s) {
    // Adding sheets moves the activation to the new ones; this brings the person back to where the
    // run started.
    TryStep([&] { ctx_.app.Sheets().Item(s).Select(); });
    Unload();
    TryStep([&] { ctx_.app.SetScreenUpdating(true); });
}

void NEWSHTSS::FinishCopies(const std::string& s) {
    TryStep([&] { ctx_.app.Worksheets().Item(s).Select(); });
    Unload();
    TryStep([&] { ctx_.app.SetScreenUpdating(true); });
}

}  // namespace navigation
