/*
 * Tests a range for formulas and gathers neighbouring values of a row into block writes.
 */
#include "transforms/amount_cells.h"

#include <algorithm>
#include <utility>

#include "runtime/error.h"

namespace transforms {

bool HoldsFormulas(const host::Range& r) {
    try {
        // Called only to see whether it throws; the cells found are dropped.
        r.SpecialCells(host::xlCellTypeFormulas);
        return true;
    } catch (const runtime::Error&) {
        return false;
    }
}

RunWriter::RunWriter(const host::Range& area) : area_(area) {}

void RunWriter::Put(int row, int column, runtime::Variant value) {
    // A run of 3 from column 2 is continued only by column 5 of its row.
    if (!run_.empty() && (row != row_ || column != column_ + int(run_.size()))) Flush();
    if (run_.empty()) row_ = row, column_ = column;
    run_.push_back(std::move(value));
}

void RunWriter::Flush() {
    // No destructor writes the last run, so the caller must end with Flush; an empty run is
    // harmless.
    if (run_.empty()) return;
    host::Range target = area_.Cells(row_ - area_.Row() + 1, column_ - area_.Column() + 1);
    if (run_.size() == 1) {
        target.SetValue(run_.front());
    } else {
        runtime::Array written(1, int(run_.size()));
        std::move(run_.begin(), run_.end(), written.Cells().begin());
        target.Resize(1, int(run_.size())).SetValue(runtime::Variant(std::move(written)));
    }
    run_.clear();
}

}  // namespace transforms
