#pragma once
// How the amount commands go over a selection. A selection of constants is read area by area
// and written back in runs along each row, which is what writing each cell in turn gives when
// no cell's value follows another's; a selection that holds a formula goes cell by cell.

#include <vector>

#include "host/range.h"
#include "runtime/variant.h"

namespace transforms {

// Whether a cell of `r` holds a formula: its value may follow the cells rewritten before it.
bool HoldsFormulas(const host::Range& r);

// Writes new values into cells of one area in the order they come, gathering the cells that
// follow one another along a row into one block write.
class RunWriter {
public:
    explicit RunWriter(const host::Range& area);
    // The value for the cell at `row`, `column` of the sheet, which lies in the area and after
    // the cells given before.
    void Put(int row, int column, runtime::Variant value);
    // Writes the run gathered so far; Put calls it when a cell does not continue the run.
    void Flush();

private:
    host::Range area_;
    std::vector<runtime::Variant> run_;
    int row_ = 0, column_ = 0;  // where the run starts
};

}  // namespace transforms
