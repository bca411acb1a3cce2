#include "host/format/chinese_numerals.h"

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

std::string ChineseInteger(std::string_view digits, int style) {
    size_t nz = digits.find_first_not_of('0');
    if (nz == std::string_view::npos) return std::string(Digit(style, 0));
    digits.remove_prefix(nz);
    const std::string_view* units = style == 2 ? kUnits2 : kUnits1;
    constexpr std::string_view wan = "万", yi = "亿";
    std::string out;
    out.reserve(digits.size() * 6 + 6);  // a numeral and a unit per digit, three bytes each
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
    return out;
}

}  // namespace host::format
