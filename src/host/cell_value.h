#pragma once
// The compact value a stored cell holds: eight bytes of payload and a type, so that a number
// costs the cell nothing beyond its own slot. A text of up to eight bytes (a short code, a
// name of two or three Chinese characters) lives in the payload itself; a longer one lives
// once in a shared, counted block (copies of a cell share it); the rare block of values (an
// array result) is boxed. Reading
// it as a runtime::Variant builds one; the hot paths (COUNTIF, the displayed text) read the
// typed accessors instead. The cell's formula lives beside it in a FormulaSlot, four bytes.
//
// A host runs on one thread: the text counts are plain integers.

#include <concepts>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/variant.h"

namespace host {

struct FormulaData;

class CellValue {
public:
    using Type = runtime::Variant::Type;
    static constexpr size_t kInline = 8;  // the longest text kept in the payload

    CellValue() noexcept = default;
    explicit CellValue(const runtime::Variant& v) { Set(v); }
    CellValue(const CellValue& other) { CopyFrom(other); }
    CellValue(CellValue&& other) noexcept { StealFrom(other); }
    CellValue& operator=(const CellValue& other);
    CellValue& operator=(CellValue&& other) noexcept;
    // Any value a Variant takes; `= {}` empties the cell.
    template <class V>
        requires(std::constructible_from<runtime::Variant, V> &&
                 !std::same_as<std::remove_cvref_t<V>, CellValue>)
    CellValue& operator=(V&& v) {
        if constexpr (std::is_same_v<std::remove_cvref_t<V>, runtime::Variant>)
            return Assign(v);  // no copy
        else
            return Assign(runtime::Variant(std::forward<V>(v)));
    }
    ~CellValue() { Release(); }

    Type type() const noexcept { return Type(type_); }
    bool IsEmpty() const noexcept { return type() == Type::Empty; }
    bool IsNumber() const noexcept { return type() == Type::Number; }
    bool IsText() const noexcept { return type() == Type::Text; }
    bool IsBoolean() const noexcept { return type() == Type::Boolean; }
    bool IsDate() const noexcept { return type() == Type::Date; }
    bool IsError() const noexcept { return type() == Type::Error; }
    bool IsArray() const noexcept { return type() == Type::Array; }
    // A Number or a Date: its double, with no check.
    double NumberUnchecked() const noexcept {
        double d;
        std::memcpy(&d, bits_, sizeof d);
        return d;
    }

    // The payload of a Number or a Date as it is stored, for comparing many cells with one
    // number as integers.
    uint64_t PayloadBits() const noexcept {
        uint64_t b;
        std::memcpy(&b, bits_, sizeof b);
        return b;
    }

    // Typed access as runtime::Variant's; the wrong type raises error 13.
    double AsNumber() const;
    std::string_view AsText() const {
        if (!IsText()) [[unlikely]] NotText();
        if (inline_) return {reinterpret_cast<const char*>(bits_), size_t(inline_ - 1)};
        return BlockText();
    }
    bool AsBoolean() const;
    runtime::ErrorValue AsError() const;

    runtime::Variant ToVariant() const;
    operator runtime::Variant() const { return ToVariant(); }
    void Clear() noexcept {
        Release();
        type_ = uint8_t(Type::Empty);
    }

    friend bool operator==(const CellValue& a, const runtime::Variant& b) {
        return a.ToVariant() == b;
    }

private:
    struct TextBlock;  // a count, a size and the characters
    [[noreturn]] static void NotText();
    std::string_view BlockText() const noexcept;
    CellValue& Assign(const runtime::Variant& v);
    void Set(const runtime::Variant& v);
    void SetText(std::string_view text);
    void CopyFrom(const CellValue& other);
    void StealFrom(CellValue& other) noexcept;
    void Release() noexcept;
    template <class T>
    T* Pointer() const noexcept {
        T* p;
        std::memcpy(&p, bits_, sizeof p);
        return p;
    }
    template <class T>
    void SetPointer(T* p) noexcept {
        std::memcpy(bits_, &p, sizeof p);
    }

    bool HasBlock() const noexcept { return IsText() && inline_ == 0; }

    // Two words rather than one eight-byte field, so that the cell can keep its other fields
    // in the bytes after these (see Cell).
    uint32_t bits_[2] = {0, 0};
    uint8_t type_ = 0;
    uint8_t inline_ = 0;  // a text in the payload: its length plus one; 0 otherwise
};

// A cell's formula, or none, in four bytes: the number of a slot in one table of formulas
// shared by every workbook of the process (0 for none), where a pointer would take eight
// and a shared pointer sixteen. Slots are reused once let go and never move, so a reference
// to a slot's formula stays valid while others are added. The table, like the text counts,
// belongs to the one thread that runs the hosts.
class FormulaSlot {
public:
    FormulaSlot() noexcept = default;
    FormulaSlot(std::shared_ptr<FormulaData> f) { *this = std::move(f); }
    FormulaSlot(const FormulaSlot& other) { *this = other.shared(); }
    FormulaSlot(FormulaSlot&& other) noexcept : slot_(std::exchange(other.slot_, 0)) {}
    FormulaSlot& operator=(const FormulaSlot& other) { return *this = other.shared(); }
    FormulaSlot& operator=(FormulaSlot&& other) noexcept {
        if (this != &other) {
            reset();
            slot_ = std::exchange(other.slot_, 0);
        }
        return *this;
    }
    FormulaSlot& operator=(std::shared_ptr<FormulaData> f) {
        if (!f) reset();
        else if (slot_) At(slot_) = std::move(f);
        else slot_ = Take(std::move(f));
        return *this;
    }
    FormulaSlot& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    ~FormulaSlot() { reset(); }

    void reset() noexcept {
        if (slot_) Give(std::exchange(slot_, 0));
    }
    explicit operator bool() const noexcept { return slot_ != 0; }
    FormulaData* get() const noexcept { return slot_ ? At(slot_).get() : nullptr; }
    FormulaData* operator->() const noexcept { return get(); }
    FormulaData& operator*() const noexcept { return *get(); }
    const std::shared_ptr<FormulaData>& shared() const noexcept {
        return slot_ ? At(slot_) : kNone;
    }
    operator const std::shared_ptr<FormulaData>&() const noexcept { return shared(); }

    friend bool operator==(const FormulaSlot& a, const std::shared_ptr<FormulaData>& b) noexcept {
        return a.get() == b.get();
    }

    // Slots in use, for tests of the table's bookkeeping.
    static size_t SlotsInUse() noexcept;

private:
    static constexpr unsigned kChunkBits = 10;  // slots are allocated 1,024 at a time
    struct Table {
        std::vector<std::unique_ptr<std::shared_ptr<FormulaData>[]>> chunks;
        std::vector<uint32_t> free;
        uint32_t next = 1;  // slot 0 stands for none
    };
    static Table& Slots() noexcept {
        static Table* table = new Table;  // never destroyed: cells may outlive static order
        return *table;
    }
    static std::shared_ptr<FormulaData>& At(uint32_t slot) noexcept {
        return Slots().chunks[slot >> kChunkBits][slot & ((1u << kChunkBits) - 1)];
    }
    static uint32_t Take(std::shared_ptr<FormulaData> f);
    static void Give(uint32_t slot) noexcept;

    static inline const std::shared_ptr<FormulaData> kNone;
    uint32_t slot_ = 0;
};

}  // namespace host
