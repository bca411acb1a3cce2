/*
 * Reads and writes the format of a range's cells: fill, font, the lines around and between cells,
 * plus a column search by diagonal line. Fill and font setters check what needs checking and hand
 * a small edit to a FormatTarget, while Border turns its index into cell rectangles and sides and
 * passes those to the mutate functions itself. On a range, getters sample one place in the first
 * area, whereas setters act on every area. A colour and its palette index are stored side by side,
 * so each colour setter writes both.
 */
#include "host/cell_format.h"

#include <array>
#include <span>

#include "host/model.h"
#include "host/mutation.h"
#include "host/palette.h"
#include "host/range.h"
#include "runtime/error.h"

namespace host {

using runtime::Raise;
namespace err = runtime::err;

namespace {

// Holds a share in the sheet and its own list of areas, so it does not depend on the Range object
// staying alive. Read takes areas_[0], so the list must not be empty.
class RangeTarget final : public FormatTarget {
public:
    explicit RangeTarget(const Range& range) : sheet_(range.Sheet()), areas_(range.AreaRects()) {}
    Style Read() const override {
        return mutate::EffectiveStyle(*sheet_, areas_[0].row1, areas_[0].column1);
    }
    void Change(const std::function<void(Style&)>& change) const override {
        mutate::ChangeStyle(*sheet_, areas_, change);
    }

private:
    std::shared_ptr<SheetData> sheet_;
    std::vector<Rect> areas_;
};

// Accepts 1..56, xlColorIndexNone and, where allowed, xlColorIndexAutomatic. The setters call it
// before Change, so a refused index leaves the format as it was.
void CheckColorIndex(int index, bool automaticAllowed) {
    const bool special = index == xlColorIndexNone || (automaticAllowed && index == xlColorIndexAutomatic);
    if (!special && (index < 1 || index > 56))
        Raise(err::Application, "Unable to set the ColorIndex property of the class");
}

// The special indexes have no palette entry, so the caller names the colour to store for them:
// 16777215 for a fill, 0 for text and borders.
long ColorOf(int index, long otherwise) { return index >= 1 && index <= 56 ? PaletteColor(index) : otherwise; }

// The values index Style::borders, so their order must match that array. The diagonals come first
// because Border::Read tests for side <= kDiagonalUp and CellsWithDiagonal gets 0 or 1 by
// subtracting xlDiagonalDown.
enum Side { kDiagonalDown, kDiagonalUp, kLeft, kTop, kBottom, kRight };

struct SidePart {
    Rect cells;
    Side side;
};

// The cells and sides that border `index` of `a` consists of: at most two parts, kept in
// place since a border is read once per cell of a walk.
class Parts {
  public:
    Parts() = default;
    Parts(SidePart a) : parts_{a}, count_(1) {}
    Parts(SidePart a, SidePart b) : parts_{a, b}, count_(2) {}
    const SidePart* begin() const noexcept { return parts_.data(); }
    const SidePart* end() const noexcept { return parts_.data() + count_; }
    bool empty() const noexcept { return count_ == 0; }
    const SidePart& operator[](size_t i) const noexcept { return parts_[i]; }

  private:
    std::array<SidePart, 2> parts_{};
    size_t count_ = 0;
};

// An edge names only the cells along that rim. An inside line lies between two cells and is named
// on both: for B2:D4 the inside verticals are the right sides of B2:C4 and the left sides of
// C2:D4. Changing just one of the two could leave an old line on the other.
Parts PartsOf(const Rect& a, int index) {
    switch (index) {
        case xlDiagonalDown: return {{a, kDiagonalDown}};
        case xlDiagonalUp: return {{a, kDiagonalUp}};
        case xlEdgeLeft: return {{{a.row1, a.column1, a.row2, a.column1}, kLeft}};
        case xlEdgeTop: return {{{a.row1, a.column1, a.row1, a.column2}, kTop}};
        case xlEdgeBottom: return {{{a.row2, a.column1, a.row2, a.column2}, kBottom}};
        case xlEdgeRight: return {{{a.row1, a.column2, a.row2, a.column2}, kRight}};
        case xlInsideVertical:
            // Whole rows keep the line at row level rather than on 255 of 256 columns.
            if (a.IsWholeRows()) return {{a, kRight}, {a, kLeft}};
            // A single column has no line inside it. The empty result makes Read return a default
            // line and gives Change nothing to do for this area.
            if (a.Width() == 1) return {};
            return {{{a.row1, a.column1, a.row2, a.column2 - 1}, kRight},
                    {{a.row1, a.column1 + 1, a.row2, a.column2}, kLeft}};
        case xlInsideHorizontal:
            // Whole columns stay undivided for the same reason; cutting off the first or last row
            // would leave a rectangle that is no longer whole columns.
            if (a.IsWholeColumns()) return {{a, kBottom}, {a, kTop}};
            if (a.Height() == 1) return {};
            return {{{a.row1, a.column1, a.row2 - 1, a.column2}, kBottom},
                    {{a.row1 + 1, a.column1, a.row2, a.column2}, kTop}};
        default: Raise(err::SubscriptOutOfRange);
    }
}

}  // namespace

std::shared_ptr<const FormatTarget> RangeFormatTarget(const Range& range) {
    return std::make_shared<RangeTarget>(range);
}

// ---------------------------------------------------------------- Interior

int Interior::ColorIndex() const { return target_->Read().interiorColorIndex; }

void Interior::SetColorIndex(int index) const {
    CheckColorIndex(index, true);
    // Automatic fill is no fill.
    const int stored = index == xlColorIndexAutomatic ? xlColorIndexNone : index;
    target_->Change([&](Style& s) {
        s.interiorColorIndex = stored;
        s.interiorColor = ColorOf(stored, 16777215);
    });
}

long Interior::Color() const { return target_->Read().interiorColor; }

void Interior::SetColor(long color) const {
    // The exact colour is kept and the index is only the nearest palette entry, so the two getters
    // may describe slightly different colours.
    target_->Change([&](Style& s) {
        s.interiorColor = color;
        s.interiorColorIndex = NearestColorIndex(color);
    });
}

// ---------------------------------------------------------------- Font

int Font::ColorIndex() const { return target_->Read().fontColorIndex; }

void Font::SetColorIndex(int index) const {
    CheckColorIndex(index, true);
    // The reverse of the fill's mapping: here "none" is stored as automatic, with colour 0.
    const int stored = index == xlColorIndexNone ? xlColorIndexAutomatic : index;
    target_->Change([&](Style& s) {
        s.fontColorIndex = stored;
        s.fontColor = ColorOf(stored, 0);
    });
}

long Font::Color() const { return target_->Read().fontColor; }

void Font::SetColor(long color) const {
    target_->Change([&](Style& s) {
        s.fontColor = color;
        s.fontColorIndex = NearestColorIndex(color);
    });
}

std::string Font::Name() const { return target_->Read().fontName; }
void Font::SetName(const std::string& name) const {
    target_->Change([&](Style& s) { s.fontName = name; });
}
double Font::Size() const { return target_->Read().fontSize; }
void Font::SetSize(double size) const {
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(size >= 1 && size <= 409))
        Raise(err::Application, "Unable to set the Size property of the Font class");
    target_->Change([&](Style& s) { s.fontSize = size; });
}
bool Font::Bold() const { return target_->Read().bold; }
void Font::SetBold(bool bold) const {
    target_->Change([&](Style& s) { s.bold = bold; });
}

// ---------------------------------------------------------------- Border

Border::Border(std::shared_ptr<SheetData> sheet, std::vector<Rect> areas, int index)
    : sheet_(std::move(sheet)),
      first_(areas.empty() ? Rect{} : areas.front()),
      areas_(std::move(areas)),
      index_(index) {
    // first_ is declared before areas_, so it has copied the front area before the list is moved
    // away. Swapping the two members would break that.
    if (index < xlDiagonalDown || index > xlInsideHorizontal) Raise(err::SubscriptOutOfRange);
}

// Leaves areas_ empty, which Change takes to mean that first_ is the only area.
Border::Border(std::shared_ptr<SheetData> sheet, const Rect& area, int index)
    : sheet_(std::move(sheet)), first_(area), index_(index) {
    if (index < xlDiagonalDown || index > xlInsideHorizontal) Raise(err::SubscriptOutOfRange);
}

// Looks at the top left cell of the first part. For the right edge of B2:C3 that is the right side
// of C2 and, if no line is there, the left side of D2.
BorderLine Border::Read() const {
    mutate::CheckAlive(*sheet_);
    const auto parts = PartsOf(first_, index_);
    if (parts.empty()) return BorderLine{};
    const Rect& cells = parts[0].cells;
    const int side = parts[0].side;
    const int r = cells.row1, c = cells.column1;
    BorderLine own = mutate::EffectiveStyle(*sheet_, r, c).borders[side];
    // A diagonal belongs to one cell alone, so it has no neighbour to ask.
    if (own.lineStyle != xlLineStyleNone || side <= kDiagonalUp) return own;
    // A line between two cells may be kept on either of them.
    int nr = r, nc = c, opposite = kLeft;
    switch (side) {
        case kLeft: nc = c - 1, opposite = kRight; break;
        case kRight: nc = c + 1, opposite = kLeft; break;
        case kTop: nr = r - 1, opposite = kBottom; break;
        default: nr = r + 1, opposite = kTop; break;
    }
    // At the rim of the sheet there is no cell on the other side.
    if (nr < 1 || nc < 1 || nr > kMaxRows || nc > kMaxColumns) return own;
    return mutate::EffectiveStyle(*sheet_, nr, nc).borders[opposite];
}

// Collects the parts of all areas first and submits them in a single ChangeStyles call.
void Border::Change(const std::function<void(BorderLine&)>& change) const {
    SheetData& sheet = *sheet_;
    mutate::CheckWritable(sheet);
    // One change per side, shared by every area, so that the whole range is one change.
    std::array<std::function<void(Style&)>, 6> sides;
    // The pieces hold pointers into this array and its functions refer to `change`, so both have
    // to live until ChangeStyles returns.
    for (size_t side = 0; side < sides.size(); ++side)
        sides[side] = [&change, side](Style& s) { change(s.borders[side]); };
    std::vector<mutate::StylePiece> pieces;
    const std::span<const Rect> areas =
        areas_.empty() ? std::span<const Rect>(&first_, 1) : std::span<const Rect>(areas_);
    pieces.reserve(areas.size());
    for (const Rect& a : areas)
        for (const SidePart& part : PartsOf(a, index_))
            pieces.push_back({part.cells, &sides[size_t(part.side)]});
    mutate::ChangeStyles(sheet, pieces);
}

std::vector<int> CellsWithDiagonal(const Range& column, int index,
                                   const std::function<bool(const BorderLine&)>& pick) {
    if (index != xlDiagonalDown && index != xlDiagonalUp) Raise(err::SubscriptOutOfRange);
    const SheetData& sheet = *column.Sheet();
    mutate::CheckAlive(sheet);
    const Rect area = column.FirstArea();
    const int c = area.column1;
    const size_t side = size_t(index - xlDiagonalDown);
    std::vector<int> picked;
    // Neighbouring cells mostly share a format, so the last verdict is kept.
    uint32_t lastId = 0;
    // Style 0 is judged up front so that lastPicked agrees with lastId from the start.
    bool lastPicked = pick(sheet.book->styles.Get(0).borders[side]);
    auto judge = [&](int r, uint32_t id) {
        if (id != lastId) {
            lastId = id;
            lastPicked = pick(sheet.book->styles.Get(id).borders[side]);
        }
        if (lastPicked) picked.push_back(r - area.row1);
    };
    // The stored cells are visited in one walk; the rows between them show what they inherit,
    // the same for every row of the column where no row has a format.
    const bool rowFormats = !sheet.rowStyles.Empty();
    // Taken at the first row, this id holds for the whole column as long as no row has a format of
    // its own.
    const uint32_t columnId = mutate::InheritedStyleId(sheet, area.row1, c);
    auto inherited = [&](int r) {
        return rowFormats ? mutate::InheritedStyleId(sheet, r, c) : columnId;
    };
    // The first row not judged yet. The walk must deliver rows in ascending order, or the result
    // would lose its order and rows could be judged twice.
    int next = area.row1;
    auto inheritedUpTo = [&](int end) {
        for (; next < end; ++next) judge(next, inherited(next));
    };
    sheet.cells.ForEach({area.row1, c, area.row2, c}, [&](int r, int, const Cell& cell) {
        inheritedUpTo(r);
        // A style of 0 means the cell has no format of its own and shows the inherited one.
        judge(r, cell.style ? cell.style : inherited(r));
        next = r + 1;
    });
    inheritedUpTo(area.row2 + 1);
    return picked;
}

int Border::LineStyle() const { return Read().lineStyle; }
void Border::SetLineStyle(int style) const {
    Change([&](BorderLine& b) {
        b.lineStyle = style;
        // Removing the line also resets its weight and colour, so a line set later does not bring
        // back the old ones.
        if (style == xlLineStyleNone) b = BorderLine{};
    });
}
int Border::Weight() const { return Read().weight; }
void Border::SetWeight(int weight) const {
    if (weight != xlHairline && weight != xlThin && weight != xlMedium && weight != xlThick)
        Raise(err::Application, "Unable to set the Weight property of the Border class");
    Change([&](BorderLine& b) {
        b.weight = weight;
        // Giving a weight to an absent line draws it; a weight stored beside xlLineStyleNone would
        // show nothing. The colour setters below do the same.
        if (b.lineStyle == xlLineStyleNone) b.lineStyle = xlContinuous;
    });
}
int Border::ColorIndex() const { return Read().colorIndex; }
void Border::SetColorIndex(int index) const {
    CheckColorIndex(index, true);
    Change([&](BorderLine& b) {
        // Unlike fill and font, a border stores either special index as given, with colour 0.
        b.colorIndex = index;
        b.color = ColorOf(index, 0);
        if (b.lineStyle == xlLineStyleNone) b.lineStyle = xlContinuous;
    });
}
long Border::Color() const { return Read().color; }
void Border::SetColor(long color) const {
    Change([&](BorderLine& b) {
        b.color = color;
        b.colorIndex = NearestColorIndex(color);
        if (b.lineStyle == xlLineStyleNone) b.lineStyle = xlContinuous;
    });
}

// ---------------------------------------------------------------- Borders

Borders::Borders(std::shared_ptr<SheetData> sheet, std::vector<Rect> areas)
    : sheet_(std::move(sheet)), areas_(std::move(areas)) {}

// The Border gets its own copy of the areas, and its constructor refuses an index out of range.
Border Borders::Item(int index) const { return Border(sheet_, areas_, index); }

// The left edge speaks for the whole collection, even where the other sides differ.
int Borders::LineStyle() const { return Item(xlEdgeLeft).LineStyle(); }
int Borders::Weight() const { return Item(xlEdgeLeft).Weight(); }
int Borders::ColorIndex() const { return Item(xlEdgeLeft).ColorIndex(); }

// Relies on the constants being consecutive from xlEdgeLeft to xlInsideHorizontal, with both
// diagonals before them. Each side is a change of its own, and for a single cell the two inside
// indexes yield no parts.
void Borders::SetLineStyle(int style) const {
    for (int i = xlEdgeLeft; i <= xlInsideHorizontal; ++i) Item(i).SetLineStyle(style);
}
void Borders::SetWeight(int weight) const {
    for (int i = xlEdgeLeft; i <= xlInsideHorizontal; ++i) Item(i).SetWeight(weight);
}
void Borders::SetColorIndex(int index) const {
    for (int i = xlEdgeLeft; i <= xlInsideHorizontal; ++i) Item(i).SetColorIndex(index);
}

}  // namespace host
