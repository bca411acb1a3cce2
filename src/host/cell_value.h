#pragma once
// The compact value a stored cell holds: eight bytes of payload and a type, so that a number
// costs the cell nothing beyond its own slot. A text of up to eight bytes (a short code, a
// name of two or three Chinese characters) lives in the payload itself; a longer one lives
// once in a shared, counted block (copies of a cell share it); the rare block of values (an
// array result) is boxed. Reading
// it as a runtime::Variant builds one; the hot paths (COUNTIF, the displayed text) read the
// typed accessors instead. The cell's formula lives beside it in a FormulaSlot: one pointer,
// null for a constant, whose box holds the shared formula.
//
// A host runs on one thread: the text counts are plain integers.

#include <concepts>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>

#include "runtime/variant.h"

namespace host {

struct FormulaData;

class CellValue {
public:
    using Type = runtime::Variant::Type;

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

    // Typed access as runtime::Variant's; the wrong type raises error 13.
    double AsNumber() const;
    std::string_view AsText() const;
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

    static constexpr size_t kInline = 8;  // the longest text kept in the payload
    bool HasBlock() const noexcept { return IsText() && inline_ == 0; }

    // Two words rather than one eight-byte field, so that the cell can keep its other fields
    // in the bytes after these (see Cell).
    uint32_t bits_[2] = {0, 0};
    uint8_t type_ = 0;
    uint8_t inline_ = 0;  // a text in the payload: its length plus one; 0 otherwise
};

// A cell's formula, or none: one pointer where a shared pointer would take two.
class FormulaSlot {
public:
    FormulaSlot() noexcept = default;
    FormulaSlot(std::shared_ptr<FormulaData> f) { *this = std::move(f); }
    FormulaSlot(const FormulaSlot& other) { *this = other.shared(); }
    FormulaSlot(FormulaSlot&&) noexcept = default;
    FormulaSlot& operator=(const FormulaSlot& other) { return *this = other.shared(); }
    FormulaSlot& operator=(FormulaSlot&&) noexcept = default;
    FormulaSlot& operator=(std::shared_ptr<FormulaData> f) {
        if (!f) box_.reset();
        else if (box_) *box_ = std::move(f);
        else box_ = std::make_unique<std::shared_ptr<FormulaData>>(std::move(f));
        return *this;
    }
    FormulaSlot& operator=(std::nullptr_t) noexcept {
        box_.reset();
        return *this;
    }

    void reset() noexcept { box_.reset(); }
    explicit operator bool() const noexcept { return box_ != nullptr; }
    FormulaData* get() const noexcept { return box_ ? box_->get() : nullptr; }
    FormulaData* operator->() const noexcept { return get(); }
    FormulaData& operator*() const noexcept { return *get(); }
    const std::shared_ptr<FormulaData>& shared() const noexcept { return box_ ? *box_ : kNone; }
    operator const std::shared_ptr<FormulaData>&() const noexcept { return shared(); }

    friend bool operator==(const FormulaSlot& a, const std::shared_ptr<FormulaData>& b) noexcept {
        return a.get() == b.get();
    }

private:
    static inline const std::shared_ptr<FormulaData> kNone;
    std::unique_ptr<std::shared_ptr<FormulaData>> box_;
};

}  // namespace host
