#pragma once
// The change journal of one workbook: every change the mutation door lets through leaves one
// entry (what kind, on which sheet, over which cells), counts once and dirties the workbook.
// It describes changes, it does not yet keep what they replaced; undo will add that. The
// calculation engine's results are not changes and never reach it.

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "host/geometry.h"

namespace host {

enum class ChangeKind : uint8_t {
    Cells,       // values and formulas entered, filled, pasted or replaced
    Clear,       // contents, or contents and formats, cleared
    Formats,     // cell, row, column or sheet formats
    Merges,      // areas merged or unmerged
    Links,       // hyperlinks added or removed
    Conditions,  // conditional formats added, changed or deleted
    Rows,        // rows inserted or deleted
    Columns,     // columns inserted or deleted
    Layout,      // column widths, hidden rows and columns
    Names,       // workbook names defined, changed or deleted
    Sheets,      // sheets added, deleted, moved, copied or renamed
    Protection,  // a sheet protected or unprotected
};

struct ChangeRecord {
    ChangeKind kind;
    uint32_t sheet;  // SheetData::id; 0 for a change of the workbook itself (names)
    Rect area;       // the cells the change covers; the whole sheet when it has no cells
};

class Journal {
public:
    // Only the newest entries are kept, so that a long run of writes costs bounded memory;
    // the count and the dirty flag keep counting past them.
    static constexpr size_t kKept = 1024;

    void Record(ChangeKind kind, uint32_t sheet, const Rect& area) {
        if (entries_.size() >= 2 * kKept)
            entries_.erase(entries_.begin(), entries_.begin() + kKept);
        entries_.push_back({kind, sheet, area});
        ++changes_;
        saved_ = false;
        latest_[{sheet, kind}] = changes_;
    }

    // The number (as Changes() counted it) of the last change of `kind` on the sheet, 0 when
    // there was none; kept for every sheet and kind however old, so that a file writer tells
    // what changed since it read the workbook.
    uint64_t LastChange(uint32_t sheet, ChangeKind kind) const {
        auto it = latest_.find({sheet, kind});
        return it == latest_.end() ? 0 : it->second;
    }

    uint64_t Changes() const noexcept { return changes_; }
    // False once anything has changed since the workbook was created or last marked saved.
    bool Saved() const noexcept { return saved_; }
    void SetSaved(bool saved) noexcept { saved_ = saved; }
    // Oldest first; at most the newest kKept to 2 * kKept entries.
    const std::vector<ChangeRecord>& Entries() const noexcept { return entries_; }

    // Nested changes (a fill that writes cell by cell) leave one entry, the outermost's:
    // Open tells whether the change opened now is the outermost.
    bool Open() noexcept { return depth_++ == 0; }
    void Close() noexcept { --depth_; }

private:
    int depth_ = 0;
    std::vector<ChangeRecord> entries_;
    uint64_t changes_ = 0;
    bool saved_ = true;
    std::map<std::pair<uint32_t, ChangeKind>, uint64_t> latest_;
};

}  // namespace host
