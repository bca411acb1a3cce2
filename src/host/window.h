#pragma once
// The window of a workbook: which part of the active sheet it shows, and frozen panes.

#include <memory>

#include "host/range.h"

namespace host {

struct WorkbookData;

class Window {
public:
    explicit Window(std::shared_ptr<WorkbookData> book);

    // The cells the window shows, partly visible rows and columns included.
    host::Range VisibleRange() const;
    int ScrollRow() const;
    void SetScrollRow(int row) const;
    int ScrollColumn() const;
    void SetScrollColumn(int column) const;
    bool FreezePanes() const;
    // Freezes the rows above and the columns left of the active cell.
    void SetFreezePanes(bool freeze) const;
    // The rows above and the columns left of the frozen panes; 0 when nothing is frozen.
    int SplitRow() const;
    int SplitColumn() const;
    // The window's size in rows and columns, as a front end or a test sets it.
    void SetVisibleSize(int rows, int columns) const;
    int VisibleRows() const;
    int VisibleColumns() const;

private:
    std::shared_ptr<WorkbookData> book_;
};

}  // namespace host
