// Sheet parts read in pieces on several threads must give exactly what one pass gives: the
// same calls to the handler, and the same workbook.

#include <gtest/gtest.h>

#include <random>

#include "book_fixture.h"
#include "host/application.h"
#include "host/cell_format.h"
#include "io/xlsx.h"
#include "io/xml.h"

namespace io::testing {
namespace {

// Every call a handler gets, as lines; adjacent text joined, as its slicing may differ.
struct Transcript : xml::Handler {
    std::vector<std::string> lines;
    // tagBegin and tagLength are inherited from the handler and go into the line, so a piece that
    // gave places counted from its own start instead of the document's would make the transcripts
    // differ.
    void Start(std::string_view name, const xml::Attributes& attrs, int depth) override {
        std::string l = "S" + std::to_string(depth) + "@" + std::to_string(tagBegin) + "+" +
                        std::to_string(tagLength) + " " + std::string(name);
        for (const auto& [k, v] : attrs) l += " " + std::string(k) + "=" + std::string(v);
        lines.push_back(std::move(l));
    }
    void End(std::string_view name, int depth) override {
        lines.push_back("E" + std::to_string(depth) + "@" + std::to_string(tagBegin) + "+" +
                        std::to_string(tagLength) + " " + std::string(name));
    }
    void Text(std::string_view t) override {
        // The first character of a line is its kind: S, E or T. Slices "a ", "&" and " 7" become
        // the one line "Ta & 7", however the parser cuts them around the entity. No line is empty,
        // so reading its first character is in range.
        if (lines.empty() || lines.back()[0] != 'T') lines.push_back("T");
        lines.back() += t;
    }
};

// What two ways of parsing are compared by. After a failure, lines still holds the calls made
// before it, so the comparison covers how far the parser got.
struct Outcome {
    bool ok;
    std::string error;
    std::vector<std::string> lines;
    bool operator==(const Outcome&) const = default;
};

Outcome ParseOnce(std::string_view doc) {
    Transcript t;
    Outcome o;
    o.ok = xml::Parse(doc, t, &o.error);
    o.lines = std::move(t.lines);
    return o;
}

Outcome ParseInPieces(std::string_view doc, size_t pieces) {
    Transcript t;
    Outcome o;
    o.ok = xml::ParseSplit(doc, t, "sheetData", "row", &o.error, {pieces, 1});
    o.lines = std::move(t.lines);
    return o;
}

// `rows` rows of a few cells, every element spelt with `prefix`.
std::string SheetXml(int rows, const std::string& prefix = "") {
    const std::string& p = prefix;
    // The prefix comes with its colon. "x:" loses it in the declaration, giving xmlns:x, while an
    // empty prefix declares the default namespace.
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + p + "worksheet xmlns" +
                    (p.empty() ? "" : ":" + p.substr(0, p.size() - 1)) +
                    "=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                    "<" +
                    p + "dimension ref=\"A1\"/><" + p + "sheetData>\n";
    for (int r = 1; r <= rows; ++r) {
        x += "<" + p + "row r=\"" + std::to_string(r) + "\" spans=\"1:3\">";
        x += "<" + p + "c r=\"A" + std::to_string(r) + "\"><" + p + "v>" + std::to_string(r) +
             "</" + p + "v></" + p + "c>";
        x += "<" + p + "c t=\"inlineStr\"><" + p + "is><" + p + "t>a &amp; " + std::to_string(r) +
             "</" + p + "t></" + p + "is></" + p + "c>";
        x += "<" + p + "c/></" + p + "row>\n";
        // After rows 7, 14 and so on comes a second, self-closed row with the same number: a row
        // element without an end tag of its own. 300 rows thus give 342 row elements.
        if (r % 7 == 0) x += "<" + p + "row r=\"" + std::to_string(r) + "\"/>";
    }
    x += "</" + p + "sheetData><" + p + "mergeCells count=\"1\"><" + p +
         "mergeCell ref=\"A1:B2\"/></" + p + "mergeCells></" + p + "worksheet>";
    return x;
}

TEST(SplitParse, MakesTheCallsOnePassMakes) {
    const std::string plain = SheetXml(300), prefixed = SheetXml(300, "x:");
    std::string bom = "\xEF\xBB\xBF" + plain;
    // A second container of the same name, and an item nested deeper than the container's
    // children, where a cut may fall.
    std::string twice = plain;
    // Row 149 ends the first container and row 150 begins the second, so the pieces have to carry
    // on across a closing and reopening of sheetData.
    twice.insert(twice.find("<row r=\"150\""), "</sheetData><sheetData>");
    std::string nested = plain;
    // Row 200 is now preceded by a c element holding a row one level deeper. A piece started at
    // that row would have the wrong depth and a missing parent.
    nested.insert(nested.find("<row r=\"200\""), "<c><row r=\"9\"/></c>");
    for (const std::string* doc :
         std::vector<const std::string*>{&plain, &prefixed, &bom, &twice, &nested}) {
        // Two parsers failing alike would also compare equal, so the single pass has to succeed
        // first.
        const Outcome once = ParseOnce(*doc);
        ASSERT_TRUE(once.ok) << once.error;
        for (size_t pieces : {2, 3, 8, 40}) EXPECT_EQ(ParseInPieces(*doc, pieces), once) << pieces;
    }
}

TEST(SplitParse, CutsThatFallInsideMarkupOrDamageGiveTheSameResult) {
    // Comments, sections and instructions holding row tags, where cuts may fall inside them.
    std::string marked = SheetXml(200);
    // From row 40 on, a comment goes in about every 4000 bytes, and then an instruction likewise.
    // The second round starts at the same row 40, since the row inside the comment is numbered 1.
    // Should a later search stop at a row inside a comment, the instruction lands within that
    // comment, which stays well formed.
    for (const char* insert : {"<!-- <row r=\"1\"> -->", "<?pi <row ?>"})
        for (size_t at = marked.find("<row r=\"40\""); at != std::string::npos;
             at = marked.find("<row r=\"", at + 4000))
            marked.insert(at, insert);
    const Outcome marks = ParseOnce(marked);
    ASSERT_TRUE(marks.ok) << marks.error;
    for (size_t pieces : {2, 5, 30}) EXPECT_EQ(ParseInPieces(marked, pieces), marks);

    // Damaged documents: a byte changed, dropped or added somewhere; the same verdict, error
    // and calls up to it.
    const std::string good = SheetXml(120);
    // A fixed seed makes the same 300 documents in each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 300; ++i) {
        std::string doc = good;
        const size_t at = random() % doc.size();
        // Bytes that matter to markup, a plain letter, a space, and 0x80, which alone is not valid
        // UTF-8. The draws use sizeof minus one to leave out the closing zero.
        const char bytes[] = "<>/\"=&x \x80";
        switch (i % 3) {
            case 0:
                doc[at] = bytes[random() % (sizeof bytes - 1)];
                break;
            case 1:
                doc.erase(at, 1 + random() % 12);
                break;
            default:
                doc.insert(at, 1, bytes[random() % (sizeof bytes - 1)]);
        }
        // The damage may leave the document well formed, so sameness is asked for and not failure.
        // As i picks both the damage and the number of pieces, changed bytes meet 2, 5 or 8
        // pieces, dropped ones 3, 6 or 9, and added ones 4, 7 or 10.
        EXPECT_EQ(ParseInPieces(doc, 2 + size_t(i % 9)), ParseOnce(doc)) << doc;
    }
    // A document type declaration is refused either way.
    const std::string doctype = "<!DOCTYPE worksheet>" + good.substr(good.find('\n') + 1);
    // The refusal is checked by itself, because two parsers that both accepted the declaration
    // would pass the comparison below.
    EXPECT_FALSE(ParseInPieces(doctype, 4).ok);
    EXPECT_EQ(ParseInPieces(doctype, 4), ParseOnce(doctype));
}

TEST(SplitParse, HandlerErrorsComeOutAsFromOnePass) {
    // Stops at the 250th row element, counting the self-closed ones. With one of those after each
    // seventh row, that is the row numbered 219: 219 rows and 31 extra ones.
    struct Refuses : xml::Handler {
        int rows = 0;
        void Start(std::string_view name, const xml::Attributes&, int) override {
            if (name == "row" && ++rows == 250) throw std::runtime_error("row 250");
        }
        void End(std::string_view, int) override {}
    };
    const std::string doc = SheetXml(300);
    Refuses once, pieces;
    EXPECT_THROW(xml::Parse(doc, once), std::runtime_error);
    EXPECT_THROW(xml::ParseSplit(doc, pieces, "sheetData", "row", nullptr, {6, 1}),
                 std::runtime_error);
    // Both counters stop at 250: after the throw the handler gets no further row, even from pieces
    // that may have been parsed already.
    EXPECT_EQ(pieces.rows, once.rows);
}

// The workbook fixture with its first sheet's data replaced by `rows` generated rows: shared
// strings, formats, inline strings, numbers, booleans, plain, shared and array formulas (the
// shared ones' masters far above their other cells), rows left out, empty and hidden rows.
Parts BigBook(int rows, const std::string& prefix = "") {
    Parts parts = RichBook();
    const std::string& p = prefix;
    std::string data = "<" + p + "sheetData>";
    for (int r = 1; r <= rows; ++r) {
        if (r % 11 == 5) continue;
        const std::string n = std::to_string(r);
        std::string row = "<" + p + "row r=\"" + n + "\"";
        if (r % 13 == 0) row += " hidden=\"1\"";
        if (r % 17 == 0) row += " ht=\"30\" customHeight=\"1\"";
        // Such a row has attributes but no cells: row 323 is self-closed with a height of 30.
        if (r % 19 == 0) {
            data += row + "/>";
            continue;
        }
        data += row + ">";
        auto cell = [&](const std::string& col, const std::string& attrs,
                        const std::string& inner) {
            data += "<" + p + "c r=\"" + col + n + "\"" + attrs + ">" + inner + "</" + p + "c>";
        };
        auto v = [&](const std::string& text) { return "<" + p + "v>" + text + "</" + p + "v>"; };
        cell("A", " s=\"" + std::to_string(r % 4) + "\"", v(std::to_string(r * 0.5)));
        cell("B", " t=\"s\"", v(std::to_string(r % 3)));
        cell("C", " t=\"inlineStr\"",
             "<" + p + "is><" + p + "t>行 " + n + " &lt;_x0041_&gt;</" + p + "t></" + p + "is>");
        // The group of a shared formula. Row 1 holds the formula of group 1, A1*1+B$1, for D1 down
        // to the last row; rows 6 and 11 just name the group, so a piece starting below row 1 has
        // to get the formula from an earlier piece.
        const std::string si = std::to_string(r % 5);
        if (r <= 5)
            cell("D", "",
                 "<" + p + "f t=\"shared\" ref=\"D" + n + ":D" + std::to_string(rows) + "\" si=\"" +
                     si + "\">A" + n + "*" + si + "+B$1</" + p + "f>" + v("1"));
        else
            cell("D", "", "<" + p + "f t=\"shared\" si=\"" + si + "\"/>" + v("2"));
        if (r % 3 == 0) cell("E", " t=\"b\"", v("1"));
        if (r % 23 == 0)
            cell("F", "",
                 "<" + p + "f t=\"array\" ref=\"F" + n + ":F" + n + "\">SUM(A1:A" + n + ")</" + p +
                     "f>" + v("3"));
        else if (r % 2 == 0)
            cell("F", " s=\"2\"", "<" + p + "f>C" + n + "&amp;\"x\"</" + p + "f>" + v("x"));
        data += "<" + p + "c r=\"H" + n + "\" s=\"1\"/></" + p + "row>";
    }
    data += "</" + p + "sheetData>";
    std::string& sheet = parts["xl/worksheets/sheet1.xml"];
    const size_t from = sheet.find("<sheetData>"), to = sheet.find("</sheetData>") + 12;
    // Without a prefix the fixture's elements around the data stay. With one, the sheet is written
    // whole, so that its other elements use the prefix too; it then has no protection and a merge
    // of its own.
    if (prefix.empty()) {
        sheet.replace(from, to - from, data);
    } else {
        sheet = "<?xml version=\"1.0\"?><" + p + "worksheet xmlns:" + p.substr(0, p.size() - 1) +
                "=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><" + p +
                "sheetViews><" + p + "sheetView workbookViewId=\"0\"/></" + p + "sheetViews>" +
                data + "<" + p + "mergeCells count=\"1\"><" + p + "mergeCell ref=\"J2:K3\"/></" +
                p + "mergeCells></" + p + "worksheet>";
    }
    return parts;
}

struct SplitBookTest : ::testing::Test {
    TempDir dir;
    // DefaultSplit is shared state that outlives the test. Resetting it here also covers a test
    // that stops at a failed assertion.
    ~SplitBookTest() override { xml::DefaultSplit() = {}; }

    // What a reading of `parts` shows of the first sheet, cell by cell, and what a save
    // after one edit writes of it (the writer's use of what the reading kept).
    std::vector<std::string> Read(const Parts& parts, const xml::Split& split,
                                  const std::string& tag) {
        xml::DefaultSplit() = split;
        WriteZip(dir / (tag + ".xlsx"), parts);
        host::Application app;
        host::Workbook book = Open(app, dir / (tag + ".xlsx"));
        host::Worksheet s = book.Sheets().Item("数据");
        std::vector<std::string> out;
        const host::Range used = s.UsedRange();
        out.push_back(used.Address());
        for (int r = 1; r <= int(used.Rows().Count()); ++r)
            for (int c = 1; c <= int(used.Columns().Count()); ++c) {
                host::Range cell = used.Cells(r, c);
                out.push_back(cell.Address() + " " + cell.Formula().Debug() + " = " +
                              cell.Value().Debug() + " " + cell.NumberFormat() + " " +
                              std::to_string(cell.Interior().Color()) +
                              (cell.EntireRow().Hidden() ? " hidden" : "") +
                              (cell.HasArray() ? " " + cell.CurrentArray().Address() : "") + " " +
                              cell.MergeArea().Address());
            }
        // The fixture's protection is lifted before the edit. Z1 lies outside the generated
        // columns, so the edit touches none of the generated cells.
        s.Unprotect("pw");
        s.Range("Z1").SetValue(1.0);
        Save(book, dir / (tag + "-saved.xlsx"));
        for (const auto& [name, text] : ReadZip(dir / (tag + "-saved.xlsx")))
            out.push_back(name + "\n" + text);
        return out;
    }
};

TEST_F(SplitBookTest, ReadInPiecesAsInOnePass) {
    for (const std::string prefix : {"", "x:"}) {
        const Parts parts = BigBook(400, prefix);
        const auto once = Read(parts, {1, 1}, "once");
        // One address line, a line per cell of at least 400 rows by 8 columns, and the saved
        // parts: more than 3200 entries. Fewer would mean that the sheet was hardly read.
        ASSERT_GT(once.size(), 400u * 8);
        EXPECT_NE(once[0], "$A$1");
        for (size_t pieces : {2, 7, 64})
            EXPECT_EQ(Read(parts, {pieces, 1}, "pieces"), once) << prefix << pieces;
    }
}

TEST_F(SplitBookTest, LargeSheetIsReadInPiecesAsInOnePass) {
    // Large enough to be cut with the reader's own settings.
    const Parts parts = BigBook(24000);
    ASSERT_GT(parts.at("xl/worksheets/sheet1.xml").size(), size_t(5) << 20);
    const auto pieces = Read(parts, {}, "pieces");
    EXPECT_EQ(pieces, Read(parts, {1}, "once"));
}

TEST_F(SplitBookTest, DamagedSheetFailsAsInOnePass) {
    Parts parts = BigBook(400);
    std::string& sheet = parts["xl/worksheets/sheet1.xml"];
    // A cell reference that cannot be read, near the end; then also bad XML before it.
    sheet.replace(sheet.find("r=\"A391\""), 8, "r=\"A0x\" ");
    // parts is held by reference, so the later change to the sheet is seen by the next call. The
    // result is the error's text, or "opened" when none is thrown.
    auto message = [&](const xml::Split& split) {
        xml::DefaultSplit() = split;
        WriteZip(dir / "bad.xlsx", parts);
        host::Application app;
        try {
            Open(app, dir / "bad.xlsx");
        } catch (const FileError& e) {
            return std::string(e.what());
        }
        return std::string("opened");
    };
    const std::string once = message({1, 1});
    EXPECT_NE(once, "opened");
    EXPECT_EQ(message({5, 1}), once);
    // The length stays the same, but row 300's end tag now has no matching start. This fault comes
    // before cell A391, so its message has to win, even if a later piece meets the bad reference
    // first.
    sheet.replace(sheet.find("<row r=\"300\""), 4, "<rw ");
    const std::string broken = message({1, 1});
    EXPECT_NE(broken, once);
    EXPECT_EQ(message({5, 1}), broken);
}

}  // namespace
}  // namespace io::testing
