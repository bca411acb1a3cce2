#pragma once
// A workbook as the commercial host writes one, small: two worksheets and a chart sheet, with
// every element the reader models and some it keeps without modelling (a drawing, comments,
// a theme, a calculation chain).

#include "fixture.h"

namespace io::testing {

inline const char* kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

inline Parts RichBook() {
    const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    const std::string ns =
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    Parts p;
    p["[Content_Types].xml"] =
        decl +
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" "
        "ContentType=\"application/"
        "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/calcChain.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/"
        ">"
        "</Types>";
    p["_rels/.rels"] =
        decl +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" +
        std::string(kRel) + "officeDocument\" Target=\"/xl/workbook.xml\"/></Relationships>";
    p["xl/_rels/workbook.xml.rels"] =
        decl +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" +
        std::string(kRel) +
        "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"" +
        std::string(kRel) +
        "worksheet\" Target=\"worksheets/sheet2.xml\"/>"
        "<Relationship Id=\"rId3\" Type=\"" +
        std::string(kRel) +
        "chartsheet\" Target=\"chartsheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId4\" Type=\"" +
        std::string(kRel) +
        "styles\" Target=\"styles.xml\"/>"
        "<Relationship Id=\"rId5\" Type=\"" +
        std::string(kRel) +
        "sharedStrings\" Target=\"sharedStrings.xml\"/>"
        "<Relationship Id=\"rId6\" Type=\"" +
        std::string(kRel) +
        "calcChain\" Target=\"calcChain.xml\"/>"
        "</Relationships>";
    p["xl/workbook.xml"] = decl + "<workbook " + ns +
                           "><workbookPr date1904=\"1\"/>"
                           "<bookViews><workbookView activeTab=\"1\"/></bookViews><sheets>"
                           "<sheet name=\"数据\" sheetId=\"1\" r:id=\"rId1\"/><sheet "
                           "name=\"Other\" sheetId=\"2\" r:id=\"rId2\"/>"
                           "<sheet name=\"Chart1\" sheetId=\"3\" r:id=\"rId3\"/></sheets>"
                           "<definedNames><definedName name=\"Total\">数据!$B$2</definedName>"
                           "<definedName name=\"Secret\" hidden=\"1\">Other!$A$1:$A$3</definedName>"
                           "<definedName name=\"_xlnm.Print_Area\" "
                           "localSheetId=\"0\">数据!$A$1:$C$4</definedName></definedNames>"
                           "<calcPr calcId=\"191029\"/></workbook>";
    p["xl/styles.xml"] =
        decl +
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"0.000\"/></numFmts>"
        "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
        "<font><b/><sz val=\"14\"/><color rgb=\"FFFF0000\"/><name val=\"黑体\"/></font></fonts>"
        "<fills count=\"3\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
        "patternType=\"gray125\"/></fill>"
        "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFFFF00\"/><bgColor "
        "indexed=\"64\"/></patternFill></fill></fills>"
        "<borders count=\"2\"><border><left/><right/><top/><bottom/><diagonal/></border>"
        "<border><left style=\"thin\"><color indexed=\"64\"/></left><right/><top/><bottom "
        "style=\"double\"><color rgb=\"FF0000FF\"/></bottom><diagonal/></border></borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
        "borderId=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"4\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
        "xfId=\"0\"/>"
        "<xf numFmtId=\"164\" fontId=\"1\" fillId=\"2\" borderId=\"1\" xfId=\"0\" "
        "applyAlignment=\"1\"><alignment horizontal=\"center\" vertical=\"top\"/></xf>"
        "<xf numFmtId=\"14\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
        "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
        "quotePrefix=\"1\"/></cellXfs>"
        "<dxfs count=\"1\"><dxf><fill><patternFill><bgColor "
        "rgb=\"FF00FF00\"/></patternFill></fill></dxf></dxfs>"
        "</styleSheet>";
    p["xl/sharedStrings.xml"] =
        decl +
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"3\" "
        "uniqueCount=\"3\">"
        "<si><t>名称</t></si><si><r><rPr><b/></rPr><t>rich</t></r><r><t> "
        "text</t></r></si><si><t>plain</t></si></sst>";
    p["xl/worksheets/sheet1.xml"] =
        decl + "<worksheet " + ns +
        ">"
        "<sheetPr><tabColor rgb=\"FF00B050\"/></sheetPr><dimension ref=\"A1:C4\"/>"
        "<sheetViews><sheetView zoomScale=\"85\" workbookViewId=\"0\"><pane xSplit=\"1\" "
        "ySplit=\"1\" topLeftCell=\"B2\" activePane=\"bottomRight\" state=\"frozen\"/>"
        "<selection pane=\"bottomRight\" activeCell=\"C3\" sqref=\"C3:C4 "
        "A1\"/></sheetView></sheetViews>"
        "<sheetFormatPr defaultRowHeight=\"15\"/>"
        "<cols><col min=\"2\" max=\"2\" width=\"20.5\" customWidth=\"1\"/><col min=\"3\" max=\"3\" "
        "width=\"9\" hidden=\"1\" customWidth=\"1\"/></cols>"
        "<sheetData>"
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" "
        "t=\"inlineStr\"><is><t>inline</t></is></c></row>"
        "<row r=\"2\" hidden=\"1\"><c r=\"A2\" s=\"1\"><v>1.5</v></c><c "
        "r=\"B2\"><f>A2*2</f><v>3</v></c><c r=\"C2\" s=\"2\"><v>0</v></c></row>"
        "<row r=\"3\"><c r=\"A3\"><v>10</v></c><c r=\"B3\"><f t=\"shared\" ref=\"B3:B4\" "
        "si=\"0\">A3+1</f><v>11</v></c><c r=\"C3\" t=\"b\"><v>1</v></c></row>"
        "<row r=\"4\"><c r=\"A4\"><v>20</v></c><c r=\"B4\"><f t=\"shared\" "
        "si=\"0\"/><v>21</v></c><c r=\"C4\" t=\"e\"><v>#N/A</v></c><c r=\"D4\" s=\"3\" "
        "t=\"s\"><v>2</v></c></row>"
        "</sheetData>"
        "<sheetProtection password=\"CF75\" sheet=\"1\" objects=\"1\" scenarios=\"1\" "
        "formatCells=\"0\"/>"
        "<mergeCells count=\"1\"><mergeCell ref=\"E1:F2\"/></mergeCells>"
        "<conditionalFormatting sqref=\"A3:A4\"><cfRule type=\"cellIs\" dxfId=\"0\" priority=\"1\" "
        "operator=\"greaterThan\"><formula>15</formula></cfRule></conditionalFormatting>"
        "<conditionalFormatting sqref=\"B3:B4\"><cfRule type=\"dataBar\" "
        "priority=\"2\"><dataBar><cfvo type=\"min\"/><cfvo type=\"max\"/><color "
        "rgb=\"FF638EC6\"/></dataBar></cfRule></conditionalFormatting>"
        "<hyperlinks><hyperlink ref=\"A1\" r:id=\"rId7\" tooltip=\"tip\"/><hyperlink ref=\"B1\" "
        "location=\"Other!A1\" display=\"go\"/></hyperlinks>"
        "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
        "footer=\"0.3\"/>"
        "<legacyDrawing r:id=\"rId8\"/></worksheet>";
    p["xl/worksheets/_rels/sheet1.xml.rels"] =
        decl +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId7\" Type=\"" +
        std::string(kRel) +
        "hyperlink\" Target=\"https://example.org/a\" TargetMode=\"External\"/>"
        "<Relationship Id=\"rId8\" Type=\"" +
        std::string(kRel) +
        "vmlDrawing\" Target=\"../drawings/vmlDrawing1.vml\"/>"
        "<Relationship Id=\"rId9\" Type=\"" +
        std::string(kRel) + "comments\" Target=\"../comments1.xml\"/></Relationships>";
    p["xl/comments1.xml"] =
        decl +
        "<comments xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<authors><author>me</author></authors><commentList><comment ref=\"A3\" "
        "authorId=\"0\"><text><t>note</t></text></comment></commentList></comments>";
    p["xl/drawings/vmlDrawing1.vml"] =
        "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\"><v:shape id=\"_x0000_s1025\"/></xml>";
    p["xl/worksheets/sheet2.xml"] = decl + "<worksheet " + ns +
                                    "><sheetData>"
                                    "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"2\"><c "
                                    "r=\"A2\"><v>2</v></c></row></sheetData></worksheet>";
    p["xl/chartsheets/sheet1.xml"] = decl + "<chartsheet " + ns +
                                     "><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
                                     "<drawing r:id=\"rId1\"/></chartsheet>";
    p["xl/calcChain.xml"] =
        decl +
        "<calcChain xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><c "
        "r=\"B2\" i=\"1\"/></calcChain>";
    return p;
}

}  // namespace io::testing
