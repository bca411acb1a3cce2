// Saving a workbook as .xlsx (xlsx.h): a workbook never opened is written whole; one opened
// from a file is that file edited in place.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <set>

#include "host/format/number_format.h"
#include "io/origin.h"
#include "io/part_names.h"
#include "io/styles_part.h"
#include "io/xlsx.h"
#include "io/condition_operators.h"
#include "io/xml.h"

namespace io {

using host::exchange::BookExport;
using host::exchange::SheetEntry;

namespace {

constexpr const char* kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRelNs =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kRelTypes =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr const char* kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// The refusal is thrown while the temporary file is being filled, so WriteToTemporary removes that
// file and throws on, and the file at the target path stays as it was. The text passed in must end
// with its own full stop, because a second sentence is joined on after it.
[[noreturn]] void Refuse(const std::string& why) {
    throw FileError(FileErrorKind::Refused, why + " The workbook was not saved.");
}

// Without a precision, to_chars gives the shortest text that reads back as exactly the same
// double, with a point as decimal mark whatever the locale. So 0.1 is written as 0.1 and no digit
// is lost, and 32 characters hold the longest such text.
std::string Num(double v) {
    char b[32];
    auto [p, ec] = std::to_chars(b, b + sizeof b, v);
    return std::string(b, p);
}

// Builds the value of a sqref attribute, where areas stand apart by one space, as in "A1:B2
// D4:E5". An empty list gives an empty text.
std::string Areas(const std::vector<host::Rect>& areas) {
    std::string out;
    for (const host::Rect& r : areas)
        out += (out.empty() ? "" : " ") + AreaName(r.row1, r.column1, r.row2, r.column2);
    return out;
}

// The file stores a formula without its equals sign, so "=A1+1" becomes "A1+1". One sign at most
// is taken off, and a text without one passes through unchanged.
std::string Body(const std::string& formula) {
    return formula.starts_with("=") ? formula.substr(1) : formula;
}

// The shared strings: the file's items first, unchanged, new texts after them.
struct Strings {
    // Null for a workbook written whole; the numbering then starts at 0.
    BookOrigin* origin;
    std::unordered_map<std::string, uint32_t> added;
    std::vector<std::string> order;
    // The number of items already in the file, and so the index of the first text added. With 10
    // items in the file, new texts get 10, 11 and so on.
    size_t base() const { return origin ? origin->sst.size() : 0; }
    uint32_t Index(const std::string& s) {
        // A text the file already holds keeps its old index, so cells left as they are in the file
        // and cells written anew can point at the same item.
        if (origin)
            if (auto it = origin->sstIndex.find(s); it != origin->sstIndex.end()) return it->second;
        // The index is worked out before the text is pushed, so it equals the place the text is
        // about to take in order. A text seen before leaves the map as it was and gets its first
        // index back.
        auto [it, fresh] = added.try_emplace(s, uint32_t(base() + order.size()));
        if (fresh) order.push_back(s);
        return it->second;
    }
    // Items must come out in the order of first use, since cells already written refer to them by
    // position. A text with a space at either end or a line break needs xml:space, or a reader may
    // trim it.
    std::string Items() const {
        std::string out;
        for (const auto& s : order) {
            const bool space = !s.empty() && (s.front() == ' ' || s.back() == ' ' ||
                                              s.find('\n') != std::string::npos);
            out += space ? "<si><t xml:space=\"preserve\">" : "<si><t>";
            xml::AppendEscaped(out, s);
            out += "</t></si>";
        }
        return out;
    }
};

// The working state of one save, shared by the writers of the sheets. While they build their text
// they add formats to styles and texts to strings, and they may set uncomputed. What is made from
// these three, such as styles.Xml(), strings.Items() and the calcPr element, must therefore come
// after the last sheet has been built.
struct Saver {
    BookExport ex;
    BookOrigin* origin;
    StylesPart styles;
    Strings strings;
    std::vector<int64_t> xfOfStyle;  // host format number -> cell format index (-1: not yet)
    std::vector<int8_t> isDate;
    bool uncomputed = false;  // a formula written shows #NAME?

    // A null origin gives StylesPart an empty text, which makes it start a fresh styles part.
    // Members are set up in the order they are declared, so a new member that depends on another
    // has to be declared after it.
    Saver(const host::Workbook& book, BookOrigin* o)
        : ex(book),
          origin(o),
          styles(o ? o->zip->Read(o->stylesPart).value_or("") : "",
                 ThemeColors(o ? o->zip->Read(o->themePart).value_or("") : "")),
          strings{o, {}, {}} {}

    // Looks a host format up once and remembers the answer, as a sheet may ask for the same format
    // for thousands of cells. Host format 0 maps to cell format 0 without a lookup. Other formats
    // may be appended to the styles part here, so a call can change what styles.Xml() returns.
    uint32_t Xf(uint32_t style) {
        if (style >= xfOfStyle.size()) xfOfStyle.resize(style + 1, -1);
        if (xfOfStyle[style] < 0)
            xfOfStyle[style] = style == 0 ? 0 : styles.XfFor(ex.StyleOf(style));
        return uint32_t(xfOfStyle[style]);
    }
    // The same kind of memory as in Xf: -1 means not asked yet, 0 no and 1 yes. The number
    // format's text is examined once for each host format that occurs.
    bool IsDate(uint32_t style) {
        if (style >= isDate.size()) isDate.resize(style + 1, -1);
        if (isDate[style] < 0)
            isDate[style] = host::format::IsDateFormat(ex.StyleOf(style).numberFormat);
        return isDate[style] != 0;
    }

    std::string SheetData(int sheet, const SheetOrigin* so, bool keepRowAttributes);
    std::string Dimension(int sheet);
    std::string Cols(int sheet);
    std::string Views(int sheet, const SheetOrigin* so);
    std::string Merges(int sheet);
    std::string Links(int sheet, SheetOrigin* so,
                      std::vector<std::pair<std::string, std::string>>& newRels);
    std::string Conditions(int sheet, const SheetOrigin* so);
    std::string ProtectionXml(int sheet);
};

// Finishes a cell whose start tag is still open. The caller has written the tag up to its last
// attribute, and this adds the t attribute if the type needs one, then the closing bracket and the
// v element. The end tag of the cell is left to the caller, which may have a formula to put in
// between.
void AppendValue(std::string& out, const runtime::Variant& v, Strings& strings, bool formula,
                 double offset) {
    switch (v.type()) {
        case runtime::Variant::Type::Number:
        case runtime::Variant::Type::Date:
            // The offset is 1462 for dates in a file that counts days from 1904 and 0 otherwise. A
            // host date of 40000 is then written as 38538.
            out += "><v>" + Num(v.AsNumber() - offset) + "</v>";
            return;
        case runtime::Variant::Type::Text:
            // The text a formula computed stands in the cell itself as t="str". A constant text
            // goes through the shared strings and leaves only its index in the cell.
            if (formula) {
                out += " t=\"str\"><v>";
                xml::AppendEscaped(out, v.AsText());
                out += "</v>";
            } else {
                out += " t=\"s\"><v>" + std::to_string(strings.Index(v.AsText())) + "</v>";
            }
            return;
        case runtime::Variant::Type::Boolean:
            out += std::string(" t=\"b\"><v>") + (v.AsBoolean() ? "1" : "0") + "</v>";
            return;
        case runtime::Variant::Type::Error:
            out += " t=\"e\"><v>" + std::string(runtime::ErrorText(v.AsError())) + "</v>";
            return;
        default:
            // A value of another type, such as an empty one, just closes the start tag. The cell
            // then carries its format and no value.
            out += ">";
    }
}

// Walks the rows that have cells and slips in, at their place, the rows that have only a format, a
// hidden mark or attributes kept from the file. Cells unchanged in format keep the file's own
// format index. Formats, texts and uncomputed of the Saver are filled on the way.
std::string Saver::SheetData(int sheet, const SheetOrigin* so, bool keepRowAttributes) {
    const auto& rowStyles = ex.RowStyles(sheet);
    const auto& colStyles = ex.ColumnStyles(sheet);
    const auto& hidden = ex.HiddenRows(sheet);
    // Row numbers that need a row element even when they hold no cells. A set keeps them sorted
    // and free of duplicates, which flushTo relies on.
    std::set<int> extra;
    for (const auto& [r, s] : rowStyles) extra.insert(r);
    for (const auto& [r, h] : hidden)
        if (h) extra.insert(r);
    if (so && keepRowAttributes)
        for (const auto& [r, a] : so->rowAttributes) extra.insert(r);
    // Days between the two date systems: 1 January 1904 is day 1462 when counting from 1900 and
    // day 0 when counting from 1904.
    const double offset = origin && origin->date1904 ? 1462 : 0;

    std::string out = "<sheetData>";
    out.reserve(size_t(64) << 10);
    // Leaves the start tag open, so the caller can end it with "/>" for a row without cells or
    // with ">" before its cells.
    auto rowStart = [&](int r) {
        out += "<row r=\"" + std::to_string(r) + "\"";
        if (const uint32_t* s = rowStyles.Find(r))
            out += " s=\"" + std::to_string(Xf(*s)) + "\" customFormat=\"1\"";
        if (const bool* h = hidden.Find(r); h && *h) out += " hidden=\"1\"";
        // The kept attributes are added as they stand. They must begin with a space and must not
        // hold r, s, customFormat or hidden, because XML forbids the same attribute twice in one
        // tag.
        if (so && keepRowAttributes)
            if (auto it = so->rowAttributes.find(r); it != so->rowAttributes.end())
                out += it->second;
    };
    // Writes the waiting rows below the limit as empty elements. With 2, 5 and 9 waiting, a limit
    // of 6 writes 2 and 5 and leaves 9 for later.
    auto flushTo = [&](int limit) {
        while (!extra.empty() && *extra.begin() < limit) {
            rowStart(*extra.begin());
            out += "/>";
            extra.erase(extra.begin());
        }
    };
    ex.ForEachRow(sheet, [&](int r, const std::vector<host::exchange::CellEntry>& cells) {
        // Rows must ascend in the file, so the waiting rows above this one go out first. This
        // depends on ForEachRow giving the rows in ascending order. Erasing the row itself
        // afterwards stops it from being written a second time as an empty row.
        flushTo(r);
        extra.erase(r);
        rowStart(r);
        out += ">";
        const uint32_t* rowStyle = rowStyles.Find(r);
        for (const auto& c : cells) {
            uint32_t style = c.style;
            // The row's format wins over the column's. Without this step a cell of format 0 would
            // hide the colour or number format that its row or column shows.
            if (style == 0) {
                // A cell in the file shows its own format only: give it what it inherits.
                if (rowStyle)
                    style = *rowStyle;
                else if (const uint32_t* cs = colStyles.Find(c.column))
                    style = *cs;
            }
            out += "<c r=\"" + CellName(r, c.column) + "\"";
            int64_t xf = -1, sst = -1;
            if (so) {
                // The key packs row and column into one number, with the column in the lower 16
                // bits: row 2, column 3 gives 131075. The file's format index is taken again only
                // while the host format is still the one read for that cell. Going through Xf
                // could lead to another index, and with it lose details the host format does not
                // carry.
                auto it = so->cells.find(uint64_t(r) << 16 | uint64_t(c.column));
                if (it != so->cells.end() && it->second.style == c.style) {
                    xf = it->second.xf;
                    if (c.value->IsText() && it->second.sst >= 0 &&
                        origin->sst[size_t(it->second.sst)] == c.value->AsText())
                        sst = it->second.sst;
                }
            }
            // An index found in the file is used even if it is 0; -1 means none was found. Index 0
            // is what a cell without an s attribute has, so the attribute is left out for it.
            if (xf < 0) xf = style ? Xf(style) : 0;
            if (xf > 0) out += " s=\"" + std::to_string(xf) + "\"";
            const bool isFormula = !c.formula->empty();
            // A function Zestra does not know leaves #NAME?; the file then asks its reader to
            // compute every formula once more on opening.
            if (isFormula && c.value->IsError() && c.value->AsError() == runtime::ErrorValue::Name)
                uncomputed = true;
            // An array formula belongs to the top left cell of its block, and that cell names the
            // whole block in its ref attribute. The other cells of the block get their value
            // alone.
            const bool master =
                c.arrayBlock && c.arrayBlock->row1 == r && c.arrayBlock->column1 == c.column;
            // The shift applies only where the format shows a date. A plain number such as 40000
            // in a file that counts from 1904 must stay 40000.
            const double dateOffset = offset && IsDate(c.style ? c.style : style) ? offset : 0;
            if (sst >= 0) {
                out += " t=\"s\"><v>" + std::to_string(sst) + "</v></c>";
                continue;
            }
            if (isFormula && (!c.arrayBlock || master)) {
                std::string value;
                // The f element has to stand before v, but AppendValue writes the tag's end and v
                // in one go. So the value is built apart and cut after its first ">", which is the
                // end of the start tag. For a number 5 the text "><v>5</v>" gives ">", then comes
                // the formula, then "<v>5</v>".
                AppendValue(value, *c.value, strings, true, dateOffset);
                const size_t close = value.find('>');
                out += value.substr(0, close + 1);
                if (master)
                    out += "<f t=\"array\" ref=\"" +
                           AreaName(c.arrayBlock->row1, c.arrayBlock->column1, c.arrayBlock->row2,
                                    c.arrayBlock->column2) +
                           "\">";
                else
                    out += "<f>";
                xml::AppendEscaped(out, Body(*c.formula));
                out += "</f>" + value.substr(close + 1) + "</c>";
                continue;
            }
            // Reached by constants and by the cells of an array block other than its first.
            // Passing isFormula keeps the text of such a block cell inline instead of adding it to
            // the shared strings.
            AppendValue(out, *c.value, strings, isFormula, dateOffset);
            out += "</c>";
        }
        out += "</row>";
    });
    // A limit one past the last row also lets out a waiting row at the very bottom of the grid.
    flushTo(host::kMaxRows + 1);
    return out + "</sheetData>";
}

// A sheet without used cells still needs a reference here, and A1 serves for it.
std::string Saver::Dimension(int sheet) {
    auto b = ex.UsedBounds(sheet);
    return "<dimension ref=\"" +
           (b ? AreaName(b->row1, b->column1, b->row2, b->column2) : std::string("A1")) + "\"/>";
}

// Describes each column by the text of its attributes and joins neighbours whose texts are equal.
// If columns 2 to 4 are 12 wide and nothing else is set, one col element with min 2, max 4 and
// width 12 comes out. Columns with nothing set get no element, and with no elements at all the
// result is empty.
std::string Saver::Cols(int sheet) {
    const auto& widths = ex.ColumnWidths(sheet);
    const auto& hidden = ex.HiddenColumns(sheet);
    // This local name covers the Saver's own styles member. The calls to Xf below still go to the
    // member and may append formats to it.
    const auto& styles = ex.ColumnStyles(sheet);
    std::string out;
    int c = 1;
    auto desc = [&](int col) {
        const double* w = widths.Find(col);
        const bool* h = hidden.Find(col);
        const uint32_t* s = styles.Find(col);
        std::string d;
        if (s) d += " style=\"" + std::to_string(Xf(*s)) + "\"";
        // A column that is only hidden or formatted still gets a width, the default of 8.43, but
        // not customWidth, which marks a width that was set.
        d += " width=\"" + Num(w ? *w : 8.43) + "\"";
        if (w) d += " customWidth=\"1\"";
        if (h && *h) d += " hidden=\"1\"";
        return (w || (h && *h) || s) ? d : std::string();
    };
    while (c <= host::kMaxColumns) {
        std::string d = desc(c);
        int last = c;
        while (!d.empty() && last < host::kMaxColumns && desc(last + 1) == d) ++last;
        if (!d.empty())
            out += "<col min=\"" + std::to_string(c) + "\" max=\"" + std::to_string(last) + "\"" +
                   d + "/>";
        // Goes on behind the run just written, so a column lies in at most one element.
        c = last + 1;
    }
    return out.empty() ? "" : "<cols>" + out + "</cols>";
}

// Rewrites the view with the window's state and keeps the attributes the file had on the element.
// These must begin with a space and leave out tabSelected and topLeftCell, which are added here
// and may not occur twice.
std::string Saver::Views(int sheet, const SheetOrigin* so) {
    const auto w = ex.Window(sheet);
    std::string attrs =
        so && !so->sheetViewAttributes.empty() ? so->sheetViewAttributes : " workbookViewId=\"0\"";
    if (sheet == ex.ActiveSheet()) attrs = " tabSelected=\"1\"" + attrs;
    std::string out = "<sheetViews><sheetView" + attrs;
    if (w.scrollRow != 1 || w.scrollColumn != 1)
        out += " topLeftCell=\"" + CellName(w.scrollRow, w.scrollColumn) + "\"";
    out += ">";
    std::string pane = "";
    // A frozen pane needs at least one row or column between the scroll position and the freeze
    // position. Otherwise there is nothing to hold still, and no pane element is written.
    if (w.freezePanes && (w.freezeRow > w.scrollRow || w.freezeColumn > w.scrollColumn)) {
        // The splits count the rows and columns visible in the frozen part, not those from the
        // sheet's edge. Scrolled to row 5 and frozen at row 8, ySplit is 3, for rows 5, 6 and 7.
        const int ySplit = w.freezeRow - w.scrollRow, xSplit = w.freezeColumn - w.scrollColumn;
        // The active pane is the scrolling one: below the split, right of it, or both. The
        // selection must name the same pane, so the name is kept for it.
        pane = ySplit > 0 && xSplit > 0 ? "bottomRight" : ySplit > 0 ? "bottomLeft" : "topRight";
        out += "<pane";
        if (xSplit > 0) out += " xSplit=\"" + std::to_string(xSplit) + "\"";
        if (ySplit > 0) out += " ySplit=\"" + std::to_string(ySplit) + "\"";
        out += " topLeftCell=\"" + CellName(w.freezeRow, w.freezeColumn) + "\" activePane=\"" +
               pane + "\" state=\"frozen\"/>";
    }
    out += "<selection";
    if (!pane.empty()) out += " pane=\"" + pane + "\"";
    out += " activeCell=\"" + CellName(w.activeRow, w.activeColumn) + "\" sqref=\"" +
           Areas(w.selection) + "\"/>";
    return out + "</sheetView></sheetViews>";
}

// An empty result makes Splice take the old element out, which is how the last merge disappears
// from a file.
std::string Saver::Merges(int sheet) {
    const auto& merges = ex.Merges(sheet);
    if (merges.empty()) return "";
    std::string out = "<mergeCells count=\"" + std::to_string(merges.size()) + "\">";
    for (const host::Rect& m : merges)
        out += "<mergeCell ref=\"" + AreaName(m.row1, m.column1, m.row2, m.column2) + "\"/>";
    return out + "</mergeCells>";
}

// Writes the links and fills newRels with the relationships they need. The caller has to write
// these into the relationships of the same sheet, or the r:id values point at nothing. A link
// inside the workbook has only a location and needs no relationship.
std::string Saver::Links(int sheet, SheetOrigin* so,
                         std::vector<std::pair<std::string, std::string>>& newRels) {
    const auto& links = ex.Hyperlinks(sheet);
    if (links.empty()) return "";
    // The prefix is declared on this element itself, so r:id works even when the sheet's root does
    // not declare r.
    std::string out = std::string("<hyperlinks xmlns:r=\"") + kRelNs + "\">";
    for (const auto& h : links) {
        out += "<hyperlink ref=\"" +
               AreaName(h.anchor.row1, h.anchor.column1, h.anchor.row2, h.anchor.column2) + "\"";
        if (!h.address.empty()) {
            std::string id;
            // An address the file already links to keeps its relationship.
            if (so)
                if (auto it = so->linkRelations.find(h.address); it != so->linkRelations.end())
                    id = it->second;
            // A second link to an address just added shares its new relationship instead of adding
            // another.
            for (const auto& [rid, target] : newRels)
                if (target == h.address) id = rid;
            if (id.empty()) {
                // A fresh id that no relationship of the part has.
                for (int n = 1; id.empty(); ++n) {
                    std::string candidate = "rId" + std::to_string(1000 + n);
                    // Ids in use are looked up in the same map under a key of "#" and the id, next
                    // to the entries that lead from an address to its id. Numbers start at 1001,
                    // and both the file's ids and those handed out in this call are passed over.
                    bool taken = so && so->linkRelations.count("#" + candidate);
                    for (const auto& r : newRels) taken = taken || r.first == candidate;
                    if (!taken) id = candidate;
                }
                newRels.emplace_back(id, h.address);
            }
            out += " r:id=\"" + id + "\"";
        }
        if (!h.subAddress.empty()) out += " location=\"" + xml::Escaped(h.subAddress) + "\"";
        if (!h.textToDisplay.empty()) out += " display=\"" + xml::Escaped(h.textToDisplay) + "\"";
        if (!h.screenTip.empty()) out += " tooltip=\"" + xml::Escaped(h.screenTip) + "\"";
        out += "/>";
    }
    return out + "</hyperlinks>";
}

// Writes one element for each condition, then the conditions kept as text from the file.
// Priorities count up from 1 in list order, so the order in the host decides which condition comes
// first.
std::string Saver::Conditions(int sheet, const SheetOrigin* so) {
    std::string out;
    int priority = 1;
    for (const auto& c : ex.Conditions(sheet)) {
        uint32_t dxf = 0;
        bool found = false;
        // An unchanged condition keeps the differential format it had in the file, which may hold
        // more than the fill and font colour the host knows. Id and format must both match, and an
        // entry of -1 means the file gave it none. conditionDxfs is read with the same index as
        // conditions, so the two must stay equally long.
        if (so)
            for (size_t i = 0; i < so->conditions.size() && !found; ++i)
                if (so->conditions[i].id == c.id && so->conditions[i].format == c.format &&
                    so->conditionDxfs[i] != uint32_t(-1)) {
                    dxf = so->conditionDxfs[i];
                    found = true;
                }
        // Appends to the styles part, so the conditions have to be built before styles.Xml() is
        // taken.
        if (!found) dxf = styles.AppendDxf(c.format);
        out += "<conditionalFormatting sqref=\"" + Areas(c.areas) + "\"><cfRule type=\"" +
               (c.type == host::xlExpression ? "expression" : "cellIs") + "\" dxfId=\"" +
               std::to_string(dxf) + "\" priority=\"" + std::to_string(priority++) + "\"";
        // An expression has no operator. The range check also guards the table, which is read
        // directly with the operator's number.
        if (c.type != host::xlExpression && c.op >= 1 && c.op <= 8)
            out += std::string(" operator=\"") + std::string(kConditionOperators[size_t(c.op)]) + "\"";
        out += ">";
        for (const std::string* f : {&c.formula1, &c.formula2})
            if (!f->empty()) out += "<formula>" + xml::Escaped(Body(*f)) + "</formula>";
        out += "</cfRule></conditionalFormatting>";
    }
    if (so)
        for (const auto& other : so->otherConditions) out += other;
    return out;
}

// With contents, drawing objects and scenarios all unprotected the result is empty, and Splice
// then removes the element. The two password forms are written independently, each when the host
// holds it.
std::string Saver::ProtectionXml(int sheet) {
    const auto p = ex.Protection(sheet);
    if (!p.contents && !p.drawingObjects && !p.scenarios) return "";
    std::string out = "<sheetProtection";
    if (!p.password.algorithm.empty())
        out += " algorithmName=\"" + p.password.algorithm + "\" hashValue=\"" + p.password.hash +
               "\" saltValue=\"" + p.password.salt + "\" spinCount=\"" +
               std::to_string(p.password.spinCount) + "\"";
    if (!p.password.legacy.empty()) out += " password=\"" + p.password.legacy + "\"";
    out += std::string(" sheet=\"") + (p.contents ? "1" : "0") + "\"";
    if (p.drawingObjects) out += " objects=\"1\"";
    if (p.scenarios) out += " scenarios=\"1\"";
    return out + "/>";
}

// The root's children in the order the file format lays them out.
int Rank(const std::vector<std::string>& order, const std::string& name) {
    // A name missing from the list gets the list's length, which places it behind the known ones.
    // The search is linear, which is enough for lists this short.
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == name) return int(i);
    return int(order.size());
}

// The place of a name here decides where Splice puts a new element, and readers may reject a sheet
// whose elements are out of order. An element newly passed to Splice must be in this list, or it
// lands at the end.
const std::vector<std::string> kSheetOrder = {"sheetPr",
                                              "dimension",
                                              "sheetViews",
                                              "sheetFormatPr",
                                              "cols",
                                              "sheetData",
                                              "sheetCalcPr",
                                              "sheetProtection",
                                              "protectedRanges",
                                              "scenarios",
                                              "autoFilter",
                                              "sortState",
                                              "dataConsolidate",
                                              "customSheetViews",
                                              "mergeCells",
                                              "phoneticPr",
                                              "conditionalFormatting",
                                              "dataValidations",
                                              "hyperlinks",
                                              "printOptions",
                                              "pageMargins",
                                              "pageSetup",
                                              "headerFooter",
                                              "rowBreaks",
                                              "colBreaks",
                                              "customProperties",
                                              "cellWatches",
                                              "ignoredErrors",
                                              "smartTags",
                                              "drawing",
                                              "legacyDrawing",
                                              "legacyDrawingHF",
                                              "drawingHF",
                                              "picture",
                                              "oleObjects",
                                              "controls",
                                              "webPublishItems",
                                              "tableParts",
                                              "extLst"};
// The same for the children of the workbook part; calcPr, for example, must follow definedNames.
const std::vector<std::string> kBookOrder = {"fileVersion",    "fileSharing",
                                             "workbookPr",     "workbookProtection",
                                             "bookViews",      "sheets",
                                             "functionGroups", "externalReferences",
                                             "definedNames",   "calcPr",
                                             "oleSize",        "customWorkbookViews",
                                             "pivotCaches",    "smartTagPr",
                                             "smartTagTypes",  "webPublishing",
                                             "fileRecoveryPr", "webPublishObjects",
                                             "extLst"};

// `doc` with the root's children named in `replace` written anew (an empty text removes
// them), new ones at their place in `order`; every other byte stays.
std::string Splice(const std::string& doc, const std::map<std::string, std::string>& replace,
                   const std::vector<std::string>& order, const xml::Layout* known = nullptr) {
    // A known layout holds offsets into the text it was made from, so it must belong to exactly
    // this doc. It spares a second pass over a large sheet. Without a usable one the text is
    // scanned here.
    const xml::Layout layout = known && known->ok ? *known : xml::ChildSpans(doc);
    if (!layout.ok)
        throw FileError(FileErrorKind::Corrupt, "A part of the workbook cannot be read again.");
    std::string out = doc.substr(0, layout.contentBegin);
    std::set<std::string> done;
    size_t at = layout.contentBegin;
    // The map hands the names out alphabetically, so they are sorted by their place in the file.
    // "cols" then comes before "sheetData", and "hyperlinks" after "mergeCells".
    std::vector<std::string> pending;
    for (const auto& kv : replace) pending.push_back(kv.first);
    std::stable_sort(pending.begin(), pending.end(),
                     [&](const std::string& a, const std::string& b) {
                         return Rank(order, a) < Rank(order, b);
                     });
    // Writes the waiting replacements that belong before the given rank. The done set keeps a name
    // from being written twice.
    auto emitBefore = [&](int rank) {
        for (const std::string& name : pending)
            if (!done.count(name) && Rank(order, name) < rank) {
                out += replace.at(name);
                done.insert(name);
            }
    };
    // At each old child, new elements of lower rank go in first. Take a sheet with sheetData (5)
    // and pageMargins (20) and new texts for cols (4) and mergeCells (14). The cols go out before
    // sheetData, and mergeCells between sheetData and pageMargins.
    for (const xml::Span& s : layout.children) {
        const int rank = Rank(order, s.name);
        if (!replace.count(s.name)) emitBefore(rank);
        // Copies what lies between two children, such as line breaks, so that text outside the
        // replaced elements is kept.
        out.append(doc, at, s.begin - at);
        at = s.end;
        auto it = replace.find(s.name);
        if (it == replace.end()) {
            // An element may occur several times, as conditionalFormatting does. The first one
            // found is replaced by the whole new text and the later ones are dropped, so the new
            // text must hold everything that should remain.
            out.append(doc, s.begin, s.end - s.begin);
        } else if (!done.count(s.name)) {
            emitBefore(rank);
            out += it->second;
            done.insert(s.name);
        }
    }
    // Names outside the list rank at order.size(), so one more than that lets out every name still
    // waiting.
    emitBefore(int(order.size()) + 1);
    out.append(doc, at, std::string::npos);
    return out;
}

// A .rels or content-types part with entries added before its end and entries dropped.
std::string PatchList(std::string doc, const std::string& endTag, const std::string& added,
                      const std::vector<std::string>& dropAttrValues) {
    // Removes from the back to the front, since an erasure shifts only what follows it and the
    // offsets of earlier children stay valid.
    xml::Layout layout = xml::ChildSpans(doc);
    if (layout.ok)
        for (auto s = layout.children.rbegin(); s != layout.children.rend(); ++s) {
            const std::string element = doc.substr(s->begin, s->end - s->begin);
            // The value is compared with its quotes, so dropping rId1 does not also take rId12. It
            // may stand in any attribute of the element, which lets one list hold ids, targets and
            // part names.
            for (const std::string& v : dropAttrValues)
                if (element.find("\"" + v + "\"") != std::string::npos) {
                    doc.erase(s->begin, s->end - s->begin);
                    break;
                }
        }
    // Entries go right before the last end tag, after the drops, so an added entry cannot be
    // dropped by this call.
    const size_t end = doc.rfind(endTag);
    if (end == std::string::npos) return doc;
    doc.insert(end, added);
    return doc;
}

std::string SheetRoot() {
    return std::string(kDecl) + "<worksheet xmlns=\"" + kMainNs + "\" xmlns:r=\"" + kRelNs + "\">";
}

// Fills a new file beside the target and renames it over the target at the end. Until then the
// target keeps its old content, so fill can still read from it, and a failure at any step leaves
// it whole.
void WriteToTemporary(const std::string& path, const std::function<void(ZipWriter&)>& fill) {
    const size_t slash = path.rfind('/');
    // The temporary must be in the target's own directory, since rename works only within one file
    // system. A path without a slash means the current directory.
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
    std::string temp = dir + "/.zestra-save-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    // mkstemp has created the file and so reserved the name. ZipWriter opens it by path, so the
    // descriptor is not needed any more.
    if (fd < 0) throw FileError(FileErrorKind::WriteFailed, "Cannot write into " + dir + ".");
    ::close(fd);
    try {
        ZipWriter zip(temp);
        fill(zip);
        // The archive has to be complete before the rename, because from then on others see it
        // under the target's name.
        zip.Close();
        // mkstemp makes files that only their owner can read and write, so the mode must be set in
        // both cases. A new file gets 0644.
        struct stat st {};
        // A file replaced keeps its permissions.
        if (::stat(path.c_str(), &st) == 0)
            ::chmod(temp.c_str(), st.st_mode & 07777);
        else
            ::chmod(temp.c_str(), 0644);
        if (std::rename(temp.c_str(), path.c_str()) != 0)
            throw FileError(FileErrorKind::WriteFailed, "Cannot write " + path + ".");
    } catch (...) {
        // The ZipWriter is already gone here, as leaving the try block destroys it before the
        // handler runs.
        std::remove(temp.c_str());
        throw;
    }
}

// A sheet written whole, for a workbook never opened or a sheet added to one.
std::string WholeSheet(Saver& s, int sheet,
                       std::vector<std::pair<std::string, std::string>>& links) {
    // The elements of a braced list are evaluated in order, so formats and shared strings are
    // numbered the same way on each save. Splice then puts the parts in file order and leaves
    // nothing for the empty ones. The links list is filled by the last entry and must be written
    // out by the caller.
    std::map<std::string, std::string> parts = {
        {"dimension", s.Dimension(sheet)},
        {"sheetViews", s.Views(sheet, nullptr)},
        {"cols", s.Cols(sheet)},
        {"sheetData", s.SheetData(sheet, nullptr, false)},
        {"sheetProtection", s.ProtectionXml(sheet)},
        {"mergeCells", s.Merges(sheet)},
        {"conditionalFormatting", s.Conditions(sheet, nullptr)},
        {"hyperlinks", s.Links(sheet, nullptr, links)}};
    // The base is an empty worksheet, so each part counts as new.
    return Splice(SheetRoot() + "</worksheet>", parts, kSheetOrder);
}

std::string LinkRelationships(const std::vector<std::pair<std::string, std::string>>& links) {
    std::string r =
        std::string(kDecl) +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (const auto& [id, target] : links)
        r += "<Relationship Id=\"" + id + "\" Type=\"" + kRelTypes + "hyperlink\" Target=\"" +
             xml::Escaped(target) + "\" TargetMode=\"External\"/>";
    return r + "</Relationships>";
}

// Adds the sheets first and the shared strings, styles and workbook parts after them, as those
// depend on what the sheets put into the Saver. The lists of types, relationships and sheets grow
// alongside in the same loop.
void WriteNew(Saver& s, ZipWriter& zip) {
    const auto sheets = s.ex.Sheets();
    // Checked before the first part is added, so no work is done for a workbook that cannot be
    // written.
    for (const SheetEntry& e : sheets)
        if (e.chart) Refuse("The chart sheet " + e.name + " has no chart Zestra can write.");
    std::string types =
        std::string(kDecl) +
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" "
        "ContentType=\"application/"
        "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
        "<Override PartName=\"/xl/sharedStrings.xml\" "
        "ContentType=\"application/"
        "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
    std::string rels =
        std::string(kDecl) +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    std::string book = std::string(kDecl) + "<workbook xmlns=\"" + kMainNs + "\" xmlns:r=\"" +
                       kRelNs + "\"><bookViews><workbookView activeTab=\"" +
                       std::to_string(s.ex.ActiveSheet()) + "\"/></bookViews><sheets>";
    for (size_t i = 0; i < sheets.size(); ++i) {
        // The same number, counted from 1, serves as file name, relationship id and sheetId, which
        // ties the three lists together.
        const std::string n = std::to_string(i + 1);
        const int sheet = int(i);
        std::vector<std::pair<std::string, std::string>> links;
        zip.Add("xl/worksheets/sheet" + n + ".xml", WholeSheet(s, sheet, links));
        // WholeSheet must have run by now, for it is what fills links. A sheet without outside
        // links gets no relationships part.
        if (!links.empty())
            zip.Add("xl/worksheets/_rels/sheet" + n + ".xml.rels", LinkRelationships(links));
        types += "<Override PartName=\"/xl/worksheets/sheet" + n +
                 ".xml\" "
                 "ContentType=\"application/"
                 "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + kRelTypes +
                "worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        book += "<sheet name=\"" + xml::Escaped(sheets[i].name) + "\" sheetId=\"" + n +
                "\" r:id=\"rId" + n + "\"/>";
    }
    book += "</sheets>";
    const auto names = s.ex.Names();
    if (!names.empty()) {
        book += "<definedNames>";
        for (const auto& nm : names)
            book += "<definedName name=\"" + xml::Escaped(nm.name) + "\"" +
                    (nm.visible ? "" : " hidden=\"1\"") + ">" + xml::Escaped(Body(nm.refersTo)) +
                    "</definedName>";
        book += "</definedNames>";
    }
    // Set while the sheets were built, so it can be read only after the loop. The element belongs
    // behind definedNames.
    if (s.uncomputed) book += "<calcPr fullCalcOnLoad=\"1\"/>";
    book += "</workbook>";
    const std::string k = std::to_string(sheets.size());
    // The sheets took rId1 up to their count, so styles and shared strings get the next two. With
    // three sheets these are rId4 and rId5.
    rels += "<Relationship Id=\"rId" + std::to_string(sheets.size() + 1) + "\" Type=\"" +
            kRelTypes + "styles\" Target=\"styles.xml\"/><Relationship Id=\"rId" +
            std::to_string(sheets.size() + 2) + "\" Type=\"" + kRelTypes +
            "sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
    zip.Add("xl/sharedStrings.xml",
            std::string(kDecl) + "<sst xmlns=\"" + kMainNs + "\" count=\"" +
                std::to_string(s.strings.order.size()) + "\" uniqueCount=\"" +
                std::to_string(s.strings.order.size()) + "\">" + s.strings.Items() + "</sst>");
    zip.Add("xl/styles.xml", s.styles.Xml());
    zip.Add("xl/workbook.xml", book);
    zip.Add("xl/_rels/workbook.xml.rels", rels);
    zip.Add("[Content_Types].xml", types + "</Types>");
    zip.Add(
        "_rels/.rels",
        std::string(kDecl) +
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"" +
            kRelTypes +
            "officeDocument\" Target=\"xl/workbook.xml\"/>"
            "</Relationships>");
}

// What changed since the file was opened, by sheet (0: the workbook), from the journal.
struct ChangeSet {
    // The journal's counter at opening is the mark: a change with a higher number came later. The
    // sheets listed are those the workbook has now, without 0, so changes to the workbook itself
    // have to be asked for separately with Has(0, k).
    const host::Journal& journal;
    uint64_t since;
    std::vector<uint32_t> sheets;
    bool Has(uint32_t sheet, host::ChangeKind k) const {
        return journal.LastChange(sheet, k) > since;
    }
    bool Any(host::ChangeKind k) const {
        for (uint32_t s : sheets)
            if (Has(s, k)) return true;
        return false;
    }
};

// Joins widths, hidden marks and formats into one list sorted by column. SnapshotOrigin stores the
// same form at opening, so a plain comparison at saving tells whether the columns changed. A
// property that is not set counts as 0 or false.
std::vector<std::tuple<int, double, bool, uint32_t>> ColumnState(const BookExport& ex, int sheet) {
    std::map<int, std::tuple<int, double, bool, uint32_t>> m;
    for (const auto& [c, w] : ex.ColumnWidths(sheet)) std::get<1>(m[c]) = w;
    for (const auto& [c, h] : ex.HiddenColumns(sheet)) std::get<2>(m[c]) = h;
    for (const auto& [c, s] : ex.ColumnStyles(sheet)) std::get<3>(m[c]) = s;
    std::vector<std::tuple<int, double, bool, uint32_t>> out;
    for (auto& [c, t] : m) {
        std::get<0>(t) = c;
        out.push_back(t);
    }
    return out;
}

// The order counts: the same links in another order are a change and lead to the element being
// written again.
bool SameLinks(const std::vector<host::HyperlinkData>& a,
               const std::vector<host::HyperlinkData>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i].anchor == b[i].anchor) || a[i].address != b[i].address ||
            a[i].subAddress != b[i].subAddress || a[i].screenTip != b[i].screenTip ||
            a[i].textToDisplay != b[i].textToDisplay)
            return false;
    return true;
}

// Ids are left out of the comparison, so a condition made again with equal content counts as
// unchanged.
bool SameConditions(const std::vector<host::FormatConditionData>& a,
                    const std::vector<host::FormatConditionData>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].areas != b[i].areas || a[i].type != b[i].type || a[i].op != b[i].op ||
            a[i].formula1 != b[i].formula1 || a[i].formula2 != b[i].formula2 ||
            !(a[i].format == b[i].format))
            return false;
    return true;
}

// The localSheetId of a kept name moved to its sheet's new place; false when its sheet is gone.
bool RemapLocalName(std::string& element, const std::vector<int>& newIndex) {
    const std::string key = "localSheetId=\"";
    const size_t at = element.find(key);
    if (at == std::string::npos) return true;
    const size_t v = at + key.size(), e = element.find('"', v);
    const int old = std::atoi(element.substr(v, e - v).c_str());
    if (old < 0 || size_t(old) >= newIndex.size() || newIndex[size_t(old)] < 0) return false;
    element.replace(v, e - v, std::to_string(newIndex[size_t(old)]));
    return true;
}

// Compares the workbook with the snapshot taken at opening and adds a new version of each part
// that has to differ, noting its name in written. At the end the parts not in written are copied
// over as they are. A part added or left out without an entry there would end up in the archive
// twice or come back.
void EditInPlace(Saver& s, ZipWriter& zip) {
    BookOrigin& o = *s.origin;
    const auto sheets = s.ex.Sheets();
    // Each sheet of the workbook with the file's sheet it was opened as (none: added since).
    std::vector<SheetOrigin*> matched(sheets.size(), nullptr);
    // For each of the file's sheets, its position in the workbook now, or -1 if it was deleted.
    // Sheets are matched by the host's id, so renaming and moving do not break the link.
    std::vector<int> newIndex(o.sheets.size(), -1);
    for (size_t i = 0; i < sheets.size(); ++i)
        for (size_t j = 0; j < o.sheets.size(); ++j)
            if (o.sheets[j].hostId == sheets[i].id) {
                matched[i] = &o.sheets[j];
                newIndex[j] = int(i);
            }
    // The counts are compared first. If they differ, structure is already true and o.sheets[i]
    // below is not evaluated, so it is indexed only when both lists are equally long.
    bool structure = sheets.size() != o.sheets.size(), deleted = false, renamed = false;
    for (size_t i = 0; i < sheets.size(); ++i) {
        structure = structure || matched[i] != &o.sheets[i];
        renamed = renamed || (matched[i] && matched[i]->name != sheets[i].name);
        if (!matched[i] && sheets[i].chart)
            Refuse("The chart sheet " + sheets[i].name +
                   " was added, and Zestra cannot write its chart.");
    }
    for (int n : newIndex) deleted = deleted || n < 0;
    if (renamed && o.hasCharts)
        Refuse(
            "A sheet was renamed, and charts or pivot tables of the file refer to sheets by name.");
    if (deleted && o.hasCharts)
        Refuse("A sheet was deleted, and charts or pivot tables of the file may refer to it.");
    const int active = s.ex.ActiveSheet();
    // Compared by id and not by position, as the active sheet may have been moved. An active tab
    // outside the file's list gives 0, which the journal uses for the workbook itself.
    const uint32_t activeId = sheets[size_t(active)].id;
    const uint32_t wasActiveId =
        size_t(o.activeSheet) < o.sheets.size() ? o.sheets[size_t(o.activeSheet)].hostId : 0;

    ChangeSet changes{s.ex.Changes(), o.changesAtOpen, {}};
    for (const SheetEntry& e : sheets) changes.sheets.push_back(e.id);
    using K = host::ChangeKind;
    // Any change of cells may change what formulas elsewhere compute.
    bool anyCells = false;
    for (K k : {K::Cells, K::Clear, K::Formats, K::Links, K::Rows, K::Columns, K::Layout, K::Sheets,
                K::Names})
        anyCells = anyCells || changes.Any(k) || changes.Has(0, k);

    std::set<std::string> written;
    bool formulasChanged = false;
    for (size_t i = 0; i < sheets.size(); ++i) {
        if (!matched[i]) continue;
        SheetOrigin& so = *matched[i];
        const int sheet = int(i);
        // The part of a chart sheet is not touched here and is copied at the end.
        if (so.chart) continue;
        const uint32_t id = so.hostId;
        // Inserting or deleting rows or columns shifts cells, so whatever else in the file refers
        // to positions would have to shift too. The check below refuses when there is something
        // that cannot.
        const bool moved = changes.Has(id, K::Rows) || changes.Has(id, K::Columns);
        // A sheet with formulas is written again even if it was not edited itself. A changed cell
        // elsewhere can alter its stored results, and a renamed sheet alters the text of its
        // formulas.
        const bool data = moved || changes.Has(id, K::Cells) || changes.Has(id, K::Clear) ||
                          changes.Has(id, K::Formats) || changes.Has(id, K::Links) ||
                          changes.Has(id, K::Layout) || (so.hasFormulas && (anyCells || renamed));
        std::map<std::string, std::string> replace;
        std::vector<std::pair<std::string, std::string>> newRels;
        if (moved) {
            std::string what;
            for (const auto& p : so.positional) what += (what.empty() ? "" : ", ") + p;
            if (o.hasCharts)
                what += std::string(what.empty() ? "" : ", ") + "charts or pivot tables";
            if (!what.empty())
                Refuse("Rows or columns of " + sheets[i].name +
                       " were inserted or deleted, and the file holds " + what +
                       " that Zestra cannot move with them.");
        }
        if (data) {
            // Writing the cells anew takes them from the host, so those outside its grid would be
            // lost. As long as no cells need writing, such a sheet can still be saved.
            if (so.beyondGrid)
                Refuse("The sheet " + sheets[i].name +
                       " holds cells beyond row 65536 or column IV, which Zestra does not keep.");
            replace["sheetData"] = s.SheetData(sheet, &so, true);
            replace["dimension"] = s.Dimension(sheet);
            formulasChanged =
                formulasChanged || so.hasFormulas || changes.Has(id, K::Cells) || moved;
        }
        // From here on each element is replaced only if it differs from the snapshot. The writers
        // return an empty text when nothing is left, which removes the old element.
        if (ColumnState(s.ex, sheet) != so.columns) replace["cols"] = s.Cols(sheet);
        // A tab that became active is marked selected; one that was marked loses the mark.
        const bool tabMoved =
            (id == activeId) != (id == wasActiveId) && (id == activeId || so.tabSelected);
        if (!(s.ex.Window(sheet) == so.window) || tabMoved)
            replace["sheetViews"] = s.Views(sheet, &so);
        if (s.ex.Merges(sheet) != so.merges) replace["mergeCells"] = s.Merges(sheet);
        if (!SameLinks(s.ex.Hyperlinks(sheet), so.links))
            replace["hyperlinks"] = s.Links(sheet, &so, newRels);
        // These texts replace whatever was put under the same name before, as this is a later
        // assignment to the same map. The conditional formats come after it and so take precedence
        // over a kept text of that name.
        if (so.keptMoved)
            for (const auto& [name, text] : so.kept) replace[name] = text;
        if (so.notesMoved)
            for (const auto& [part, text] : so.notes) {
                zip.Add(part, text);
                written.insert(part);
            }
        // The conditions kept as text reach the part only through Conditions, so the element has
        // to be built again when kept texts moved, even if the host's own conditions are the same.
        if (!SameConditions(s.ex.Conditions(sheet), so.conditions) || so.keptMoved)
            replace["conditionalFormatting"] = s.Conditions(sheet, &so);
        if (!(s.ex.Protection(sheet) == so.protection))
            replace["sheetProtection"] = s.ProtectionXml(sheet);
        // With nothing to replace, the part is not noted as written and is copied byte for byte.
        if (replace.empty()) continue;
        // Cells written anew go into the part without its old cells, read once at opening.
        if (replace.count("sheetData") && !so.skeleton.empty())
            zip.Add(so.part, Splice(so.skeleton, replace, kSheetOrder, &so.skeletonLayout));
        else
            zip.Add(so.part,
                    Splice(o.zip->Read(so.part).value_or(""), replace, kSheetOrder, &so.layout));
        written.insert(so.part);
        if (!newRels.empty()) {
            const std::string relsPart = RelsPartOf(so.part);
            std::string added;
            for (const auto& [rid, target] : newRels)
                added += "<Relationship Id=\"" + rid + "\" Type=\"" + kRelTypes +
                         "hyperlink\" Target=\"" + xml::Escaped(target) +
                         "\" TargetMode=\"External\"/>";
            // New links are added to the sheet's relationships, or to an empty list if it had
            // none. The empty drop list leaves the existing entries alone, so links and other
            // parts of the sheet keep their ids.
            std::string rels =
                o.zip->Read(relsPart).value_or(std::string(kDecl) +
                                               "<Relationships "
                                               "xmlns=\"http://schemas.openxmlformats.org/package/"
                                               "2006/relationships\"></Relationships>");
            zip.Add(relsPart, PatchList(rels, "</Relationships>", added, {}));
            written.insert(relsPart);
        }
    }

    // Sheets added since the file was opened: parts of their own, written whole.
    std::vector<std::string> dropped;
    // Collected through the rest of the function and applied together at the end. The one dropped
    // list serves both the relationships, matched by id or target, and the content types, matched
    // by part name with a leading slash.
    std::string addedRels, addedTypes;
    // Holds the names of deleted sheets' parts too, so a new sheet does not take a name that is
    // being dropped in the same save.
    std::set<std::string> partNames(o.zip->Names().begin(), o.zip->Names().end());
    std::set<std::string> relIds;
    for (const Relationship& r :
         ParseRelationships(o.zip->Read(o.workbookRels).value_or(""), o.workbookPart))
        relIds.insert(r.id);
    // New sheets get numbers above the highest sheetId in the file. With ids 1, 4 and 7 the next
    // one is 8, so an id in the file is not handed out again.
    int nextSheetId = 0;
    for (const SheetOrigin& so : o.sheets)
        nextSheetId = std::max(nextSheetId, std::atoi(so.sheetId.c_str()));
    // Runs parallel to sheets; entries of sheets that came from the file stay empty and are not
    // read.
    std::vector<std::pair<std::string, std::string>> added(sheets.size());  // rid, sheetId
    for (size_t i = 0; i < sheets.size(); ++i) {
        if (matched[i]) continue;
        int n = 1;
        while (partNames.count("xl/worksheets/sheet" + std::to_string(n) + ".xml")) ++n;
        const std::string part = "xl/worksheets/sheet" + std::to_string(n) + ".xml";
        partNames.insert(part);
        // Starts behind the number of ids, where a free one is likely, and goes up while the id is
        // taken.
        int k = int(relIds.size()) + 1;
        while (relIds.count("rId" + std::to_string(k))) ++k;
        const std::string rid = "rId" + std::to_string(k);
        relIds.insert(rid);
        added[i] = {rid, std::to_string(++nextSheetId)};
        std::vector<std::pair<std::string, std::string>> links;
        zip.Add(part, WholeSheet(s, int(i), links));
        if (!links.empty()) zip.Add(RelsPartOf(part), LinkRelationships(links));
        // The target begins with a slash, which counts from the root of the package and so holds
        // wherever the workbook part lies.
        addedRels += "<Relationship Id=\"" + rid + "\" Type=\"" + kRelTypes +
                     "worksheet\" Target=\"/" + part + "\"/>";
        addedTypes += "<Override PartName=\"/" + part +
                      "\" "
                      "ContentType=\"application/"
                      "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    }
    // Sheets deleted: their parts, relationships and content types go.
    for (size_t j = 0; j < o.sheets.size(); ++j) {
        if (newIndex[j] >= 0) continue;
        // Nothing is added under these names; being in written keeps them from being copied.
        written.insert(o.sheets[j].part);
        written.insert(RelsPartOf(o.sheets[j].part));
        dropped.push_back(o.sheets[j].rid);
        dropped.push_back("/" + o.sheets[j].part);
    }

    // The workbook part: the sheet list, the defined names and the active tab, when they changed.
    std::map<std::string, std::string> bookReplace;
    const std::string bookXml = o.zip->Read(o.workbookPart).value_or("");
    if (renamed || structure) {
        std::string xml = "<sheets>";
        // The whole list is written in the new order. Sheets from the file keep their sheetId,
        // state and relationship id, and added ones take the pair stored above. The r prefix is
        // declared on each element, so it holds whatever the root declares.
        for (size_t i = 0; i < sheets.size(); ++i) {
            const SheetOrigin* so = matched[i];
            xml += "<sheet name=\"" + xml::Escaped(sheets[i].name) + "\" sheetId=\"" +
                   (so ? so->sheetId : added[i].second) + "\"";
            if (so && !so->state.empty()) xml += " state=\"" + so->state + "\"";
            xml += std::string(" r:id=\"") + (so ? so->rid : added[i].first) + "\" xmlns:r=\"" +
                   kRelNs + "\"/>";
        }
        bookReplace["sheets"] = xml + "</sheets>";
    }
    if (activeId != wasActiveId || structure) {
        // Used when the workbook part has no views. Otherwise the file's own element is changed,
        // so that its other attributes stay.
        std::string views = "<bookViews><workbookView/></bookViews>";
        for (const auto& c : xml::ChildSpans(bookXml).children)
            if (c.name == "bookViews") views = bookXml.substr(c.begin, c.end - c.begin);
        // The second "<" is the first view inside bookViews. activeTab counts only within that
        // view's start tag, so one in a later view is not mistaken for it.
        const size_t view = views.find("<", views.find("<") + 1);
        const size_t tab = views.find("activeTab=\"");
        if (tab != std::string::npos && tab < views.find('>', view)) {
            // 11 is the length of activeTab=" and leads to the first digit. The old number is
            // replaced up to its closing quote.
            views.replace(tab + 11, views.find('"', tab + 11) - tab - 11, std::to_string(active));
        } else {
            // Finds the end of the element's name, so "<workbookView/>" becomes "<workbookView
            // activeTab="2"/>" when the third sheet is active.
            const size_t name = views.find_first_of(" />", view + 1);
            views.insert(name, " activeTab=\"" + std::to_string(active) + "\"");
        }
        // The first tab shown must still exist.
        const size_t first = views.find("firstSheet=\"");
        if (first != std::string::npos)
            views.replace(first + 12, views.find('"', first + 12) - first - 12, "0");
        bookReplace["bookViews"] = views;
    }
    const auto names = s.ex.Names();
    // A change in the sheet list alone is enough, since kept names refer to sheets by position.
    bool namesChanged = names.size() != o.names.size() || structure || o.otherNamesMoved;
    for (size_t i = 0; !namesChanged && i < names.size(); ++i)
        namesChanged = names[i].name != o.names[i].name ||
                       names[i].refersTo != o.names[i].refersTo ||
                       names[i].visible != o.names[i].visible;
    if (namesChanged) {
        std::string xml;
        for (const auto& n : names)
            xml += "<definedName name=\"" + xml::Escaped(n.name) + "\"" +
                   (n.visible ? "" : " hidden=\"1\"") + ">" + xml::Escaped(Body(n.refersTo)) +
                   "</definedName>";
        // Each text is copied before RemapLocalName changes it, so the origin keeps the file's
        // numbers for a later save, which maps them again from the start.
        for (std::string other : o.otherNames)
            if (RemapLocalName(other, newIndex)) xml += other;
        bookReplace["definedNames"] = xml.empty() ? "" : "<definedNames>" + xml + "</definedNames>";
    }

    // Shared strings and styles grow; the calculation chain goes once formulas changed.
    if (!s.strings.order.empty()) {
        std::string sst;
        if (o.sstPart.empty()) {
            o.sstPart = "xl/sharedStrings.xml";
            sst = std::string(kDecl) + "<sst xmlns=\"" + kMainNs + "\"></sst>";
            addedRels += std::string("<Relationship Id=\"rIdZestraStrings\" Type=\"") + kRelTypes +
                         "sharedStrings\" Target=\"/xl/sharedStrings.xml\"/>";
            addedTypes +=
                "<Override PartName=\"/xl/sharedStrings.xml\" "
                "ContentType=\"application/"
                "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
        } else {
            sst = o.zip->Read(o.sstPart).value_or("");
        }
        const size_t end = sst.rfind("</");
        if (end == std::string::npos)
            throw FileError(FileErrorKind::Corrupt, "The shared strings cannot be read again.");
        // The new items go right before the root's end tag and so behind the file's own. That is
        // what makes the indexes given by Strings::Index, which start at base(), fit.
        sst.insert(end, s.strings.Items());
        const std::string total = std::to_string(s.strings.base() + s.strings.order.size());
        for (const char* attr : {" uniqueCount=\"", " count=\""}) {
            const size_t a = sst.find(attr);
            // Only a match inside the start tag of sst counts, because the text of a shared string
            // could hold the same characters.
            if (a != std::string::npos && a < sst.find('>', sst.find("<sst"))) {
                const size_t v = a + std::strlen(attr), e = sst.find('"', v);
                sst.replace(v, e - v, total);
            }
        }
        zip.Add(o.sstPart, std::move(sst));
        written.insert(o.sstPart);
    }
    // The sheets, columns and conditions have been built by now, so no format is appended after
    // the styles part is taken.
    if (s.styles.Changed()) {
        if (o.stylesPart.empty()) {
            o.stylesPart = "xl/styles.xml";
            addedRels += std::string("<Relationship Id=\"rIdZestraStyles\" Type=\"") + kRelTypes +
                         "styles\" Target=\"/xl/styles.xml\"/>";
            addedTypes +=
                "<Override PartName=\"/xl/styles.xml\" "
                "ContentType=\"application/"
                "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
        }
        zip.Add(o.stylesPart, s.styles.Xml());
        written.insert(o.stylesPart);
    }
    std::string calcChain;
    for (const std::string& n : o.zip->Names())
        if (n.ends_with("calcChain.xml")) calcChain = n;
    // The chain lists the cells that hold formulas. One that names cells without a formula can
    // make a reader report the file as damaged, while a missing one is simply built again.
    if ((formulasChanged || structure) && !calcChain.empty()) {
        // The relationship names its target relative to the workbook and the content type uses the
        // full name. For xl/calcChain.xml these are "calcChain.xml" and "/xl/calcChain.xml".
        dropped.push_back(calcChain.substr(calcChain.rfind('/') + 1));
        dropped.push_back("/" + calcChain);
        written.insert(calcChain);  // not copied
    }
    if (s.uncomputed) {
        // Used if the file has no calcPr. An existing one is kept with its other settings, and the
        // attribute is inserted right after the element's name.
        std::string calc = "<calcPr fullCalcOnLoad=\"1\"/>";
        for (const auto& c : xml::ChildSpans(bookXml).children)
            if (c.name == "calcPr") {
                calc = bookXml.substr(c.begin, c.end - c.begin);
                if (calc.find("fullCalcOnLoad") == std::string::npos)
                    calc.insert(calc.find_first_of(" />", 1), " fullCalcOnLoad=\"1\"");
            }
        bookReplace["calcPr"] = calc;
    }
    // The changes to the workbook part are gathered first and made in one pass, because a part may
    // be added to the archive just once.
    if (!bookReplace.empty()) {
        zip.Add(o.workbookPart, Splice(bookXml, bookReplace, kBookOrder));
        written.insert(o.workbookPart);
    }
    if (!addedRels.empty() || !dropped.empty()) {
        zip.Add(o.workbookRels, PatchList(o.zip->Read(o.workbookRels).value_or(""),
                                          "</Relationships>", addedRels, dropped));
        written.insert(o.workbookRels);
    }
    if (!addedTypes.empty() || !dropped.empty()) {
        zip.Add("[Content_Types].xml", PatchList(o.zip->Read("[Content_Types].xml").value_or(""),
                                                 "</Types>", addedTypes, dropped));
        written.insert("[Content_Types].xml");
    }
    for (const std::string& name : o.zip->Names())
        if (!written.count(name)) zip.Copy(name, *o.zip);
}

// Gives the time of the last change in nanoseconds, or -1 if the file cannot be examined, in which
// case size is left as it was.
int64_t ModifiedOf(const std::string& path, uint64_t* size) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    if (size) *size = uint64_t(st.st_size);
    return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

}  // namespace

// Records what EditInPlace later compares with. Sheets are paired by position, so it must run
// right after reading, before sheets are added, moved or deleted. From then on hostId keeps the
// pairs together.
void SnapshotOrigin(const host::Workbook& book, BookOrigin& o) {
    BookExport ex(book);
    const auto sheets = ex.Sheets();
    for (size_t i = 0; i < sheets.size() && i < o.sheets.size(); ++i) {
        SheetOrigin& so = o.sheets[i];
        const int s = int(i);
        so.hostId = sheets[i].id;
        so.merges = ex.Merges(s);
        so.links = ex.Hyperlinks(s);
        so.conditions = ex.Conditions(s);
        so.protection = ex.Protection(s);
        so.window = ex.Window(s);
        so.columns = ColumnState(ex, s);
    }
    o.names = ex.Names();
    // Changes made while the file was being read lie at or below this mark and so do not count as
    // edits.
    o.changesAtOpen = ex.Changes().Changes();
}

void Save(const host::Workbook& book, const std::string& path) {
    BookExport ex(book);
    auto* origin = dynamic_cast<BookOrigin*>(ex.Origin());
    // A workbook written whole before has only its path to remember: it is written whole again.
    BookOrigin* file = origin && origin->zip ? origin : nullptr;
    Saver saver(book, file);
    WriteToTemporary(path, [&](ZipWriter& zip) {
        if (file)
            EditInPlace(saver, zip);
        else
            WriteNew(saver, zip);
    });
    // Reached only if the new file is in place, as WriteToTemporary throws otherwise. A failed
    // save leaves the workbook marked as changed and its remembered path as it was.
    ex.MarkSaved();
    if (origin) {
        // The path, time and size now describe the file just written, so ChangedOnDisk does not
        // take this save for someone else's change. The snapshot is not renewed here: a later save
        // again compares with the state at opening.
        origin->path = path;
        origin->modified = ModifiedOf(path, &origin->size);
    } else {
        // A workbook written whole remembers where it went, for a later save.
        auto o = std::make_shared<BookOrigin>();
        o->path = path;
        o->modified = ModifiedOf(path, &o->size);
        ex.SetOrigin(o);
    }
}

// Empty for a workbook that was neither opened from a file nor saved yet.
std::string PathOf(const host::Workbook& book) {
    auto* o = dynamic_cast<BookOrigin*>(BookExport(book).Origin());
    return o ? o->path : std::string();
}

bool ChangedOnDisk(const host::Workbook& book) {
    auto* o = dynamic_cast<BookOrigin*>(BookExport(book).Origin());
    // Without a remembered path there is nothing to compare with, so the answer is no.
    if (!o || o->path.empty()) return false;
    uint64_t size = 0;
    const int64_t modified = ModifiedOf(o->path, &size);
    // The size is compared as well, which catches a change that left the time the same. If the
    // file has gone, the time is -1 and differs from the one stored, so that counts as changed
    // too.
    return modified != o->modified || size != o->size;
}

}  // namespace io
