// Reading a .xlsx into the host (xlsx.h).

#include <sys/stat.h>

#include <charconv>
#include <cstring>
#include <fstream>
#include <future>
#include <sstream>

#include "host/format/number_format.h"
#include "host/palette.h"
#include "io/condition_operators.h"
#include "io/origin.h"
#include "io/part_names.h"
#include "io/styles_part.h"
#include "io/xlsx.h"
#include "io/xml.h"
#include "runtime/text.h"
#include "runtime/variant.h"

namespace io {
namespace {

using host::exchange::BookImport;

// `why` is a phrase set between "The file is damaged: " and a full stop, so callers pass it
// without an ending of its own.
[[noreturn]] void Corrupt(const std::string& why) {
    throw FileError(FileErrorKind::Corrupt, "The file is damaged: " + why + ".");
}

// Text items spell characters XML cannot hold as _xHHHH_.
std::string Unescape(std::string s) {
    size_t at = s.find("_x");
    if (at == std::string::npos) return s;
    std::string out;
    size_t from = 0;
    // An escape is 7 characters: "_x", four hexadecimal digits and "_". One that does not fit is
    // skipped without moving `from`, so it is copied later as plain text. After a match `at` rests
    // on the closing underscore and the search goes on behind it, so that underscore cannot open
    // the next escape: "_x0041_x0042_" gives "Ax0042_".
    for (; at != std::string::npos; at = s.find("_x", at + 1)) {
        if (at + 7 > s.size() || s[at + 6] != '_') continue;
        unsigned v = 0;
        auto [p, ec] = std::from_chars(s.data() + at + 2, s.data() + at + 6, v, 16);
        if (ec != std::errc() || p != s.data() + at + 6) continue;
        out.append(s, from, at - from);
        runtime::AppendUtf8(out, char32_t(v));
        from = at + 7;
        at += 6;
    }
    out.append(s, from, std::string::npos);
    return out;
}

// from_chars takes neither leading spaces nor a plus sign, so they are removed first. It does not
// depend on the locale. Text that is not a number leaves v at 0, and whatever follows a number is
// ignored, so callers that must refuse bad input check the result's range.
double ToNumber(std::string_view s) {
    double v = 0;
    while (!s.empty() && (s.front() == ' ' || s.front() == '+')) s.remove_prefix(1);
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

bool True(std::string_view v) { return v == "1" || v == "true"; }

// Areas are separated by spaces. One that does not parse or lies off the grid is left out without
// an error, so the list can be empty and callers must allow for that before taking its front.
std::vector<host::Rect> ParseSqref(std::string_view sqref) {
    std::vector<host::Rect> out;
    size_t at = 0;
    while (at < sqref.size()) {
        size_t next = sqref.find(' ', at);
        if (next == std::string_view::npos) next = sqref.size();
        host::Rect r;
        if (next > at &&
            ParseArea(sqref.substr(at, next - at), r.row1, r.column1, r.row2, r.column2) &&
            r.IsOnGrid())
            out.push_back(r);
        at = next + 1;
    }
    return out;
}

struct Loader;

// One worksheet part, streamed: sheetData cell by cell, the other elements of the root as
// small trees.
struct SheetHandler : xml::Handler {
    Loader& loader;
    int sheet;
    SheetOrigin& origin;
    // The path of open elements within `element`, innermost last. The pointers do not own their
    // nodes; they stay valid while children are added because each node is held by its own
    // unique_ptr. The stack is empty while sheetData is read.
    std::vector<xml::Node*> stack;
    std::unique_ptr<xml::Node> element;
    bool inData = false;

    // the cell being read
    int row = 0, column = 0, cellXf = 0, rowXf = -1;
    // Reused from cell to cell. The value, formula and inline text are cleared when a cell starts;
    // the three formula attributes are not, and mean something only while hasF is set.
    std::string type, value, formula, formulaType, formulaRef, formulaSi, inlineText;
    bool inV = false, inF = false, inIs = false, inT = false, hasF = false, hasV = false;
    int skipDepth = 0;  // inside a phonetic run of an inline string
    size_t openBegin = 0, openLength = 0;
    bool hasArrays = false;      // cells of array blocks hold their formula already
    bool legacyDrawing = false;  // the start tag
                                 // of the root's child being read
    struct Shared {
        // The cell where the formula was written out, from which the offset to every other cell of
        // the group is measured.
        int row, column;
        std::string text;
    };
    // Keyed by the formula's si attribute; the text held starts with "=".
    std::map<std::string, Shared> shared;

    SheetHandler(Loader& l, int s, SheetOrigin& o) : loader(l), sheet(s), origin(o) {}
    void Start(std::string_view name, const xml::Attributes& attrs, int depth) override;
    void End(std::string_view name, int depth) override;
    // Text may arrive in pieces, so it is appended. The cell flags are tested first; inside
    // sheetData, text outside them is dropped because the stack is empty there.
    void Text(std::string_view t) override {
        if (inV)
            value += t;
        else if (inF)
            formula += t;
        else if (inT && skipDepth == 0)
            inlineText += t;
        else if (!stack.empty())
            stack.back()->text += t;
    }
    void StartRow(const xml::Attributes& attrs);
    void EndCell();
    void Element(const xml::Node& n);
};

// The state of one opening of a file. Load follows the relationships to the parts, fills the
// string and style tables, and then streams the sheets, whose cells refer to those tables by
// index. What the host models goes to `import`; what a later save needs goes to `origin`, which is
// shared with the finished workbook and so outlives the loader.
struct Loader {
    host::Application& app;
    std::shared_ptr<BookOrigin> origin = std::make_shared<BookOrigin>();
    BookImport import;
    std::unique_ptr<StylesPart> styles;
    std::vector<uint32_t> xfStyle;  // cell format index -> host format number
    std::vector<bool> xfIsDate;
    std::vector<bool> xfShared;  // a format equal, for the host, to an earlier one
    // By shared string: a cell showing it keeps its number in the origin, as the text alone
    // does not tell it (a rich item, or a repeat of an earlier plain one).
    std::vector<bool> sstKept;
    std::string firstSheet;  // the part inflated ahead
    // Declared last so that it is destroyed first: the future of std::async waits for its thread,
    // and that thread reads origin->bytes. If Load throws before the text is taken, the bytes are
    // therefore still there until the thread ends.
    std::future<std::string> firstSheetXml;

    Loader(host::Application& a, const std::string& name) : app(a), import(a, name) {}

    // A missing part reads as empty text. Callers decide what that means: a workbook may lack
    // shared strings, while an empty sheet part is damage.
    std::string Part(const std::string& name) {
        auto p = origin->zip->Read(name);
        return p ? std::move(*p) : std::string();
    }
    // An index the styles do not hold, negative ones included, falls back to style 0 rather than
    // failing the load.
    uint32_t StyleOfXf(int xf) const {
        return xf >= 0 && size_t(xf) < xfStyle.size() ? xfStyle[size_t(xf)] : 0;
    }
    void Load();
    void LoadStrings();
    void LoadStyles();
    void LoadSheet(int index, SheetOrigin& so);
};

// Every start tag takes one of three ways. The root and its children have their positions recorded
// in the layout; tags within sheetData only set flags and cell fields, so no tree is built for the
// cells; everything else becomes a node of a small tree that End hands to Element.
void SheetHandler::Start(std::string_view name, const xml::Attributes& attrs, int depth) {
    xml::Layout& layout = origin.layout;
    if (depth == 1) layout.contentBegin = tagBegin + tagLength;
    if (depth == 2) {
        // The end given here is that of the start tag, a placeholder until End knows where the
        // element closes.
        layout.children.push_back({std::string(name), tagBegin, tagBegin + tagLength});
        openBegin = tagBegin;
        openLength = tagLength;
    }
    if (depth == 2 && name == "sheetData") {
        inData = true;
        return;
    }
    if (inData) {
        if (name == "row") {
            StartRow(attrs);
        } else if (name == "c") {
            // A cell without a reference follows the previous one: after column 3 it is column 4.
            // A reference, when present, sets both the row and the column, and cells after it
            // count on from there.
            int r = row, c = column + 1;
            std::string_view ref = xml::Attr(attrs, "r");
            if (!ref.empty() && !ParseCell(ref, r, c))
                Corrupt("a cell reference " + std::string(ref));
            row = r;
            column = c;
            const std::string_view s = xml::Attr(attrs, "s");
            // A cell without a format of its own in the file shows the default one, whatever
            // its row shows.
            cellXf = s.empty() ? 0 : int(ToNumber(s));
            type = std::string(xml::Attr(attrs, "t", "n"));
            value.clear();
            formula.clear();
            inlineText.clear();
            hasF = hasV = false;
        } else if (name == "v") {
            inV = hasV = true;
        } else if (name == "f") {
            inF = hasF = true;
            formulaType = std::string(xml::Attr(attrs, "t"));
            formulaRef = std::string(xml::Attr(attrs, "ref"));
            formulaSi = std::string(xml::Attr(attrs, "si"));
        } else if (name == "is") {
            inIs = true;
        } else if (inIs && name == "t") {
            inT = true;
        } else if (inIs && name == "rPh") {
            ++skipDepth;
        }
        return;
    }
    if (depth < 2) return;
    // The raw pointer is taken before ownership moves to `element` or to the parent node, so the
    // stack can still reach the node. Names and attributes are copied into strings because the
    // tree outlives this call.
    auto n = std::make_unique<xml::Node>();
    n->name = std::string(name);
    for (const auto& [k, v] : attrs) n->attrs.emplace_back(std::string(k), std::string(v));
    xml::Node* raw = n.get();
    if (depth == 2)
        element = std::move(n);
    else
        stack.back()->children.push_back(std::move(n));
    stack.push_back(raw);
}

void SheetHandler::End(std::string_view name, int depth) {
    xml::Layout& layout = origin.layout;
    // A tag length of 0 means the element was closed by its own start tag, so it ends where that
    // tag does: one that begins at 100 and is 12 long ends at 112. Otherwise the end lies behind
    // the closing tag.
    if (depth == 2)
        layout.children.back().end = tagLength == 0 ? openBegin + openLength : tagBegin + tagLength;
    if (depth == 1) {
        // The same rule for the root: when it has no closing tag, its content is empty and ends
        // where it begins.
        layout.contentEnd = tagLength == 0 ? layout.contentBegin : tagBegin;
        layout.ok = true;
    }
    if (inData) {
        if (depth == 2)
            inData = false;
        else if (name == "v")
            inV = false;
        else if (name == "f")
            inF = false;
        else if (name == "t")
            inT = false;
        else if (name == "rPh")
            --skipDepth;
        else if (name == "is")
            inIs = false;
        else if (name == "c")
            EndCell();
        return;
    }
    if (depth < 2) return;
    // The stack is popped before the tree is handed over, so that when Element runs and the tree
    // is then freed, no pointer into it is left behind.
    stack.pop_back();
    if (depth == 2 && element) {
        Element(*element);
        element.reset();
    }
}

void SheetHandler::StartRow(const xml::Attributes& attrs) {
    std::string_view r = xml::Attr(attrs, "r");
    // A row without a number follows the previous one. The column goes back to 0 below, so a first
    // cell without a reference lands in column 1.
    row = r.empty() ? row + 1 : int(ToNumber(r));
    if (row < 1) Corrupt("a row number");
    column = 0;
    rowXf = -1;
    // A row past the grid is noted and nothing of it is recorded; its cells are dropped in EndCell
    // by the same limit. The row number is still kept, so that the cells and rows after it are
    // counted rightly.
    if (row > host::kMaxRows) {
        origin.beyondGrid = true;
        return;
    }
    std::string kept;
    for (const auto& [k, v] : attrs) {
        // The style, hidden state and number are taken up separately, and spans depends on the
        // cells the row held in the file. The rest, such as heights, is kept as attribute text
        // with a leading space, ready to be put into a row tag.
        if (k == "r" || k == "spans" || k == "s" || k == "customFormat" || k == "hidden") continue;
        kept += " " + std::string(k) + "=\"" + xml::Escaped(v) + "\"";
    }
    if (!kept.empty()) origin.rowAttributes[row] = kept;
    if (True(xml::Attr(attrs, "hidden"))) loader.import.HideRow(sheet, row);
    // The row's style index counts only together with customFormat; without it the row keeps the
    // host's own style.
    if (True(xml::Attr(attrs, "customFormat"))) {
        rowXf = int(ToNumber(xml::Attr(attrs, "s")));
        loader.import.SetRowStyle(sheet, row, loader.StyleOfXf(rowXf));
    }
}

// Turns the collected texts into a value by the cell's type, notes in the origin what the value
// and style cannot tell, and then passes the cell on as an array formula, a formula or a plain
// value. The value read is passed along with a formula as its result.
void SheetHandler::EndCell() {
    if (row > host::kMaxRows || column > host::kMaxColumns) {
        origin.beyondGrid = true;
        return;
    }
    runtime::Variant v;
    int sstIndex = -1;
    if (type == "s") {
        if (hasV) {
            const double i = ToNumber(value);
            // The range is tested while the index is still a double, so a number too large for an
            // int is refused before the cast. The item needs no Unescape, as LoadStrings has done
            // that already.
            if (i < 0 || i >= double(loader.origin->sst.size())) Corrupt("a shared string index");
            sstIndex = int(i);
            v = loader.origin->sst[size_t(sstIndex)];
        }
    } else if (type == "str") {
        v = Unescape(value);
    } else if (type == "inlineStr") {
        v = Unescape(inlineText);
    } else if (type == "b") {
        v = hasV && ToNumber(value) != 0;
    } else if (type == "e") {
        runtime::ErrorValue e;
        // An error cell without a value, or with a text that names no known error, becomes #N/A
        // rather than failing the load.
        v = hasV && runtime::ParseErrorText(value, e) ? runtime::Variant(e)
                                                      : runtime::Variant(runtime::ErrorValue::NA);
    } else if (hasV) {
        double d = ToNumber(value);
        // Files of the 1904 date system count days from 1 January 1904, which is day 1462 in the
        // 1900 system: a stored 0 becomes 1462. Only cells with a date format are moved, as the
        // file does not otherwise tell a date from a plain number.
        if (loader.origin->date1904 && size_t(cellXf) < loader.xfIsDate.size() &&
            loader.xfIsDate[size_t(cellXf)])
            d += 1462;
        v = d;
    }
    const uint32_t style = loader.StyleOfXf(cellXf);
    // A format the model cannot tell from an earlier one, or a rich text item, is kept by cell.
    const bool xfKept = size_t(cellXf) < loader.xfShared.size() && loader.xfShared[size_t(cellXf)];
    const bool sstKept = sstIndex >= 0 && loader.sstKept[size_t(sstIndex)];
    // The key packs the position, with the column in the low 16 bits: row 3, column 2 is 3 * 65536
    // + 2 = 196610. ApplyShift unpacks it the same way. A -1 marks the half that the host's model
    // can give back by itself.
    if (xfKept || sstKept)
        origin.cells[uint64_t(row) << 16 | uint64_t(column)] = {xfKept ? cellXf : -1,
                                                                sstKept ? sstIndex : -1, style};

    if (hasF && formulaType == "array" && !formula.empty()) {
        host::Rect block;
        // An array formula whose area is missing, unreadable or off the grid is taken to cover
        // just its own cell.
        if (!ParseArea(formulaRef, block.row1, block.column1, block.row2, block.column2) ||
            !block.IsOnGrid())
            block = host::Rect::Cell(row, column);
        origin.hasFormulas = true;
        hasArrays = true;
        loader.import.SetFormula(sheet, row, column, "=" + formula, v, style, block);
        return;
    }
    // The cell that carries the text defines the group, and the others give only its number. With
    // "=A2*2" defined in B2, the cell B5 is 3 rows down and gets "=A5*2". The "=" is removed
    // afterwards because the common path below adds it again. A cell whose group is not defined
    // yet keeps an empty formula and is loaded as its value.
    if (hasF && formulaType == "shared") {
        auto it = shared.find(formulaSi);
        if (!formula.empty()) {
            shared[formulaSi] = {row, column, "=" + formula};
        } else if (it != shared.end()) {
            formula = host::exchange::MoveFormula(it->second.text, row - it->second.row,
                                                  column - it->second.column);
            formula.erase(0, 1);
        }
    }
    // Data tables, and formulas whose text could not be found, are not passed on as formulas; such
    // cells fall through and keep the value stored for them.
    if (hasF && !formula.empty() && formulaType != "dataTable") {
        origin.hasFormulas = true;
        loader.import.SetFormula(sheet, row, column, "=" + formula, v, style);
        return;
    }
    // Inside an array block the cell holds the block's formula already.
    if (v.IsEmpty() && cellXf == 0) return;
    // The handler does not track which cells an array block covers. Once a block has been met,
    // later plain cells of the sheet go through SetArrayResult, so that one inside a block does
    // not replace the block's formula.
    if (hasArrays)
        loader.import.SetArrayResult(sheet, row, column, v, style);
    else
        loader.import.SetValue(sheet, row, column, std::move(v), style);
}

// Runs once for each finished child of the root other than sheetData. Elements the host models are
// passed to the import, some are kept as text for the save, and others only add a name to
// origin.positional. An element named nowhere here is left to the file's own part.
void SheetHandler::Element(const xml::Node& n) {
    BookImport& im = loader.import;
    if (n.name == "cols") {
        for (const xml::Node* c : n.Children("col")) {
            const int min = int(ToNumber(c->Get("min"))),
                      max = std::min(int(ToNumber(c->Get("max"))), host::kMaxColumns);
            // Both ends are held to the grid, so a range with a huge max cannot make the loop run
            // far. Each column receives the settings separately, as the host is given no ranges.
            for (int col = std::max(min, 1); col <= max; ++col) {
                if (c->Has("width") && True(c->Get("customWidth", "1")))
                    im.SetColumnWidth(sheet, col, ToNumber(c->Get("width")));
                if (True(c->Get("hidden"))) im.HideColumn(sheet, col);
                if (c->Has("style"))
                    im.SetColumnStyle(sheet, col, loader.StyleOfXf(int(ToNumber(c->Get("style")))));
            }
            if (c->Has("outlineLevel")) origin.positional.push_back("column outlines");
        }
    } else if (n.name == "sheetViews") {
        // The scroll position, the panes and the selection are read in this order because each
        // builds on the one before. The view's other attributes are kept as text, without the two
        // that have a field of their own and would otherwise be written from two places.
        const xml::Node* v = n.Child("sheetView");
        if (!v) return;
        host::exchange::SheetWindow w;
        origin.tabSelected = True(v->Get("tabSelected"));
        for (const auto& [k, val] : v->attrs)
            if (k != "topLeftCell" && k != "tabSelected")
                origin.sheetViewAttributes += " " + k + "=\"" + xml::Escaped(val) + "\"";
        if (v->Has("topLeftCell")) ParseCell(v->Get("topLeftCell"), w.scrollRow, w.scrollColumn);
        std::string activePane = "topLeft";
        if (const xml::Node* p = v->Child("pane")) {
            activePane = std::string(p->Get("activePane", "topLeft"));
            const std::string_view state = p->Get("state");
            if (state == "frozen" || state == "frozenSplit") {
                w.freezePanes = true;
                // In a frozen pane the split is a count of rows, not a position, so the first
                // scrolled row is added: with topLeftCell A3 and a ySplit of 2, rows 3 and 4 are
                // frozen and freezeRow is 5. topLeftCell must therefore be read before the pane.
                w.freezeRow = int(ToNumber(p->Get("ySplit"))) + w.scrollRow;
                w.freezeColumn = int(ToNumber(p->Get("xSplit"))) + w.scrollColumn;
            }
        }
        for (const xml::Node* s : v->Children("selection")) {
            if (s->Get("pane", "topLeft") != activePane) continue;
            // The file holds a selection per pane, and the host is given that of the active one.
            // Without an sqref the active cell is the selection, and without that A1. The active
            // cell starts as the corner of the first area, which an activeCell attribute then
            // overrides.
            auto areas = ParseSqref(s->Get("sqref", s->Get("activeCell", "A1")));
            if (!areas.empty()) w.selection = areas;
            w.activeRow = w.selection.front().row1;
            w.activeColumn = w.selection.front().column1;
            if (s->Has("activeCell")) ParseCell(s->Get("activeCell"), w.activeRow, w.activeColumn);
        }
        im.SetWindow(sheet, w);
    } else if (n.name == "mergeCells") {
        for (const xml::Node* m : n.Children("mergeCell"))
            for (const host::Rect& r : ParseSqref(m->Get("ref")))
                if (r.CellCount() > 1) im.Merge(sheet, r);
    } else if (n.name == "sheetProtection") {
        host::exchange::SheetProtection p;
        p.contents = True(n.Get("sheet"));
        // The attributes for objects and scenarios have an effect only while the sheet itself is
        // protected, so they are tied to `contents`, and an unprotected sheet passes nothing to
        // the import.
        p.drawingObjects = p.contents && True(n.Get("objects"));
        p.scenarios = p.contents && True(n.Get("scenarios"));
        p.password.algorithm = std::string(n.Get("algorithmName"));
        p.password.hash = std::string(n.Get("hashValue"));
        p.password.salt = std::string(n.Get("saltValue"));
        p.password.spinCount = uint32_t(ToNumber(n.Get("spinCount")));
        p.password.legacy = std::string(n.Get("password"));
        if (p.contents) im.SetProtection(sheet, p);
    } else if (n.name == "hyperlinks") {
        for (const xml::Node* h : n.Children("hyperlink")) {
            // A link is anchored to the first readable area of its reference; one without any is
            // skipped.
            auto areas = ParseSqref(h->Get("ref"));
            if (areas.empty()) continue;
            host::HyperlinkData link;
            link.anchor = areas.front();
            link.subAddress = std::string(h->Get("location"));
            link.screenTip = std::string(h->Get("tooltip"));
            link.textToDisplay = std::string(h->Get("display"));
            if (h->Has("id")) {
                // LoadSheet has filled linkRelations before the part is parsed, with each id under
                // a "#" key. The lookup relies on the host's sheet index and origin->sheets
                // counting the same sheets in the same order. An id that is not found leaves the
                // address empty.
                auto it = loader.origin->sheets[size_t(sheet)].linkRelations.find(
                    "#" + std::string(h->Get("id")));
                if (it != loader.origin->sheets[size_t(sheet)].linkRelations.end())
                    link.address = it->second;
            }
            im.AddHyperlink(sheet, link);
        }
    } else if (n.name == "conditionalFormatting") {
        auto areas = ParseSqref(n.Get("sqref"));
        // The element is taken as a whole: a single rule of another kind, or no readable area,
        // keeps it as text with all its rules. Otherwise its rules would be split between the host
        // and the kept text.
        bool modeled = !areas.empty();
        for (const xml::Node* r : n.Children("cfRule")) {
            const std::string_view t = r->Get("type");
            if (t != "expression" && t != "cellIs") modeled = false;
        }
        if (!modeled) {
            // Kept as read: its text is rebuilt from the tree, which holds all of it.
            origin.otherConditions.push_back(xml::Write(n));
            return;
        }
        for (const xml::Node* r : n.Children("cfRule")) {
            host::FormatConditionData c;
            c.areas = areas;
            c.type = r->Get("type") == "expression" ? host::xlExpression : host::xlCellValue;
            // Starts at 1, as index 0 of the table stands for no operator. A rule whose operator
            // matches none keeps the value the condition starts with.
            for (int op = 1; op <= 8; ++op)
                if (r->Get("operator") == kConditionOperators[size_t(op)]) c.op = op;
            auto formulas = r->Children("formula");
            if (!formulas.empty()) c.formula1 = "=" + formulas[0]->text;
            if (formulas.size() > 1) c.formula2 = "=" + formulas[1]->text;
            const int dxf = r->Has("dxfId") ? int(ToNumber(r->Get("dxfId"))) : -1;
            if (const DxfFormat* d = dxf >= 0 ? loader.styles->Dxf(size_t(dxf)) : nullptr) {
                if (d->hasFill) {
                    c.format.interiorColor = d->fillColor;
                    c.format.interiorColorIndex = host::NearestColorIndex(d->fillColor);
                }
                if (d->hasFont) {
                    c.format.fontColor = d->fontColor;
                    c.format.fontColorIndex = host::NearestColorIndex(d->fontColor);
                }
            }
            // Added for every condition, so that this list and the conditions passed to the import
            // stay in step. A rule without a format stores -1 as 4294967295.
            origin.conditionDxfs.push_back(uint32_t(dxf));
            im.AddCondition(sheet, c);
        }
    } else if (n.name == "dataValidations" || n.name == "autoFilter") {
        // Kept, and moved with rows and columns (FollowShifts).
        origin.kept[n.name] = xml::Write(n);
    } else if (n.name == "extLst") {
        // Newer conditional formats and validation live here, beyond what rows can move.
        for (const auto& e : n.children)
            for (const auto& c : e->children)
                if (c->name == "conditionalFormattings" || c->name == "dataValidations" ||
                    c->name == "sparklineGroups")
                    origin.positional.push_back(c->name);
    } else if (n.name == "legacyDrawing") {
        // Notes move with their cells (MoveNotes); other shapes of the drawing cannot.
        legacyDrawing = true;
    } else if (n.name == "drawing" || n.name == "tableParts" || n.name == "legacyDrawingHF" ||
               n.name == "oleObjects" || n.name == "controls" || n.name == "picture" ||
               n.name == "sortState" || n.name == "protectedRanges" || n.name == "rowBreaks" ||
               n.name == "colBreaks" || n.name == "ignoredErrors" || n.name == "scenarios") {
        origin.positional.push_back(n.name);
    }
}

namespace {

// The items of the shared strings, read as they stream by rather than as a tree: an item's
// text is that of its element and then of each child's in turn (a phonetic guide's left out),
// as xml::Node::AllText gives it.
struct StringsHandler : xml::Handler {
    // Text of the element itself and of its finished children, kept apart because the element's
    // own text goes first when it is closed.
    struct Open {
        std::string text, children;
        bool skipped = false;
    };
    std::vector<Open> open;  // the elements inside the current item, the item first
    std::vector<std::string> items;
    // Grows when an item starts, while `items` grows when it ends, so after a complete parse both
    // have one entry per item.
    std::vector<bool> rich;

    void Start(std::string_view name, const xml::Attributes&, int depth) override {
        if (depth == 2 && name == "si") {
            open.assign(1, Open{});
            rich.push_back(false);
            return;
        }
        if (depth <= 2 || open.empty()) return;
        // A run directly under the item makes it rich; an "r" deeper down does not count.
        if (depth == 3 && name == "r") rich.back() = true;
        open.push_back(Open{{}, {}, name == "rPh" || name == "phoneticPr"});
    }
    void End(std::string_view, int depth) override {
        if (depth < 2 || open.empty()) return;
        // Each closed element hands its joined text to its parent, and the item itself goes to
        // `items`. For two runs holding "ab" and "c", the first run passes "ab" up, the second
        // adds "c", and the item closes as "abc". A skipped element is dropped here together with
        // everything inside it.
        Open done = std::move(open.back());
        open.pop_back();
        std::string all = std::move(done.text) + done.children;
        if (open.empty()) {
            items.push_back(std::move(all));
        } else if (!done.skipped) {
            open.back().children += all;
        }
    }
    void Text(std::string_view t) override {
        if (!open.empty()) open.back().text += t;
    }
};

}  // namespace

void Loader::LoadStrings() {
    const std::string xml = Part(origin->sstPart);
    // Having no shared strings is no error in itself; a cell that then refers to one is refused in
    // EndCell.
    if (xml.empty()) return;
    StringsHandler h;
    if (!xml::Parse(xml, h)) Corrupt("the shared strings");
    for (size_t i = 0; i < h.items.size(); ++i) {
        std::string text = Unescape(h.items[i]);
        const bool rich = h.rich[i];
        // try_emplace succeeds only for the first plain item with a given text. For a plain "a", a
        // rich "a" and another plain "a", the index maps "a" to 0 and sstKept holds false, true,
        // true, so cells showing the last two remember their item by number.
        const bool first =
            !rich && origin->sstIndex.try_emplace(text, uint32_t(origin->sst.size())).second;
        sstKept.push_back(!first);
        origin->sst.push_back(std::move(text));
    }
    // Rich items are found by text only when there is no plain one.
    for (size_t i = 0; i < origin->sst.size(); ++i)
        if (h.rich[i]) origin->sstIndex.try_emplace(origin->sst[i], uint32_t(i));
}

void Loader::LoadStyles() {
    const std::vector<long> theme = ThemeColors(Part(origin->themePart));
    const std::string xml = Part(origin->stylesPart);
    // Parsed here only to refuse a part that is not well-formed; the tree is discarded. A missing
    // part is accepted, and StylesPart is then built from empty text.
    if (!xml.empty() && !xml::ParseTree(xml)) Corrupt("the styles");
    styles = std::make_unique<StylesPart>(xml, theme);
    // The three tables are filled together and share the cell format's index. XfFor gives the
    // number a save would find for the same format: if formats 2 and 5 are equal for the host, it
    // gives 2 for both, and 5 is marked as shared so that its cells remember it.
    for (size_t i = 0; i < styles->XfCount(); ++i) {
        xfStyle.push_back(import.AddStyle(styles->Xf(i)));
        xfIsDate.push_back(host::format::IsDateFormat(styles->Xf(i).numberFormat));
        xfShared.push_back(styles->XfFor(styles->Xf(i)) != uint32_t(i));
    }
    // A cell's own format: the default one given to a cell is its own, not inherited.
    for (auto& id : xfStyle)
        if (id == 0) id = host::StyleTable::kExplicitDefault;
}

void Loader::LoadSheet(int index, SheetOrigin& so) {
    // A future can be read only once and is no longer valid afterwards, so a second sheet that
    // names the same part reads it from the package. An exception of the reading thread comes out
    // here, at get().
    const std::string xml =
        so.part == firstSheet && firstSheetXml.valid() ? firstSheetXml.get() : Part(so.part);
    if (xml.empty()) Corrupt("the sheet " + so.name + " is missing");
    std::vector<std::string> noteParts;
    // Done before the sheet is parsed, because its hyperlink elements look up their addresses in
    // linkRelations.
    for (const Relationship& r : ParseRelationships(Part(RelsPartOf(so.part)), so.part)) {
        if (r.type == "hyperlink") {
            // The map is used both ways: "#" and the id lead to the target, and the target leads
            // to an id for the save. The "#" keeps the two kinds of key apart, and try_emplace
            // keeps the first id when several links share a target.
            so.linkRelations["#" + r.id] = r.target;
            so.linkRelations.try_emplace(r.target, r.id);
        }
        if (!r.external && (r.type == "comments" || r.type == "vmlDrawing"))
            noteParts.push_back(r.target);
    }
    SheetHandler h(*this, index, so);
    std::string error;
    // The cells, the bulk of a large part, are parsed on several threads.
    if (!xml::ParseSplit(xml, h, "sheetData", "row", &error))
        Corrupt("the sheet " + so.name + " (" + error + ")");
    if (h.legacyDrawing) {
        // A drawing of notes only can follow row and column moves; buttons and other controls
        // anchored in it cannot.
        bool notesOnly = true;
        for (const std::string& part : noteParts) {
            std::string text = Part(part);
            if (part.ends_with(".vml")) {
                // The 12 characters of the attribute's name, equals sign and opening quote are
                // passed over. The closing quote is part of the comparison, so a type that merely
                // begins with "Note" does not count as one.
                for (size_t at = text.find("ObjectType=\""); at != std::string::npos;
                     at = text.find("ObjectType=\"", at + 1))
                    notesOnly = notesOnly && text.compare(at + 12, 5, "Note\"") == 0;
            }
            so.notes[part] = std::move(text);
        }
        // Notes are moved together or not at all: one other shape drops the texts gathered so far
        // and marks the sheet as one whose rows and columns cannot move.
        if (!notesOnly) {
            so.notes.clear();
            so.positional.push_back("legacyDrawing");
        }
    }
    // The part without its cells: what a save that writes the cells anew splices into.
    so.skeleton.clear();
    // Cuts the cells out and corrects the positions behind them. With sheetData from 200 to 1000
    // and 12 characters put in its place, `cut` is 800 - 12 = 788: the element now ends at 212,
    // and a sibling that began at 1000 begins at 212. The subtraction cannot go below zero, as
    // "<sheetData/>" is the shortest form. `d` refers to the original layout, so changes to the
    // copy do not disturb it.
    for (size_t i = 0; i < so.layout.children.size(); ++i) {
        const xml::Span& d = so.layout.children[i];
        if (d.name != "sheetData") continue;
        const std::string empty = "<sheetData/>";
        so.skeleton = xml.substr(0, d.begin) + empty + xml.substr(d.end);
        so.skeletonLayout = so.layout;
        const size_t cut = (d.end - d.begin) - empty.size();
        so.skeletonLayout.children[i].end = d.begin + empty.size();
        for (size_t k = i + 1; k < so.layout.children.size(); ++k) {
            so.skeletonLayout.children[k].begin -= cut;
            so.skeletonLayout.children[k].end -= cut;
        }
        so.skeletonLayout.contentEnd -= cut;
        break;
    }
}

// The order matters: the relationships give the part names, the workbook part gives the date
// system and the sheet list, and the strings and styles must be complete before a sheet's cells
// are read. Names come last, when the sheets they refer to exist.
void Loader::Load() {
    const std::string rootRels = Part("_rels/.rels");
    for (const Relationship& r : ParseRelationships(rootRels, ""))
        if (r.type == "officeDocument" && !r.external) origin->workbookPart = r.target;
    // Used when the package's own relationships name no workbook but one lies at the customary
    // place. If that fails too, the file counts as something other than a workbook, not as a
    // damaged one.
    if (origin->workbookPart.empty() && origin->zip->Has("xl/workbook.xml"))
        origin->workbookPart = "xl/workbook.xml";
    if (origin->workbookPart.empty() || !origin->zip->Has(origin->workbookPart))
        throw FileError(FileErrorKind::NotWorkbook, "The file is not a .xlsx workbook.");
    origin->workbookRels = RelsPartOf(origin->workbookPart);
    std::map<std::string, Relationship> rels;
    for (const Relationship& r :
         ParseRelationships(Part(origin->workbookRels), origin->workbookPart)) {
        if (r.type == "sharedStrings") origin->sstPart = r.target;
        if (r.type == "styles") origin->stylesPart = r.target;
        if (r.type == "theme") origin->themePart = r.target;
        rels[r.id] = r;
    }
    // Looked for by part name, so charts and pivot tables are noticed wherever in the package they
    // hang.
    for (const std::string& name : origin->zip->Names())
        if (name.find("charts/") != std::string::npos || name.find("pivot") != std::string::npos)
            origin->hasCharts = true;

    auto book = xml::ParseTree(Part(origin->workbookPart));
    if (!book) Corrupt("the workbook part");
    if (const xml::Node* pr = book->Child("workbookPr"))
        origin->date1904 = True(pr->Get("date1904"));
    const xml::Node* sheets = book->Child("sheets");
    if (!sheets) Corrupt("the workbook lists no sheets");
    for (const xml::Node* s : sheets->Children("sheet")) {
        SheetOrigin so;
        so.name = std::string(s->Get("name"));
        so.sheetId = std::string(s->Get("sheetId"));
        so.state = std::string(s->Get("state"));
        so.rid = std::string(s->Get("id"));
        auto rel = rels.find(so.rid);
        // A sheet listed without a relationship is damage. One whose relationship has another type
        // is only left out of the host and of origin->sheets.
        if (rel == rels.end()) Corrupt("the sheet " + so.name + " has no part");
        so.part = rel->second.target;
        so.chart = rel->second.type == "chartsheet";
        if (rel->second.type != "worksheet" && !so.chart)
            continue;  // dialog and macro sheets stay as parts
        origin->sheets.push_back(std::move(so));
    }
    if (origin->sheets.empty()) Corrupt("the workbook has no sheets");
    // The first worksheet's part is inflated while the strings and styles are read: on its own
    // reader, as one reader is not to be used from two threads.
    for (const SheetOrigin& so : origin->sheets) {
        if (so.chart) continue;
        firstSheet = so.part;
        // The thread gets a pointer to the bytes and a copy of the part's name, so origin->bytes
        // must not be changed or replaced until the future has been read or destroyed.
        firstSheetXml = std::async(std::launch::async, [bytes = &origin->bytes, part = so.part] {
            auto p = ZipReader(*bytes).Read(part);
            return p ? std::move(*p) : std::string();
        });
        break;
    }
    LoadStrings();
    LoadStyles();
    for (size_t i = 0; i < origin->sheets.size(); ++i) {
        SheetOrigin& so = origin->sheets[i];
        // The sheet must exist in the import before LoadSheet fills it by this index. Chart sheets
        // are added too, so that positions agree with origin->sheets, but have no cells to read.
        const int index = import.AddSheet(so.name, so.chart);
        if (!so.chart) LoadSheet(index, so);
    }
    if (const xml::Node* views = book->Child("bookViews"))
        if (const xml::Node* v = views->Child("workbookView")) {
            origin->activeSheet = int(ToNumber(v->Get("activeTab", "0")));
            import.SetActiveSheet(origin->activeSheet);
        }
    if (const xml::Node* names = book->Child("definedNames"))
        for (const xml::Node* n : names->Children("definedName")) {
            const std::string name(n->Get("name"));
            const bool local = n->Has("localSheetId");
            // The import is tried last, after the conditions that rule a name out. Sheet-level
            // names, the built-in "_xlnm." ones and those AddName turns down are rebuilt as
            // elements and kept for the save.
            if (!local && !name.starts_with("_xlnm.") &&
                import.AddName({name, "=" + n->text, !True(n->Get("hidden"))}))
                continue;
            std::string kept = "<definedName";
            for (const auto& [k, v] : n->attrs) kept += " " + k + "=\"" + xml::Escaped(v) + "\"";
            origin->otherNames.push_back(kept + ">" + xml::Escaped(n->text) + "</definedName>");
        }
}

}  // namespace

void SnapshotOrigin(const host::Workbook& book, BookOrigin& origin);

namespace {

// Row attributes (heights) move with entire rows; the formats and text items kept per cell
// move with their cells.
// A kept element's areas and formulas after a move of `shifted`'s cells; empty when nothing
// of it is left.
std::string ShiftElement(const std::string& text, const std::string& sheet,
                         const std::string& shifted, const host::CellShift& shift) {
    // Text that does not parse is returned as it was, so a move loses nothing that could not be
    // read.
    auto root = xml::ParseTree(text);
    if (!root) return text;
    // Returns false when an element has lost its last area, upon which its parent removes it; for
    // the root, the whole element is gone. It is a std::function because the lambda has to call
    // itself for the children.
    std::function<bool(xml::Node&)> walk = [&](xml::Node& n) {
        for (auto& [k, v] : n.attrs) {
            if (k != "sqref" && k != "ref") continue;
            std::string areas;
            size_t at = 0;
            while (at < v.size()) {
                size_t next = v.find(' ', at);
                if (next == std::string::npos) next = v.size();
                // Each area is dressed as a formula so that it moves by the rules of formulas.
                // "#REF!" in the result means its cells were deleted, and the area is dropped:
                // "A1:A3 C5" becomes "A1:A3" when row 5 is removed.
                std::string moved = host::exchange::ShiftFormula("=" + v.substr(at, next - at),
                                                                 sheet, shifted, shift);
                if (moved.find("#REF!") != std::string::npos) {
                    at = next + 1;
                    continue;
                }
                moved.erase(0, 1);
                // A block shrunk to one cell is written as the cell.
                const size_t colon = moved.find(':');
                if (colon != std::string::npos && moved.substr(0, colon) == moved.substr(colon + 1))
                    moved.resize(colon);
                areas += (areas.empty() ? "" : " ") + moved;
                at = next + 1;
            }
            if (areas.empty()) return false;
            v = areas;
        }
        // The file stores these formulas without "=", so it is added for the move and cut off
        // again.
        if (n.name == "formula" || n.name == "formula1" || n.name == "formula2")
            n.text = host::exchange::ShiftFormula("=" + n.text, sheet, shifted, shift).substr(1);
        std::erase_if(n.children, [&](std::unique_ptr<xml::Node>& c) { return !walk(*c); });
        return true;
    };
    if (!walk(*root)) return "";
    // The count attribute has to agree with the rules that are left, and an element without any is
    // not worth writing.
    if (root->name == "dataValidations") {
        if (root->children.empty()) return "";
        for (auto& [k, v] : root->attrs)
            if (k == "count") v = std::to_string(root->children.size());
    }
    return xml::Write(*root);
}

// Numbers in `text` between `open` and `close`, each replaced by what `change` makes of it.
void EditNumbers(std::string& text, const std::string& open, const std::string& close,
                 const std::function<std::string(const std::string&)>& change) {
    // `change` returns its argument to leave a value as it is. The replacement lies behind `at`,
    // so the search can go on from at + 1 even when the length has changed. A value without its
    // closing text ends the whole edit.
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
        const size_t v = at + open.size(), e = text.find(close, v);
        if (e == std::string::npos) return;
        const std::string changed = change(text.substr(v, e - v));
        text.replace(v, e - v, changed);
    }
}

// Comments follow their cells: their references in the comments part, and the row and column
// of each note (counted from 0) and its box's anchor in the drawing. False when a move
// deleted a commented cell.
bool MoveNotes(SheetOrigin& so, const host::CellShift& shift) {
    bool ok = true;
    for (auto& [part, text] : so.notes) {
        // Compared at the end to tell whether a save has to write the part anew. After a deleted
        // cell the loop goes on regardless, and the caller discards the texts because of the false
        // result.
        std::string before = text;
        if (!part.ends_with(".vml")) {
            EditNumbers(text, "<comment ref=\"", "\"", [&](const std::string& ref) {
                int r = 0, c = 0;
                if (!ParseCell(ref, r, c)) return ref;
                auto to = host::MoveCell(shift, r, c);
                if (!to) ok = false;
                return to ? CellName(to->first, to->second) : ref;
            });
        } else {
            // Each note's block names its row and column; the anchor moves by the same amount.
            for (size_t at = text.find("<x:ClientData"); at != std::string::npos;
                 at = text.find("<x:ClientData", at + 1)) {
                const size_t end = text.find("</x:ClientData>", at);
                if (end == std::string::npos) break;
                std::string block = text.substr(at, end - at);
                // Reads the number behind the tag in this block; the 4 added to the tag's length
                // are the characters "<x:" and ">". An absent tag gives -1, by which blocks that
                // belong to no cell are skipped.
                auto number = [&](const std::string& tag) {
                    const size_t p = block.find("<x:" + tag + ">");
                    return p == std::string::npos ? -1
                                                  : std::atoi(block.c_str() + p + tag.size() + 4);
                };
                const int row = number("Row"), column = number("Column");
                if (row < 0 || column < 0) continue;
                // The drawing counts from 0 and MoveCell from 1. A note with Row 4 is on row 5;
                // after a row is inserted above, MoveCell gives 6, 5 is written, and dr is 6 - 1 -
                // 4 = 1.
                auto to = host::MoveCell(shift, row + 1, column + 1);
                if (!to) {
                    ok = false;
                    continue;
                }
                const int dr = to->first - 1 - row, dc = to->second - 1 - column;
                if (dr == 0 && dc == 0) continue;
                EditNumbers(block, "<x:Row>", "</x:Row>",
                            [&](const std::string&) { return std::to_string(to->first - 1); });
                EditNumbers(block, "<x:Column>", "</x:Column>",
                            [&](const std::string&) { return std::to_string(to->second - 1); });
                EditNumbers(block, "<x:Anchor>", "</x:Anchor>", [&](const std::string& a) {
                    // column, offset, row, offset, column, offset, row, offset
                    std::vector<int> v;
                    size_t p = 0;
                    while (p <= a.size()) {
                        size_t q = a.find(',', p);
                        if (q == std::string::npos) q = a.size();
                        v.push_back(std::atoi(a.substr(p, q - p).c_str()));
                        p = q + 1;
                    }
                    // An anchor of another shape is left alone. Otherwise both corners move by the
                    // same amount and the offsets stay, so the box keeps its extent in cells: with
                    // dr = 1, "3, 15, 4, 10, 5, 31, 8, 9" becomes "3, 15, 5, 10, 5, 31, 9, 9".
                    if (v.size() != 8) return a;
                    v[0] += dc, v[4] += dc, v[2] += dr, v[6] += dr;
                    std::string out;
                    for (size_t i = 0; i < v.size(); ++i)
                        out += (i ? ", " : "") + std::to_string(v[i]);
                    return out;
                });
                // The edits were made on a copy and go back in one piece. The block still starts
                // at `at`, so the search for the next one stays right if its length changed.
                text.replace(at, end - at, block);
            }
        }
        if (text != before) so.notesMoved = true;
    }
    return ok;
}

void ApplyShift(SheetOrigin& so, const host::CellShift& shift) {
    if (!so.notes.empty() && !MoveNotes(so, shift)) {
        // A note on a deleted cell: what is left cannot be written right.
        so.notes.clear();
        so.positional.push_back("comments on deleted cells");
    }
    // Row attributes belong to entire rows, so a move of part of a row leaves them where they are.
    // Column 1 serves to ask where a row went; a deleted row gives no answer and its attributes
    // are dropped. A new map is filled because a row moved in place could overwrite one not yet
    // moved.
    if (shift.moved.IsWholeRows() && shift.columns == 0) {
        std::map<int, std::string> rows;
        for (auto& [row, attrs] : so.rowAttributes)
            if (auto to = host::MoveCell(shift, row, 1)) rows.emplace(to->first, std::move(attrs));
        so.rowAttributes = std::move(rows);
    }
    // Rebuilt in a new map for the same reason; entries of deleted cells are not carried over.
    std::unordered_map<uint64_t, SheetOrigin::CellOrigin> cells;
    for (const auto& [key, cell] : so.cells)
        if (auto to = host::MoveCell(shift, int(key >> 16), int(key & 0xFFFF)))
            cells.emplace(uint64_t(to->first) << 16 | uint64_t(to->second), cell);
    so.cells = std::move(cells);
}

void FollowShifts(host::Application& app, const host::Workbook& book, BookOrigin& origin) {
    const host::WorkbookData* data = host::exchange::BookOf(book);
    // The handler holds a reference to the origin, so the connection is stored in that same origin
    // and must not be used beyond its life.
    origin.shifted = app.CellsShifted.Attach([&origin, data](host::SheetData& sheet,
                                                             const host::CellShift& shift) {
        // The event belongs to the application and also fires for the sheets of other workbooks.
        if (host::exchange::BookOf(sheet) != data) return;
        const uint32_t id = host::exchange::SheetIdOf(sheet);
        // Found in a loop of its own, since the elements of every sheet, including those before
        // the moved one, need its name to recognize references to it.
        std::string shifted;
        for (SheetOrigin& so : origin.sheets)
            if (so.hostId == id) shifted = so.name;
        for (SheetOrigin& so : origin.sheets) {
            if (so.hostId == id) ApplyShift(so, shift);
            // Kept elements of any sheet may refer to the moved cells.
            for (auto& [name, text] : so.kept) {
                // An element that loses everything stays in the map with empty text, which tells
                // that it was there and is gone. Later moves pass over it.
                std::string moved =
                    text.empty() ? text : ShiftElement(text, so.name, shifted, shift);
                if (moved != text) so.keptMoved = true;
                text = std::move(moved);
            }
            for (std::string& c : so.otherConditions) {
                std::string moved = ShiftElement(c, so.name, shifted, shift);
                if (moved != c) so.keptMoved = true;
                c = std::move(moved);
            }
            // Unlike the kept elements, conditions have no name to be remembered by, so those with
            // nothing left are removed.
            std::erase_if(so.otherConditions, [](const std::string& c) { return c.empty(); });
        }
        // Print areas and sheet-level names: their references follow as formulas do.
        for (std::string& n : origin.otherNames) {
            auto tree = xml::ParseTree(n);
            if (!tree) continue;
            const int local = tree->Has("localSheetId")
                                  ? std::atoi(std::string(tree->Get("localSheetId")).c_str())
                                  : -1;
            const std::string sheetOf = local >= 0 && size_t(local) < origin.sheets.size()
                                            ? origin.sheets[size_t(local)].name
                                            : "";
            std::string moved =
                host::exchange::ShiftFormula("=" + tree->text, sheetOf, shifted, shift).substr(1);
            // A name that did not change keeps its exact text; only a changed one is written again
            // from its tree.
            if (moved == tree->text) continue;
            tree->text = moved;
            n = xml::Write(*tree);
            origin.otherNamesMoved = true;
        }
    });
}

}  // namespace

host::Workbook OpenBytes(host::Application& app, std::string bytes, const std::string& name) {
    static const unsigned char kOle[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), kOle, 8) == 0) {
        // An encrypted workbook is a compound file holding the encryption's description.
        static const char kInfo[] = "E\0n\0c\0r\0y\0p\0t\0i\0o\0n\0I\0n\0f\0o";
        // The text searched for contains zero bytes, so the string is built with an explicit
        // length; built from the pointer alone it would stop after the first letter. The 1 taken
        // off is the literal's own terminator.
        if (bytes.find(std::string(kInfo, sizeof kInfo - 1)) != std::string::npos)
            throw FileError(FileErrorKind::Encrypted,
                            "The workbook is encrypted with a password; Zestra cannot open "
                            "encrypted workbooks.");
        throw FileError(FileErrorKind::NotWorkbook,
                        "The file is an older binary workbook, not a .xlsx workbook.");
    }
    if (bytes.size() > kMaxFileBytes)
        throw FileError(FileErrorKind::Corrupt, "The file is too large.");
    Loader loader(app, name);
    // The bytes go to their final place first, because the zip reader is built on them and both
    // stay with the workbook for later saves.
    loader.origin->bytes = std::move(bytes);
    loader.origin->zip = std::make_unique<ZipReader>(loader.origin->bytes);
    loader.Load();
    std::shared_ptr<BookOrigin> origin = loader.origin;
    // The origin is attached before the import is finished. The snapshot needs the finished
    // workbook, and moves are followed only after it, so that what the origin holds and what the
    // host shows start out equal.
    loader.import.SetOrigin(origin);
    host::Workbook book = loader.import.Finish();
    SnapshotOrigin(book, *origin);
    FollowShifts(app, book, *origin);
    return book;
}

host::Workbook Open(host::Application& app, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileError(FileErrorKind::NotFound, "Cannot open " + path + ".");
    std::ostringstream data;
    data << in.rdbuf();
    // For a path without a slash npos + 1 is 0, which leaves the whole path as the name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    host::Workbook book = OpenBytes(app, std::move(data).str(), name);
    // The cast holds because OpenBytes has just attached a BookOrigin to this workbook.
    auto& origin = static_cast<BookOrigin&>(*host::exchange::BookExport(book).Origin());
    origin.path = path;
    struct stat st {};
    // If the file's state cannot be read, the time and size stay 0 and the workbook is opened all
    // the same. The time is kept in nanoseconds: 2 seconds and 5 nanoseconds are 2000000005.
    if (::stat(path.c_str(), &st) == 0) {
        origin.modified = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        origin.size = uint64_t(st.st_size);
    }
    return book;
}

}  // namespace io
