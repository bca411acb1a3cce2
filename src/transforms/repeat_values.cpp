#include "transforms/repeat_values.h"

#include <bit>
#include <cstdint>
#include <string_view>

#include "host/calc/criterion.h"
#include "host/calc/entry.h"
#include "host/cell_value.h"

namespace transforms {

namespace {

// Longer digit texts lose digits when read as a number; they are identity numbers, not
// quantities.
constexpr size_t kLongestNumericDigits = 15;

std::string_view WithoutSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Whether `s` is a digit text, read in the same pass: a digit text short enough to read as a
// number is that whole number, exactly as the host reads it, which spares the general number
// reading for most codes. Past 15 digits `value` means nothing.
bool ReadDigits(std::string_view s, uint64_t& value) {
    if (s.empty()) return false;
    uint64_t n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + uint64_t(c - '0');
    }
    value = n;
    return true;
}

inline char Folded(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

uint64_t Mixed(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

// What a value is compared as. Long digit texts stand as they are; other texts are compared
// with their case folded; logicals and error values are numbered apart from numbers.
enum class Kind : uint8_t { Number, Digits, Folded, Other };

struct Reading {
    Kind kind;
    double number;          // Number and Other
    std::string_view text;  // Digits and Folded: the characters where the value holds them
};

// The reading of a value (a runtime::Variant or a stored host::CellValue); false for one that
// never repeats.
template <class Value>
bool Read(const Value& v, const runtime::Clock& clock, Reading& out) {
    using T = runtime::Variant::Type;
    switch (v.type()) {
        case T::Empty:
        case T::Array:
            return false;
        case T::Number:
        case T::Date:
            out = {Kind::Number, v.AsNumber() + 0.0, {}};  // -0 is 0
            return true;
        case T::Boolean:
            out = {Kind::Other, v.AsBoolean() ? 1.0 : 0.0, {}};
            return true;
        case T::Error:
            out = {Kind::Other, 2.0 + int(v.AsError()), {}};
            return true;
        case T::Text:
            break;
    }
    const std::string_view text = v.AsText();
    if (text.empty()) return false;
    const std::string_view digits = WithoutSpaces(text);
    if (uint64_t n; ReadDigits(digits, n)) {
        out = digits.size() > kLongestNumericDigits ? Reading{Kind::Digits, 0, digits}
                                                    : Reading{Kind::Number, double(n), {}};
        return true;
    }
    double x;
    if (host::calc::TextAsNumber(text, x, clock))
        out = {Kind::Number, x + 0.0, {}};
    else
        out = {Kind::Folded, 0, text};
    return true;
}

// The values seen so far in one open-addressed table, so that a look-up neither allocates nor
// folds a text into a copy: texts are hashed and compared with their case folded on the fly,
// and a seen text is kept as a view of the characters its value holds, which outlive the table.
class SeenValues {
  public:
    explicit SeenValues(size_t expected) {
        size_t size = 16;
        while (size < 2 * expected) size *= 2;
        slots_.assign(size, Slot{});
        keys_.reserve(expected);
    }

    // True when `r` repeats a value seen before; otherwise it is seen from now on.
    bool Repeats(const Reading& r) {
        if (r.kind == Kind::Number || r.kind == Kind::Other) {
            const uint64_t bits = std::bit_cast<uint64_t>(r.number);
            return Find(Mixed(r.kind == Kind::Number ? bits : bits ^ 0x9e3779b97f4a7c15ULL), r,
                        [&](const Key& k) { return k.number == r.number; });
        }
        uint64_t h = 0xcbf29ce484222325ULL;
        for (char c : r.text) h = (h ^ uint8_t(Folded(c))) * 0x100000001b3ULL;
        return Find(Mixed(h), r, [&](const Key& k) {
            if (k.size != r.text.size()) return false;
            for (size_t i = 0; i < r.text.size(); ++i)
                if (Folded(k.chars[i]) != Folded(r.text[i])) return false;
            return true;
        });
    }

  private:
    struct Slot {
        uint32_t tag = 0;  // the hash's upper half
        uint32_t key = 0;  // 1 + the position in keys_; 0 for a free slot
    };
    struct Key {
        explicit Key(const Reading& r) : kind(r.kind), size(uint32_t(r.text.size())) {
            if (r.kind == Kind::Number || r.kind == Kind::Other)
                number = r.number;
            else
                chars = r.text.data();
        }
        Kind kind;
        uint32_t size;  // a text's length
        union {
            double number;
            const char* chars;
        };
    };

    template <class Same>
    bool Find(uint64_t hash, const Reading& r, Same&& same) {
        const size_t mask = slots_.size() - 1;
        const uint32_t tag = uint32_t(hash >> 32);
        for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.key == 0) {
                keys_.emplace_back(r);
                slot = {tag, uint32_t(keys_.size())};
                return false;
            }
            if (slot.tag == tag) {
                const Key& k = keys_[slot.key - 1];
                if (k.kind == r.kind && same(k)) return true;
            }
        }
    }

    std::vector<Slot> slots_;
    std::vector<Key> keys_;
};

}  // namespace

std::vector<int> RepeatPositions(const std::vector<runtime::Variant>& values,
                                 const runtime::Clock& clock) {
    SeenValues seen(values.size());
    std::vector<int> repeats;
    Reading r;
    for (size_t i = 0; i < values.size(); ++i)
        if (Read(values[i], clock, r) && seen.Repeats(r)) repeats.push_back(int(i));
    return repeats;
}

std::vector<int> RepeatPositions(const std::vector<host::Range::StoredValue>& cells, int firstRow,
                                 const runtime::Clock& clock) {
    SeenValues seen(cells.size());
    std::vector<int> repeats;
    Reading r;
    for (const host::Range::StoredValue& cell : cells)
        if (Read(*cell.value, clock, r) && seen.Repeats(r)) repeats.push_back(cell.row - firstRow);
    return repeats;
}

}  // namespace transforms
