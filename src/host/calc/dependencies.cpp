/*
 * Finds the formulas to compute again after a write by keeping, for each sheet and column, a
 * segment tree over rows that holds the ids of formulas reading those rows. Rebuild walks the
 * sheets' formula cells, Collect turns each expression into the blocks it reads, and Insert files
 * those blocks; Readers later queries the same trees for a changed area. Refresh updates the index
 * for one area by dropping and adding formulas. Removed formulas leave their tree entries behind,
 * skipped on reading, until enough pile up to mark the index stale and in need of a Rebuild.
 */
#include "host/calc/dependencies.h"

#include <algorithm>
#include <functional>

#include "host/calc/formula.h"
#include "host/calc/functions.h"
#include "host/model.h"
#include "host/names_compare.h"

namespace host::calc {

namespace {

constexpr int kRowSpan = 65536;  // the rows' segment tree covers 1..kRowSpan
constexpr int kNameDepth = 8;    // names defined through names, as far as anyone nests them

// The node takes the low 20 bits. The tree's leaves are numbered 65536 to 131071, so a node never
// runs into the column; column 3 at the root gives 3 * 1048576 + 1 = 3145729.
uint64_t TreeKey(int column, uint32_t node) { return uint64_t(column) << 20 | node; }

struct Read {
    SheetData* sheet;
    Rect rect;
};

// Null when no sheet has the name; the reference then adds no read. A sheet added or renamed later
// makes Matches fail, and the Rebuild that follows resolves it anew.
SheetData* SheetNamed(const WorkbookData& book, const std::string& name) {
    for (const auto& s : book.sheets)
        if (SameName(s->name, name)) return s.get();
    return nullptr;
}

// What evaluating `e` on `sheet` may read; TODAY and NOW make it volatile. Every defined name
// it mentions, defined yet or not, joins `names` (upper-cased). The tree is walked with a
// stack of its own: a formula may be thousands of terms deep.
void Collect(const Expr& root, SheetData& sheet, int rootDepth, std::vector<Read>& out, bool& isVolatile,
             std::unordered_set<std::string>& names) {
    std::vector<std::pair<const Expr*, int>> stack{{&root, rootDepth}};
    while (!stack.empty()) {
        const auto [ep, depth] = stack.back();
        stack.pop_back();
        const Expr& e = *ep;
        switch (e.kind) {
            case Expr::Reference: {
                if (e.ref.deleted) break;
                SheetData* target = &sheet;
                if (e.ref.sheet) target = sheet.book ? SheetNamed(*sheet.book, *e.ref.sheet) : nullptr;
                if (target) out.push_back({target, e.ref.rect});
                break;
            }
            case Expr::Name: {
                // Recorded before the depth test and the lookup, so that defining a name that is
                // still missing changes the signature and the formula gets indexed again.
                names.insert(UpperAscii(e.name));
                // The limit also ends names defined through themselves, which would otherwise
                // recurse forever.
                if (!sheet.book || depth >= kNameDepth) break;
                for (const NameData& n : sheet.book->names) {
                    if (!SameName(n.name, e.name)) continue;
                    if (auto target = n.sheet.lock()) {
                        for (const Rect& a : n.areas) out.push_back({target.get(), a});
                    } else if (!n.formula.empty()) {
                        if (ExprPtr x = Parse(n.formula)) Collect(*x, sheet, depth + 1, out, isVolatile, names);
                    }
                    break;
                }
                break;
            }
            case Expr::Call:
                if (e.function != FunctionId::Unknown && FunctionOf(e.function).isVolatile) isVolatile = true;
                break;
            case Expr::Binary:
                if (e.op == Op::Range) {
                    // A1:B2:C3 reads the whole block between its ends.
                    std::vector<Read> ends;
                    for (const auto& a : e.args)
                        if (a) Collect(*a, sheet, depth, ends, isVolatile, names);
                    // One block per sheet: the ends on the same sheet all give the same one.
                    std::vector<Read> boxes;
                    for (const Read& r : ends) {
                        auto same = std::find_if(boxes.begin(), boxes.end(),
                                                 [&](const Read& b) { return b.sheet == r.sheet; });
                        if (same == boxes.end()) {
                            boxes.push_back(r);
                            continue;
                        }
                        Rect& box = same->rect;
                        box = {std::min(box.row1, r.rect.row1), std::min(box.column1, r.rect.column1),
                               std::max(box.row2, r.rect.row2), std::max(box.column2, r.rect.column2)};
                    }
                    out.insert(out.end(), boxes.begin(), boxes.end());
                    // The ends were collected above, so their subtrees must not be pushed as well.
                    // For ends A1:B2 and C3 the single read is A1:C3, which includes cells such as
                    // C1 that neither end names.
                    continue;
                }
                break;
            default: break;
        }
        // Pushed last to first, so that the arguments are popped from left to right.
        for (auto a = e.args.rbegin(); a != e.args.rend(); ++a)
            if (*a) stack.push_back({a->get(), depth});
    }
}

}  // namespace

// Indexes nothing yet: the index starts out stale and needs a Rebuild before its answers mean
// anything.
Dependencies::Dependencies(WorkbookData& book) : book_(book) {}

// Only the names that indexed formulas mention: a name no formula reads (a tool's bookmark,
// redefined at every selection change) changes no value, so it costs no recalculation.
size_t Dependencies::NamesSignature(const WorkbookData& book) const {
    // The mixing depends on order, so reordering the names that formulas read also changes the
    // result. A name whose sheet is gone mixes in a null address.
    size_t h = 0;
    auto mix = [&h](size_t x) { h ^= x + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    std::hash<std::string> text;
    for (const NameData& n : book.names) {
        if (!namesRead_.count(UpperAscii(n.name))) continue;
        mix(text(n.name));
        mix(text(n.formula));
        mix(std::hash<const void*>()(n.sheet.lock().get()));
        for (const Rect& a : n.areas) {
            mix(size_t(a.row1) << 32 | size_t(a.column1));
            mix(size_t(a.row2) << 32 | size_t(a.column2));
        }
    }
    return h;
}

bool Dependencies::Matches(const WorkbookData& book) const {
    if (&book != &book_) return false;
    // The mutation door moves the generation on with every change of sheets or names.
    if (book.generation == generation_) return true;
    if (book.sheets.size() != sheets_.size()) return false;
    // Sheets are compared by position, and through weak pointers, so a new sheet allocated at a
    // dead one's address does not pass for it.
    for (size_t i = 0; i < sheets_.size(); ++i)
        if (sheets_[i].lock() != book.sheets[i] || sheetNames_[i] != book.sheets[i]->name) return false;
    if (NamesSignature(book) != names_) return false;
    // Remembers the generation just checked in full, so that the next call with it returns at the
    // first comparison.
    generation_ = book.generation;
    return true;
}

void Dependencies::Rebuild() {
    formulas_.clear();
    byCell_.clear();
    trees_.clear();
    sheetIndex_.clear();
    volatiles_.clear();
    seen_.clear();
    // Readers raises the epoch before each query, so the zeros in a fresh seen_ mean "not taken
    // yet".
    epoch_ = 0;
    liveEntries_ = deadEntries_ = 0;
    sheets_.clear();
    sheetNames_.clear();
    movedFound_.clear();
    namesRead_.clear();
    for (const auto& s : book_.sheets) {
        sheetIndex_[s.get()] = uint32_t(sheets_.size());
        sheets_.push_back(s);
        sheetNames_.push_back(s->name);
    }
    generation_ = book_.generation;
    for (const auto& s : book_.sheets) {
        for (auto it = s->formulaCells.begin(); it != s->formulaCells.end();) {
            const Cell* c = s->cells.Find(it->first, it->second);
            // A listed cell that no longer holds a formula is dropped from the sheet's list here,
            // so Rebuild also tidies the sheet.
            if (!c || !c->formula) {
                it = s->formulaCells.erase(it);
                continue;
            }
            const auto& b = c->formula->arrayBlock;
            // An array formula is indexed once, at its block's top-left cell; its other cells stay
            // listed but get no id.
            if (!b || (b->row1 == it->first && b->column1 == it->second)) {
                const bool moved = moved_.count(c->formula.get()) != 0;
                Add(*s, it->first, it->second, c->formula);
                if (moved) movedFound_.push_back(Id(formulas_.size() - 1));
            }
            ++it;
        }
    }
    // Has to follow the Add calls, since they fill namesRead_ and the signature covers only the
    // names found there.
    names_ = NamesSignature(book_);
    moved_.clear();
    movedKeep_.clear();
    stale_ = false;
}

void Dependencies::NoteMoved(const std::shared_ptr<FormulaData>& f) {
    // The set knows formulas by address alone. Holding a shared pointer keeps that address from
    // being reused by another formula before the next Rebuild.
    if (moved_.insert(f.get()).second) movedKeep_.push_back(f);
}

std::vector<Dependencies::Id> Dependencies::TakeMoved() { return std::exchange(movedFound_, {}); }

std::vector<Dependencies::Id> Dependencies::All() const {
    std::vector<Id> out;
    for (Id i = 0; i < formulas_.size(); ++i)
        if (formulas_[i].alive) out.push_back(i);
    return out;
}

// The new id is the formula's position in formulas_, and seen_ grows in step with it. Ids are not
// reused until Rebuild clears both.
void Dependencies::Add(SheetData& sheet, int row, int column, const std::shared_ptr<FormulaData>& f) {
    const Id id = Id(formulas_.size());
    Formula rec;
    rec.sheet = &sheet;
    rec.row = row;
    rec.column = column;
    rec.data = f;
    rec.out = f->arrayBlock.value_or(Rect::Cell(row, column));
    rec.alive = true;
    std::vector<Read> reads;
    if (f->expr) Collect(*f->expr, sheet, 0, reads, rec.isVolatile, namesRead_);
    formulas_.push_back(std::move(rec));
    seen_.push_back(0);
    uint32_t entries = 0;
    // Blocks are clipped to the indexed grid, and what lies wholly outside adds nothing. One entry
    // is counted per column, not per tree node: B2:D10 counts 3. A cell read twice is filed twice,
    // and Readers still reports the formula once.
    for (const Read& r : reads) {
        Rect x = r.rect;
        x.row1 = std::max(x.row1, 1);
        x.row2 = std::min(x.row2, kRowSpan);
        x.column1 = std::max(x.column1, 1);
        x.column2 = std::min(x.column2, kMaxColumns);
        if (x.row1 > x.row2 || x.column1 > x.column2) continue;
        Tree& tree = trees_[r.sheet];
        for (int c = x.column1; c <= x.column2; ++c) Insert(tree, c, 1, 1, kRowSpan, x, id);
        entries += uint32_t(x.Width());
    }
    formulas_[id].entries = entries;
    liveEntries_ += entries;
    if (formulas_[id].isVolatile) volatiles_.push_back(id);
    auto si = sheetIndex_.find(&sheet);
    if (si != sheetIndex_.end())
        byCell_[uint64_t(si->second) << 32 | uint64_t(row) << 9 | uint64_t(column)] = id;
}

// The record stays in place so that later ids keep their meaning. The key in byCell_ stays too:
// the caller erases or overwrites it, and lookups test alive.
void Dependencies::Remove(Id id) {
    Formula& f = formulas_[id];
    if (!f.alive) return;
    f.alive = false;
    f.data.reset();
    liveEntries_ -= f.entries;
    deadEntries_ += f.entries;
    if (f.isVolatile) std::erase(volatiles_, id);
    // Entries of removed formulas are skipped when read; once they outnumber the live ones
    // the index is built again, so that their cost stays a fraction of the work done.
    if (deadEntries_ > liveEntries_ + 4096) stale_ = true;
}

// Stores the id at the highest nodes lying wholly inside the block's rows, so a whole column takes
// one bucket, the root. Rows 1 to 3 take two: the node for 1..2 and the leaf for 3.
void Dependencies::Insert(Tree& tree, int column, uint32_t node, int lo, int hi, const Rect& r, Id id) {
    Bucket& b = tree[TreeKey(column, node)];
    ++b.below;
    if (r.row1 <= lo && hi <= r.row2) {
        b.here.push_back(id);
        return;
    }
    const int mid = lo + (hi - lo) / 2;
    if (r.row1 <= mid) Insert(tree, column, node * 2, lo, mid, r, id);
    if (r.row2 > mid) Insert(tree, column, node * 2 + 1, mid + 1, hi, r, id);
}

void Dependencies::Query(const Tree& tree, int column, uint32_t node, int lo, int hi, int r1, int r2,
                         std::vector<Id>& out) {
    auto it = tree.find(TreeKey(column, node));
    // Insert creates every bucket on its way down, so a missing one means nothing is stored below
    // it either.
    if (it == tree.end() || it->second.below == 0) return;
    // Each node visited overlaps r1..r2, and an id stored here reads all of the node's rows, so no
    // further row test is needed. A single row visits at most 17 nodes.
    for (Id id : it->second.here) {
        if (!formulas_[id].alive || seen_[id] == epoch_) continue;
        seen_[id] = epoch_;
        out.push_back(id);
    }
    if (lo == hi) return;
    const int mid = lo + (hi - lo) / 2;
    if (r1 <= mid) Query(tree, column, node * 2, lo, mid, r1, r2, out);
    if (r2 > mid) Query(tree, column, node * 2 + 1, mid + 1, hi, r1, r2, out);
}

void Dependencies::Readers(const SheetData& sheet, const Rect& area, std::vector<Id>& out) {
    auto t = trees_.find(&sheet);
    if (t == trees_.end()) return;
    // Raised once per call, not per column, so a formula reading several columns of the area is
    // appended once. Ids already in `out` from earlier calls are not considered.
    ++epoch_;
    const int r1 = std::max(area.row1, 1), r2 = std::min(area.row2, kRowSpan);
    const int c1 = std::max(area.column1, 1), c2 = std::min(area.column2, kMaxColumns);
    // Without this, an area below row 65536 would still reach the root and report the formulas
    // stored there.
    if (r1 > r2) return;
    for (int c = c1; c <= c2; ++c) Query(t->second, c, 1, 1, kRowSpan, r1, r2, out);
}

std::optional<Dependencies::Id> Dependencies::FormulaAt(const SheetData& sheet, int row, int column) const {
    auto si = sheetIndex_.find(&sheet);
    if (si == sheetIndex_.end()) return std::nullopt;
    auto found = byCell_.find(uint64_t(si->second) << 32 | uint64_t(row) << 9 | uint64_t(column));
    if (found == byCell_.end() || !formulas_[found->second].alive) return std::nullopt;
    return found->second;
}

// Visits only cells listed in sheet.formulaCells, so a new formula must be listed before the call,
// and a cleared one must still be listed for its removal to be noticed.
void Dependencies::Refresh(SheetData& sheet, const Rect& area, std::vector<Id>& changed) {
    auto si = sheetIndex_.find(&sheet);
    if (si == sheetIndex_.end()) {
        stale_ = true;
        return;
    }
    const uint64_t sheetKey = uint64_t(si->second) << 32;
    // Erased after the loop, because erasing the current element would invalidate the iterator.
    std::vector<std::pair<int, int>> gone;
    for (auto it = sheet.formulaCells.lower_bound({area.row1, 0});
         it != sheet.formulaCells.end() && it->first <= area.row2; ++it) {
        const auto [r, c] = *it;
        if (c < area.column1 || c > area.column2) continue;
        const Cell* cell = sheet.cells.Find(r, c);
        const uint64_t key = sheetKey | uint64_t(r) << 9 | uint64_t(c);
        auto found = byCell_.find(key);
        const Id* had = found != byCell_.end() && formulas_[found->second].alive ? &found->second : nullptr;
        if (!cell || !cell->formula) {
            if (had) Remove(*had);
            if (found != byCell_.end()) byCell_.erase(found);
            gone.push_back({r, c});
            continue;
        }
        const auto& b = cell->formula->arrayBlock;
        const bool anchor = !b || (b->row1 == r && b->column1 == c);
        // Formulas are compared by address: the same object keeps its id and is not reported as
        // changed, while a replacement gets a new id even if its text is equal.
        if (had && (!anchor || formulas_[*had].data != cell->formula)) {
            Remove(*had);
            had = nullptr;
        }
        if (!anchor) {
            if (found != byCell_.end()) byCell_.erase(key);
            continue;
        }
        if (!had) {
            // Add also points the cell's key in byCell_ at the new id, replacing the one a removed
            // formula left.
            Add(sheet, r, c, cell->formula);
            changed.push_back(Id(formulas_.size() - 1));
        }
    }
    for (const auto& p : gone) sheet.formulaCells.erase(p);
}

}  // namespace host::calc
