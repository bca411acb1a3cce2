#pragma once
// What a workbook opened from a .xlsx keeps of its file: the file itself, to copy every part
// that nothing changed as it is stored, and per sheet what the host was given when it was
// opened, so that a save regenerates only what the host changed.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/events.h"
#include "host/exchange.h"
#include "host/shift.h"
#include "io/xml.h"
#include "io/zip_package.h"

namespace io {

struct SheetOrigin {
    uint32_t hostId = 0;
    std::string part;     // "xl/worksheets/sheet1.xml"
    std::string rid;      // its relationship in the workbook's relationships
    std::string sheetId;  // its sheetId in workbook.xml
    std::string state;    // "hidden", "veryHidden" or empty
    std::string name;
    bool chart = false;

    // What the host held once the workbook was open, to tell what a tool changed since.
    std::vector<host::Rect> merges;
    std::vector<host::HyperlinkData> links;
    std::vector<host::FormatConditionData> conditions;
    std::vector<uint32_t> conditionDxfs;  // per condition loaded, its differential format
    host::exchange::SheetProtection protection;
    host::exchange::SheetWindow window;
    std::vector<std::tuple<int, double, bool, uint32_t>> columns;  // column, width, hidden, style

    // Kept as written, re-emitted when the element holding them is regenerated.
    std::map<int, std::string> rowAttributes;  // a row's attributes the host does not model
    std::vector<std::string> otherConditions;  // conditional formats of kinds it does not model
    // Elements kept as read and moved with rows and columns: dataValidations, autoFilter.
    std::map<std::string, std::string> kept;
    bool keptMoved = false;                            // a move changed them: they are written anew
    std::string sheetViewAttributes;                   // zoom, grid lines, ...
    bool tabSelected = false;                          // its tab was selected in the file
    std::map<std::string, std::string> linkRelations;  // external target -> relationship id
    // Cells whose format or text item the host's model cannot tell apart from another's
    // (row << 16 | column -> format index, shared string index or -1).
    struct CellOrigin {
        int32_t xf = -1, sst = -1;
        uint32_t style = 0;
    };
    std::unordered_map<uint64_t, CellOrigin> cells;
    // Kept parts and elements that point at cells by position (drawings, comments, tables,
    // validation, filters, row heights): rows and columns cannot move under them.
    std::vector<std::string> positional;
    // Comments and the notes' drawing, read to move with rows and columns: part -> text.
    std::map<std::string, std::string> notes;
    bool notesMoved = false;
    // Where the root's children lie in the part as read, so a save need not read it again.
    xml::Layout layout;
    // The part with an empty sheetData in place of its cells, and where its children lie.
    std::string skeleton;
    xml::Layout skeletonLayout;
    // Cells beyond the host's grid were left out: the sheet's data cannot be written anew.
    bool beyondGrid = false;
    // Formulas shared between cells: the sheet's data holds formulas the host reads.
    bool hasFormulas = false;
};

struct BookOrigin : host::exchange::FileOrigin {
    std::string path;      // the file opened
    int64_t modified = 0;  // its modification time and size then, to tell a later change on disk
    uint64_t size = 0;
    std::string bytes;
    std::unique_ptr<ZipReader> zip;

    std::string workbookPart, workbookRels, sstPart, stylesPart, themePart;
    bool date1904 = false;
    std::vector<std::string> sst;                        // each item's text
    std::unordered_map<std::string, uint32_t> sstIndex;  // text -> first plain item
    std::vector<SheetOrigin> sheets;
    std::vector<std::string> otherNames;           // definedName elements the host does not model
    bool otherNamesMoved = false;                  // row and column moves changed them
    std::vector<host::exchange::NameEntry> names;  // the host's names once open
    int activeSheet = 0;
    uint64_t changesAtOpen = 0;
    bool hasCharts = false;  // parts that refer to cells of any sheet (charts, pivot tables)
    // Row and column moves of the host, followed in what the sheets keep by row and by cell.
    host::Event<host::SheetData&, const host::CellShift&>::Connection shifted;
};

}  // namespace io
