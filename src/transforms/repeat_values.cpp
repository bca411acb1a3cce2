#include "transforms/repeat_values.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/calc/criterion.h"
#include "host/calc/entry.h"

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

bool IsDigitText(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A digit text short enough to read as a number is that whole number, exactly as the host
// reads it; reading it here spares the general number reading for most codes.
double DigitsValue(std::string_view s) {
    uint64_t n = 0;
    for (char c : s) n = n * 10 + uint64_t(c - '0');
    return double(n);
}

inline char Folded(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

uint64_t Mixed(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

// The values seen so far in one open-addressed table, so that a look-up neither allocates nor
// folds a text into a copy: texts are hashed and compared with their case folded on the fly.
class SeenValues {
public:
    SeenValues(size_t expected, const runtime::Clock& clock) : clock_(clock) {
        size_t size = 16;
        while (size < 2 * expected) size *= 2;
        slots_.assign(size, Slot{});
        keys_.reserve(expected);
    }

    // True when `v` repeats a value seen before; otherwise it is seen from now on.
    bool Repeats(const runtime::Variant& v) {
        using T = runtime::Variant::Type;
        switch (v.type()) {
            case T::Empty:
            case T::Array:
                return false;
            case T::Number:
            case T::Date:
                return Number(v.AsNumber());
            case T::Boolean:
                return Other(v.AsBoolean() ? 1 : 0);
            case T::Error:
                return Other(2 + int(v.AsError()));
            case T::Text:
                break;
        }
        const std::string& text = v.AsText();
        if (text.empty()) return false;
        const std::string_view digits = WithoutSpaces(text);
        if (IsDigitText(digits))
            return digits.size() > kLongestNumericDigits ? Text(digits, Kind::Digits)
                                                         : Number(DigitsValue(digits));
        double x;
        if (host::calc::TextAsNumber(text, x, clock_)) return Number(x);
        return Text(text, Kind::Folded);
    }

  private:
    // Long digit texts stand as they are; folded texts are kept as written and compared with
    // their case folded; logicals and error values are numbered.
    enum class Kind : uint8_t { Number, Digits, Folded, Other };
    struct Slot {
        uint32_t tag = 0;  // the hash's upper half
        uint32_t key = 0;  // 1 + the position in keys_; 0 for a free slot
    };
    struct Key {
        Kind kind;
        double number;
        std::string text;
    };

    bool Number(double x) {
        x += 0.0;  // -0 is 0
        return Find(
            Mixed(std::bit_cast<uint64_t>(x)), Kind::Number,
            [&](const Key& k) { return k.number == x; },
            [&] {
                return Key{Kind::Number, x, {}};
            });
    }
    bool Other(int code) {
        const double x = code;
        return Find(
            Mixed(uint64_t(code) ^ 0x9e3779b97f4a7c15ULL), Kind::Other,
            [&](const Key& k) { return k.number == x; },
            [&] {
                return Key{Kind::Other, x, {}};
            });
    }
    bool Text(std::string_view text, Kind kind) {
        uint64_t h = 0xcbf29ce484222325ULL;
        for (char c : text) h = (h ^ uint8_t(Folded(c))) * 0x100000001b3ULL;
        auto same = [&](const Key& k) {
            if (k.text.size() != text.size()) return false;
            for (size_t i = 0; i < text.size(); ++i)
                if (Folded(k.text[i]) != Folded(text[i])) return false;
            return true;
        };
        return Find(Mixed(h), kind, same, [&] { return Key{kind, 0, std::string(text)}; });
    }

    template <class Same, class Make>
    bool Find(uint64_t hash, Kind kind, Same&& same, Make&& make) {
        const size_t mask = slots_.size() - 1;
        const uint32_t tag = uint32_t(hash >> 32);
        for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.key == 0) {
                keys_.push_back(make());
                slot = {tag, uint32_t(keys_.size())};
                return false;
            }
            if (slot.tag == tag) {
                const Key& k = keys_[slot.key - 1];
                if (k.kind == kind && same(k)) return true;
            }
        }
    }

    const runtime::Clock& clock_;
    std::vector<Slot> slots_;
    std::vector<Key> keys_;
};

}  // namespace

std::vector<int> RepeatPositions(const std::vector<runtime::Variant>& values, const runtime::Clock& clock) {
    SeenValues seen(values.size(), clock);
    std::vector<int> repeats;
    for (size_t i = 0; i < values.size(); ++i)
        if (seen.Repeats(values[i])) repeats.push_back(int(i));
    return repeats;
}

}  // namespace transforms
