/*
 * Stores rectangles in order and indexes them by tiles of 32 by 32 cells, so that an overlap
 * question looks only at tiles the query touches. Append records each area in the bottom mark and
 * then either in large_ or in its tiles. MayOverlap consults the same three records, the bottom
 * mark first as it costs least.
 */
#include "host/area_list.h"

#include <algorithm>

namespace host {

AreaList::Tile& AreaList::TileAt(uint32_t key) {
    // Nodes of an unordered_map stay where they are when it grows.
    if (!lastTile_ || lastKey_ != key) {
        lastTile_ = &tiles_[key];
        lastKey_ = key;
    }
    return *lastTile_;
}

void AreaList::Append(const Rect& area) {
    // Indices only grow, so each tile's list and large_ stay ascending; ForCandidates relies on
    // that to stop at the first index past its count.
    const auto index = uint32_t(areas_.size());
    areas_.push_back(area);
    if (area.row2 > bottomRow_) {
        bottomRow_ = area.row2;
        bottomColumn_ = area.column2;
    } else if (area.row2 == bottomRow_) {
        bottomColumn_ = std::max(bottomColumn_, area.column2);
    }
    if (TileCount(area) > kMaxTilesIndexed) {
        large_.push_back(index);
        return;
    }
    for (int tr = (area.row1 - 1) / kTile; tr <= (area.row2 - 1) / kTile; ++tr) {
        const int r1 = std::max(area.row1, tr * kTile + 1),
                  r2 = std::min(area.row2, (tr + 1) * kTile);
        for (int tc = (area.column1 - 1) / kTile; tc <= (area.column2 - 1) / kTile; ++tc) {
            Tile& tile = TileAt(TileKey(tr, tc));
            tile.areas.push_back(index);
            const uint32_t mask = ColumnMask(area, tc);
            for (int r = r1; r <= r2; ++r) tile.covered[size_t((r - 1) % kTile)] |= mask;
        }
    }
}

uint32_t AreaList::ColumnMask(const Rect& r, int tc) {
    const int first = std::max(r.column1, tc * kTile + 1) - (tc * kTile + 1);
    const int last = std::min(r.column2, (tc + 1) * kTile) - (tc * kTile + 1);
    const int width = last - first + 1;
    // Columns 30 to 35 set bits 29 to 31 in tile column 0 and bits 0 to 2 in tile column 1. A full
    // width of 32 is handled apart because shifting a 32-bit value by 32 is undefined.
    return (width >= 32 ? ~0u : ((1u << width) - 1)) << first;
}

bool AreaList::MayOverlap(const Rect& q) const {
    // An area meeting q reaches q's first row, so it ends on the bottom row, left of q.
    if (q.row1 > bottomRow_ || (q.row1 == bottomRow_ && q.column1 > bottomColumn_)) return false;
    if (TileCount(q) > kMaxTilesIndexed) return !areas_.empty();
    // Large areas have no bits in any tile, so they are compared one by one.
    for (uint32_t i : large_)
        if (areas_[i].Overlaps(q)) return true;
    for (int tr = (q.row1 - 1) / kTile; tr <= (q.row2 - 1) / kTile; ++tr) {
        const int r1 = std::max(q.row1, tr * kTile + 1), r2 = std::min(q.row2, (tr + 1) * kTile);
        for (int tc = (q.column1 - 1) / kTile; tc <= (q.column2 - 1) / kTile; ++tc) {
            auto it = tiles_.find(TileKey(tr, tc));
            if (it == tiles_.end()) continue;
            const uint32_t mask = ColumnMask(q, tc);
            for (int r = r1; r <= r2; ++r)
                if (it->second.covered[size_t((r - 1) % kTile)] & mask) return true;
        }
    }
    return false;
}

}  // namespace host
