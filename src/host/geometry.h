#pragma once
// Grid geometry: the sheet's size, a cell position and a rectangular block of cells.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace host {

constexpr int kMaxRows = 65536;
constexpr int kMaxColumns = 256;  // last column IV

// Inclusive block of cells, 1-based; a valid Rect has row1 <= row2 and column1 <= column2.
struct Rect {
    int row1 = 1, column1 = 1, row2 = 1, column2 = 1;

    static Rect Cell(int row, int column) { return {row, column, row, column}; }
    static Rect WholeSheet() { return {1, 1, kMaxRows, kMaxColumns}; }

    int Height() const noexcept { return row2 - row1 + 1; }
    int Width() const noexcept { return column2 - column1 + 1; }
    int64_t CellCount() const noexcept { return int64_t(Height()) * Width(); }
    bool IsWholeRows() const noexcept { return column1 == 1 && column2 == kMaxColumns; }
    bool IsWholeColumns() const noexcept { return row1 == 1 && row2 == kMaxRows; }
    bool Contains(int row, int column) const noexcept {
        return row >= row1 && row <= row2 && column >= column1 && column <= column2;
    }
    bool Contains(const Rect& o) const noexcept {
        return o.row1 >= row1 && o.row2 <= row2 && o.column1 >= column1 && o.column2 <= column2;
    }
    bool Overlaps(const Rect& o) const noexcept {
        return row1 <= o.row2 && o.row1 <= row2 && column1 <= o.column2 && o.column1 <= column2;
    }
    bool IsOnGrid() const noexcept {
        return row1 >= 1 && column1 >= 1 && row2 <= kMaxRows && column2 <= kMaxColumns &&
               row1 <= row2 && column1 <= column2;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline std::optional<Rect> Intersection(const Rect& a, const Rect& b) {
    if (!a.Overlaps(b)) return std::nullopt;
    return Rect{std::max(a.row1, b.row1), std::max(a.column1, b.column1), std::min(a.row2, b.row2),
                std::min(a.column2, b.column2)};
}

// The union of two rectangles when it is itself a rectangle that extends `a` by `b` (one more
// run of rows below it or of columns right of it): the rule by which Union joins an area onto
// the last one.
inline std::optional<Rect> JoinedRect(const Rect& a, const Rect& b) {
    if (a.row1 == b.row1 && a.row2 == b.row2 && b.column1 == a.column2 + 1)
        return Rect{a.row1, a.column1, a.row2, b.column2};
    if (a.column1 == b.column1 && a.column2 == b.column2 && b.row1 == a.row2 + 1)
        return Rect{a.row1, a.column1, b.row2, a.column2};
    return std::nullopt;
}

// `piece` minus `hole`, appended to `out` in reading order (above, left, right, below).
inline void SubtractRect(const Rect& piece, const Rect& hole, std::vector<Rect>& out) {
    auto overlap = Intersection(piece, hole);
    if (!overlap) {
        out.push_back(piece);
        return;
    }
    const Rect& o = *overlap;
    if (piece.row1 < o.row1) out.push_back({piece.row1, piece.column1, o.row1 - 1, piece.column2});
    if (piece.column1 < o.column1) out.push_back({o.row1, piece.column1, o.row2, o.column1 - 1});
    if (o.column2 < piece.column2) out.push_back({o.row1, o.column2 + 1, o.row2, piece.column2});
    if (o.row2 < piece.row2) out.push_back({o.row2 + 1, piece.column1, piece.row2, piece.column2});
}

}  // namespace host
