// The compact value of a stored cell: every Variant type goes in and comes back unchanged,
// copies share a text and outlive each other, a formula's slot is let go with its last cell,
// a cell keeps its column in its own 20 bytes, texts repeated in one block write share one
// block, and the slabs of texts hold their blocks apart and go when emptied.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/calc/formula.h"
#include "host/cell_store.h"
#include "host/text_slabs.h"
#include "runtime/error.h"

namespace host {
namespace {

using runtime::Variant;

TEST(CellValueTest, EveryTypeComesBackAsWritten) {
    runtime::Array block(1, 2);
    block(1, 1) = "a";
    block(1, 2) = 2.0;
    const Variant cases[] = {Variant(),
                             Variant(-0.5),
                             Variant(""),
                             Variant("张三"),       // kept in the cell itself
                             Variant("abcdefgh"),   // the longest kept there
                             Variant("abcdefghi"),  // the shortest kept apart
                             Variant("壹仟零伍元柒分 and a text longer than any short one"),
                             Variant(true),
                             Variant(false),
                             Variant(runtime::Date{45000.25}),
                             Variant(runtime::ErrorValue::NA),
                             Variant(block)};
    for (const Variant& v : cases) {
        CellValue c;
        c = v;
        EXPECT_EQ(c.ToVariant(), v) << v.Debug();
        EXPECT_EQ(c.type(), v.type()) << v.Debug();
    }
}

TEST(CellValueTest, CopiesShareATextAndOutliveEachOther) {
    CellStore store;
    store.WriteValue(1, 1, Variant("shared text beyond any small-string buffer"));
    Cell copy = *store.Find(1, 1);
    store.WriteValue(1, 1, Variant(1.0));
    EXPECT_EQ(copy.value.ToVariant(), Variant("shared text beyond any small-string buffer"));
    // A cell given its own text again keeps it.
    copy.value = copy.value.ToVariant();
    copy.value = CellValue(copy.value);
    EXPECT_EQ(copy.value.AsText(), "shared text beyond any small-string buffer");
    EXPECT_THROW(copy.value.AsNumber(), runtime::Error);
    // A short text lives in the cell: its copies are copies of the cell.
    CellValue shortText;
    shortText = Variant("张三");
    CellValue other = shortText;
    shortText = Variant(2.0);
    EXPECT_EQ(other.AsText(), "张三");
}

TEST(CellValueTest, AssigningACellKeepsTheColumnOfItsPlace) {
    CellStore store;
    store.WriteBlock(Rect{1, 1, 1, 3}, std::vector<Variant>{1.0, 2.0, 3.0});
    Cell copy = *store.Find(1, 3);
    *store.FindMutable(1, 1) = copy;
    EXPECT_EQ(store.Find(1, 1)->value.ToVariant(), Variant(3.0));
    EXPECT_EQ(store.Find(1, 3)->value.ToVariant(), Variant(3.0));
    store.Erase(1, 2);
    EXPECT_EQ(store.Find(1, 2), nullptr);
    EXPECT_EQ(store.Find(1, 3)->value.ToVariant(), Variant(3.0));
}

TEST(CellValueTest, AFormulaSlotFollowsItsCells) {
    const size_t before = FormulaSlot::SlotsInUse();
    auto f = std::make_shared<FormulaData>();
    f->text = "=1+1";
    {
        CellStore store;
        store.Touch(1, 1).formula = f;
        Cell copy = *store.Find(1, 1);  // a copy has a slot of its own on the same formula
        EXPECT_EQ(FormulaSlot::SlotsInUse(), before + 2);
        EXPECT_EQ(copy.formula.get(), f.get());
        Cell moved = std::move(copy);
        EXPECT_FALSE(copy.formula);
        EXPECT_EQ(FormulaSlot::SlotsInUse(), before + 2);
        store.Touch(1, 1).formula = nullptr;
        EXPECT_EQ(FormulaSlot::SlotsInUse(), before + 1);
        // A let-go slot is taken again rather than the table growing.
        store.Touch(2, 1).formula = f;
        store.Touch(2, 1).formula = std::make_shared<FormulaData>();  // the slot takes the new one
        EXPECT_EQ(FormulaSlot::SlotsInUse(), before + 2);
        EXPECT_NE(store.Find(2, 1)->formula.get(), f.get());
        EXPECT_EQ(moved.formula->text, "=1+1");
        EXPECT_EQ(f.use_count(), 2);  // here and in `moved`
    }
    EXPECT_EQ(FormulaSlot::SlotsInUse(), before);
    EXPECT_EQ(f.use_count(), 1);
}

TEST(CellValueTest, OneRowOfABlockWriteRepeatsDownTheRows) {
    // Over empty rows, a row already holding cells around the block, and one holding all of
    // them; an empty value erases.
    CellStore store;
    store.WriteValue(2, 1, Variant(9.0));
    store.WriteValue(2, 5, Variant(9.0));
    store.WriteBlock(Rect{3, 2, 3, 4}, std::vector<Variant>{8.0, 8.0, 8.0});
    store.WriteBlock(Rect{1, 2, 4, 4}, std::vector<Variant>{1.0, Variant(), true});
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(store.Find(r, 2)->value.ToVariant(), Variant(1.0)) << r;
        EXPECT_EQ(store.Find(r, 3), nullptr) << r;
        EXPECT_EQ(store.Find(r, 4)->value.ToVariant(), Variant(true)) << r;
    }
    EXPECT_EQ(store.Find(2, 1)->value.ToVariant(), Variant(9.0));
    EXPECT_EQ(store.Find(2, 5)->value.ToVariant(), Variant(9.0));
    EXPECT_EQ(store.CellCount(), 10u);
}

TEST(CellValueTest, RepeatedTextsOfABlockWriteShareOneBlock) {
    // Twelve-byte codes, each written 50 times down a column and across, kept apart.
    std::vector<Variant> values;
    for (int i = 0; i < 5000; ++i) values.emplace_back("CODE-" + std::to_string(1000000 + i % 100));
    CellStore store;
    store.WriteBlock(Rect{1, 1, 1000, 5}, values);
    const char* first = store.Find(1, 1)->value.AsText().data();
    EXPECT_EQ(store.Find(21, 1)->value.AsText().data(), first);  // cell 100 holds code 0 again
    EXPECT_NE(store.Find(1, 2)->value.AsText().data(), first);
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(store.Find(1 + i / 5, 1 + i % 5)->value.AsText(), values[size_t(i)].AsText())
            << i;
    // One cell written over leaves the others their text.
    store.WriteValue(1, 1, Variant(1.0));
    EXPECT_EQ(store.Find(21, 1)->value.AsText(), "CODE-1000000");
}

TEST(CellValueTest, ATextWrittenCellByCellAgainSharesItsBlock) {
    CellStore store;
    const Variant text("a category written into many cells");
    for (int r = 1; r <= 3; ++r) store.WriteValue(r, 1, text);
    store.WriteValue(4, 1, Variant("another text, not the same one"));
    const char* first = store.Find(1, 1)->value.AsText().data();
    EXPECT_EQ(store.Find(3, 1)->value.AsText().data(), first);
    EXPECT_NE(store.Find(4, 1)->value.AsText().data(), first);
    // A copy of the store shares what its cells hold, not the table of recent texts.
    CellStore copy = store;
    store.WriteValue(1, 1, Variant());
    store.WriteValue(2, 1, Variant());
    EXPECT_EQ(copy.Find(1, 1)->value.AsText(), text.AsText());
    EXPECT_EQ(store.Find(3, 1)->value.AsText(), text.AsText());
}

TEST(CellValueTest, TextSlabsKeepBlocksApartAndGoWhenEmptied) {
    const size_t before = text_slabs::SlabCount();
    // Enough blocks of two sizes for several slabs each, each filled with its own byte.
    std::vector<std::pair<char*, size_t>> blocks;
    for (int i = 0; i < 20000; ++i) {
        const size_t bytes = i % 2 ? 20 : 27;
        auto* p = static_cast<char*>(text_slabs::Allocate(bytes));
        ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % 4, 0u);
        std::memset(p, char(i), bytes);
        blocks.emplace_back(p, bytes);
    }
    EXPECT_GT(text_slabs::SlabCount(), before + 4);
    // Let half the blocks of each size go and take new ones: they reuse the room and overlap
    // nothing.
    const auto half = [](size_t i) { return i / 2 % 2 == 0; };
    for (size_t i = 0; i < blocks.size(); ++i)
        if (half(i)) text_slabs::Free(blocks[i].first, blocks[i].second);
    const size_t slabs = text_slabs::SlabCount();
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (!half(i)) continue;
        blocks[i].first = static_cast<char*>(text_slabs::Allocate(blocks[i].second));
        std::memset(blocks[i].first, char(i), blocks[i].second);
    }
    EXPECT_EQ(text_slabs::SlabCount(), slabs);
    for (size_t i = 0; i < blocks.size(); ++i)
        for (size_t b = 0; b < blocks[i].second; ++b) ASSERT_EQ(blocks[i].first[b], char(i)) << i;
    for (auto [p, bytes] : blocks) text_slabs::Free(p, bytes);
    // At most one emptied slab of each size stays for the next text.
    EXPECT_LE(text_slabs::SlabCount(), before + 2);
    // Blocks beyond the slabs' sizes come from the heap.
    void* big = text_slabs::Allocate(text_slabs::kLargest + 1);
    text_slabs::Free(big, text_slabs::kLargest + 1);
}

}  // namespace
}  // namespace host
