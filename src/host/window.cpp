#include "host/window.h"

#include <algorithm>

#include "host/model.h"
#include "runtime/error.h"

namespace host {

namespace {
SheetData& ActiveSheetOf(const WorkbookData& book) {
    auto sheet = book.active.lock();
    if (!sheet) runtime::Raise(runtime::err::ObjectVariableNotSet);
    return *sheet;
}
}  // namespace

Window::Window(std::shared_ptr<WorkbookData> book) : book_(std::move(book)) {}

host::Range Window::VisibleRange() const {
    SheetData& sheet = ActiveSheetOf(*book_);
    const SheetView& v = sheet.view;
    // The window shows a number of visible lines; hidden ones between them take no room.
    auto lastShown = [](const LineMap<bool>& hidden, int first, int count, int max) {
        int line = first;
        for (int shown = 0; line <= max; ++line)
            if (!hidden.Find(line) && ++shown == count) break;
        return std::min(line, max);
    };
    Rect r{v.scrollRow, v.scrollColumn,
           lastShown(sheet.hiddenRows, v.scrollRow, book_->window.visibleRows, kMaxRows),
           lastShown(sheet.hiddenColumns, v.scrollColumn, book_->window.visibleColumns,
                     kMaxColumns)};
    return host::Range(book_->active.lock(), r);
}

int Window::ScrollRow() const { return ActiveSheetOf(*book_).view.scrollRow; }
int Window::ScrollColumn() const { return ActiveSheetOf(*book_).view.scrollColumn; }

void Window::SetScrollRow(int row) const {
    if (row < 1 || row > kMaxRows) runtime::Raise(runtime::err::Application);
    ActiveSheetOf(*book_).view.scrollRow = row;
}

void Window::SetScrollColumn(int column) const {
    if (column < 1 || column > kMaxColumns) runtime::Raise(runtime::err::Application);
    ActiveSheetOf(*book_).view.scrollColumn = column;
}

bool Window::FreezePanes() const { return ActiveSheetOf(*book_).view.freezePanes; }

void Window::SetFreezePanes(bool freeze) const {
    SheetView& v = ActiveSheetOf(*book_).view;
    v.freezePanes = freeze;
    v.freezeRow = freeze ? v.activeRow : 1;
    v.freezeColumn = freeze ? v.activeColumn : 1;
}

int Window::SplitRow() const {
    const SheetView& v = ActiveSheetOf(*book_).view;
    return v.freezePanes ? v.freezeRow - 1 : 0;
}

int Window::SplitColumn() const {
    const SheetView& v = ActiveSheetOf(*book_).view;
    return v.freezePanes ? v.freezeColumn - 1 : 0;
}

void Window::SetVisibleSize(int rows, int columns) const {
    if (rows < 1 || columns < 1) runtime::Raise(runtime::err::Application);
    book_->window.visibleRows = rows;
    book_->window.visibleColumns = columns;
}

int Window::VisibleRows() const { return book_->window.visibleRows; }
int Window::VisibleColumns() const { return book_->window.visibleColumns; }

}  // namespace host
