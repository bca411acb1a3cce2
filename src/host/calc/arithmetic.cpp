#include "host/calc/arithmetic.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace host::calc {

namespace {

using runtime::ErrorValue;
using runtime::Variant;

// A number or the first error value met, as the evaluator propagates them.
struct Result {
    double number = 0;
    std::optional<ErrorValue> error;
};

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

class Arithmetic {
public:
    explicit Arithmetic(std::string_view text) : s_(text) {}

    std::optional<Variant> Run() {
        Result r = Sum();
        if (!ok_ || i_ != s_.size()) return std::nullopt;
        if (r.error) return Variant(*r.error);
        return Variant(r.number);
    }

private:
    static Result Apply(const Result& a, const Result& b, char op) {
        if (a.error) return a;
        if (b.error) return b;
        double r = 0;
        switch (op) {
            case '+': r = a.number + b.number; break;
            case '-': r = a.number - b.number; break;
            case '*': r = a.number * b.number; break;
            default:
                if (b.number == 0) return {0, ErrorValue::Div0};
                r = a.number / b.number;
        }
        if (!std::isfinite(r)) return {0, ErrorValue::Num};
        return {r, std::nullopt};
    }

    bool Next(char c) {
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }

    Result Sum() {
        Result r = Product();
        while (ok_ && i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) {
            const char op = s_[i_++];
            r = Apply(r, Product(), op);
        }
        return r;
    }

    Result Product() {
        Result r = Unary();
        while (ok_ && i_ < s_.size() && (s_[i_] == '*' || s_[i_] == '/')) {
            const char op = s_[i_++];
            r = Apply(r, Unary(), op);
        }
        return r;
    }

    Result Unary() {
        if (Next('-')) {
            Result r = Unary();
            if (!r.error) r.number = -r.number;
            return r;
        }
        if (Next('+')) return Unary();
        return Primary();
    }

    Result Primary() {
        if (Next('(')) {
            Result r = Sum();
            if (!Next(')')) ok_ = false;
            return r;
        }
        // Digits with at most one point, read once: up to 15 significant digits and 22
        // decimals are the digits as a whole number and one division by an exact power of
        // ten, which IEEE arithmetic rounds correctly, so the result is the double from_chars
        // reads; anything longer goes to from_chars itself.
        const size_t start = i_;
        uint64_t mantissa = 0;
        int significant = 0, decimals = 0;
        bool point = false;
        for (; i_ < s_.size(); ++i_) {
            const char c = s_[i_];
            if (c >= '0' && c <= '9') {
                if (mantissa != 0 || c != '0') ++significant;
                mantissa = mantissa * 10 + uint64_t(c - '0');
                decimals += point;
            } else if (c == '.' && !point) {
                point = true;
            } else {
                break;
            }
        }
        if (i_ == start) {
            ok_ = false;
            return {};
        }
        const size_t length = i_ - start;
        if (significant <= 15 && decimals <= 22 && !(point && length == 1))
            return {double(mantissa) / kPowersOfTen[decimals], std::nullopt};
        double value = 0;
        auto [end, ec] = std::from_chars(s_.data() + start, s_.data() + i_, value);
        if (ec != std::errc() || end != s_.data() + i_) ok_ = false;
        return {value, std::nullopt};
    }

    std::string_view s_;
    size_t i_ = 0;
    bool ok_ = true;
};

}  // namespace

std::optional<Variant> EvaluateArithmetic(std::string_view text) {
    // Any other character stops the reading where it stands, and the text is left to the
    // full path.
    if (text.empty()) return std::nullopt;
    return Arithmetic(text).Run();
}

}  // namespace host::calc
