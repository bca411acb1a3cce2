/*
 * Keeps a sheet's list of conditional formats: adding, finding, restyling, deleting, and rewriting
 * formulas when cells shift. The objects handed out hold the sheet and a condition's id, not a
 * pointer, and look the entry up on each use, so they survive changes to the list and raise once
 * their condition is gone. Deleting cuts the cells of the range used out of a condition's areas,
 * and the entry itself goes only when no area is left. Edits to areas or formats end in Changed,
 * which journals them and tells the areas touched.
 */
#include "host/format_conditions.h"

#include <algorithm>

#include "host/calc/engine.h"
#include "host/model.h"
#include "host/mutation.h"
#include "host/range.h"
#include "runtime/error.h"

namespace host {

using runtime::Raise;
namespace err = runtime::err;

namespace {

// The smallest block holding every area, what the journal records of a change over several.
Rect Hull(const std::vector<Rect>& areas) {
    // Having no areas is recorded as a change of the whole sheet, which also keeps front() off an
    // empty list.
    if (areas.empty()) return Rect::WholeSheet();
    Rect h = areas.front();
    for (const Rect& a : areas)
        h = {std::min(h.row1, a.row1), std::min(h.column1, a.column1), std::max(h.row2, a.row2),
             std::max(h.column2, a.column2)};
    return h;
}

// Records a change of conditional formats over `areas` and tells each of them as changed.
void Changed(SheetData& sheet, const std::vector<Rect>& areas) {
    mutate::Change change(sheet, ChangeKind::Conditions, Hull(areas));
    change.Wrote();
    for (const Rect& r : areas) change.Tell(r);
    change.Done(false);
}

// One shared cell is enough; neither list has to contain the other.
bool Overlaps(const std::vector<Rect>& a, const std::vector<Rect>& b) {
    for (const Rect& x : a)
        for (const Rect& y : b)
            if (x.Overlaps(y)) return true;
    return false;
}

// The pointer is good only until the list gains or loses an entry; keep the id for anything
// longer.
FormatConditionData* FindCondition(SheetData& sheet, uint64_t id) {
    for (FormatConditionData& f : sheet.formatConditions)
        if (f.id == id) return &f;
    return nullptr;
}

// Takes `cells` out of the condition `id`; a condition left with no cells goes.
void Uncover(SheetData& sheet, uint64_t id, const std::vector<Rect>& cells) {
    FormatConditionData* f = FindCondition(sheet, id);
    if (!f) return;
    // Each hole is cut from what the earlier ones left: rows 1-10 less rows 4-5 leave 1-3 and
    // 6-10, and the next hole is taken from those two. After the swap `next` holds the old pieces,
    // hence the clear.
    std::vector<Rect> pieces = f->areas, next;
    for (const Rect& hole : cells) {
        next.clear();
        for (const Rect& p : pieces) SubtractRect(p, hole, next);
        pieces.swap(next);
    }
    f->areas = std::move(pieces);
    if (f->areas.empty())
        std::erase_if(sheet.formatConditions,
                      [&](const FormatConditionData& d) { return d.id == id; });
    // Reports the cells taken away, not f->areas: the entry may have been erased just above, and f
    // with it.
    Changed(sheet, cells);
}

// Lets Interior and Font work on a condition's format as they would on another format target. It
// shares ownership of the sheet, so the data outlives the caller's own handle.
class ConditionTarget final : public FormatTarget {
public:
    ConditionTarget(std::shared_ptr<SheetData> sheet, uint64_t id)
        : sheet_(std::move(sheet)), id_(id) {}
    Style Read() const override { return Find().format; }
    void Change(const std::function<void(Style&)>& change) const override {
        mutate::CheckWritable(*sheet_);
        FormatConditionData& f = Find();
        // The callback edits the stored format in place and `f` is used again afterwards, so it
        // must not add or remove conditions.
        change(f.format);
        Changed(*sheet_, f.areas);
    }

private:
    FormatConditionData& Find() const {
        mutate::CheckAlive(*sheet_);
        FormatConditionData* f = FindCondition(*sheet_, id_);
        if (!f) Raise(err::ObjectRequired);
        return *f;
    }
    std::shared_ptr<SheetData> sheet_;
    uint64_t id_;
};

}  // namespace

void ShiftConditionFormulas(SheetData& shifted, const CellShift& shift) {
    // Formulas on any sheet of the book can refer to the shifted cells, so every sheet is walked;
    // a sheet without a book has only its own conditions.
    auto shiftOn = [&](SheetData& sheet) {
        for (FormatConditionData& f : sheet.formatConditions) {
            // A condition's relative references are read from its sheet, as a cell's are.
            f.formula1 = calc::ShiftFormulaText(f.formula1, sheet.name, shifted.name, shift);
            // An empty second formula means there is none, and it stays empty.
            if (!f.formula2.empty())
                f.formula2 = calc::ShiftFormulaText(f.formula2, sheet.name, shifted.name, shift);
        }
    };
    if (!shifted.book) {
        shiftOn(shifted);
        return;
    }
    for (const auto& sheet : shifted.book->sheets) shiftOn(*sheet);
}

// ---------------------------------------------------------------- FormatCondition

FormatCondition::FormatCondition(std::shared_ptr<SheetData> sheet, uint64_t id,
                                 std::vector<Rect> through)
    : sheet_(std::move(sheet)), id_(id), through_(std::move(through)) {}

// The way in for the accessors: a dead sheet or a deleted condition raises here, before any field
// is read. The reference must not be kept across a change of the list.
FormatConditionData& FormatCondition::Data() const {
    mutate::CheckAlive(*sheet_);
    FormatConditionData* f = FindCondition(*sheet_, id_);
    if (!f) Raise(err::ObjectRequired);
    return *f;
}

int FormatCondition::Type() const { return Data().type; }
std::string FormatCondition::Formula1() const { return Data().formula1; }
std::string FormatCondition::Formula2() const { return Data().formula2; }
host::Interior FormatCondition::Interior() const {
    // Called only for its check, so that a deleted condition raises here and not later, when the
    // returned object is first used.
    Data();
    return host::Interior(std::make_shared<ConditionTarget>(sheet_, id_));
}
host::Font FormatCondition::Font() const {
    Data();
    return host::Font(std::make_shared<ConditionTarget>(sheet_, id_));
}
host::Range FormatCondition::AppliesTo() const { return host::Range(sheet_, Data().areas); }
std::string FormatCondition::Owner() const { return Data().owner; }
void FormatCondition::SetOwner(const std::string& owner) const {
    FormatConditionData& f = Data();
    f.owner = owner;
    // The tag changes neither the look nor the cells covered, so it is journalled without telling
    // the areas as changed.
    mutate::Record(*sheet_, ChangeKind::Conditions, Hull(f.areas));
}

void FormatCondition::Delete() const {
    mutate::CheckWritable(*sheet_);
    // Uncover passes over an unknown id in silence; this call makes deleting an already removed
    // condition raise.
    Data();
    Uncover(*sheet_, id_, through_);
}

// ---------------------------------------------------------------- FormatConditions

FormatConditions::FormatConditions(std::shared_ptr<SheetData> sheet, std::vector<Rect> areas)
    : sheet_(std::move(sheet)), areas_(std::move(areas)) {}

// Returns ids in list order, which is also the numbering Item uses. Being a copy, it can be walked
// while conditions are erased.
std::vector<uint64_t> FormatConditions::Covering() const {
    mutate::CheckAlive(*sheet_);
    std::vector<uint64_t> ids;
    for (const FormatConditionData& f : sheet_->formatConditions)
        if (Overlaps(f.areas, areas_)) ids.push_back(f.id);
    return ids;
}

int FormatConditions::Count() const { return int(Covering().size()); }

FormatCondition FormatConditions::Item(int index) const {
    auto ids = Covering();
    // Indexes start at 1, so with two conditions 0 and 3 both raise.
    if (index < 1 || index > int(ids.size())) Raise(err::SubscriptOutOfRange);
    return FormatCondition(sheet_, ids[index - 1], areas_);
}

FormatCondition FormatConditions::Add(int type, int op, const std::string& formula1,
                                      const std::string& formula2) const {
    SheetData& sheet = *sheet_;
    mutate::CheckWritable(sheet);
    if (type != xlExpression && type != xlCellValue) Raise(err::InvalidProcedureCall);
    if (formula1.empty()) Raise(err::InvalidProcedureCall);
    FormatConditionData f;
    // Ids come from a running counter of the sheet, not from the position in the list, so deleting
    // one condition leaves the handles of the others valid.
    f.id = ++sheet.lastAttachmentId;
    f.areas = areas_;
    f.type = type;
    // An operator means something only when comparing a cell's value; for an expression the one
    // passed in is dropped.
    f.op = type == xlExpression ? 0 : op;
    f.formula1 = formula1;
    f.formula2 = formula2;
    sheet.formatConditions.push_back(f);
    Changed(sheet, areas_);
    return FormatCondition(sheet_, f.id, areas_);
}

void FormatConditions::Delete() const {
    mutate::CheckWritable(*sheet_);
    // A condition on rows 1-10 deleted through rows 1-5 keeps rows 6-10.
    for (uint64_t id : Covering()) Uncover(*sheet_, id, areas_);
}

void FormatConditions::DeleteOwned(const std::string& owner) const {
    mutate::CheckWritable(*sheet_);
    // Uncover erases at most the id it is given, so the later ids of the copied list can still be
    // looked up without a null check.
    for (uint64_t id : Covering())
        if (FindCondition(*sheet_, id)->owner == owner) Uncover(*sheet_, id, areas_);
}

// The range's areas serve both as the filter for Covering and as the cells that Add and Delete act
// on.
host::FormatConditions Range::FormatConditions() const {
    return host::FormatConditions(Sheet(), AreaRects());
}

}  // namespace host
