/*
 * Packs a cell's value into eight payload bytes, a type and an inline length, and owns the blocks
 * behind longer texts and arrays. Set fills a value that holds nothing yet, while assignment
 * builds the new value first and moves it in through Release and StealFrom, so that a block's
 * count drops once for each owner that goes. The last functions hand out numbered slots of the
 * formula table and take them back for reuse.
 */
#include "host/cell_value.h"

#include <new>

#include "host/text_slabs.h"
#include "runtime/error.h"

namespace host {

struct CellValue::TextBlock {
    uint32_t count;
    uint32_t size;
    const char* Chars() const noexcept { return reinterpret_cast<const char*>(this + 1); }
    char* Chars() noexcept { return reinterpret_cast<char*>(this + 1); }
};

// A text of 8 bytes fits the payload and gets inline_ 9; one of 9 bytes goes to a block. The plus
// one keeps an empty text (inline_ 1) apart from a text in a block (0).
void CellValue::SetText(std::string_view text) {
    type_ = uint8_t(Type::Text);
    if (text.size() <= kInline) {
        std::memcpy(bits_, text.data(), text.size());
        inline_ = uint8_t(text.size() + 1);
        return;
    }
    inline_ = 0;
    // Header and characters are one allocation; Release works out the same byte count from the
    // stored size to free it.
    void* raw = text_slabs::Allocate(sizeof(TextBlock) + text.size());
    auto* block = new (raw) TextBlock{1, uint32_t(text.size())};
    std::memcpy(block->Chars(), text.data(), text.size());
    SetPointer(block);
}

// Overwrites the payload without releasing what it pointed to, so it must run on a fresh value
// only.
void CellValue::Set(const runtime::Variant& v) {
    switch (v.type()) {
        case Type::Empty: type_ = uint8_t(Type::Empty); return;
        case Type::Number:
        case Type::Date: {
            const double d = v.AsNumber();
            std::memcpy(bits_, &d, sizeof d);
            break;
        }
        case Type::Text: SetText(v.AsText()); return;
        case Type::Boolean: bits_[0] = v.AsBoolean(); break;
        case Type::Error: bits_[0] = uint32_t(v.AsError()); break;
        case Type::Array: SetPointer(new runtime::Variant(v)); break;
    }
    type_ = uint8_t(v.type());
    inline_ = 0;
}

void CellValue::CopyFrom(const CellValue& other) {
    bits_[0] = other.bits_[0];
    bits_[1] = other.bits_[1];
    type_ = other.type_;
    inline_ = other.inline_;
    // A text block gains an owner, but an array is cloned: its box has no count, and two values
    // with one pointer would delete it twice.
    if (HasBlock()) ++Pointer<TextBlock>()->count;
    else if (IsArray()) SetPointer(new runtime::Variant(*other.Pointer<runtime::Variant>()));
}

void CellValue::StealFrom(CellValue& other) noexcept {
    bits_[0] = other.bits_[0];
    bits_[1] = other.bits_[1];
    type_ = other.type_;
    inline_ = other.inline_;
    // The block changes owner with its count unchanged, so the source must turn Empty or its
    // destructor would release the block too.
    other.type_ = uint8_t(Type::Empty);
}

void CellValue::Release() noexcept {
    if (HasBlock()) {
        TextBlock* block = Pointer<TextBlock>();
        if (--block->count == 0) {
            const size_t bytes = sizeof(TextBlock) + block->size;
            block->~TextBlock();
            text_slabs::Free(block, bytes);
        }
    } else if (IsArray()) {
        delete Pointer<runtime::Variant>();
    }
}

CellValue& CellValue::operator=(const CellValue& other) {
    if (this == &other) return *this;
    CellValue copy(other);
    return *this = std::move(copy);
}

CellValue& CellValue::operator=(CellValue&& other) noexcept {
    if (this == &other) return *this;
    Release();
    StealFrom(other);
    return *this;
}

CellValue& CellValue::Assign(const runtime::Variant& v) {
    CellValue fresh(v);  // v may be this cell's own text
    return *this = std::move(fresh);
}

double CellValue::AsNumber() const {
    if (!IsNumber() && !IsDate()) runtime::Raise(runtime::err::TypeMismatch);
    return NumberUnchecked();
}

void CellValue::NotText() { runtime::Raise(runtime::err::TypeMismatch); }

std::string_view CellValue::BlockText() const noexcept {
    const TextBlock* block = Pointer<TextBlock>();
    return {block->Chars(), block->size};
}

bool CellValue::AsBoolean() const {
    if (!IsBoolean()) runtime::Raise(runtime::err::TypeMismatch);
    return bits_[0] != 0;
}

runtime::ErrorValue CellValue::AsError() const {
    if (!IsError()) runtime::Raise(runtime::err::TypeMismatch);
    return runtime::ErrorValue(bits_[0]);
}

runtime::Variant CellValue::ToVariant() const {
    switch (type()) {
        case Type::Empty: return {};
        case Type::Number: return NumberUnchecked();
        case Type::Date: return runtime::Date{NumberUnchecked()};
        case Type::Text: return runtime::Variant(AsText());
        case Type::Boolean: return bits_[0] != 0;
        case Type::Error: return runtime::ErrorValue(bits_[0]);
        case Type::Array: return *Pointer<runtime::Variant>();
    }
    return {};
}

uint32_t FormulaSlot::Take(std::shared_ptr<FormulaData> f) {
    Table& t = Slots();
    uint32_t slot;
    if (!t.free.empty()) {
        slot = t.free.back();
        t.free.pop_back();
    } else {
        slot = t.next++;
        // Slots 0 to 1023 lie in the first chunk, so slot 1024 opens the second. Growing the
        // vector moves the pointers to the chunks, not the slots.
        if ((slot >> kChunkBits) == t.chunks.size())
            t.chunks.push_back(
                std::make_unique<std::shared_ptr<FormulaData>[]>(size_t(1) << kChunkBits));
    }
    At(slot) = std::move(f);
    return slot;
}

void FormulaSlot::Give(uint32_t slot) noexcept {
    At(slot).reset();
    Table& t = Slots();
    try {
        t.free.push_back(slot);
    } catch (...) {
        // Out of memory for the free list: the slot stays empty and unused; nothing is lost.
    }
}

size_t FormulaSlot::SlotsInUse() noexcept {
    const Table& t = Slots();
    // Numbering starts at 1: with next at 5 and one free slot, 3 are in use.
    return t.next - 1 - t.free.size();
}

}  // namespace host
