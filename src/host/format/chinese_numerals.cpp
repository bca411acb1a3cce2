#include "host/format/chinese_numerals.h"

#include <cstring>
#include <string>
#include <utility>

namespace host::format {

namespace {

constexpr std::string_view kUnits1[] = {"", "十", "百", "千"};
constexpr std::string_view kUnits2[] = {"", "拾", "佰", "仟"};

std::string_view Digit(int style, int d) {
    return style == 2 ? kFinancialDigits[d] : kLowerDigits[d];
}

}  // namespace

std::string ChineseDigits(std::string_view digits, int style) {
    std::string out;
    for (char c : digits) {
        if (c >= '0' && c <= '9')
            out += Digit(style, c - '0');
        else
            out += c;
    }
    return out;
}

std::string ChineseText(const std::string& text, int style) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] >= '0' && text[i] <= '9') {
            size_t j = i;
            while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
            std::string_view run(text.data() + i, j - i);
            const char before = i > 0 ? text[i - 1] : ' ';
            const bool inExponent = before == 'E' || before == 'e' ||
                                    ((before == '+' || before == '-') && i >= 2 &&
                                     (text[i - 2] == 'E' || text[i - 2] == 'e'));
            const bool byDigit = before == '.' || inExponent;
            out += byDigit ? ChineseDigits(run, style) : ChineseInteger(run, style);
            i = j;
        } else {
            out += text[i++];
        }
    }
    return out;
}

namespace {

// The text as it is written: into a buffer on the stack when the digits are few enough (a
// numeral, a unit, 零 and 万 or 亿 at most per digit), into a string otherwise.
class Words {
public:
    explicit Words(size_t digits) : small_(digits <= kSmallDigits) {
        if (!small_) long_.reserve(digits * 6 + 6);
    }
    void operator+=(std::string_view piece) {
        if (!small_) {
            long_ += piece;
            return;
        }
        if (piece.size() == 3) {  // every numeral and unit is one CJK character
            std::memcpy(buffer_ + size_, piece.data(), 3);
            size_ += 3;
            return;
        }
        for (char c : piece) buffer_[size_++] = c;
    }
    std::string Text() && { return small_ ? std::string(buffer_, size_) : std::move(long_); }

private:
    static constexpr size_t kSmallDigits = 24;
    bool small_;
    char buffer_[kSmallDigits * 12];
    size_t size_ = 0;
    std::string long_;
};

}  // namespace

std::string ChineseInteger(std::string_view digits, int style) {
    size_t nz = digits.find_first_not_of('0');
    if (nz == std::string_view::npos) return std::string(Digit(style, 0));
    digits.remove_prefix(nz);
    const std::string_view* units = style == 2 ? kUnits2 : kUnits1;
    constexpr std::string_view wan = "万", yi = "亿";
    Words out(digits.size());
    bool pending = false, any = false, groupNonZero = false;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        const int p = n - 1 - i;
        const int d = digits[size_t(i)] - '0';
        if (d != 0) {
            if (pending && any) out += Digit(style, 0);
            pending = false;
            out += Digit(style, d);
            out += units[p % 4];
            any = groupNonZero = true;
        } else if (any) {
            pending = true;
        }
        if (p % 4 == 0 && p > 0) {
            const int g = p / 4;
            if (g % 2 == 1) {
                if (groupNonZero) {
                    out += wan;
                    pending = false;
                }
            } else if (any) {
                // Every 10^8 step writes its 亿 once anything stands above it: what is above
                // reads as a number of 亿 (10^12 壹万亿, 10^16 壹亿亿, 10^20 壹万亿亿).
                out += yi;
                pending = false;
            }
            groupNonZero = false;
        }
    }
    return std::move(out).Text();
}

}  // namespace host::format
