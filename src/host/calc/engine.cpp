#include "host/calc/engine.h"

#include <map>

#include "host/calc/arithmetic.h"
#include "host/model.h"
#include "host/mutation.h"
#include "host/names_compare.h"
#include "runtime/error.h"

namespace host::calc {

using runtime::Variant;

namespace {

uint32_t Pack(int row, int column) { return uint32_t(row) << 9 | uint32_t(column); }

bool AnyFormula(const WorkbookData& book) {
    for (const auto& s : book.sheets)
        if (!s->formulaCells.empty()) return true;
    return false;
}

// The array a block formula spreads over its cells: a block's values, an array, or one
// value for every cell.
Variant BlockValue(Engine& engine, const Value& v) {
    if (!v.ref) return v.v;
    if (!v.ref->more.empty()) return runtime::ErrorValue::Value;
    const RefValue& r = *v.ref;
    runtime::Array out(r.rect.Height(), r.rect.Width());
    for (int row = r.rect.row1; row <= r.rect.row2; ++row)
        for (int col = r.rect.column1; col <= r.rect.column2; ++col) {
            Variant x = engine.CellValue(*r.sheet, row, col);
            out(row - r.rect.row1 + 1, col - r.rect.column1 + 1) = x.IsEmpty() ? Variant(0.0) : x;
        }
    return Variant(std::move(out));
}

// A shift along one axis: the span of lines that moves, by how much, and the span deleted.
struct Axis {
    int movedFirst, movedLast, by;
    std::optional<std::pair<int, int>> removed;
};

Axis RowAxis(const CellShift& s) {
    Axis a{s.moved.row1, s.moved.row2, s.rows, std::nullopt};
    if (s.removed && s.rows < 0) a.removed = std::pair{s.removed->row1, s.removed->row2};
    return a;
}

Axis ColumnAxis(const CellShift& s) {
    Axis a{s.moved.column1, s.moved.column2, s.columns, std::nullopt};
    if (s.removed && s.columns < 0) a.removed = std::pair{s.removed->column1, s.removed->column2};
    return a;
}

// Moves the span [lo, hi] of a reference; an end inside the deleted span shrinks onto what is
// left. False when nothing of the span is left.
bool MoveSpan(int& lo, int& hi, const Axis& a) {
    auto moved = [&](int v) { return v >= a.movedFirst && v <= a.movedLast ? v + a.by : v; };
    auto gone = [&](int v) { return a.removed && v >= a.removed->first && v <= a.removed->second; };
    const int first = gone(lo) ? a.removed->first : moved(lo);
    const int last = gone(hi) ? a.removed->first - 1 : moved(hi);
    if (last < first) return false;
    lo = first;
    hi = last;
    return true;
}

// The reference after the shift, or deleted.
RefText ShiftRef(RefText r, const CellShift& s) {
    if (r.deleted) return r;
    Rect& x = r.rect;
    if (s.deletion) {  // runs of entire lines: every reference crossing them is inside the band
        const bool rows = s.rows != 0;
        if (rows ? r.wholeColumns : r.wholeRows) return r;
        int& lo = rows ? x.row1 : x.column1;
        int& hi = rows ? x.row2 : x.column2;
        const auto span = s.deletion->MapSpan(lo, hi);
        if (!span) {
            r.deleted = true;
            return r;
        }
        lo = span->first;
        hi = span->second;
        return r;
    }
    if (s.removed && s.removed->Contains(x.row1, x.column1) && s.removed->Contains(x.row2, x.column2) &&
        !(s.rows != 0 && r.wholeColumns) && !(s.columns != 0 && r.wholeRows)) {
        r.deleted = true;
        return r;
    }
    const bool rowsMove = s.rows != 0 && !r.wholeColumns && x.column1 >= s.moved.column1 &&
                          x.column2 <= s.moved.column2;
    if (rowsMove && !MoveSpan(x.row1, x.row2, RowAxis(s))) {
        r.deleted = true;
        return r;
    }
    const bool columnsMove = s.columns != 0 && !r.wholeRows && x.row1 >= s.moved.row1 &&
                             x.row2 <= s.moved.row2;
    if (columnsMove && !MoveSpan(x.column1, x.column2, ColumnAxis(s))) {
        r.deleted = true;
        return r;
    }
    if (x.row1 < 1 || x.column1 < 1 || x.row2 > kMaxRows || x.column2 > kMaxColumns) r.deleted = true;
    return r;
}

}  // namespace

std::string ShiftFormulaText(const std::string& text, const std::string& formulaSheet,
                             const std::string& shiftedSheet, const CellShift& shift) {
    return RewriteReferences(text, [&](const RefText& ref) -> std::optional<RefText> {
        const std::string& target = ref.sheet ? *ref.sheet : formulaSheet;
        if (!SameName(target, shiftedSheet)) return std::nullopt;
        return ShiftRef(ref, shift);
    });
}

Engine::Engine(ModelAccess& model) : model_(model) {}

Engine::BookDeps& Engine::Book(WorkbookData& book) {
    BookDeps& d = deps_[&book];
    if (!d.deps || d.book.lock().get() != &book) {
        d.book = book.weak_from_this();
        d.deps = std::make_unique<Dependencies>(book);
        d.changed.clear();
        d.entered.clear();
        d.everything = false;
    }
    return d;
}

Dependencies& Engine::DepsOf(WorkbookData& book) { return *Book(book).deps; }

void Engine::Waiting(WorkbookData& book, const BookDeps& d) {
    book.calcPending = true;
    if (d.changed.size() + d.entered.size() >= kMaxNoted) Settle(book);
}

Engine::BookDeps* Engine::Noted(WorkbookData& book) {
    auto it = deps_.find(&book);
    if (it == deps_.end() || !it->second.deps || it->second.book.lock().get() != &book) return nullptr;
    return &it->second;
}

void Engine::CellsChanged(SheetData& sheet, const Rect& area) {
    if (recalculating_ || !sheet.book) return;
    WorkbookData& book = *sheet.book;
    BookDeps& d = Book(book);
    Dependencies& deps = *d.deps;
    // Under manual calculation nothing is followed; the return to automatic recalculates
    // everything and indexes the formulas again.
    if (!model_.AutomaticCalculation()) {
        deps.MarkStale();
        return;
    }
    // A book without formulas (none indexed, none entered since): nothing reads the area.
    if (d.changed.empty() && d.entered.empty() && deps.Size() == 0 && sheet.formulaCells.empty() &&
        deps.Matches(book))
        return;
    d.changed.push_back({&sheet, area});
    Waiting(book, d);
}

void Engine::Entered(SheetData& sheet, int row, int column) {
    if (recalculating_ || !sheet.book || !model_.AutomaticCalculation()) {
        ComputeCell(sheet, row, column);
        return;
    }
    BookDeps& d = Book(*sheet.book);
    d.entered.push_back({&sheet, row, column});
    Waiting(*sheet.book, d);
}

void Engine::Settle(WorkbookData& book) {
    if (recalculating_) return;
    book.calcPending = false;
    BookDeps* d = Noted(book);
    if (!d || (d->changed.empty() && d->entered.empty() && !d->everything)) return;
    const auto changed = std::move(d->changed);
    const auto entered = std::move(d->entered);
    d->changed.clear();
    d->entered.clear();
    Dependencies& deps = *d->deps;
    // Sheets added, removed or renamed, or names changed: what references resolve to may
    // have changed anywhere (and a noted sheet may be gone).
    if (!deps.Matches(book) || d->everything) {
        Recalculate(book);
        return;
    }
    std::vector<Dependencies::Id> seeds;
    if (deps.Stale()) {
        deps.Rebuild();
        seeds = deps.TakeMoved();
    }
    for (const auto& [sheet, area] : changed) {
        deps.Refresh(*sheet, area, seeds);
        deps.Readers(*sheet, area, seeds);
    }
    // A formula placed again over itself is no new formula to the index, but has no result.
    for (const auto& [sheet, row, column] : entered)
        if (auto id = deps.FormulaAt(*sheet, row, column)) seeds.push_back(*id);
    seeds.insert(seeds.end(), deps.Volatiles().begin(), deps.Volatiles().end());
    if (!seeds.empty()) Run(deps, seeds);
    if (deps.Stale()) deps.Rebuild();  // removed formulas have piled up
}

void Engine::Recalculate(WorkbookData& book) {
    if (recalculating_) return;
    BookDeps& d = Book(book);
    Dependencies& deps = *d.deps;
    // Everything is computed below: what was noted is followed too.
    d.changed.clear();
    d.entered.clear();
    d.everything = false;
    book.calcPending = false;
    // Indexed even without formulas: the next write then finds the sheets and names as they
    // were instead of recalculating again.
    deps.Rebuild();
    if (AnyFormula(book)) Run(deps, deps.All());
}

void Engine::Run(Dependencies& deps, const std::vector<Dependencies::Id>& seeds) {
    using Id = Dependencies::Id;
    if (recalculating_) return;
    if (++run_ == 0) {
        std::fill(mark_.begin(), mark_.end(), 0);
        run_ = 1;
    }
    if (mark_.size() < deps.Size()) {
        mark_.resize(deps.Size(), 0);
        local_.resize(deps.Size(), 0);
    }
    // Everything reached from the seeds, with the edges reader <- read inside that set.
    std::vector<Id> affected;
    std::vector<std::pair<uint32_t, Id>> edges;  // (place of the read formula, reader)
    auto take = [&](Id id) {
        if (mark_[id] == run_ || !deps.At(id).alive) return;
        mark_[id] = run_;
        local_[id] = uint32_t(affected.size());
        affected.push_back(id);
    };
    for (Id id : seeds) take(id);
    std::vector<Id> readers;
    for (size_t i = 0; i < affected.size(); ++i) {
        const auto& f = deps.At(affected[i]);
        readers.clear();
        deps.Readers(*f.sheet, f.out, readers);
        for (Id r : readers) {
            take(r);
            edges.push_back({uint32_t(i), r});
        }
    }
    if (affected.empty()) return;
    // Kahn's order; formulas on a cycle come last, in the order they were reached, and read
    // the previous values of the cycle.
    std::vector<uint32_t> indegree(affected.size(), 0), start(affected.size() + 1, 0);
    for (const auto& [from, to] : edges) {
        ++indegree[local_[to]];
        ++start[from + 1];
    }
    for (size_t i = 0; i < affected.size(); ++i) start[i + 1] += start[i];
    std::vector<uint32_t> next(edges.size()), fill(start.begin(), start.end() - 1);
    for (const auto& [from, to] : edges) next[fill[from]++] = local_[to];
    std::vector<uint32_t> order;
    order.reserve(affected.size());
    for (uint32_t i = 0; i < affected.size(); ++i)
        if (indegree[i] == 0) order.push_back(i);
    for (size_t k = 0; k < order.size(); ++k)
        for (uint32_t e = start[order[k]]; e < start[order[k] + 1]; ++e)
            if (--indegree[next[e]] == 0) order.push_back(next[e]);
    // What Kahn's order leaves holds circular references and what reads them. The formulas on
    // a cycle show 0, as the host shows them without iterative calculation; those that only
    // read a cycle then follow in order.
    std::vector<char> circular(affected.size(), 0);
    if (order.size() < affected.size())
        MarkCircular(indegree, start, next, circular, order);

    recalculating_ = true;
    struct Leave {
        Engine& e;
        ~Leave() {
            e.states_.clear();
            e.recalculating_ = false;
        }
    } leave{*this};
    for (Id id : affected) {
        const auto& f = deps.At(id);
        for (int r = f.out.row1; r <= f.out.row2; ++r)
            for (int c = f.out.column1; c <= f.out.column2; ++c) states_[Key{f.sheet, Pack(r, c)}] = Pending;
    }
    for (uint32_t i = 0; i < affected.size(); ++i) {
        if (!circular[i]) continue;
        const auto& f = deps.At(affected[i]);
        ShowCircular(*f.sheet, f.row, f.column);
    }
    for (uint32_t i : order) {
        if (circular[i]) continue;
        const auto& f = deps.At(affected[i]);
        auto st = states_.find(Key{f.sheet, Pack(f.row, f.column)});
        if (st != states_.end() && st->second == Pending) ComputeCell(*f.sheet, f.row, f.column);
    }
}

void Engine::MarkCircular(const std::vector<uint32_t>& indegree, const std::vector<uint32_t>& start,
                          const std::vector<uint32_t>& next, std::vector<char>& circular,
                          std::vector<uint32_t>& order) {
    const uint32_t n = uint32_t(indegree.size());
    // Tarjan's strongly connected components over the nodes Kahn's order could not place,
    // without recursion.
    constexpr uint32_t kNone = UINT32_MAX;
    std::vector<uint32_t> index(n, kNone), low(n, 0), stack;
    std::vector<char> onStack(n, 0);
    std::vector<std::pair<uint32_t, uint32_t>> frames;  // node, next edge to look at
    uint32_t counter = 0;
    for (uint32_t root = 0; root < n; ++root) {
        if (indegree[root] == 0 || index[root] != kNone) continue;
        frames.push_back({root, start[root]});
        index[root] = low[root] = counter++;
        stack.push_back(root);
        onStack[root] = 1;
        while (!frames.empty()) {
            auto& [v, e] = frames.back();
            if (e < start[v + 1]) {
                const uint32_t w = next[e++];
                if (indegree[w] == 0) continue;
                if (index[w] == kNone) {
                    index[w] = low[w] = counter++;
                    stack.push_back(w);
                    onStack[w] = 1;
                    frames.push_back({w, start[w]});
                } else if (onStack[w]) {
                    low[v] = std::min(low[v], index[w]);
                }
                continue;
            }
            const uint32_t done = v;
            frames.pop_back();
            if (!frames.empty()) low[frames.back().first] = std::min(low[frames.back().first], low[done]);
            if (low[done] != index[done]) continue;
            std::vector<uint32_t> component;
            uint32_t w;
            do {
                w = stack.back();
                stack.pop_back();
                onStack[w] = 0;
                component.push_back(w);
            } while (w != done);
            bool selfLoop = false;
            for (uint32_t k = start[done]; k < start[done + 1]; ++k) selfLoop = selfLoop || next[k] == done;
            if (component.size() > 1 || selfLoop)
                for (uint32_t c : component) circular[c] = 1;
        }
    }
    // The readers of a cycle, in order: Kahn's again over what is left, the cycles taken as
    // computed.
    std::vector<uint32_t> left(n, 0);
    for (uint32_t v = 0; v < n; ++v) {
        if (indegree[v] == 0 || circular[v]) continue;
        for (uint32_t k = start[v]; k < start[v + 1]; ++k)
            if (!circular[next[k]] && indegree[next[k]] != 0) ++left[next[k]];
    }
    const size_t from = order.size();
    for (uint32_t v = 0; v < n; ++v)
        if (indegree[v] != 0 && !circular[v] && left[v] == 0) order.push_back(v);
    for (size_t k = from; k < order.size(); ++k)
        for (uint32_t e = start[order[k]]; e < start[order[k] + 1]; ++e) {
            const uint32_t w = next[e];
            if (indegree[w] != 0 && !circular[w] && --left[w] == 0) order.push_back(w);
        }
}

void Engine::ShowCircular(SheetData& sheet, int row, int column) {
    const Cell* cell = sheet.cells.Find(row, column);
    if (!cell || !cell->formula) return;
    const Rect block = cell->formula->arrayBlock.value_or(Rect::Cell(row, column));
    const FormulaData* f = cell->formula.get();
    for (int r = block.row1; r <= block.row2; ++r)
        for (int c = block.column1; c <= block.column2; ++c) {
            const Cell* x = sheet.cells.Find(r, c);
            if (x && x->formula.get() == f) model_.StoreResult(sheet, r, c, 0.0);
            auto it = states_.find(Key{&sheet, Pack(r, c)});
            if (it != states_.end()) it->second = Done;
        }
}

void Engine::ComputeCell(SheetData& sheet, int row, int column) {
    const Cell* cell = sheet.cells.Find(row, column);
    if (!cell || !cell->formula) return;
    std::shared_ptr<FormulaData> f = cell->formula;
    Rect block = f->arrayBlock.value_or(Rect::Cell(row, column));
    auto mark = [&](State s) {
        if (!recalculating_) return;
        for (int r = block.row1; r <= block.row2; ++r)
            for (int c = block.column1; c <= block.column2; ++c) {
                auto it = states_.find(Key{&sheet, Pack(r, c)});
                if (it != states_.end()) it->second = s;
            }
    };
    mark(Running);
    ++computed_;
    std::optional<std::pair<int, int>> at;
    if (!f->arrayBlock) at = std::pair{row, column};
    Value result = f->expr ? Evaluate(*f->expr, sheet, at) : Value{runtime::ErrorValue::Name, {}};
    Store(sheet, row, column, *f, result);
    mark(Done);
}

void Engine::Store(SheetData& sheet, int row, int column, const FormulaData& f, const Value& result) {
    if (!f.arrayBlock) {
        model_.StoreResult(sheet, row, column, CellResult(*this, result));
        return;
    }
    const Rect b = *f.arrayBlock;
    Variant v = BlockValue(*this, result);
    for (int r = b.row1; r <= b.row2; ++r) {
        for (int c = b.column1; c <= b.column2; ++c) {
            const Cell* cell = sheet.cells.Find(r, c);
            if (!cell || cell->formula.get() != &f) continue;
            Variant x;
            if (v.IsArray()) {
                const runtime::Array& a = v.AsArray();
                int rr = a.Rows() == 1 ? 1 : r - b.row1 + 1, cc = a.Columns() == 1 ? 1 : c - b.column1 + 1;
                x = rr <= a.Rows() && cc <= a.Columns() ? a(rr, cc) : Variant(runtime::ErrorValue::NA);
            } else {
                x = v;
            }
            model_.StoreResult(sheet, r, c, x.IsEmpty() ? Variant(0.0) : x);
        }
    }
}

Variant Engine::CellValue(SheetData& sheet, int row, int column) {
    if (recalculating_) {
        auto it = states_.find(Key{&sheet, Pack(row, column)});
        if (it != states_.end() && it->second == Pending) ComputeCell(sheet, row, column);
    }
    const Cell* c = sheet.cells.Find(row, column);
    return c ? c->value.ToVariant() : Variant();
}

void Engine::EnsureComputed(SheetData& sheet, const Rect& area) {
    if (!recalculating_) return;
    for (auto it = sheet.formulaCells.lower_bound({area.row1, 0}); it != sheet.formulaCells.end(); ++it) {
        const auto [r, c] = *it;
        if (r > area.row2) break;
        if (!area.Contains(r, c)) continue;
        auto st = states_.find(Key{&sheet, Pack(r, c)});
        if (st != states_.end() && st->second == Pending) ComputeCell(sheet, r, c);
    }
}

void Engine::Shift(SheetData& shifted, const CellShift& shift) {
    if (!shifted.book) return;
    Dependencies& deps = DepsOf(*shifted.book);
    // Changes noted but not followed hold positions from before the move (the host settles
    // before it moves cells, so this is for whoever does not): everything is recomputed.
    if (BookDeps* d = Noted(*shifted.book); d && (!d->changed.empty() || !d->entered.empty())) {
        d->changed.clear();
        d->entered.clear();
        d->everything = true;
        shifted.book->calcPending = true;
    }
    // Positions of formula cells and array blocks on the sheet whose cells moved.
    auto movePoint = [&](int r, int c) { return MoveCell(shift, r, c); };
    std::set<std::pair<int, int>> cells;
    for (auto [r, c] : shifted.formulaCells)
        if (auto p = movePoint(r, c)) cells.insert(*p);
    std::vector<std::pair<Rect, Rect>> blockMoves;
    std::vector<Rect> blocks;
    for (const Rect& b : shifted.arrayBlocks) {
        auto p1 = movePoint(b.row1, b.column1), p2 = movePoint(b.row2, b.column2);
        if (!p1 || !p2) continue;
        Rect nb{p1->first, p1->second, p2->first, p2->second};
        blocks.push_back(nb);
        blockMoves.push_back({b, nb});
    }
    model_.MoveFormulaPlaces(shifted, std::move(cells), std::move(blocks));

    ChangeFormulas(*shifted.book, [&](const FormulaData& old, const SheetData& sheet) -> std::shared_ptr<FormulaData> {
        std::string text = ShiftFormulaText(old.text, sheet.name, shifted.name, shift);
        std::optional<Rect> block = old.arrayBlock;
        if (block && &sheet == &shifted) {
            for (const auto& [from, to] : blockMoves)
                if (from == *block) block = to;
        }
        return text == old.text && block == old.arrayBlock ? nullptr : MakeFormula(text, block);
    });
    // No recalculation here: the edit raises CellsChanged over everything it moved once all
    // its shifts are told, and that recomputes the moved formulas and their readers once.
    deps.MarkStale();
}

void Engine::ChangeFormulas(
    WorkbookData& book,
    const std::function<std::shared_ptr<FormulaData>(const FormulaData&, const SheetData&)>& change) {
    Dependencies& deps = DepsOf(book);
    for (const auto& sheet : book.sheets) {
        // Cells of one block formula share its data: change it once. The old data is held
        // until the sheet is done, so that its address names no other formula meanwhile.
        std::map<const FormulaData*, std::shared_ptr<FormulaData>> changed;
        std::vector<std::shared_ptr<FormulaData>> held;
        for (auto [r, c] : sheet->formulaCells) {
            const Cell* cell = sheet->cells.Find(r, c);
            if (!cell || !cell->formula) continue;
            const FormulaData* old = cell->formula.get();
            auto found = changed.find(old);
            if (found == changed.end()) {
                std::shared_ptr<FormulaData> nf = change(*old, *sheet);
                found = changed.emplace(old, nf ? nf : cell->formula.shared()).first;
            }
            if (found->second.get() == old) continue;
            if (old->arrayBlock) held.push_back(cell->formula.shared());
            model_.ReplaceFormula(*sheet, r, c, found->second);
            deps.NoteMoved(found->second);
        }
    }
}

void Engine::RewriteFormulas(
    WorkbookData& book, const std::function<std::string(const std::string&, const std::string&)>& rewrite) {
    ChangeFormulas(book, [&](const FormulaData& old, const SheetData& sheet) -> std::shared_ptr<FormulaData> {
        std::string text = rewrite(old.text, sheet.name);
        return text == old.text ? nullptr : MakeFormula(text, old.arrayBlock);
    });
    for (size_t i = 0; i < book.names.size(); ++i) {
        const std::string& formula = book.names[i].formula;
        if (formula.empty()) continue;
        std::string text = rewrite(formula, std::string());
        if (text != formula) model_.ReplaceNameFormula(book, i, std::move(text));
    }
    DepsOf(book).MarkStale();
    if (model_.AutomaticCalculation()) Recalculate(book);
}

void Engine::SheetRenamed(WorkbookData& book, const std::string& oldName, const std::string& newName) {
    RewriteFormulas(book, [&](const std::string& text, const std::string&) {
        return RewriteReferences(text, [&](const RefText& ref) -> std::optional<RefText> {
            if (!ref.sheet || !SameName(*ref.sheet, oldName)) return std::nullopt;
            RefText moved = ref;
            moved.sheet = newName;
            return moved;
        });
    });
}

void Engine::SheetDeleted(WorkbookData& book, const std::string& name) {
    RewriteFormulas(book, [&](const std::string& text, const std::string&) {
        return RewriteReferences(text, [&](const RefText& ref) -> std::optional<RefText> {
            if (!ref.sheet || !SameName(*ref.sheet, name)) return std::nullopt;
            RefText gone = ref;
            gone.sheet.reset();
            gone.deleted = true;
            return gone;
        });
    });
}

Value Engine::EvaluateText(SheetData& sheet, std::string_view text) {
    if (auto plain = EvaluateArithmetic(text)) return Value{*plain, {}};
    ExprPtr e = Parse(text);
    if (!e) return Value{runtime::ErrorValue::Name, {}};
    return Evaluate(*e, sheet);
}

}  // namespace host::calc
