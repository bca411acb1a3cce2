/*
 * Turns a spreadsheet style sheet into lists of cell formats and differential formats, gives out
 * indexes for formats added later, and writes the sheet back with the additions. ThemeColors
 * supplies the colour list that the constructor needs to resolve theme references, so it has to
 * run first. The constructor parses the text and also keeps it as it came. XfFor and AppendDxf
 * never touch that text: they queue XML fragments and extend the parsed lists in step, so a
 * returned index equals the position the fragment takes on output. Xml then splices the queued
 * fragments into a copy of the kept text. Colours are held as longs with red in the lowest byte,
 * and are swapped to and from ARGB text at the edges.
 */
#include "io/styles_part.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "host/palette.h"
#include "io/xml.h"

namespace io {
namespace {

using host::Style;

// Ties a border style name in the file to the host's pair of line style and weight. The table is
// read both ways: by name when loading, by the pair when writing.
struct LineName {
    const char* name;
    int lineStyle, weight;
};
// Each pair occurs once, so a border that was loaded gets the same name back when written. A new
// row that repeats a pair would never be chosen on output, because the search there stops at the
// first match.
constexpr LineName kLines[] = {
    {"thin", host::xlContinuous, host::xlThin},
    {"medium", host::xlContinuous, host::xlMedium},
    {"thick", host::xlContinuous, host::xlThick},
    {"hair", host::xlContinuous, host::xlHairline},
    {"dashed", host::xlDash, host::xlThin},
    {"dotted", host::xlDot, host::xlThin},
    {"double", host::xlDouble, host::xlThick},
    {"dashDot", host::xlDashDot, host::xlThin},
    {"dashDotDot", host::xlDashDotDot, host::xlThin},
    {"mediumDashed", host::xlDash, host::xlMedium},
    {"mediumDashDot", host::xlDashDot, host::xlMedium},
    {"mediumDashDotDot", host::xlDashDotDot, host::xlMedium},
    {"slantDashDot", host::xlSlantDashDot, host::xlMedium},
};

// Ties an alignment name in the file to the host constant, again for both directions.
struct AlignName {
    const char* name;
    int value;
};
constexpr AlignName kHorizontal[] = {
    {"general", host::xlGeneral},
    {"left", host::xlLeft},
    {"center", host::xlCenter},
    {"right", host::xlRight},
    {"fill", host::xlFill},
    {"justify", host::xlJustify},
    {"centerContinuous", host::xlCenterAcrossSelection},
    {"distributed", host::xlDistributed},
};
// Kept apart from the horizontal table because names such as "center" and "justify" occur in both
// but map to different constants.
constexpr AlignName kVertical[] = {
    {"top", host::xlTop},
    {"center", host::xlVAlignCenter},
    {"bottom", host::xlBottom},
    {"justify", host::xlVAlignJustify},
    {"distributed", host::xlVAlignDistributed},
};

// Parses a leading decimal integer. Empty or non-numeric text leaves v untouched, so the fallback
// comes back; a missing numeric attribute therefore reads as 0 for callers that pass no fallback.
int Number(std::string_view s, int fallback = 0) {
    int v = fallback;
    std::sscanf(std::string(s).c_str(), "%d", &v);
    return v;
}

// An on/off element counts as on when it is present without a val attribute, so <b/> means bold
// while <b val="0"/> does not. An absent element is off.
bool Flag(const xml::Node* n) {
    if (!n) return false;
    std::string_view v = n->Get("val", "1");
    return v == "1" || v == "true";
}

// A colour element: rgb, an index into the palette, or a theme colour with a tint. Nothing
// for automatic.
struct Color {
    // While this is false, rgb is only a placeholder 0 and must not be taken for black; callers
    // test it before they copy the colour.
    bool set = false;
    long rgb = 0;
    int index = host::xlColorIndexAutomatic;
};

// Lightens or darkens each channel on its own and puts it back at the same shift, so the byte
// order does not matter here.
long Tinted(long c, double tint) {
    auto channel = [&](int shift) {
        double v = double((c >> shift) & 0xFF);
        // A negative tint scales towards 0, a positive one moves towards 255. A channel of 128
        // becomes 64 at -0.5, and 191.5, rounded to 192, at 0.5.
        v = tint < 0 ? v * (1 + tint) : v + (255 - v) * tint;
        return long(std::lround(std::clamp(v, 0.0, 255.0))) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

// Takes the first form present, in the order rgb, indexed, theme. A null element, an index of 64
// or more, or a theme index past the list gives an unset colour with the automatic index.
Color ReadColor(const xml::Node* n, const std::vector<long>& theme,
                const std::vector<long>& palette) {
    Color c;
    if (!n) return c;
    if (n->Has("rgb")) {
        c.set = true;
        c.rgb = ColorFromArgb(n->Get("rgb"));
    } else if (n->Has("indexed")) {
        const int i = Number(n->Get("indexed"));
        // 64 and beyond are the system's foreground and background: automatic.
        if (i >= 8 && i < 64) {
            c.set = true;
            // File indexes 8 to 63 become host indexes 1 to 56, so 8 gives 1 and 63 gives 56. The
            // early return keeps this exact index; the nearest-colour search at the end could pick
            // another slot with the same colour.
            c.index = i - 7;
            // A palette stored in the file replaces the host's colour for the slot, but the index
            // stays the same.
            c.rgb = size_t(i) < palette.size() ? palette[size_t(i)] : host::PaletteColor(c.index);
            return c;
        }
        if (i < 8) {
            static const long kFirst[8] = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00,
                                           0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00};
            // The i - 7 rule would give no positive index for 0 to 7, so only rgb is set here and
            // the index is searched for at the end.
            c.set = true;
            c.rgb = size_t(i) < palette.size() ? palette[size_t(i)] : kFirst[i];
        }
    } else if (n->Has("theme")) {
        // A negative number turns into a huge size_t, so the single range check below rejects it
        // too.
        const size_t i = size_t(Number(n->Get("theme")));
        if (i < theme.size()) {
            c.set = true;
            c.rgb = theme[i];
            if (n->Has("tint"))
                c.rgb = Tinted(c.rgb, std::atof(std::string(n->Get("tint")).c_str()));
        }
    }
    // Colours given as rgb, theme or one of the first eight entries have no host index of their
    // own, so the closest palette slot stands in while rgb keeps the exact value.
    if (c.set) c.index = host::NearestColorIndex(c.rgb);
    return c;
}

std::string ColorXml(const char* element, long color) {
    return std::string("<") + element + " rgb=\"" + ArgbOf(color) + "\"/>";
}

// Fifteen significant digits keep sizes short and free of binary noise: 12 prints as "12", 10.5 as
// "10.5" and 0.1 as "0.1".
std::string Number(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.15g", v);
    return b;
}

// Appends `items` to the section `name` of the style sheet `doc` and raises its count; a
// section the part lacks is added before the first of `after` ... no: at its schema place.
void AppendToSection(std::string& doc, const std::string& name,
                     const std::vector<std::string>& items) {
    if (items.empty()) return;
    // The order in which the schema wants the children of styleSheet. The position in this array
    // is the rank used to place a section that has to be created.
    static const char* kOrder[] = {"numFmts",      "fonts",   "fills",      "borders",
                                   "cellStyleXfs", "cellXfs", "cellStyles", "dxfs",
                                   "tableStyles",  "colors",  "extLst"};
    auto rank = [](const std::string& n) {
        for (size_t i = 0; i < std::size(kOrder); ++i)
            if (n == kOrder[i]) return int(i);
        // An unlisted name ranks behind every listed one, so a new section is placed before it.
        return 99;
    };
    std::string joined;
    for (const auto& i : items) joined += i;
    xml::Layout layout = xml::ChildSpans(doc);
    for (const xml::Span& s : layout.children) {
        if (s.name != name) continue;
        std::string element = doc.substr(s.begin, s.end - s.begin);
        size_t count = 0;
        // A self-closing section has no body or end tag to append in front of, so it has to be
        // opened up first.
        const bool empty = element.size() >= 2 && element.compare(element.size() - 2, 2, "/>") == 0;
        const size_t startEnd = element.find('>');
        // Drops the closing "/>" or ">", leaving the start tag open at its end. For <fonts
        // count="0"/> this gives <fonts count="0", and the end tag below becomes </fonts>.
        std::string start = element.substr(0, empty ? startEnd - 1 : startEnd);
        std::string body =
            empty ? "" : element.substr(startEnd + 1, element.rfind('<') - startEnd - 1);
        // The end tag of an opened section is built from the name as written in its start tag, up
        // to the first white space. With no attributes the search finds nothing and the rest of
        // the string is taken.
        std::string endTag = empty
                                 ? "</" + start.substr(1, start.find_first_of(" \t\r\n") - 1) + ">"
                                 : element.substr(element.rfind('<'));
        // The count attribute, when there is one, follows the items.
        if (auto at = start.find(" count=\""); at != std::string::npos) {
            // The searched text is 8 characters long, so v is the first digit and e the closing
            // quote. A count of 2 with 3 new items becomes 5.
            const size_t v = at + 8, e = start.find('"', v);
            count = size_t(std::atol(start.substr(v, e - v).c_str()));
            start.replace(v, e - v, std::to_string(count + items.size()));
        }
        doc.replace(s.begin, s.end - s.begin, start + ">" + body + joined + endTag);
        return;
    }
    // Without a later-ranked section the new one goes at the end of the content. In a fresh part
    // dxfs lands there, after cellStyles, while numFmts is put in front of fonts.
    size_t at = layout.contentEnd;
    for (const xml::Span& s : layout.children)
        if (rank(s.name) > rank(name)) {
            at = s.begin;
            break;
        }
    doc.insert(at, "<" + name + " count=\"" + std::to_string(items.size()) + "\">" + joined + "</" +
                       name + ">");
}

}  // namespace

// Reads RRGGBB or AARRGGBB and swaps red and blue, because the host keeps red in the low byte:
// "FF1F497D" gives 0x7D491F. The alpha digits are dropped, and text that is not hexadecimal gives
// 0.
long ColorFromArgb(std::string_view argb) {
    std::string s(argb);
    if (s.size() == 8) s = s.substr(2);
    const long v = std::strtol(s.c_str(), nullptr, 16);
    return ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16);
}

// The reverse of ColorFromArgb, with alpha written as FF: 0x7D491F gives "FF1F497D".
std::string ArgbOf(long color) {
    char b[16];
    std::snprintf(b, sizeof b, "FF%02lX%02lX%02lX", color & 0xFF, (color >> 8) & 0xFF,
                  (color >> 16) & 0xFF);
    return b;
}

// Format codes for ids that a file may use without declaring them in numFmts. An id not listed
// gives "General", which the constructor also uses to tell which ids are known.
std::string BuiltinNumberFormat(int id) {
    switch (id) {
        case 1:
            return "0";
        case 2:
            return "0.00";
        case 3:
            return "#,##0";
        case 4:
            return "#,##0.00";
        case 9:
            return "0%";
        case 10:
            return "0.00%";
        case 11:
            return "0.00E+00";
        case 12:
            return "# ?/?";
        case 13:
            return "# ?"
                   "?/?"
                   "?";
        case 14:
            return "yyyy/m/d";
        case 15:
            return "d-mmm-yy";
        case 16:
            return "d-mmm";
        case 17:
            return "mmm-yy";
        case 18:
            return "h:mm AM/PM";
        case 19:
            return "h:mm:ss AM/PM";
        case 20:
            return "h:mm";
        case 21:
            return "h:mm:ss";
        case 22:
            return "yyyy/m/d h:mm";
        case 31:
            return "yyyy\"年\"m\"月\"d\"日\"";
        case 37:
            return "#,##0 ;(#,##0)";
        case 38:
            return "#,##0 ;[Red](#,##0)";
        case 39:
            return "#,##0.00;(#,##0.00)";
        case 40:
            return "#,##0.00;[Red](#,##0.00)";
        case 45:
            return "mm:ss";
        case 46:
            return "[h]:mm:ss";
        case 47:
            return "mmss.0";
        case 48:
            return "##0.0E+0";
        case 49:
            return "@";
        default:
            return "General";
    }
}

// Returns twelve colours in theme index order. Defaults are replaced one by one, so text that does
// not parse, a missing scheme or a single unusable entry still leaves a full list.
std::vector<long> ThemeColors(const std::string& themeXml) {
    // Defaults of a workbook without a theme: window text and background, then the usual scheme.
    std::vector<long> out = {0xFFFFFF, 0x000000, 0xE1ECEE, 0x7D491F, 0xC47244, 0x317DED,
                             0xA5A5A5, 0x00C0FF, 0xC69B5B, 0x47AD70, 0xC16305, 0x7F3995};
    auto root = xml::ParseTree(themeXml);
    if (!root) return out;
    const xml::Node* elements = root->Child("themeElements");
    const xml::Node* scheme = elements ? elements->Child("clrScheme") : nullptr;
    if (!scheme) return out;
    // The scheme lists dk1 lt1 dk2 lt2; theme indices count lt1 dk1 lt2 dk2.
    static const char* kNames[] = {"lt1",     "dk1",     "lt2",     "dk2",
                                   "accent1", "accent2", "accent3", "accent4",
                                   "accent5", "accent6", "hlink",   "folHlink"};
    for (size_t i = 0; i < std::size(kNames); ++i) {
        const xml::Node* n = scheme->Child(kNames[i]);
        if (!n || n->children.empty()) continue;
        const xml::Node& c = *n->children.front();
        // A system colour names a role rather than a value, so the colour last resolved for it is
        // used. Anything other than six digits fails the length test below and keeps the default.
        std::string_view v = c.name == "sysClr" ? c.Get("lastClr") : c.Get("val");
        if (v.size() == 6) out[i] = ColorFromArgb(v);
    }
    return out;
}

// Resolves the file's chain of indexes, from cell format to font, fill and border, into complete
// Style values. Text that does not parse is treated as no style sheet at all, and a fresh one is
// started.
StylesPart::StylesPart(const std::string& xml, const std::vector<long>& theme) : original_(xml) {
    // Seeds the code-to-id map with the built-in formats so that XfFor can reuse their ids. Id 0
    // is let in by name because it really is "General"; other ids giving that text are just
    // unlisted.
    for (int id = 0; id < 50; ++id)
        if (id == 0 || BuiltinNumberFormat(id) != "General")
            numFmtIds_.try_emplace(BuiltinNumberFormat(id), id);
    // The parameter shares its name with the namespace; before "::" the language looks only for
    // namespaces and types, so the call still resolves.
    auto root = xml::ParseTree(xml);
    if (!root) {
        // The fresh part that Xml() writes: one font, the two fills every reader expects, one
        // border, one cell format.
        original_.clear();
        xfs_.push_back(Style{});
        byStyle_.try_emplace(Style{}, 0);
        // These three counts must match the template in Xml(), since ids of added fonts, fills and
        // borders start from them.
        fonts_ = 1;
        fills_ = 2;
        borders_ = 1;
        return;
    }
    // Read before fonts, fills and borders because their indexed colours may refer to it.
    std::vector<long> palette;
    if (const xml::Node* colors = root->Child("colors"))
        if (const xml::Node* indexed = colors->Child("indexedColors"))
            for (const xml::Node* c : indexed->Children("rgbColor"))
                palette.push_back(ColorFromArgb(c->Get("rgb")));

    std::map<int, std::string> numFmts;
    if (const xml::Node* n = root->Child("numFmts"))
        for (const xml::Node* f : n->Children("numFmt")) {
            const int id = Number(f->Get("numFmtId"));
            numFmts[id] = std::string(f->Get("formatCode"));
            // A code the file declares itself takes over from a built-in id with the same text.
            numFmtIds_[numFmts[id]] = id;
            // Stays above every id declared in the file, so a format added later cannot collide
            // with one.
            nextNumFmt_ = std::max(nextNumFmt_, id + 1);
        }

    // Holds the parts of a font that Style carries; the defaults apply when the file leaves out
    // the name or size.
    struct FontPart {
        std::string name = "宋体";
        double size = 12;
        bool bold = false;
        Color color;
    };
    std::vector<FontPart> fonts;
    if (const xml::Node* n = root->Child("fonts"))
        for (const xml::Node* f : n->Children("font")) {
            FontPart p;
            if (const xml::Node* v = f->Child("name")) p.name = std::string(v->Get("val"));
            if (const xml::Node* v = f->Child("sz"))
                p.size = std::atof(std::string(v->Get("val")).c_str());
            p.bold = Flag(f->Child("b"));
            p.color = ReadColor(f->Child("color"), theme, palette);
            fonts.push_back(p);
        }
    fonts_ = fonts.size();

    std::vector<Color> fills;
    if (const xml::Node* n = root->Child("fills"))
        for (const xml::Node* f : n->Children("fill")) {
            Color c;
            if (const xml::Node* p = f->Child("patternFill")) {
                // A pattern without a type counts as solid if it has a foreground colour, and
                // otherwise as no fill.
                std::string_view type =
                    p->Get("patternType", p->Child("fgColor") ? "solid" : "none");
                if (type != "none") {
                    c = ReadColor(p->Child("fgColor"), theme, palette);
                    // A pattern without a foreground colour shows black.
                    if (!c.set) c = Color{true, 0, 1};
                }
            }
            // Stored even when no colour was found, because cell formats refer to fills by
            // position.
            fills.push_back(c);
        }
    fills_ = fills.size();

    std::vector<std::array<host::BorderLine, 6>> borders;
    if (const xml::Node* n = root->Child("borders"))
        for (const xml::Node* b : n->Children("border")) {
            std::array<host::BorderLine, 6> lines{};
            // Fills one slot from a named edge. A missing edge or a style name outside the table
            // leaves the slot as it was.
            auto read = [&](const char* edge, size_t slot) {
                const xml::Node* e = b->Child(edge);
                if (!e) return;
                for (const LineName& l : kLines)
                    if (e->Get("style") == l.name) {
                        lines[slot].lineStyle = l.lineStyle;
                        lines[slot].weight = l.weight;
                        Color c = ReadColor(e->Child("color"), theme, palette);
                        if (c.set) {
                            lines[slot].color = c.rgb;
                            lines[slot].colorIndex = c.index;
                        }
                    }
            };
            const bool down = b->Get("diagonalDown") == "1" || b->Get("diagonalDown") == "true";
            const bool up = b->Get("diagonalUp") == "1" || b->Get("diagonalUp") == "true";
            // The file has one diagonal element plus two direction flags, while the host has a
            // line per direction, so the same element may fill both slots. The slots are 0 down, 1
            // up, 2 left, 3 top, 4 bottom, 5 right.
            if (down) read("diagonal", 0);
            if (up) read("diagonal", 1);
            read("left", 2);
            // "start" and "end" share the slots of left and right; being read second, they win if
            // both are present.
            read("start", 2);
            read("top", 3);
            read("bottom", 4);
            read("right", 5);
            read("end", 5);
            borders.push_back(lines);
        }
    borders_ = borders.size();

    if (const xml::Node* n = root->Child("cellXfs"))
        for (const xml::Node* x : n->Children("xf")) {
            Style s;
            const int numFmt = Number(x->Get("numFmtId"));
            auto nf = numFmts.find(numFmt);
            // A declared code comes before the built-in one for the same id.
            s.numberFormat = nf != numFmts.end() ? nf->second : BuiltinNumberFormat(numFmt);
            // Ids outside the lists, including negative ones that wrap to huge values, fail the
            // size checks below and leave the Style's defaults in place.
            const size_t font = size_t(Number(x->Get("fontId"))),
                         fill = size_t(Number(x->Get("fillId"))),
                         border = size_t(Number(x->Get("borderId")));
            if (font < fonts.size()) {
                s.fontName = fonts[font].name;
                s.fontSize = fonts[font].size;
                s.bold = fonts[font].bold;
                if (fonts[font].color.set) {
                    s.fontColor = fonts[font].color.rgb;
                    s.fontColorIndex = fonts[font].color.index;
                }
            }
            if (fill < fills.size() && fills[fill].set) {
                s.interiorColor = fills[fill].rgb;
                s.interiorColorIndex = fills[fill].index;
            }
            if (border < borders.size()) s.borders = borders[border];
            if (const xml::Node* a = x->Child("alignment")) {
                for (const AlignName& h : kHorizontal)
                    if (a->Get("horizontal") == h.name) s.horizontalAlignment = h.value;
                for (const AlignName& v : kVertical)
                    if (a->Get("vertical") == v.name) s.verticalAlignment = v.value;
            }
            // When several formats read as the same Style, the first keeps the key and XfFor
            // returns its index. All of them still go into xfs_, so that positions match the file.
            byStyle_.try_emplace(s, uint32_t(xfs_.size()));
            xfs_.push_back(s);
        }
    if (xfs_.empty()) xfs_.push_back(Style{});

    if (const xml::Node* n = root->Child("dxfs"))
        for (const xml::Node* d : n->Children("dxf")) {
            DxfFormat f;
            if (const xml::Node* font = d->Child("font")) {
                Color c = ReadColor(font->Child("color"), theme, palette);
                f.hasFont = c.set;
                f.fontColor = c.rgb;
            }
            if (const xml::Node* fill = d->Child("fill"))
                if (const xml::Node* p = fill->Child("patternFill")) {
                    // A differential fill names its colour as the background.
                    Color c = ReadColor(p->Child("bgColor"), theme, palette);
                    // Falls back to the foreground for fills that name their colour there.
                    if (!c.set) c = ReadColor(p->Child("fgColor"), theme, palette);
                    f.hasFill = c.set;
                    f.fillColor = c.rgb;
                }
            dxfs_.push_back(f);
        }
}

// Returns the cell format index for a Style, reusing a known one where possible. Otherwise it
// queues a font, a border, a fill if there is an interior colour, and an xf that joins them.
// Fonts, fills and borders are not compared with existing ones; only whole styles and number
// formats are shared.
uint32_t StylesPart::XfFor(const Style& s) {
    if (auto it = byStyle_.find(s); it != byStyle_.end()) return it->second;
    int numFmt;
    if (auto it = numFmtIds_.find(s.numberFormat); it != numFmtIds_.end()) {
        numFmt = it->second;
    } else {
        // Recording the code at once lets the next style with the same format share this id.
        numFmt = nextNumFmt_++;
        numFmtIds_[s.numberFormat] = numFmt;
        newNumFmts_.push_back("<numFmt numFmtId=\"" + std::to_string(numFmt) + "\" formatCode=\"" +
                              xml::Escaped(s.numberFormat) + "\"/>");
    }
    std::string font = "<font>";
    if (s.bold) font += "<b/>";
    font += "<sz val=\"" + Number(s.fontSize) + "\"/>";
    if (s.fontColorIndex != host::xlColorIndexAutomatic) font += ColorXml("color", s.fontColor);
    font += "<name val=\"" + xml::Escaped(s.fontName) + "\"/><charset val=\"134\"/></font>";
    newFonts_.push_back(font);
    // fonts_ stays at the number already in the part, and queued fonts follow it. With 1 font
    // there, the first addition gets id 1 and the second id 2.
    const size_t fontId = fonts_ + newFonts_.size() - 1;

    // A style without an interior colour points at fill 0, which the fresh part declares as
    // "none".
    size_t fillId = 0;
    if (s.interiorColorIndex != host::xlColorIndexNone) {
        newFills_.push_back("<fill><patternFill patternType=\"solid\">" +
                            ColorXml("fgColor", s.interiorColor) +
                            "<bgColor indexed=\"64\"/></patternFill></fill>");
        fillId = fills_ + newFills_.size() - 1;
    }
    std::string border = "<border";
    const host::BorderLine& down = s.borders[0];
    const host::BorderLine& up = s.borders[1];
    if (down.lineStyle != host::xlLineStyleNone) border += " diagonalDown=\"1\"";
    if (up.lineStyle != host::xlLineStyleNone) border += " diagonalUp=\"1\"";
    border += ">";
    auto edge = [&](const char* name, const host::BorderLine& b) {
        if (b.lineStyle == host::xlLineStyleNone) return "<" + std::string(name) + "/>";
        // Used when the pair has no row in the table, for example a dotted line of medium weight.
        const char* style = "thin";
        for (const LineName& l : kLines)
            if (l.lineStyle == b.lineStyle && l.weight == b.weight) {
                style = l.name;
                break;
            }
        std::string out = "<" + std::string(name) + " style=\"" + style + "\">";
        out += b.colorIndex == host::xlColorIndexAutomatic ? "<color auto=\"1\"/>"
                                                           : ColorXml("color", b.color);
        return out + "</" + name + ">";
    };
    // The schema fixes this order of edges, which differs from the slot order. The single diagonal
    // element takes its look from the down line if there is one, otherwise from the up line.
    border += edge("left", s.borders[2]) + edge("right", s.borders[5]) + edge("top", s.borders[3]) +
              edge("bottom", s.borders[4]) +
              edge("diagonal", down.lineStyle != host::xlLineStyleNone ? down : up) + "</border>";
    newBorders_.push_back(border);
    const size_t borderId = borders_ + newBorders_.size() - 1;

    std::string xf =
        "<xf numFmtId=\"" + std::to_string(numFmt) + "\" fontId=\"" + std::to_string(fontId) +
        "\" fillId=\"" + std::to_string(fillId) + "\" borderId=\"" + std::to_string(borderId) +
        "\" xfId=\"0\" applyNumberFormat=\"1\" applyFont=\"1\" applyFill=\"1\" applyBorder=\"1\"";
    // General and bottom are the format's defaults, so they stay null, and with both null no
    // alignment element is written.
    const char* h = nullptr;
    const char* v = nullptr;
    for (const AlignName& a : kHorizontal)
        if (a.value == s.horizontalAlignment && s.horizontalAlignment != host::xlGeneral)
            h = a.name;
    for (const AlignName& a : kVertical)
        if (a.value == s.verticalAlignment && s.verticalAlignment != host::xlBottom) v = a.name;
    if (h || v) {
        xf += " applyAlignment=\"1\"><alignment";
        if (h) xf += std::string(" horizontal=\"") + h + "\"";
        if (v) xf += std::string(" vertical=\"") + v + "\"";
        xf += "/></xf>";
    } else {
        xf += "/>";
    }
    newXfs_.push_back(xf);
    // Taken before the push, so it is the new entry's position: with 3 formats present it is 3.
    // xfs_ and newXfs_ must grow together for this to match the written cellXfs.
    const uint32_t id = uint32_t(xfs_.size());
    xfs_.push_back(s);
    byStyle_[s] = id;
    return id;
}

// Adds a differential format holding just the font and interior colours, each left out when not
// set. There is no lookup for an equal one, so every call adds an entry and returns its position.
uint32_t StylesPart::AppendDxf(const Style& f) {
    std::string dxf = "<dxf>";
    if (f.fontColorIndex != host::xlColorIndexAutomatic)
        dxf += "<font>" + ColorXml("color", f.fontColor) + "</font>";
    if (f.interiorColorIndex != host::xlColorIndexNone)
        dxf +=
            "<fill><patternFill>" + ColorXml("bgColor", f.interiorColor) + "</patternFill></fill>";
    dxf += "</dxf>";
    newDxfs_.push_back(dxf);
    // Mirrors the queued XML in parsed form, so that added entries read like loaded ones and the
    // index stays right.
    DxfFormat d;
    d.hasFill = f.interiorColorIndex != host::xlColorIndexNone;
    d.fillColor = f.interiorColor;
    d.hasFont = f.fontColorIndex != host::xlColorIndexAutomatic;
    d.fontColor = f.fontColor;
    dxfs_.push_back(d);
    return uint32_t(dxfs_.size() - 1);
}

// Works on a copy and leaves the queues alone, so it can be called repeatedly, also between
// additions, without adding anything twice.
std::string StylesPart::Xml() const {
    std::string doc = original_;
    if (doc.empty()) {
        // A fresh part: the parts every reader expects, then what was added.
        doc =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
            "<fonts count=\"1\"><font><sz val=\"12\"/><name val=\"宋体\"/><charset "
            "val=\"134\"/></font></fonts>"
            "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
            "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
            "<borders "
            "count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
            "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
            "borderId=\"0\"/></cellStyleXfs>"
            "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
            "xfId=\"0\"/></cellXfs>"
            "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
            "builtinId=\"0\"/></cellStyles>"
            "</styleSheet>";
    }
    // Sections with nothing queued are left as they are. Each call scans the text again, because
    // the previous insertion has moved the positions.
    AppendToSection(doc, "numFmts", newNumFmts_);
    AppendToSection(doc, "fonts", newFonts_);
    AppendToSection(doc, "fills", newFills_);
    AppendToSection(doc, "borders", newBorders_);
    AppendToSection(doc, "cellXfs", newXfs_);
    AppendToSection(doc, "dxfs", newDxfs_);
    return doc;
}

}  // namespace io
