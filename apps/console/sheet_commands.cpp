// The console's workbook, sheet and cell commands.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>

#include "command_table.h"
#include "console.h"
#include "host/address.h"
#include "host/cell_format.h"
#include "host/format_conditions.h"
#include "host/hyperlinks.h"
#include "runtime/clock.h"
#include "runtime/dates.h"
#include "runtime/error.h"
#include "ui/json_text.h"

namespace console {

std::string NumberText(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", d);
    return buf;
}

std::string TypedValue(const runtime::Variant& v) {
    switch (v.type()) {
        case runtime::Variant::Type::Empty: return "_";
        case runtime::Variant::Type::Number: return NumberText(v.AsNumber());
        case runtime::Variant::Type::Text: return ui::JsonQuote(v.AsText());
        case runtime::Variant::Type::Boolean: return v.AsBoolean() ? "TRUE" : "FALSE";
        case runtime::Variant::Type::Date: return "date:" + NumberText(v.AsNumber());
        case runtime::Variant::Type::Error: return std::string(runtime::ErrorText(v.AsError()));
        case runtime::Variant::Type::Array: break;
    }
    return "?";
}

void Session::AddSheet(const std::vector<Token>& a) {
    if (a.size() != 3 || (a[1].text != "worksheet" && a[1].text != "chart"))
        throw LineError("usage: " + UsageOf("add"));
    auto sheets = app_.ActiveWorkbook().Sheets();
    host::SheetAddOptions options;
    options.After = sheets.Item(sheets.Count());
    options.Type = a[1].text == "chart" ? host::xlChart : host::xlWorksheet;
    auto sheet = sheets.Add(options);
    sheet.SetName(a[2].text);
}

void Session::ListSheets() {
    for (const auto& s : app_.ActiveWorkbook().Sheets().All()) {
        out_ << s.Index() << ' ' << s.Name() << ' ' << (s.IsChart() ? "chart" : "worksheet");
        if (s.ProtectContents()) out_ << " protected";
        out_ << '\n';
    }
}

void Session::Book(const std::vector<Token>& a) {
    if (a.size() > 2 || (a.size() == 2 && a[1].text != "saved"))
        throw LineError("usage: " + UsageOf("book"));
    host::Workbook book = app_.ActiveWorkbook();
    if (a.size() == 2) book.SetSaved(true);
    out_ << "book " << book.Name() << " dirty=" << (book.Saved() ? "false" : "true")
         << " changes=" << book.ChangeCount() << '\n';
}

void Session::Calculation(const std::vector<Token>& a) {
    if (a.size() != 2 || (a[1].text != "automatic" && a[1].text != "manual"))
        throw LineError("usage: " + UsageOf("calculation"));
    app_.SetCalculation(a[1].text == "automatic" ? host::xlCalculationAutomatic
                                                 : host::xlCalculationManual);
}

namespace {

// A bare token as the value it stands for; formulas are reported by the caller.
runtime::Variant BareValue(const std::string& t) {
    if (t == "_") return {};
    if (t == "TRUE" || t == "true") return true;
    if (t == "FALSE" || t == "false") return false;
    runtime::ErrorValue e;
    if (runtime::ParseErrorText(t, e)) return e;
    char* end = nullptr;
    double d = std::strtod(t.c_str(), &end);
    if (!t.empty() && end == t.c_str() + t.size() && std::isfinite(d)) return d;
    throw LineError("not a value: " + t + " (texts are written as \"quoted\" strings)");
}

}  // namespace

void Session::Put(const std::vector<Token>& a) {
    if (a.size() < 3) throw LineError("usage: " + UsageOf("put"));
    host::Range target = Ref(a[1].text);
    size_t tokens = a.size() - 2;
    if (tokens != 1 && int64_t(tokens) != target.CountLarge())
        throw LineError("put: " + std::to_string(tokens) + " tokens for " +
                        std::to_string(target.CountLarge()) + " cells");
    std::vector<runtime::Variant> values;
    for (size_t i = 2; i < a.size(); ++i) {
        const Token& t = a[i];
        // A formula and a quoted text are typed the way a person types them: the host reads
        // "=..." as a formula, "12.5" as a number and "'12.5" as the text 12.5.
        if (t.quoted || t.text.starts_with("=")) values.emplace_back(t.text);
        else values.push_back(BareValue(t.text));
    }
    size_t i = 0;
    for (host::Range cell : target) {
        cell.SetValue(values[values.size() == 1 ? 0 : i]);
        ++i;
    }
}

void Session::Print(const std::string& ref, bool typed) {
    host::Range r = Ref(ref);
    for (const host::Range& area : r.Areas()) {
        host::Rect rect = area.FirstArea();
        if (rect.CellCount() > 100000) throw LineError("print: range too large: " + ref);
        for (int row = rect.row1; row <= rect.row2; ++row) {
            for (int col = rect.column1; col <= rect.column2; ++col) {
                if (col > rect.column1) out_ << '\t';
                auto cell = area.Cells(row - rect.row1 + 1, col - rect.column1 + 1);
                out_ << (typed ? TypedValue(cell.Value()) : cell.Text());
            }
            out_ << '\n';
        }
    }
}

namespace {

std::string JsonValue(const runtime::Variant& v) {
    switch (v.type()) {
        case runtime::Variant::Type::Empty: return "null";
        case runtime::Variant::Type::Number:
        case runtime::Variant::Type::Date: return NumberText(v.AsNumber());
        case runtime::Variant::Type::Text: return ui::JsonQuote(v.AsText());
        case runtime::Variant::Type::Boolean: return v.AsBoolean() ? "true" : "false";
        case runtime::Variant::Type::Error: return ui::JsonQuote(runtime::ErrorText(v.AsError()));
        case runtime::Variant::Type::Array: break;
    }
    return "null";
}

const char* TypeName(const runtime::Variant& v) {
    switch (v.type()) {
        case runtime::Variant::Type::Empty: return "empty";
        case runtime::Variant::Type::Number: return "number";
        case runtime::Variant::Type::Text: return "text";
        case runtime::Variant::Type::Boolean: return "boolean";
        case runtime::Variant::Type::Date: return "date";
        case runtime::Variant::Type::Error: return "error";
        case runtime::Variant::Type::Array: break;
    }
    return "array";
}

// The hyperlink anchored at the cell, as JSON, or null.
std::string LinkOf(const host::Range& cell) {
    auto links = cell.Worksheet().Hyperlinks();
    for (int i = 1; i <= links.Count(); ++i) {
        auto link = links.Item(i);
        auto anchor = link.Range();
        if (anchor.Row() == cell.Row() && anchor.Column() == cell.Column())
            return "{\"address\":" + ui::JsonQuote(link.Address()) +
                   ",\"subAddress\":" + ui::JsonQuote(link.SubAddress()) +
                   ",\"screenTip\":" + ui::JsonQuote(link.ScreenTip()) +
                   ",\"textToDisplay\":" + ui::JsonQuote(link.TextToDisplay()) + "}";
    }
    return "null";
}

}  // namespace

void Session::Inspect(const std::string& ref) {
    host::Range r = Ref(ref);
    if (r.CountLarge() > 10000) throw LineError("inspect: range too large: " + ref);
    for (host::Range cell : r) {
        auto v = cell.Value();
        out_ << "{\"cell\":" << ui::JsonQuote(cell.Address(false, false))
             << ",\"type\":\"" << TypeName(v) << "\",\"value\":" << JsonValue(v)
             << ",\"formula\":" << (cell.HasFormula() ? ui::JsonQuote(cell.Formula().AsText()) : "null")
             << ",\"array\":" << (cell.HasArray() ? ui::JsonQuote(cell.CurrentArray().Address(false, false)) : "null")
             << ",\"text\":" << ui::JsonQuote(cell.Text())
             << ",\"numberFormat\":" << ui::JsonQuote(cell.NumberFormat())
             << ",\"horizontalAlignment\":" << cell.HorizontalAlignment()
             << ",\"verticalAlignment\":" << cell.VerticalAlignment()
             << ",\"interiorColorIndex\":" << cell.Interior().ColorIndex()
             << ",\"font\":{\"name\":" << ui::JsonQuote(cell.Font().Name())
             << ",\"size\":" << NumberText(cell.Font().Size())
             << ",\"bold\":" << (cell.Font().Bold() ? "true" : "false")
             << ",\"colorIndex\":" << cell.Font().ColorIndex() << "}"
             << ",\"borders\":[";
        for (int edge = 7; edge <= 10; ++edge)  // left, top, bottom, right
            out_ << (edge > 7 ? "," : "") << cell.Borders(edge).LineStyle();
        out_ << "],\"mergeArea\":" << ui::JsonQuote(cell.MergeArea().Address(false, false))
             << ",\"link\":" << LinkOf(cell)
             << ",\"formatConditions\":" << cell.FormatConditions().Count()
             << ",\"rowHidden\":" << (cell.EntireRow().Hidden() ? "true" : "false")
             << ",\"columnHidden\":" << (cell.EntireColumn().Hidden() ? "true" : "false") << "}\n";
    }
}

// One line a cell that has a border drawn: the edges by their line style, the diagonals by
// line style, weight and colour index.
void Session::PrintBorders(const std::string& ref) {
    host::Range r = Ref(ref);
    if (r.CountLarge() > 10000) throw LineError("borders: range too large: " + ref);
    static const std::pair<int, const char*> kSides[] = {
        {7, "left"}, {8, "top"}, {9, "bottom"}, {10, "right"}, {5, "down"}, {6, "up"}};
    for (host::Range cell : r) {
        std::string line;
        for (const auto& [index, name] : kSides) {
            const host::Border b = cell.Borders(index);
            if (b.LineStyle() == host::xlLineStyleNone) continue;
            line += std::string(" ") + name + "=" + std::to_string(b.LineStyle());
            if (index <= 6) line += "/" + std::to_string(b.Weight()) + "/" + std::to_string(b.ColorIndex());
        }
        if (!line.empty()) out_ << cell.Address(false, false) << line << '\n';
    }
}

void Session::ListNames() {
    auto names = app_.ActiveWorkbook().Names();
    for (int i = 1; i <= names.Count(); ++i) {
        auto n = names.Item(i);
        out_ << n.GetName() << ' ' << n.RefersTo() << (n.Visible() ? "" : " hidden") << '\n';
    }
}

// One line a condition of the active sheet, in priority order: type, formula, fill colour,
// the cells it covers and, for a condition a tool added, the tool's tag.
void Session::ListConditions() {
    auto conditions = app_.ActiveSheet().Cells().FormatConditions();
    for (int i = 1; i <= conditions.Count(); ++i) {
        auto c = conditions.Item(i);
        out_ << i << " type=" << c.Type() << ' ' << ui::JsonQuote(c.Formula1())
             << " interior=" << c.Interior().ColorIndex() << " at "
             << c.AppliesTo().Address(false, false);
        if (!c.Owner().empty()) out_ << " owner=" << ui::JsonQuote(c.Owner());
        out_ << '\n';
    }
}

// One line a list: its number, its length and its items; a long list shows its first four
// items and its last.
void Session::ListCustomLists() {
    for (int i = 1; i <= app_.CustomListCount(); ++i) {
        std::vector<std::string> items = app_.GetCustomListContents(i);
        out_ << i << ' ' << items.size() << ':';
        for (size_t k = 0; k < items.size(); ++k) {
            if (items.size() > 8 && k == 4) {
                out_ << " ...";
                k = items.size() - 1;
            }
            out_ << ' ' << items[k];
        }
        out_ << '\n';
    }
}

void Session::Select(const std::string& ref) { Ref(ref).Select(); }

void Session::PrintSelection() {
    auto sel = app_.Selection();
    out_ << sel.Worksheet().Name() << ' ' << sel.Address() << '\n';
}

namespace {

// A run of digits between separators; anything else is not a date or time.
int Field(const std::string& s, size_t& pos, char sep, bool last) {
    size_t end = last ? s.size() : s.find(sep, pos);
    if (end == std::string::npos || end == pos || end - pos > 9)
        throw LineError("bad date or time: " + s);
    std::string part = s.substr(pos, end - pos);
    for (char c : part)
        if (c < '0' || c > '9') throw LineError("bad date or time: " + s);
    pos = end + 1;
    return std::stoi(part);
}

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

}  // namespace

void Session::Clock(const std::vector<Token>& a) {
    if (a.size() < 2 || a.size() > 3) throw LineError("usage: " + UsageOf("clock"));
    size_t pos = 0;
    const std::string& d = a[1].text;
    int y = Field(d, pos, '-', false), m = Field(d, pos, '-', false), day = Field(d, pos, '-', true);
    // The host's dates run from 1900 to 9999; an impossible day is refused, not rolled over.
    if (y < 1900 || y > 9999 || m < 1 || m > 12 || day < 1 || day > DaysInMonth(y, m))
        throw LineError("bad date: " + d);
    double serial = runtime::DateSerial(y, m, day);
    if (a.size() == 3) {
        const std::string& t = a[2].text;
        pos = 0;
        bool hasSeconds = std::count(t.begin(), t.end(), ':') == 2;
        int h = Field(t, pos, ':', false);
        int mi = Field(t, pos, ':', !hasSeconds);
        int s = hasSeconds ? Field(t, pos, ':', true) : 0;
        if (h > 23 || mi > 59 || s > 59) throw LineError("bad time: " + t);
        serial += (h * 3600 + mi * 60 + s) / 86400.0;
    }
    app_.Clock().SetFixed(serial);
}

namespace {

// "3" or "2:4" for rows, "B" or "B:C" for columns: a span of the kind asked, else nothing.
std::optional<std::string> SpanOf(const std::string& text, bool rows) {
    const std::string span = text.find(':') == std::string::npos ? text + ":" + text : text;
    const size_t colon = span.find(':');
    if (span.find(':', colon + 1) != std::string::npos) return std::nullopt;
    for (const std::string& end : {span.substr(0, colon), span.substr(colon + 1)}) {
        if (end.empty()) return std::nullopt;
        for (char c : end) {
            const bool digit = c >= '0' && c <= '9';
            const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            if (rows ? !digit : !letter) return std::nullopt;
        }
    }
    if (!host::ParseAddress(span)) return std::nullopt;
    return span;
}

std::string WidthText(double width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", width);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

void Session::Hide(const std::string& kind, const std::string& span) {
    if (kind != "rows" && kind != "columns") throw LineError("usage: " + UsageOf("hide"));
    const bool rows = kind == "rows";
    auto checked = SpanOf(span, rows);
    if (!checked)
        throw LineError("not a span of " + kind + ": " + span + (rows ? " (rows: 3 or 2:4)" : " (columns: B or B:C)"));
    if (rows) Ref(*checked).EntireRow().SetHidden(true);
    else Ref(*checked).EntireColumn().SetHidden(true);
}

void Session::ListColumns(const std::string& span) {
    auto checked = SpanOf(span, false);
    if (!checked) throw LineError("not a span of columns: " + span + " (B or B:C)");
    host::Range columns = Ref(*checked);
    const host::Rect area = columns.FirstArea();
    for (int c = area.column1; c <= area.column2; ++c) {
        host::Range column = app_.ActiveSheet().Columns(c);
        out_ << host::ColumnLetters(c) << " width=" << WidthText(column.ColumnWidth())
             << " hidden=" << (column.Hidden() ? "true" : "false") << '\n';
    }
}

void Session::PrintWindow() {
    auto window = app_.ActiveWindow();
    out_ << "visible=" << window.VisibleRange().Address(false, false)
         << " scroll=" << host::ColumnLetters(window.ScrollColumn()) << window.ScrollRow()
         << " freeze=";
    if (window.FreezePanes())
        out_ << host::ColumnLetters(window.SplitColumn() + 1) << window.SplitRow() + 1;
    else
        out_ << "none";
    out_ << '\n';
}

void Session::Follow(const std::string& ref) {
    host::Range cell = Ref(ref).Cells(1);
    auto links = cell.Worksheet().Hyperlinks();
    for (int i = 1; i <= links.Count(); ++i) {
        auto link = links.Item(i);
        if (link.Range().Address() != cell.Address()) continue;
        if (!link.Address().empty()) {
            // A file or a web page: the console opens nothing outside the workbook.
            out_ << "link at " << cell.Address(false, false) << " opens "
                 << ui::JsonQuote(link.Address()) << " outside the workbook\n";
            return;
        }
        const std::string sub = link.SubAddress();
        auto parsed = host::ParseAddress(sub);
        if (!parsed) throw LineError("the link at " + cell.Address(false, false) +
                                     " points at no cell: " + ui::JsonQuote(sub));
        host::Range target = parsed->sheet ? SheetNamed(*parsed->sheet).Range(sub.substr(sub.rfind('!') + 1))
                                           : cell.Worksheet().Range(sub);
        target.Worksheet().Activate();
        target.Select();
        PrintSelection();
        return;
    }
    out_ << "no link at " << cell.Address(false, false) << '\n';
}

}  // namespace console
