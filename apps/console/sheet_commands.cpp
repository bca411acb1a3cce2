// The console's workbook, sheet and cell commands.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "console.h"
#include "host/address.h"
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
        throw LineError("usage: add worksheet NAME | add chart NAME");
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
        if (!s.IsChart() && s.ProtectContents()) out_ << " protected";
        out_ << '\n';
    }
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
    if (a.size() < 3) throw LineError("usage: put REF TOKEN...");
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

void Session::ListNames() {
    auto names = app_.ActiveWorkbook().Names();
    for (int i = 1; i <= names.Count(); ++i) {
        auto n = names.Item(i);
        out_ << n.GetName() << ' ' << n.RefersTo() << (n.Visible() ? "" : " hidden") << '\n';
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

int Field(const std::string& s, size_t& pos, char sep, bool last) {
    size_t end = last ? s.size() : s.find(sep, pos);
    if (end == std::string::npos || end == pos) throw LineError("bad date or time: " + s);
    std::string part = s.substr(pos, end - pos);
    for (char c : part)
        if (c < '0' || c > '9') throw LineError("bad date or time: " + s);
    pos = end + 1;
    return std::stoi(part);
}

}  // namespace

void Session::Clock(const std::vector<Token>& a) {
    if (a.size() < 2 || a.size() > 3) throw LineError("usage: clock YYYY-MM-DD [HH:MM[:SS]]");
    size_t pos = 0;
    const std::string& d = a[1].text;
    int y = Field(d, pos, '-', false), m = Field(d, pos, '-', false), day = Field(d, pos, '-', true);
    if (m < 1 || m > 12 || day < 1 || day > 31) throw LineError("bad date: " + d);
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

}  // namespace console
