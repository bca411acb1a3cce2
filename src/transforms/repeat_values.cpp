#include "transforms/repeat_values.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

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

bool IsLongDigitText(std::string_view s) {
    return s.size() > kLongestNumericDigits &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

struct NumberHash {
    size_t operator()(double x) const noexcept {
        uint64_t bits = std::bit_cast<uint64_t>(x);
        bits ^= bits >> 33;
        bits *= 0xff51afd7ed558ccdULL;
        bits ^= bits >> 33;
        return size_t(bits);
    }
};

// The values seen so far, one set per kind of comparison.
class SeenValues {
public:
    explicit SeenValues(size_t expected) {
        numbers_.reserve(expected);
        texts_.reserve(expected);
    }

    // True when `v` repeats a value seen before; otherwise it is seen from now on.
    bool Repeats(const runtime::Variant& v) {
        using T = runtime::Variant::Type;
        switch (v.type()) {
            case T::Empty:
            case T::Array: return false;
            case T::Number:
            case T::Date: return !numbers_.insert(v.AsNumber() + 0.0).second;  // -0 is 0
            case T::Boolean: return Mark(v.AsBoolean() ? 1 : 0);
            case T::Error: return Mark(2 + ErrorSlot(v.AsError()));
            case T::Text: break;
        }
        const std::string& text = v.AsText();
        if (text.empty()) return false;
        const std::string_view digits = WithoutSpaces(text);
        if (IsLongDigitText(digits)) return !texts_.emplace(digits).second;
        double x;
        if (host::calc::TextAsNumber(text, x)) return !numbers_.insert(x + 0.0).second;
        return !texts_.insert(host::calc::CaseFolded(text)).second;
    }

private:
    static int ErrorSlot(runtime::ErrorValue e) {
        switch (e) {
            case runtime::ErrorValue::Null: return 0;
            case runtime::ErrorValue::Div0: return 1;
            case runtime::ErrorValue::Value: return 2;
            case runtime::ErrorValue::Ref: return 3;
            case runtime::ErrorValue::Name: return 4;
            case runtime::ErrorValue::Num: return 5;
            case runtime::ErrorValue::NA: return 6;
        }
        return 7;
    }
    bool Mark(int slot) {
        const bool seen = (others_ >> slot) & 1u;
        others_ |= 1u << slot;
        return seen;
    }

    std::unordered_set<double, NumberHash> numbers_;
    // Folded texts; long digit texts as they stand, which no folded text can equal but the
    // same digits.
    std::unordered_set<std::string> texts_;
    uint32_t others_ = 0;  // logicals and error values seen, one bit each
};

}  // namespace

std::vector<int> RepeatPositions(const std::vector<runtime::Variant>& values) {
    SeenValues seen(values.size());
    std::vector<int> repeats;
    for (size_t i = 0; i < values.size(); ++i)
        if (seen.Repeats(values[i])) repeats.push_back(int(i));
    return repeats;
}

}  // namespace transforms
