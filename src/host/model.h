#pragma once
// The data behind the object model's handles: workbooks, sheets and their view state. Only
// the host's own files include this; tools see the handles of application.h.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/cell_store.h"
#include "host/geometry.h"
#include "host/journal.h"
#include "host/line_map.h"
#include "host/password_hash.h"
#include "host/sheet_attachments.h"
#include "host/style.h"

namespace host {

class Application;
struct WorkbookData;
namespace exchange {
struct FileOrigin;
}

enum class SheetKind { Worksheet, Chart };

// What a window shows of one sheet, and where the selection stands on it.
struct SheetView {
    std::vector<Rect> selection{Rect::Cell(1, 1)};
    int activeRow = 1, activeColumn = 1;
    int scrollRow = 1, scrollColumn = 1;
    bool freezePanes = false;
    int freezeRow = 1, freezeColumn = 1;  // the cell at the top-left of the unfrozen pane
};

struct Protection {
    bool contents = false;
    bool drawingObjects = false;
    bool scenarios = false;
    PasswordHash password;  // of the case-sensitive password; empty: anyone may unprotect
};

struct SheetData {
    WorkbookData* book = nullptr;  // null once the sheet is deleted
    uint32_t id = 0;               // unique in its workbook, for the journal; see NewSheetId
    std::string name;
    SheetKind kind = SheetKind::Worksheet;
    CellStore cells;
    Protection protection;
    SheetView view;

    // --- formats at row, column and sheet level; merges, links, conditional formats,
    //     hidden rows and columns, column widths
    uint32_t sheetStyle = 0;           // the format of every cell, kept once
    LineMap<uint32_t> rowStyles;       // whole-row formats; a row's wins over a column's
    LineMap<uint32_t> columnStyles;
    std::vector<Rect> merges;          // disjoint merged areas
    HyperlinkList hyperlinks;
    std::vector<FormatConditionData> formatConditions;  // in order of priority
    uint64_t lastAttachmentId = 0;
    LineMap<bool> hiddenRows, hiddenColumns;
    LineMap<double> columnWidths;      // columns without an entry have the standard width

    // --- formulas: array blocks and what the calculation engine keeps per sheet
    std::vector<Rect> arrayBlocks;               // every array formula's block
    std::set<std::pair<int, int>> formulaCells;  // (row, column) of cells given a formula

    bool IsDeleted() const noexcept { return book == nullptr; }
};

// A workbook name: a range on one sheet, or a formula text that is no range.
struct NameData {
    std::string name;
    std::weak_ptr<SheetData> sheet;
    std::vector<Rect> areas;  // empty with a live sheet: the reference was deleted (#REF!)
    std::string formula;      // "=..." for a name that is not a range
    bool visible = true;
};

struct WindowState {
    int visibleRows = 30;
    int visibleColumns = 15;
};

struct WorkbookData : std::enable_shared_from_this<WorkbookData> {
    Application* app = nullptr;  // null once the workbook is closed
    std::string name;
    std::vector<std::shared_ptr<SheetData>> sheets;
    std::weak_ptr<SheetData> active;
    std::vector<NameData> names;
    int lastSheetNumber = 0;  // default names never reuse a number while the host runs
    int lastChartNumber = 0;
    WindowState window;
    StyleTable styles;  // the formats that cells refer to by number
    Journal journal;    // every change since the workbook was created
    uint32_t lastSheetId = 0;
    // What the file the workbook was opened from holds beyond the model (exchange.h); null
    // for a workbook that was never opened from a file.
    std::shared_ptr<exchange::FileOrigin> origin;
    // Counts every change of the sheet list (a sheet added, deleted, moved or renamed) and of
    // the names, so that whoever keeps something derived from them (the sheet index below,
    // the calculation engine) tells it is still current without rescanning. The mutation
    // door counts it.
    uint64_t generation = 0;
    // Changes that automatic calculation has noted but not followed yet: set by the engine,
    // which brings the results up to date before anything reads them (calc::Settle).
    bool calcPending = false;
    // Sheets::Item, Count and Find in constant time: the positions of the worksheets among
    // the sheets, and every sheet's position by its name in capitals; rebuilt when the
    // generation has moved on.
    struct SheetIndex {
        uint64_t generation = ~uint64_t(0);
        std::vector<size_t> worksheets;
        std::unordered_map<std::string, size_t> byName;
    } sheetIndex;

    // The id a sheet takes when it joins this workbook (added, copied or moved in).
    uint32_t NewSheetId() noexcept { return ++lastSheetId; }
};

}  // namespace host
