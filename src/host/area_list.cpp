#include "host/area_list.h"

#include <algorithm>

namespace host {

void AreaList::Append(const Rect& area) {
    const auto index = uint32_t(areas_.size());
    areas_.push_back(area);
    if (TileCount(area) > kMaxTilesIndexed) {
        large_.push_back(index);
        return;
    }
    for (int tr = (area.row1 - 1) / kTile; tr <= (area.row2 - 1) / kTile; ++tr) {
        const int r1 = std::max(area.row1, tr * kTile + 1),
                  r2 = std::min(area.row2, (tr + 1) * kTile);
        for (int tc = (area.column1 - 1) / kTile; tc <= (area.column2 - 1) / kTile; ++tc) {
            Tile& tile = tiles_[TileKey(tr, tc)];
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
    return (width >= 32 ? ~0u : ((1u << width) - 1)) << first;
}

bool AreaList::MayOverlap(const Rect& q) const {
    if (TileCount(q) > kMaxTilesIndexed) return !areas_.empty();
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
