// Reading and saving .xlsx: what a file holds reaches the host, and a save changes only what
// the host changed.

#include "io/xlsx.h"

#include <gtest/gtest.h>

#include <fstream>

#include "book_fixture.h"
#include "host/application.h"
#include "host/cell_format.h"
#include "host/format_conditions.h"
#include "host/hyperlinks.h"
#include "host/password_hash.h"
#include "io/xml.h"
#include "runtime/error.h"

namespace io::testing {
namespace {

using host::Range;

// The bytes of each child of the root element, by name, in order.
std::vector<std::string> Elements(const std::string& doc, const std::string& name) {
    std::vector<std::string> out;
    // The spans are byte offsets with end just past the element, so the result is the file's own
    // bytes, not a rewritten form. A name that is absent gives an empty list, which two documents
    // lacking it share.
    for (const auto& s : xml::ChildSpans(doc).children)
        if (s.name == name) out.push_back(doc.substr(s.begin, s.end - s.begin));
    return out;
}

// A new folder and application for each test. dir is declared first and so is destroyed last,
// after the application with its open books.
struct XlsxTest : ::testing::Test {
    TempDir dir;
    host::Application app;
    std::string Fixture(const Parts& parts, const std::string& name = "in.xlsx") {
        WriteZip(dir / name, parts);
        return dir / name;
    }
};

TEST_F(XlsxTest, OpensEveryModelledElement) {
    host::Workbook book = Open(app, Fixture(RichBook()));
    // Filling the book while reading must not count as a change.
    EXPECT_TRUE(book.Saved());
    ASSERT_EQ(book.Sheets().Count(), 3);
    EXPECT_EQ(book.ActiveSheet().Name(), "Other");
    EXPECT_TRUE(book.Sheets().Item(3).IsChart());
    host::Worksheet s = book.Sheets().Item("数据");
    // Values: shared, rich and inline strings, numbers, formulas with cached results (shared
    // formulas moved to their cell), booleans, errors.
    EXPECT_EQ(s.Range("A1").Value(), runtime::Variant("名称"));
    EXPECT_EQ(s.Range("B1").Value(), runtime::Variant("rich text"));
    EXPECT_EQ(s.Range("C1").Value(), runtime::Variant("inline"));
    EXPECT_EQ(s.Range("B2").Formula(), runtime::Variant("=A2*2"));
    EXPECT_EQ(s.Range("B2").Value(), runtime::Variant(3.0));
    EXPECT_EQ(s.Range("B4").Formula(), runtime::Variant("=A4+1"));
    EXPECT_EQ(s.Range("B4").Value(), runtime::Variant(21.0));
    EXPECT_EQ(s.Range("C3").Value(), runtime::Variant(true));
    EXPECT_EQ(s.Range("C4").Value(), runtime::Variant(runtime::ErrorValue::NA));
    // The 1904 date system: serial 0 there is 1904-01-01, serial 1462 here.
    EXPECT_EQ(s.Range("C2").Value(), runtime::Variant(runtime::Date{1462}));
    // Formats.
    Range a2 = s.Range("A2");
    EXPECT_EQ(a2.NumberFormat(), runtime::Variant("0.000"));
    EXPECT_EQ(a2.Text(), "1.500");
    EXPECT_EQ(a2.Font().Name(), "黑体");
    EXPECT_TRUE(a2.Font().Bold());
    EXPECT_EQ(a2.Font().Color(), 255);
    EXPECT_EQ(a2.Interior().Color(), 0x00FFFF);
    EXPECT_EQ(a2.HorizontalAlignment(), host::xlCenter);
    EXPECT_EQ(a2.Borders(host::xlEdgeBottom).LineStyle(), host::xlDouble);
    EXPECT_EQ(a2.Borders(host::xlEdgeLeft).LineStyle(), host::xlContinuous);
    // Layout, view, merges, links, conditions, protection, names.
    EXPECT_DOUBLE_EQ(s.Range("B1").ColumnWidth(), 20.5);
    EXPECT_TRUE(s.Range("C1").EntireColumn().Hidden());
    EXPECT_TRUE(s.Range("A2").EntireRow().Hidden());
    EXPECT_EQ(s.Range("E1").MergeArea().Address(), "$E$1:$F$2");
    ASSERT_EQ(s.Hyperlinks().Count(), 2);
    EXPECT_EQ(s.Hyperlinks().Item(1).Address(), "https://example.org/a");
    EXPECT_EQ(s.Hyperlinks().Item(1).ScreenTip(), "tip");
    // A link within the workbook has its target in SubAddress, where the one before had it in
    // Address.
    EXPECT_EQ(s.Hyperlinks().Item(2).SubAddress(), "Other!A1");
    ASSERT_EQ(s.Range("A3").FormatConditions().Count(), 1);
    EXPECT_EQ(s.Range("A3").FormatConditions().Item(1).Formula1(), "=15");
    EXPECT_EQ(s.Range("A3").FormatConditions().Item(1).Interior().Color(), 0x00FF00);
    EXPECT_TRUE(s.ProtectContents());
    // A wrong password throws and leaves the sheet protected; the right one opens it at the end.
    EXPECT_THROW(s.Unprotect("wrong"), runtime::Error);
    EXPECT_EQ(book.Names().Item("Total").RefersTo(), "=数据!$B$2");
    // A hidden name is still found by its text, while the file's built-in print area name is not
    // found among the names.
    EXPECT_FALSE(book.Names().Item("Secret").Visible());
    EXPECT_FALSE(book.Names().Find("_xlnm.Print_Area"));
    // The file opens on the sheet Other. The window and the selection are those of the active
    // sheet, so this one is activated before they are read.
    s.Activate();
    host::Window w = book.Window();
    EXPECT_TRUE(w.FreezePanes());
    EXPECT_EQ(w.SplitRow(), 1);
    EXPECT_EQ(app.Selection().Address(), "$C$3:$C$4,$A$1");
    // The legacy check value of "pw" opens the sheet.
    s.Unprotect("pw");
    EXPECT_FALSE(s.ProtectContents());
}

// A shared string's text is its runs' texts in turn, without its phonetic guide.
TEST_F(XlsxTest, SharedStringsReadRunsAndLeaveOutPhoneticGuides) {
    Parts in = RichBook();
    // Three items for indexes 0 to 2: plain text, two runs, and text with a phonetic guide, which
    // D4 names. The guide has a t element of its own, so gathering t elements wherever they stand
    // would add its reading to the text.
    in["xl/sharedStrings.xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"3\" "
        "uniqueCount=\"3\"><si><t>名称</t></si><si><r><rPr><b/></rPr><t>rich</t></r><r><t> "
        "text</t></r></si><si><t>东京</t><rPh sb=\"0\" eb=\"2\"><t>とうきょう</t></rPh>"
        "<phoneticPr fontId=\"1\"/></si></sst>";
    host::Workbook book = Open(app, Fixture(in));
    host::Worksheet s = book.Sheets().Item("数据");
    EXPECT_EQ(s.Range("B1").Value(), runtime::Variant("rich text"));
    EXPECT_EQ(s.Range("D4").Value(), runtime::Variant("东京"));
}

TEST_F(XlsxTest, SavingUnchangedCopiesEveryPartAsStored) {
    const Parts in = RichBook();
    host::Workbook book = Open(app, Fixture(in));
    Save(book, dir / "out.xlsx");
    // The whole maps are compared, so a part added or lost fails the test as well as one with
    // other bytes.
    EXPECT_EQ(ReadZip(dir / "out.xlsx"), in);
}

TEST_F(XlsxTest, CellEditRewritesOnlyWhatChanged) {
    const Parts in = RichBook();
    host::Workbook book = Open(app, Fixture(in));
    host::Worksheet s = book.Sheets().Item("数据");
    // Lifting the protection is a change too: it is why the sheetProtection element is gone from
    // the saved sheet.
    s.Unprotect("pw");
    s.Range("A3").SetValue(100.0);  // B3's formula follows
    s.Range("A4").SetValue("新的文字");
    s.Range("D1").Interior().SetColor(0xFF);
    ASSERT_FALSE(book.Saved());
    Save(book, dir / "out.xlsx");
    EXPECT_TRUE(book.Saved());
    const Parts out = ReadZip(dir / "out.xlsx");

    // Parts nothing changed, byte for byte; the calculation chain is gone with its entries.
    for (const char* part :
         {"xl/comments1.xml", "xl/drawings/vmlDrawing1.vml", "xl/chartsheets/sheet1.xml",
          "xl/worksheets/sheet2.xml", "xl/worksheets/_rels/sheet1.xml.rels", "xl/workbook.xml"})
        EXPECT_EQ(out.at(part), in.at(part)) << part;
    // The part goes together with its entry in the content types and its relationship, as either
    // left behind would point to a part that no longer exists.
    EXPECT_FALSE(out.count("xl/calcChain.xml"));
    EXPECT_EQ(out.at("[Content_Types].xml").find("calcChain"), std::string::npos);
    EXPECT_EQ(out.at("xl/_rels/workbook.xml.rels").find("calcChain"), std::string::npos);

    // In the sheet, only the data, its dimension and the protection were written anew.
    const std::string& before = in.at("xl/worksheets/sheet1.xml");
    const std::string& after = out.at("xl/worksheets/sheet1.xml");
    for (const char* e : {"sheetPr", "sheetViews", "sheetFormatPr", "cols", "mergeCells",
                          "conditionalFormatting", "hyperlinks", "pageMargins", "legacyDrawing"})
        EXPECT_EQ(Elements(after, e), Elements(before, e)) << e;
    EXPECT_TRUE(Elements(after, "sheetProtection").empty());
    EXPECT_NE(Elements(after, "sheetData"), Elements(before, "sheetData"));

    // Shared strings and styles only grow: the file's items keep their numbers (the inline
    // string joins the shared ones once its row is written anew).
    const std::string& sst = out.at("xl/sharedStrings.xml");
    // Items 0 to 2 are the file's own. Row 1 was written anew because of D1, which turns C1's
    // inline string into item 3, and the new text of A4 in row 4 becomes item 4: five in all. The
    // rich item keeps its runs.
    EXPECT_NE(
        sst.find(
            "<si><t>名称</t></si><si><r><rPr><b/></rPr><t>rich</t></r><r><t> "
            "text</t></r></si><si><t>plain</t></si><si><t>inline</t></si><si><t>新的文字</t></si>"),
        std::string::npos);
    EXPECT_NE(sst.find("uniqueCount=\"5\""), std::string::npos);
    // The fill of D1 makes the fifth format. The four before it keep their numbers, since cells
    // written back with a number from the file, such as D4 with s="3", rely on them.
    EXPECT_NE(out.at("xl/styles.xml").find("<cellXfs count=\"5\">"), std::string::npos);

    // Reopened: the edits, the recalculated formula, the rich text, the quote-prefixed
    // format of D4 (which the host does not model) are all there.
    host::Workbook again = Open(app, dir / "out.xlsx");
    host::Worksheet t = again.Sheets().Item("数据");
    EXPECT_EQ(t.Range("B3").Value(), runtime::Variant(101.0));
    EXPECT_EQ(t.Range("A4").Value(), runtime::Variant("新的文字"));
    EXPECT_EQ(t.Range("D1").Interior().Color(), 0xFF);
    EXPECT_EQ(t.Range("A2").Font().Name(), "黑体");
    // B1 still names item 1, so its runs and bold survive although its row was written anew.
    EXPECT_NE(after.find("<c r=\"B1\" t=\"s\"><v>1</v></c>"), std::string::npos);
    EXPECT_NE(after.find("<c r=\"D4\" s=\"3\" t=\"s\"><v>2</v></c>"), std::string::npos);
    // The formula goes out with its new result, 100 + 1, so a reader that does not calculate still
    // shows the right value.
    EXPECT_NE(after.find("<c r=\"B3\"><f>A3+1</f><v>101</v></c>"), std::string::npos);
}

TEST_F(XlsxTest, ElementsTheHostChangedAreWrittenInTheirPlace) {
    host::Workbook book = Open(app, Fixture(RichBook()));
    host::Worksheet other = book.Sheets().Item("Other");
    // The three edits need three different elements in the sheet: mergeCells, hyperlinks and cols.
    // The link also needs a relationship outside it.
    other.Range("C1:D2").Merge();
    other.Hyperlinks().Add(other.Range("A1"), "https://example.org/b");
    other.Range("B1").SetColumnWidth(30);
    Save(book, dir / "out.xlsx");
    const Parts out = ReadZip(dir / "out.xlsx");
    const std::string& sheet = out.at("xl/worksheets/sheet2.xml");
    const auto layout = xml::ChildSpans(sheet);
    std::vector<std::string> order;
    for (const auto& c : layout.children) order.push_back(c.name);
    // The file format fixes the order of a worksheet's children: cols comes before the data,
    // mergeCells and then hyperlinks after it. A new element put elsewhere would make the part
    // invalid.
    EXPECT_EQ(order, (std::vector<std::string>{"dimension", "cols", "sheetData", "mergeCells",
                                               "hyperlinks"}));
    const std::string rels = out.at("xl/worksheets/_rels/sheet2.xml.rels");
    // The address of an outside link stands in the sheet's relationships, marked External so that
    // it is not taken for a part of the package; the hyperlink element refers to it by id.
    EXPECT_NE(rels.find("Target=\"https://example.org/b\" TargetMode=\"External\""),
              std::string::npos);
    host::Workbook again = Open(app, dir / "out.xlsx");
    host::Worksheet t = again.Sheets().Item("Other");
    EXPECT_EQ(t.Range("C1").MergeArea().Address(), "$C$1:$D$2");
    EXPECT_EQ(t.Hyperlinks().Item(1).Address(), "https://example.org/b");
    EXPECT_DOUBLE_EQ(t.Range("B1").ColumnWidth(), 30);
}

TEST_F(XlsxTest, ViewConditionsProtectionAndArraysRoundTrip) {
    host::Workbook book = Open(app, Fixture(RichBook()));
    host::Worksheet s = book.Sheets().Item("数据");
    s.Unprotect("pw");
    s.Activate();
    // The freeze is taken from the selected cell: D3 has two rows above it and three columns to
    // its left, the split checked after reopening. The file's own freeze after row 1 is lifted
    // first so that the new one takes its place.
    s.Range("D3").Select();
    book.Window().SetFreezePanes(false);
    book.Window().SetFreezePanes(true);
    s.Range("C1:C2")
        .FormatConditions()
        .Add(host::xlExpression, 0, "=C1>0")
        .Interior()
        .SetColorIndex(3);
    // F5:G6 is as large as A3:B4, so G6 takes B4 * 2 = 21 * 2 = 42.
    s.Range("F5:G6").SetFormulaArray("=A3:B4*2");
    s.Protect("新密码");
    Save(book, dir / "out.xlsx");

    // Copied, not bound by reference: at() refers into a map that is gone at the end of the
    // statement.
    const std::string sheet = ReadZip(dir / "out.xlsx").at("xl/worksheets/sheet1.xml");
    // Kept inside the elements written anew: the zoom of the view, the data bar no tool can
    // make, the array formula as one block.
    EXPECT_NE(sheet.find("zoomScale=\"85\""), std::string::npos);
    EXPECT_NE(sheet.find("<dataBar>"), std::string::npos);
    EXPECT_NE(sheet.find("<f t=\"array\" ref=\"F5:G6\">A3:B4*2</f>"), std::string::npos);

    host::Workbook again = Open(app, dir / "out.xlsx");
    host::Worksheet t = again.Sheets().Item("数据");
    t.Activate();
    EXPECT_TRUE(again.Window().FreezePanes());
    EXPECT_EQ(again.Window().SplitRow(), 2);
    EXPECT_EQ(again.Window().SplitColumn(), 3);
    EXPECT_EQ(app.Selection().Address(), "$D$3");
    ASSERT_EQ(t.Range("C1").FormatConditions().Count(), 1);
    EXPECT_EQ(t.Range("C1").FormatConditions().Item(1).Formula1(), "=C1>0");
    EXPECT_EQ(t.Range("C1").FormatConditions().Item(1).Interior().ColorIndex(), 3);
    EXPECT_EQ(t.Range("A3").FormatConditions().Item(1).Formula1(), "=15");
    // G6 is the far corner of the block, and yet gives the formula of the whole array.
    EXPECT_EQ(t.Range("G6").FormulaArray(), std::optional<std::string>("=A3:B4*2"));
    EXPECT_EQ(t.Range("G6").Value(), runtime::Variant(42.0));
    // The new password has replaced the old one rather than joined it.
    EXPECT_THROW(t.Unprotect("pw"), runtime::Error);
    t.Unprotect("新密码");
}

// More changes than the journal keeps entries of: the save still knows no rows moved.
TEST_F(XlsxTest, ManyEditsStillTellWhatChanged) {
    const Parts in = RichBook();
    host::Workbook book = Open(app, Fixture(in));
    host::Worksheet s = book.Sheets().Item("数据");
    s.Unprotect("pw");
    // The same cell is written 3000 times, so the one value left is 2999.
    for (int i = 0; i < 3000; ++i) s.Range("H1").SetValue(double(i));
    Save(book, dir / "out.xlsx");
    const Parts out = ReadZip(dir / "out.xlsx");
    // Comments are tied to cells by reference, so this part can stay as it was only while their
    // rows and columns have not moved.
    EXPECT_EQ(out.at("xl/comments1.xml"), in.at("xl/comments1.xml"));
    EXPECT_EQ(out.at("xl/worksheets/sheet2.xml"), in.at("xl/worksheets/sheet2.xml"));
    EXPECT_NE(out.at("xl/worksheets/sheet1.xml").find("<c r=\"H1\"><v>2999</v></c>"),
              std::string::npos);
}

// A button drawn over the cells has no cell to follow: row edits under it refuse the save.
TEST_F(XlsxTest, RowEditsUnderKeptControlsAreRefused) {
    Parts in = RichBook();
    // The shape has an anchor but no x:Row or x:Column, with which a note's shape names its cell.
    in["xl/drawings/vmlDrawing1.vml"] =
        "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" "
        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\">"
        "<v:shape><x:ClientData ObjectType=\"Button\"><x:Anchor>1, 0, 1, 0, 2, 0, 2, 0</x:Anchor>"
        "</x:ClientData></v:shape></xml>";
    host::Workbook book = Open(app, Fixture(in));
    host::Worksheet s = book.Sheets().Item("数据");
    s.Unprotect("pw");
    s.Range("2:2").Insert();
    // Caught by hand rather than with EXPECT_THROW, because the kind and the text of the error are
    // checked too. The text names the element that links the sheet to the drawing.
    try {
        Save(book, dir / "out.xlsx");
        FAIL() << "saved";
    } catch (const FileError& e) {
        EXPECT_EQ(e.kind, FileErrorKind::Refused);
        EXPECT_NE(std::string(e.what()).find("legacyDrawing"), std::string::npos) << e.what();
    }
    // A refused save leaves no file behind, and the book still counts as changed.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.xlsx"));
    EXPECT_FALSE(book.Saved());
}

// Row heights and the formats the host cannot tell apart are kept per row and per cell, and
// follow the rows inserted and deleted.
TEST_F(XlsxTest, RowEditsMoveRowHeightsAndKeptFormats) {
    Parts in = RichBook();
    // Three rows to tell apart: row 2 has the height and the kept format, and row 3 has the data
    // bar's one cell. The filter covers the three, and the first validation, on rows 2 and 3,
    // refers to row 1.
    in["xl/worksheets/sheet2.xml"] =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
        "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
        "<row r=\"2\" ht=\"30\" customHeight=\"1\"><c r=\"A2\" s=\"3\" t=\"s\"><v>2</v></c></row>"
        "<row r=\"3\"><c r=\"A3\"><v>3</v></c></row></sheetData><autoFilter ref=\"A1:A3\"/>"
        "<conditionalFormatting sqref=\"A3\"><cfRule type=\"dataBar\" priority=\"1\"><dataBar>"
        "<cfvo type=\"min\"/><cfvo type=\"max\"/><color rgb=\"FF638EC6\"/></dataBar></cfRule>"
        "</conditionalFormatting><dataValidations count=\"2\">"
        "<dataValidation type=\"whole\" sqref=\"A2:A3\"><formula1>A1</formula1></dataValidation>"
        "<dataValidation type=\"list\" sqref=\"A1\"><formula1>\"是,否\"</formula1></dataValidation>"
        "</dataValidations></worksheet>";
    // A validation of the other sheet that lists cells of this one.
    std::string& first = in["xl/worksheets/sheet1.xml"];
    // Put before hyperlinks, where the format's fixed order of elements wants the validations.
    first.insert(first.find("<hyperlinks>"),
                 "<dataValidations count=\"1\"><dataValidation type=\"list\" sqref=\"H1\">"
                 "<formula1>Other!$A$1:$A$3</formula1></dataValidation></dataValidations>");
    host::Workbook book = Open(app, Fixture(in));
    host::Worksheet other = book.Sheets().Item("Other");
    // Old rows 1, 2 and 3 move to 3, 4 and 5, and then the last is deleted. So the filter's A1:A3
    // becomes A3:A4, the validation on A2:A3 is left with A4, and its reference to A1 becomes A3.
    other.Range("1:2").Insert();
    other.Range("5:5").Delete();  // the old row 3
    Save(book, dir / "out.xlsx");
    const std::string sheet = ReadZip(dir / "out.xlsx").at("xl/worksheets/sheet2.xml");
    EXPECT_NE(sheet.find("<row r=\"4\" ht=\"30\" customHeight=\"1\"><c r=\"A4\" s=\"3\" "
                         "t=\"s\"><v>2</v></c></row>"),
              std::string::npos)
        << sheet;
    EXPECT_EQ(sheet.find("<row r=\"5\""), std::string::npos);
    // Filters, validation and the data bar kept from the file moved with the rows; the bar's
    // only cell was deleted, and the bar with it.
    EXPECT_NE(sheet.find("<autoFilter ref=\"A3:A4\"/>"), std::string::npos);
    EXPECT_NE(sheet.find("<dataValidation type=\"whole\" sqref=\"A4\"><formula1>A3</formula1>"),
              std::string::npos);
    // The file had plain quotes here. They come back as entities because the element was written
    // anew, with the same meaning.
    EXPECT_NE(sheet.find("<dataValidation type=\"list\" sqref=\"A3\"><formula1>&quot;是,否&quot;"),
              std::string::npos);
    EXPECT_EQ(sheet.find("dataBar"), std::string::npos);
    const std::string lists = ReadZip(dir / "out.xlsx").at("xl/worksheets/sheet1.xml");
    // The first sheet was not edited itself, yet its list refers to cells that moved, so the save
    // has to follow references from other sheets too.
    EXPECT_NE(lists.find("<formula1>Other!$A$3:$A$4</formula1>"), std::string::npos);
}

TEST_F(XlsxTest, NewWorkbookRoundTrip) {
    host::Workbook book = app.Workbooks().Add();
    host::Worksheet s = book.Sheets().Item(1);
    s.Range("A1").SetValue("名");
    s.Range("A2").SetValue(2.5);
    s.Range("A3").SetFormula("=A2*2");
    s.Range("A2").SetNumberFormat("0.00");
    s.Range("A2").Font().SetBold(true);
    s.Range("B1:C1").Merge();
    s.Hyperlinks().Add(s.Range("D1"), "https://example.org", "", std::string("tip"));
    book.Names().Add("Here", "=Sheet1!$A$2", false);
    s.Protect("密码");
    Save(book, dir / "new.xlsx");
    // Saved again (written whole once more, now that it has a path), after a change.
    EXPECT_EQ(PathOf(book), dir / "new.xlsx");
    // Protection comes off for the change and goes back on, so the second file holds a password
    // hash as well.
    s.Unprotect("密码");
    s.Range("A1").SetValue("名");
    s.Protect("密码");
    Save(book, PathOf(book));
    host::Workbook again = Open(app, dir / "new.xlsx");
    host::Worksheet t = again.Sheets().Item(1);
    EXPECT_EQ(t.Range("A1").Value(), runtime::Variant("名"));
    EXPECT_EQ(t.Range("A2").Text(), "2.50");
    EXPECT_TRUE(t.Range("A2").Font().Bold());
    EXPECT_EQ(t.Range("A3").Formula(), runtime::Variant("=A2*2"));
    EXPECT_EQ(t.Range("A3").Value(), runtime::Variant(5.0));
    EXPECT_EQ(t.Range("B1").MergeArea().Address(), "$B$1:$C$1");
    EXPECT_EQ(t.Hyperlinks().Item(1).Address(), "https://example.org");
    EXPECT_FALSE(again.Names().Item("Here").Visible());
    EXPECT_TRUE(t.ProtectContents());
    EXPECT_THROW(t.Unprotect("wrong"), runtime::Error);
    t.Unprotect("密码");
    // A password beyond ASCII has no legacy check value: only the SHA-512 hash is written.
    const std::string xml = ReadZip(dir / "new.xlsx").at("xl/worksheets/sheet1.xml");
    EXPECT_NE(xml.find("algorithmName=\"SHA-512\""), std::string::npos);
    EXPECT_NE(xml.find("spinCount=\"100000\""), std::string::npos);
    // The leading space makes this the attribute named password and not the end of a longer name.
    EXPECT_EQ(xml.find(" password="), std::string::npos);
    EXPECT_EQ(xml.find("密码"), std::string::npos);
}

// Notes follow their cells: the comment's reference and the note's row, column and anchor.
TEST_F(XlsxTest, CommentsMoveWithTheirCells) {
    Parts in = RichBook();
    // x:Row and x:Column count from 0, so 2 and 0 mean A3. The anchor lists column, offset, row,
    // offset for the upper left corner and then the same for the lower right.
    in["xl/drawings/vmlDrawing1.vml"] =
        "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" "
        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\">"
        "<v:shape id=\"_x0000_s1025\"><x:ClientData ObjectType=\"Note\"><x:MoveWithCells/>"
        "<x:Anchor>1, 15, 1, 10, 3, 15, 5, 4</x:Anchor><x:AutoFill>False</x:AutoFill>"
        "<x:Row>2</x:Row><x:Column>0</x:Column></x:ClientData></v:shape></xml>";
    host::Workbook book = Open(app, Fixture(in));
    host::Worksheet s = book.Sheets().Item("数据");
    s.Unprotect("pw");
    // Two rows and one column go in before the note, so A3 becomes B5. In the anchor the columns 1
    // and 3 become 2 and 4, the rows 1 and 5 become 3 and 7, and the offsets 15, 10, 15 and 4
    // stay.
    s.Range("1:2").Insert();
    s.Range("A:A").Insert();
    Save(book, dir / "out.xlsx");
    const Parts out = ReadZip(dir / "out.xlsx");
    EXPECT_NE(out.at("xl/comments1.xml").find("<comment ref=\"B5\""), std::string::npos);
    const std::string& vml = out.at("xl/drawings/vmlDrawing1.vml");
    EXPECT_NE(vml.find("<x:Anchor>2, 15, 3, 10, 4, 15, 7, 4</x:Anchor>"), std::string::npos) << vml;
    EXPECT_NE(vml.find("<x:Row>4</x:Row><x:Column>1</x:Column>"), std::string::npos);
    // The print area of the sheet moved too.
    EXPECT_NE(out.at("xl/workbook.xml").find("localSheetId=\"0\">数据!$B$3:$D$6</definedName>"),
              std::string::npos);

    // Deleting the commented cell leaves a note without a cell: refused.
    s.Range("5:5").Delete();
    EXPECT_THROW(Save(book, dir / "out2.xlsx"), FileError);
}

TEST_F(XlsxTest, FunctionsZestraDoesNotKnowAreLeftToTheReader) {
    host::Workbook book = Open(app, Fixture(RichBook()));
    book.Sheets().Item("Other").Range("B1").SetFormula("=VLOOKUP(1,A1:A2,1,FALSE)");
    Save(book, dir / "out.xlsx");
    // The flag asks the program that opens the file to calculate its formulas in full. The calcId
    // of the file is kept beside it; the new workbook below has none to keep.
    EXPECT_NE(ReadZip(dir / "out.xlsx")
                  .at("xl/workbook.xml")
                  .find("<calcPr fullCalcOnLoad=\"1\" calcId=\"191029\"/>"),
              std::string::npos);
    host::Workbook fresh = app.Workbooks().Add();
    fresh.Sheets().Item(1).Range("A1").SetFormula("=VLOOKUP(1,B1:B2,1,FALSE)");
    Save(fresh, dir / "new.xlsx");
    EXPECT_NE(
        ReadZip(dir / "new.xlsx").at("xl/workbook.xml").find("<calcPr fullCalcOnLoad=\"1\"/>"),
        std::string::npos);
}

TEST_F(XlsxTest, SheetsAddedDeletedAndMoved) {
    Parts in = RichBook();
    // Without charts, whose references Zestra cannot follow.
    in.erase("xl/chartsheets/sheet1.xml");
    // The sheet list must lose the entry as well, or it would name a part that is no longer there.
    const std::string chart = "<sheet name=\"Chart1\" sheetId=\"3\" r:id=\"rId3\"/>";
    in["xl/workbook.xml"].replace(in["xl/workbook.xml"].find(chart), chart.size(), "");
    host::Workbook book = Open(app, Fixture(in));
    ASSERT_EQ(book.Sheets().Count(), 2);
    host::Worksheet added = book.Sheets().Add({.After = book.Sheets().Item(2)});
    added.Range("A1").SetValue("添加");
    added.SetName("New");
    // The move puts the data sheet second. localSheetId counts from 0, so the one on its print
    // area goes from 0 to 1.
    book.Sheets().Item("Other").Move(book.Sheets().Item("数据"));  // now first
    // Turned off so that deleting a sheet further down asks no question.
    app.SetDisplayAlerts(false);
    Save(book, dir / "out.xlsx");
    const Parts out = ReadZip(dir / "out.xlsx");
    // The kept sheet part is untouched; the workbook lists the sheets in their new order.
    EXPECT_EQ(out.at("xl/worksheets/sheet2.xml"), in.at("xl/worksheets/sheet2.xml"));
    host::Workbook again = Open(app, dir / "out.xlsx");
    ASSERT_EQ(again.Sheets().Count(), 3);
    EXPECT_EQ(again.Sheets().Item(1).Name(), "Other");
    EXPECT_EQ(again.Sheets().Item(2).Name(), "数据");
    EXPECT_EQ(again.Sheets().Item(3).Range("A1").Value(), runtime::Variant("添加"));
    EXPECT_EQ(again.ActiveSheet().Name(), "New");
    // The print area follows its sheet to its new place.
    EXPECT_NE(out.at("xl/workbook.xml").find("localSheetId=\"1\">数据!$A$1:$C$4"),
              std::string::npos);

    // Deleting the sheet with comments drops its parts' links; the comments part stays unused.
    EXPECT_TRUE(again.Sheets().Item("数据").Delete());
    Save(again, dir / "out2.xlsx");
    const Parts out2 = ReadZip(dir / "out2.xlsx");
    EXPECT_FALSE(out2.count("xl/worksheets/sheet1.xml"));
    // The print area belonged to the deleted sheet and goes with it, whereas the workbook's name
    // Total stays and turns into a #REF! reference.
    EXPECT_EQ(out2.at("xl/workbook.xml").find("Print_Area"), std::string::npos);
    host::Workbook third = Open(app, dir / "out2.xlsx");
    EXPECT_EQ(third.Sheets().Count(), 2);
    EXPECT_EQ(third.Names().Item("Total").RefersTo(), "=#REF!$B$2");
}

TEST(PasswordHash, KeepsNoPasswordAndChecksIt) {
    const host::PasswordHash h = host::HashPassword("abc", 10);
    EXPECT_EQ(h.algorithm, "SHA-512");
    EXPECT_EQ(h.hash.find("abc"), std::string::npos);
    EXPECT_TRUE(host::CheckPassword(h, "abc"));
    EXPECT_FALSE(host::CheckPassword(h, "ABC"));
    // The legacy value of the file format's own example passwords.
    EXPECT_EQ(host::LegacyPasswordHash("pw"), "CF75");
    // Text beyond ASCII gives an empty legacy value, and a save then writes no password attribute.
    EXPECT_EQ(host::LegacyPasswordHash("密码"), "");
    // A hash with nothing in it stands for protection without a password, so whatever is typed
    // opens it.
    EXPECT_TRUE(host::CheckPassword(host::PasswordHash{}, "anything"));
}

TEST_F(XlsxTest, FilesThatAreNoWorkbook) {
    struct Case {
        std::string bytes;
        FileErrorKind kind;
    };
    // The first eight bytes of an OLE compound file, in which encrypted workbooks are kept instead
    // of a zip archive. The string below needs its length given, as it has zero bytes between its
    // letters and would otherwise end after the first E.
    std::string ole("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    const std::string info("E\0n\0c\0r\0y\0p\0t\0i\0o\0n\0I\0n\0f\0o\0", 28);
    // The first two differ in the stream name alone, which decides between Encrypted and
    // NotWorkbook. The third starts like a zip archive without being one.
    const Case cases[] = {
        {ole + std::string(100, '\0') + info, FileErrorKind::Encrypted},
        {ole + std::string(100, '\0'), FileErrorKind::NotWorkbook},
        {"PK\3\4 not really", FileErrorKind::NotWorkbook},
        {"", FileErrorKind::NotWorkbook},
    };
    for (const Case& c : cases) {
        try {
            OpenBytes(app, c.bytes, "x.xlsx");
            ADD_FAILURE() << "opened";
        } catch (const FileError& e) {
            EXPECT_EQ(e.kind, c.kind) << e.what();
        }
    }
    // A failed open must leave no half-read book in the application.
    EXPECT_EQ(app.Workbooks().Count(), 0);
    Parts broken = RichBook();
    // The XML breaks off with three elements open, so a single damaged sheet makes the whole open
    // fail.
    broken["xl/worksheets/sheet2.xml"] = "<worksheet><sheetData><row>";
    EXPECT_THROW(Open(app, Fixture(broken)), FileError);
    EXPECT_EQ(app.Workbooks().Count(), 0);
}

TEST_F(XlsxTest, DamagedKeptPartRefusesTheSave) {
    // A part Zestra never reads (the chart sheet) is checked only when it is copied.
    const std::string path = dir / "in.xlsx";
    // The entries must stand in the archive as plain bytes, as the text of one is searched for
    // below.
    WriteZip(path, RichBook(), true);
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Eight bytes for eight, so sizes and places in the archive still fit while the part's
    // checksum no longer does.
    bytes.replace(bytes.find("<drawing r:id=\"rId1\"/></chartsheet>"), 8, "<DRAWING");
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // when it is opened.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    host::Workbook book = Open(app, path);
    try {
        Save(book, dir / "out.xlsx");
        FAIL() << "saved";
    } catch (const FileError& e) {
        EXPECT_EQ(e.kind, FileErrorKind::Corrupt) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "out.xlsx"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}),
              1);  // no temporary left
}

TEST_F(XlsxTest, EntryNamesWithBackslashes) {
    Parts parts = RichBook(), renamed;
    for (auto& [name, text] : parts) {
        std::string n = name;
        // The folder is tested before a slash is changed, and then the whole name is rewritten.
        // The entry has backslashes throughout while the relationships still name it with forward
        // slashes.
        if (n.starts_with("xl/worksheets/"))
            for (char& c : n)
                if (c == '/') c = '\\';
        renamed[n] = text;
    }
    host::Workbook book = Open(app, Fixture(renamed));
    EXPECT_EQ(book.Sheets().Item("Other").Range("A2").Value(), runtime::Variant(2.0));

    // A name written in GBK by a zip tool on a Chinese system: "工作表".
    Parts gbk = RichBook();
    // Two bytes for each of the three characters, not valid as UTF-8. The relationships below give
    // the same name in UTF-8, so the entry can be matched only once its name is decoded.
    gbk["xl/worksheets/\xB9\xA4\xD7\xF7\xB1\xED.xml"] = gbk["xl/worksheets/sheet2.xml"];
    gbk.erase("xl/worksheets/sheet2.xml");
    std::string& rels = gbk["xl/_rels/workbook.xml.rels"];
    rels.replace(rels.find("worksheets/sheet2.xml"), 21, "worksheets/工作表.xml");
    host::Workbook chinese = Open(app, Fixture(gbk, "gbk.xlsx"));
    EXPECT_EQ(chinese.Sheets().Item("Other").Range("A2").Value(), runtime::Variant(2.0));
}

TEST_F(XlsxTest, ChangedOnDiskIsTold) {
    const std::string path = Fixture(RichBook());
    host::Workbook book = Open(app, path);
    EXPECT_EQ(PathOf(book), path);
    EXPECT_FALSE(ChangedOnDisk(book));
    // One more byte changes the size, so the file differs even if the clock has not moved on. The
    // stream closes at the end of the statement, before the check.
    std::ofstream(path, std::ios::app) << "x";
    EXPECT_TRUE(ChangedOnDisk(book));
}

}  // namespace
}  // namespace io::testing
