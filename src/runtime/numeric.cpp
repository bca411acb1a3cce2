#include "runtime/numeric.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "runtime/dates.h"
#include "runtime/error.h"

namespace runtime {

namespace {

constexpr std::string_view kYen = "\xC2\xA5";  // U+00A5, the currency sign of Chinese locales

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool IsSign(char c) { return c == '+' || c == '-'; }
bool IsExponentMark(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

void SkipBlanks(std::string_view s, size_t& i) {
    while (i < s.size() && IsBlank(s[i])) ++i;
}

int RadixDigit(char c, int radix) {
    int d = -1;
    if (IsDigit(c)) d = c - '0';
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    return d >= 0 && d < radix ? d : -1;
}

// Reads "H..." or "O..." after the "&" at s[i]; on return i is past the digits.
// Values up to 16 bits are 16-bit two's complement unless `force32`, as the host's
// language types such literals; more than 32 bits overflows.
NumberParse ReadRadix(std::string_view s, size_t& i, bool& force32, double& out, int& digits) {
    const char mark = i < s.size() ? s[i] : '\0';
    const int radix = (mark == 'H' || mark == 'h') ? 16 : (mark == 'O' || mark == 'o') ? 8 : 0;
    if (radix == 0) return NumberParse::NotANumber;
    ++i;
    std::uint64_t value = 0;
    digits = 0;
    bool overflow = false;
    for (int d; i < s.size() && (d = RadixDigit(s[i], radix)) >= 0; ++i, ++digits) {
        value = value * radix + d;
        if (value > 0xFFFFFFFFu) overflow = true, value = 0xFFFFFFFFu;
    }
    if (i < s.size() && s[i] == '&') {
        force32 = true;
        ++i;
    }
    if (overflow) return NumberParse::Overflow;
    if (!force32 && value <= 0xFFFF)
        out = static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
    else
        out = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return NumberParse::Ok;
}

// Converts digits with an optional "." and "e" exponent (no separators). A value below the
// smallest double reads as 0; one above the largest overflows.
NumberParse ToDouble(const std::string& number, double& out) {
    double value = 0;
    const char* const last = number.data() + number.size();
    const auto [end, ec] = std::from_chars(number.data(), last, value);
    if (ec == std::errc::result_out_of_range) {
        const size_t e = number.find('e');
        const std::string_view mantissa = std::string_view(number).substr(0, e);
        const size_t point = std::min(mantissa.find('.'), mantissa.size());
        const size_t first = mantissa.find_first_of("123456789");
        // The value lies near 10^(magnitude - 1 + exponent).
        const long long magnitude = first < point ? static_cast<long long>(point - first)
                                                  : -static_cast<long long>(first - point - 1);
        long long exponent = 0;
        if (e != std::string::npos) {
            const char* p = number.data() + e + 1;
            const bool negative = *p == '-';
            if (*p == '+' || *p == '-') ++p;
            // Far past any double either way, and no sum below can overflow.
            if (std::from_chars(p, last, exponent).ec != std::errc() || exponent > 1LL << 40)
                exponent = 1LL << 40;
            if (negative) exponent = -exponent;
        }
        if (first == std::string_view::npos || magnitude + exponent <= 0) {
            out = 0;
            return NumberParse::Ok;
        }
        return NumberParse::Overflow;
    }
    if (ec != std::errc() || end != last) return NumberParse::NotANumber;
    out = value;
    return NumberParse::Ok;
}

// Mantissa with "," in the integer part, then an optional exponent; appends the digits
// without separators to `clean`.
bool ReadDecimal(std::string_view s, size_t& i, std::string& clean) {
    int digits = 0;
    if (i < s.size() && IsDigit(s[i])) {
        for (; i < s.size() && (IsDigit(s[i]) || s[i] == ','); ++i) {
            if (s[i] != ',') clean += s[i], ++digits;
        }
    }
    if (i < s.size() && s[i] == '.') {
        clean += '.';
        for (++i; i < s.size() && IsDigit(s[i]); ++i) clean += s[i], ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && IsExponentMark(s[i])) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && IsSign(s[j])) exponent += s[j++];
        if (j >= s.size() || !IsDigit(s[j])) return false;
        for (; j < s.size() && IsDigit(s[j]); ++j) exponent += s[j];
        clean += exponent;
        i = j;
    }
    return true;
}

bool ReadCurrency(std::string_view s, size_t& i) {
    if (i < s.size() && s[i] == '$') {
        ++i;
        return true;
    }
    if (s.substr(i).starts_with(kYen)) {
        i += kYen.size();
        return true;
    }
    return false;
}

NumberParse ParseSigned(std::string_view s, bool in_parentheses, double& out) {
    size_t i = 0;
    char sign = 0;
    const auto read_sign = [&] {
        if (sign == 0 && !in_parentheses && i < s.size() && IsSign(s[i])) {
            sign = s[i++];
            SkipBlanks(s, i);
        }
    };
    read_sign();
    if (ReadCurrency(s, i)) SkipBlanks(s, i);
    read_sign();
    std::string clean;
    if (!ReadDecimal(s, i, clean)) return NumberParse::NotANumber;
    SkipBlanks(s, i);
    read_sign();
    if (i != s.size()) return NumberParse::NotANumber;
    double value;
    const NumberParse status = ToDouble(clean, value);
    if (status != NumberParse::Ok) return status;
    out = (sign == '-') ? -value : value;
    return NumberParse::Ok;
}

}  // namespace

NumberParse ParseNumberText(std::string_view text, double& out) {
    std::string_view s = TrimBlanks(text);
    if (s.empty()) return NumberParse::NotANumber;
    if (s.front() == '&') {
        size_t i = 1;
        bool force32 = false;
        int digits = 0;
        double value = 0;
        const NumberParse status = ReadRadix(s, i, force32, value, digits);
        if (status == NumberParse::NotANumber || digits == 0 || i != s.size())
            return NumberParse::NotANumber;
        if (status == NumberParse::Ok) out = value;
        return status;
    }
    if (s.front() == '(') {
        if (s.back() != ')') return NumberParse::NotANumber;
        double value;
        const NumberParse status = ParseSigned(TrimBlanks(s.substr(1, s.size() - 2)), true, value);
        if (status == NumberParse::Ok) out = -value;
        return status;
    }
    return ParseSigned(s, false, out);
}

bool IsNumeric(const Variant& v) {
    switch (v.type()) {
        case Variant::Type::Empty:
        case Variant::Type::Number:
        case Variant::Type::Boolean: return true;
        case Variant::Type::Text: {
            double ignored;
            return ParseNumberText(v.AsText(), ignored) == NumberParse::Ok;
        }
        default: return false;
    }
}

double Val(std::string_view text) {
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') s += c;

    size_t i = 0;
    if (s.size() >= 2 && s[0] == '&') {
        i = 1;
        bool force32 = false;
        int digits = 0;
        double value = 0;
        const NumberParse status = ReadRadix(s, i, force32, value, digits);
        if (status == NumberParse::Overflow) Raise(err::Overflow);
        return status == NumberParse::Ok ? value : 0.0;
    }

    bool negative = false;
    if (i < s.size() && IsSign(s[i])) negative = s[i++] == '-';
    std::string clean;
    for (; i < s.size() && IsDigit(s[i]); ++i) clean += s[i];
    if (i < s.size() && s[i] == '.') {
        clean += '.';
        for (++i; i < s.size() && IsDigit(s[i]); ++i) clean += s[i];
    }
    if (clean.find_first_of("0123456789") == std::string::npos) return 0.0;
    if (i < s.size() && IsExponentMark(s[i])) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && IsSign(s[j])) exponent += s[j++];
        if (j < s.size() && IsDigit(s[j])) {
            for (; j < s.size() && IsDigit(s[j]); ++j) exponent += s[j];
            clean += exponent;
            i = j;
        }
    }
    double value = 0;
    if (ToDouble(clean, value) == NumberParse::Overflow) Raise(err::Overflow);
    if (negative) value = -value;
    if (i < s.size() && (s[i] == '%' || s[i] == '&')) {
        // A type suffix makes the number a whole-number literal of that type.
        const double limit = s[i] == '%' ? 32768.0 : 2147483648.0;
        if (value != std::floor(value)) Raise(err::TypeMismatch);
        if (value >= limit || value < -limit) Raise(err::Overflow);
    }
    return value == 0 ? 0.0 : value;
}

double CDbl(const Variant& v) {
    switch (v.type()) {
        case Variant::Type::Empty: return 0.0;
        case Variant::Type::Number:
        case Variant::Type::Date: return v.AsNumber();
        case Variant::Type::Boolean: return v.AsBoolean() ? -1.0 : 0.0;
        case Variant::Type::Text: {
            double value = 0;
            switch (ParseNumberText(v.AsText(), value)) {
                case NumberParse::Ok: return value;
                case NumberParse::Overflow: Raise(err::Overflow);
                case NumberParse::NotANumber: Raise(err::TypeMismatch);
            }
            Raise(err::TypeMismatch);
        }
        default: Raise(err::TypeMismatch);
    }
}

std::string CStr(double number) {
    if (number == 0) return "0";  // also for -0, which the host never shows with a sign
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15G", number);
    return buf;
}

namespace {
std::string TimeText(double serial) {
    long long seconds = std::llround((serial - std::floor(serial)) * 86400.0);
    if (seconds >= 86400) seconds = 86399;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return buf;
}
}  // namespace

std::string CStr(const Variant& v) {
    switch (v.type()) {
        case Variant::Type::Empty: return {};
        case Variant::Type::Number: return CStr(v.AsNumber());
        case Variant::Type::Text: return v.AsText();
        case Variant::Type::Boolean: return v.AsBoolean() ? "True" : "False";
        case Variant::Type::Date: {
            const double serial = v.AsNumber();
            const bool has_time = serial != std::floor(serial);
            if (serial >= 0 && serial < 1) return TimeText(serial);
            std::string out = FormatDate(serial, "yyyy/m/d");
            if (has_time) {
                out += ' ';
                out += TimeText(serial);
            }
            return out;
        }
        case Variant::Type::Error: return "Error " + std::to_string(static_cast<int>(v.AsError()));
        case Variant::Type::Array: break;
    }
    Raise(err::TypeMismatch);
}

}  // namespace runtime
