#pragma once
// The areas of a multi-area range. A range holds a shared, append-only list for all areas but
// its last one, and the last one by value; Union appends to the list in place when the range
// it extends is the list's newest view, so a loop that unions one cell at a time stays linear.
// Each indexed tile also keeps which of its cells the areas cover, so that such a loop learns
// in constant time that its next cell overlaps nothing yet.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "host/geometry.h"

namespace host {

class AreaList {
  public:
    AreaList() = default;
    // The cached tile would point into the copied-from list.
    AreaList(const AreaList&) = delete;
    AreaList& operator=(const AreaList&) = delete;

    const std::vector<Rect>& Areas() const noexcept { return areas_; }
    size_t Size() const noexcept { return areas_.size(); }
    void Append(const Rect& area);

    // Calls f(index) for every area that may overlap `query` among the first `count` areas;
    // f may be called for areas that do not overlap.
    template <class F>
    void ForCandidates(const Rect& query, size_t count, F&& f) const;
    // False when no area of the whole list overlaps `query`; true when one may.
    bool MayOverlap(const Rect& query) const;

  private:
    static constexpr int kTile = 32;
    static constexpr int64_t kMaxTilesIndexed = 64;
    static int64_t TileCount(const Rect& r) {
        return int64_t((r.row2 - 1) / kTile - (r.row1 - 1) / kTile + 1) *
               ((r.column2 - 1) / kTile - (r.column1 - 1) / kTile + 1);
    }
    static uint32_t TileKey(int tileRow, int tileColumn) {
        return uint32_t(tileRow) * 16u + uint32_t(tileColumn);
    }

    struct Tile {
        std::vector<uint32_t> areas;            // indices of the areas touching the tile
        std::array<uint32_t, kTile> covered{};  // per row of the tile, a bit per column
    };
    // The bits of the tile columns that `r` covers within tile column `tc`.
    static uint32_t ColumnMask(const Rect& r, int tc);
    Tile& TileAt(uint32_t key);
    std::vector<Rect> areas_;
    std::unordered_map<uint32_t, Tile> tiles_;
    std::vector<uint32_t> large_;  // areas spanning too many tiles to index
    // Appends walk the sheet in order, so the next area mostly lands in the tile of the last.
    uint32_t lastKey_ = 0;
    Tile* lastTile_ = nullptr;
    // The lowest row any area reaches, and the rightmost column reached on that row: a walk in
    // row order learns without a look-up that its next cell, past both, meets nothing.
    int bottomRow_ = 0;
    int bottomColumn_ = 0;
};

template <class F>
void AreaList::ForCandidates(const Rect& q, size_t count, F&& f) const {
    if (count == 0) return;
    if (TileCount(q) > kMaxTilesIndexed) {
        for (size_t i = 0; i < count; ++i) f(i);
        return;
    }
    for (uint32_t i : large_) {
        if (i >= count) break;
        f(i);
    }
    for (int tr = (q.row1 - 1) / kTile; tr <= (q.row2 - 1) / kTile; ++tr) {
        for (int tc = (q.column1 - 1) / kTile; tc <= (q.column2 - 1) / kTile; ++tc) {
            auto it = tiles_.find(TileKey(tr, tc));
            if (it == tiles_.end()) continue;
            for (uint32_t i : it->second.areas) {
                if (i >= count) break;
                f(i);
            }
        }
    }
}

}  // namespace host
