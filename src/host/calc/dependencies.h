#pragma once
// Which formulas read which cells, for one workbook: per formula the cells, blocks, whole
// rows and columns it reads (through names and on other sheets too) and whether it is
// volatile; per sheet an index that answers "which formulas read anything in this block"
// in time that follows the answer, so that a write nobody reads costs a few lookups.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/geometry.h"

namespace host {
struct SheetData;
struct WorkbookData;
struct FormulaData;
}  // namespace host

namespace host::calc {

class Dependencies {
public:
    using Id = uint32_t;
    struct Formula {
        SheetData* sheet = nullptr;
        int row = 0, column = 0;             // the cell, or an array block's top-left cell
        std::shared_ptr<FormulaData> data;   // held, so that its address stays unique
        Rect out;                            // the cells the formula fills
        bool alive = false;
        bool isVolatile = false;
        uint32_t entries = 0;
    };

    explicit Dependencies(WorkbookData& book);

    // False once sheets (or their names) or the workbook names that formulas mention differ
    // from what was indexed. The workbook's generation answers at once while nothing moved
    // it; a name no formula mentions (a tool's bookmark) moves it without a rebuild.
    bool Matches(const WorkbookData& book) const;
    // Indexes every formula of the book from scratch.
    void Rebuild();
    bool Stale() const { return stale_; }
    void MarkStale() { stale_ = true; }

    // Brings the formula cells of `area` up to date in the index (new, changed or removed
    // formulas); the ids of new or changed ones are appended to `changed`.
    void Refresh(SheetData& sheet, const Rect& area, std::vector<Id>& changed);
    // Formulas reading anything in `area` of `sheet` (each at most once per call).
    void Readers(const SheetData& sheet, const Rect& area, std::vector<Id>& out);
    // The formula indexed at a cell (an array block's top-left cell), if any.
    std::optional<Id> FormulaAt(const SheetData& sheet, int row, int column) const;
    const std::vector<Id>& Volatiles() const { return volatiles_; }
    const Formula& At(Id id) const { return formulas_[id]; }
    size_t Size() const { return formulas_.size(); }
    std::vector<Id> All() const;

    // Formulas replaced by a row or column move: computed after the next rebuild.
    void NoteMoved(const std::shared_ptr<FormulaData>& f);
    // Ids of formulas that NoteMoved named, found by the last Rebuild (then forgotten).
    std::vector<Id> TakeMoved();

private:
    struct Bucket {
        uint32_t below = 0;  // entries stored in this node and under it
        std::vector<Id> here;
    };
    using Tree = std::unordered_map<uint64_t, Bucket>;  // (column, node) of a segment tree on rows

    void Add(SheetData& sheet, int row, int column, const std::shared_ptr<FormulaData>& f);
    void Remove(Id id);
    void Insert(Tree& tree, int column, uint32_t node, int lo, int hi, const Rect& r, Id id);
    void Query(const Tree& tree, int column, uint32_t node, int lo, int hi, int r1, int r2,
               std::vector<Id>& out);
    size_t NamesSignature(const WorkbookData& book) const;

    WorkbookData& book_;
    std::vector<std::weak_ptr<SheetData>> sheets_;
    std::vector<std::string> sheetNames_;
    size_t names_ = 0;
    std::unordered_set<std::string> namesRead_;  // upper-cased: every name a formula mentions
    mutable uint64_t generation_ = ~uint64_t(0);  // the book's generation last found matching
    bool stale_ = true;
    std::vector<Formula> formulas_;
    std::unordered_map<uint64_t, Id> byCell_;  // (sheet index, row, column) -> live formula
    std::unordered_map<const SheetData*, Tree> trees_;
    std::unordered_map<const SheetData*, uint32_t> sheetIndex_;
    std::vector<Id> volatiles_;
    std::vector<uint32_t> seen_;  // per formula, the call of Readers that last took it
    uint32_t epoch_ = 0;
    size_t liveEntries_ = 0, deadEntries_ = 0;
    std::unordered_set<const FormulaData*> moved_;
    std::vector<std::shared_ptr<FormulaData>> movedKeep_;
    std::vector<Id> movedFound_;
};

}  // namespace host::calc
