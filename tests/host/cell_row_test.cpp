// A store row against a vector of the same entries: random inserts, erases, copies and moves
// (a fixed seed) keep them equal, across a row of one entry kept inline and rows that own
// an array, with texts whose blocks must be let go exactly once.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "host/cell_store.h"

namespace host {
namespace {

using Entry = CellStore::Entry;
using Row = CellStore::Row;

Entry Make(int column, int id) {
    Cell cell;
    cell.value = id % 2 ? runtime::Variant("a text of entry " + std::to_string(id))  // in a block
                        : runtime::Variant(double(id));
    return Entry(column, std::move(cell));
}

void ExpectSame(const Row& row, const std::vector<Entry>& model, int step) {
    ASSERT_EQ(row.size(), model.size()) << step;
    for (size_t i = 0; i < model.size(); ++i) {
        ASSERT_EQ(row[i].column, model[i].column) << step;
        ASSERT_EQ(row[i].value.ToVariant(), model[i].value.ToVariant()) << step;
    }
}

TEST(CellRowTest, FollowsAVectorThroughRandomEdits) {
    std::mt19937 random(13);
    Row row;
    std::vector<Entry> model;
    int id = 0;
    for (int step = 0; step < 4000; ++step) {
        const size_t at = model.empty() ? 0 : random() % (model.size() + 1);
        switch (random() % 7) {
            case 0:
            case 1: {  // one entry
                Entry e = Make(int(at), ++id);
                model.insert(model.begin() + long(at), e);
                row.insert(row.begin() + at, std::move(e));
                break;
            }
            case 2: {  // a run, moved in from another row
                Row run;
                const int n = 1 + int(random() % 5);
                for (int k = 0; k < n; ++k) run.emplace_back(Make(k, ++id));
                model.insert(model.begin() + long(at), run.begin(), run.end());
                row.insert(row.begin() + at, std::make_move_iterator(run.begin()),
                           std::make_move_iterator(run.end()));
                break;
            }
            case 3:
            case 4: {  // erase a run (the row shrinks, to one or none at times)
                if (model.empty()) break;
                const size_t first = random() % model.size();
                const size_t last = std::min(model.size(), first + 1 + random() % 4);
                model.erase(model.begin() + long(first), model.begin() + long(last));
                row.erase(row.begin() + first, row.begin() + last);
                break;
            }
            case 5: {  // copied and moved whole
                Row copy = row;
                ExpectSame(copy, model, step);
                Row moved = std::move(copy);
                EXPECT_TRUE(copy.empty());
                row = std::move(moved);
                break;
            }
            case 6:
                if (model.size() > 2 && random() % 4 == 0) {
                    model.clear();
                    row.clear();
                } else {
                    model.push_back(Make(99, ++id));
                    row.push_back(Make(99, id));
                }
                break;
        }
        ExpectSame(row, model, step);
    }
}

TEST(CellRowTest, OneEntryStaysInTheRow) {
    Row row;
    row.emplace_back(Make(3, 1));
    EXPECT_EQ(row.capacity(), 1u);
    ASSERT_NE(row.Single(), nullptr);
    EXPECT_EQ(static_cast<const void*>(row.Single()), static_cast<const void*>(&row));
    row.emplace_back(Make(4, 2));
    EXPECT_EQ(row.Single(), nullptr);
    EXPECT_EQ(row.size(), 2u);
    // A row filled cell by cell keeps no room beyond a power of two.
    for (int c = 5; c <= 16; ++c) row.emplace_back(Make(c, c));
    EXPECT_EQ(row.capacity(), 16u);
}

}  // namespace
}  // namespace host
