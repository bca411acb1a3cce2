#pragma once
// Range.FormatConditions: conditional formats. A condition covers a list of areas; the
// collection of a range holds the conditions that cover some of its cells, and deleting
// through a range removes the conditions from those cells only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/cell_format.h"
#include "host/geometry.h"

namespace host {

struct SheetData;
struct FormatConditionData;
struct CellShift;
class Range;

// Rewrites the formulas of every condition in the book whose references reach the cells
// of `shifted` that `shift` moves or removes, as cell formulas are rewritten.
void ShiftConditionFormulas(SheetData& shifted, const CellShift& shift);

class FormatCondition {
public:
    FormatCondition(std::shared_ptr<SheetData> sheet, uint64_t id, std::vector<Rect> through);

    int Type() const;
    std::string Formula1() const;
    std::string Formula2() const;
    host::Interior Interior() const;
    host::Font Font() const;
    host::Range AppliesTo() const;
    // The tag of the tool that added the condition; empty for the person's own.
    std::string Owner() const;
    void SetOwner(const std::string& owner) const;
    // Removes the condition from the cells of the range it was reached through.
    void Delete() const;

private:
    FormatConditionData& Data() const;  // error 424 once deleted
    std::shared_ptr<SheetData> sheet_;
    uint64_t id_;
    std::vector<Rect> through_;
};

class FormatConditions {
public:
    FormatConditions(std::shared_ptr<SheetData> sheet, std::vector<Rect> areas);

    int Count() const;
    FormatCondition Item(int index) const;  // from 1, by priority; error 9 out of range
    FormatCondition operator()(int index) const { return Item(index); }
    // Type xlExpression (Formula1 the formula text, kept as written) or xlCellValue.
    FormatCondition Add(int type, int op = 0, const std::string& formula1 = "",
                        const std::string& formula2 = "") const;
    // Removes every condition from the cells of this range; cells outside stay covered.
    void Delete() const;
    // Removes from the cells of this range only the conditions tagged `owner`.
    void DeleteOwned(const std::string& owner) const;

private:
    std::vector<uint64_t> Covering() const;
    std::shared_ptr<SheetData> sheet_;
    std::vector<Rect> areas_;
};


}  // namespace host
