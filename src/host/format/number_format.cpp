#include "host/format/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <tuple>
#include <memory>
#include <optional>
#include <utility>
#include <unordered_map>
#include <vector>

#include "runtime/dates.h"

namespace host::format {

namespace {

// ---------------------------------------------------------------- decimal digits

// `a` in scientific form with `decimals` mantissa decimals, as printf's %.*e writes it
// ("1.25000000000000e+03"), NUL-terminated; std::to_chars is many times faster than printf.
void ScientificDigits(double a, int decimals, char* buf, size_t size) {
    auto [end, ec] = std::to_chars(buf, buf + size - 1, a, std::chars_format::scientific, decimals);
    *(ec == std::errc() ? end : buf) = '\0';
}

// The decimal exponent of |a| in its 15-digit form (999999999999999.9 is 1E+15); 0 for zero
// and for values that have no digits (infinities, NaN).
int DecimalExponent(double a) {
    if (a == 0 || !std::isfinite(a)) return 0;
    char buf[48];
    ScientificDigits(std::fabs(a), 14, buf, sizeof buf);
    const char* e = std::strchr(buf, 'e');
    return e ? std::atoi(e + 1) : 0;
}

// |x| times 10^shift, rounded half away from zero to `decimals` places on the 15-digit
// decimal form of |x|, as integer digits (no leading zeros, "" for none) and exactly
// `decimals` fraction digits. The shift works on the digits, so that neither a denormal
// mantissa nor a scale beyond the double range is ever computed. Infinities and NaN have
// no digits and give zero.
void FixedParts(double a, int decimals, std::string& ip, std::string& fp, int shift = 0) {
    char buf[48];
    ScientificDigits(std::fabs(a), 14, buf, sizeof buf);
    const char* e = std::strchr(buf, 'e');
    std::string d;
    int pointPos = 1;
    if (a == 0 || !e || !std::isfinite(a)) {
        d = "0";
    } else {
        d += buf[0];
        d.append(buf + 2, 14);
        pointPos = std::atoi(e + 1) + 1 + shift;
    }
    const int keep = pointPos + decimals;
    if (keep < 0) {
        ip.clear();
        fp.assign(size_t(decimals), '0');
        return;
    }
    if (int(d.size()) > keep) {
        const bool up = d[size_t(keep)] >= '5';
        d.resize(size_t(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && d[size_t(i)] == '9') d[size_t(i--)] = '0';
            if (i >= 0) {
                ++d[size_t(i)];
            } else {
                d.insert(d.begin(), '1');
                ++pointPos;
            }
        }
    } else {
        d.append(size_t(keep) - d.size(), '0');
    }
    if (pointPos > 0) {
        ip = d.substr(0, size_t(pointPos));
        fp = d.substr(size_t(pointPos));
    } else {
        ip.clear();
        fp = std::string(size_t(-pointPos), '0') + d;
    }
    size_t nz = ip.find_first_not_of('0');
    ip = nz == std::string::npos ? std::string() : ip.substr(nz);
}

void StripTrailingZeros(std::string& fp) {
    while (!fp.empty() && fp.back() == '0') fp.pop_back();
}

// |a| in exponent form with at most `decimals` mantissa decimals and no trailing zeros,
// rounded half away from zero on its 15-digit form, as the fixed form and the explicit
// exponent codes round (117810500000000 gives 1.17811E+14).
std::string Scientific(double a, int decimals) {
    int exponent = DecimalExponent(a);
    std::string ip, fp;
    FixedParts(a, decimals, ip, fp, -exponent);
    if (ip.size() > 1) {  // rounding carried into a new digit
        ++exponent;
        FixedParts(a, decimals, ip, fp, -exponent);
    }
    StripTrailingZeros(fp);
    std::string out = ip.empty() ? "0" : ip;
    if (!fp.empty()) out += "." + fp;
    char eb[16];
    std::snprintf(eb, sizeof eb, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + eb;
}

// ---------------------------------------------------------------- Chinese numerals

const char* const kDigits1[] = {"〇", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
const char* const kDigits2[] = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
const char* const kUnits1[] = {"", "十", "百", "千"};
const char* const kUnits2[] = {"", "拾", "佰", "仟"};

const char* Digit(int style, int d) { return style == 2 ? kDigits2[d] : kDigits1[d]; }

std::string ChineseDigits(std::string_view digits, int style) {
    std::string out;
    for (char c : digits) out += (c >= '0' && c <= '9') ? Digit(style, c - '0') : std::string(1, c);
    return out;
}

// Every run of ASCII digits of `text` in numerals: the run before a "." (or standing alone)
// with units, runs after "." or in an exponent digit by digit.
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

// ---------------------------------------------------------------- compiled codes

enum class Tok {
    Lit, Zero, Hash, Quest, Point, Comma, Percent, Exp, At, General, Slash,
    Year, Month, Day, Hour, Minute, Second, AmPm, WeekdayCn
};

struct Token {
    Token(Tok k, int n = 1, std::string t = {}) : kind(k), count(n), text(std::move(t)) {}
    Tok kind;
    int count;         // yyyy: 4; for Exp: 1 when the sign is "+"; AmPm: 1 A/P, 2 AM/PM, 3 上午/下午
    std::string text;  // literal text; AM/PM spelling
    bool elapsed = false;  // [h], [mm], [ss]: the whole time in that unit
};

// A section's condition in brackets: [>100], [<=0], [=1], [<>0].
struct Condition {
    std::string op;
    double value = 0;
    bool Holds(double x) const {
        if (op == "=") return x == value;
        if (op == "<>") return x != value;
        if (op == "<") return x < value;
        if (op == ">") return x > value;
        if (op == "<=") return x <= value;
        return x >= value;
    }
};

struct Section {
    std::vector<Token> tokens;
    int dbnum = 0;
    bool isDate = false;
    bool hasAt = false;
    bool hasNumber = false;  // any digit placeholder or General
    bool ampm = false;
    bool thousands = false;
    int scaleThousands = 0;
    int percents = 0;
    bool fraction = false;  // "# ?/?", "?/8": a "/" between digit placeholders
    std::optional<Condition> condition;
    int color = 0;  // colour index of [Red], [Color10] ...; 0 for none
};

struct Compiled {
    std::vector<Section> sections;
};

bool IsDigitTok(Tok t) { return t == Tok::Zero || t == Tok::Hash || t == Tok::Quest; }

bool StartsWithNoCase(std::string_view s, size_t at, std::string_view word) {
    if (s.size() - at < word.size()) return false;
    for (size_t k = 0; k < word.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(s[at + k])) !=
            std::tolower(static_cast<unsigned char>(word[k])))
            return false;
    return true;
}

size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 6) return 2;
    if ((lead >> 4) == 14) return 3;
    if ((lead >> 3) == 30) return 4;
    return 1;
}

void AddLiteral(Section& s, std::string_view text) {
    if (!s.tokens.empty() && s.tokens.back().kind == Tok::Lit)
        s.tokens.back().text += text;
    else
        s.tokens.push_back({Tok::Lit, 1, std::string(text)});
}

// [Black] .. [Cyan] are the palette's first eight colours; [Color1] .. [Color56] any of them.
int ColorIndexOfName(std::string_view inner) {
    static const char* const kNames[] = {"black", "white", "red", "green", "blue", "yellow", "magenta", "cyan"};
    for (int i = 0; i < 8; ++i)
        if (inner.size() == std::strlen(kNames[i]) && StartsWithNoCase(inner, 0, kNames[i])) return i + 1;
    if (inner.size() > 5 && StartsWithNoCase(inner, 0, "color")) {
        int n = 0;
        for (size_t k = 5; k < inner.size(); ++k) {
            if (inner[k] < '0' || inner[k] > '9') return 0;
            n = n * 10 + (inner[k] - '0');
            if (n > 56) return 0;
        }
        return n;
    }
    return 0;
}

// [h], [hh], [m], [mm], [s], [ss]: one letter repeated.
bool IsElapsedCode(std::string_view inner) {
    const char u = char(std::tolower(static_cast<unsigned char>(inner[0])));
    if (u != 'h' && u != 'm' && u != 's') return false;
    for (char c : inner)
        if (std::tolower(static_cast<unsigned char>(c)) != u) return false;
    return true;
}

Section CompileSection(std::string_view code) {
    Section s;
    size_t i = 0;
    auto run = [&](char c) {
        int n = 0;
        while (i < code.size() && std::tolower(static_cast<unsigned char>(code[i])) == c) ++i, ++n;
        return n;
    };
    while (i < code.size()) {
        const char c = code[i];
        const char lc = char(std::tolower(static_cast<unsigned char>(c)));
        if (c == '"') {
            size_t j = code.find('"', i + 1);
            if (j == std::string_view::npos) j = code.size();
            AddLiteral(s, code.substr(i + 1, j - i - 1));
            i = j + 1;
        } else if (c == '\\') {
            if (i + 1 < code.size()) {
                size_t n = Utf8Length(static_cast<unsigned char>(code[i + 1]));
                AddLiteral(s, code.substr(i + 1, n));
                i += 1 + n;
            } else {
                ++i;
            }
        } else if (c == '_') {
            AddLiteral(s, " ");
            i += i + 1 < code.size() ? 1 + Utf8Length(static_cast<unsigned char>(code[i + 1])) : 1;
        } else if (c == '*') {
            i += i + 1 < code.size() ? 1 + Utf8Length(static_cast<unsigned char>(code[i + 1])) : 1;
        } else if (c == '[') {
            size_t j = code.find(']', i);
            if (j == std::string_view::npos) j = code.size();
            std::string_view inner = code.substr(i + 1, j - i - 1);
            if (StartsWithNoCase(inner, 0, "dbnum") && inner.size() == 6 && inner[5] >= '1' &&
                inner[5] <= '3') {
                s.dbnum = inner[5] - '0';
            } else if (!inner.empty() && (inner[0] == '<' || inner[0] == '>' || inner[0] == '=')) {
                Condition cond;
                size_t k = 1;
                if (k < inner.size() && (inner[k] == '=' || (inner[0] == '<' && inner[k] == '>'))) ++k;
                cond.op = std::string(inner.substr(0, k));
                const std::string number(inner.substr(k));
                char* end = nullptr;
                cond.value = std::strtod(number.c_str(), &end);
                if (end != number.c_str()) s.condition = cond;
            } else if (int color = ColorIndexOfName(inner)) {
                s.color = color;
            } else if (!inner.empty() && IsElapsedCode(inner)) {
                const char u = char(std::tolower(static_cast<unsigned char>(inner[0])));
                Token t{u == 'h' ? Tok::Hour : u == 'm' ? Tok::Minute : Tok::Second, int(inner.size())};
                t.elapsed = true;
                s.tokens.push_back(std::move(t));
            } else if (!inner.empty() && inner[0] == '$') {
                // [$¥-804]: a currency symbol before the locale id.
                std::string_view sym = inner.substr(1, inner.find('-') == std::string_view::npos
                                                           ? std::string_view::npos
                                                           : inner.find('-') - 1);
                AddLiteral(s, sym);
            }
            // Colours, conditions and locale ids do not change the text.
            i = j + 1;
        } else if (StartsWithNoCase(code, i, "general")) {
            s.tokens.push_back({Tok::General});
            s.hasNumber = true;
            i += 7;
        } else if (c == '0' || c == '#' || c == '?') {
            s.tokens.push_back({c == '0' ? Tok::Zero : c == '#' ? Tok::Hash : Tok::Quest});
            s.hasNumber = true;
            ++i;
        } else if (c == '.') {
            s.tokens.push_back({Tok::Point});
            ++i;
        } else if (c == ',') {
            s.tokens.push_back({Tok::Comma});
            ++i;
        } else if (c == '%') {
            s.tokens.push_back({Tok::Percent});
            ++s.percents;
            ++i;
        } else if ((c == 'E' || c == 'e') && i + 1 < code.size() &&
                   (code[i + 1] == '+' || code[i + 1] == '-')) {
            s.tokens.push_back({Tok::Exp, code[i + 1] == '+' ? 1 : 0});
            i += 2;
        } else if (c == '/') {
            s.tokens.push_back({Tok::Slash});
            ++i;
        } else if (code.substr(i, std::strlen("上午/下午")) == "上午/下午") {
            s.tokens.push_back({Tok::AmPm, 3, "上午/下午"});
            s.ampm = true;
            i += std::strlen("上午/下午");
        } else if (c == '@') {
            s.tokens.push_back({Tok::At});
            s.hasAt = true;
            ++i;
        } else if (lc == 'y') {
            s.tokens.push_back({Tok::Year, run('y')});
        } else if (lc == 'm') {
            s.tokens.push_back({Tok::Month, run('m')});
        } else if (lc == 'd') {
            s.tokens.push_back({Tok::Day, run('d')});
        } else if (lc == 'h') {
            s.tokens.push_back({Tok::Hour, run('h')});
        } else if (lc == 's') {
            s.tokens.push_back({Tok::Second, run('s')});
        } else if (StartsWithNoCase(code, i, "am/pm")) {
            s.tokens.push_back({Tok::AmPm, 2, "AM/PM"});
            s.ampm = true;
            i += 5;
        } else if (StartsWithNoCase(code, i, "a/p")) {
            s.tokens.push_back({Tok::AmPm, 1, std::string(code.substr(i, 3))});  // a/p writes a or p
            s.ampm = true;
            i += 3;
        } else if (lc == 'a' && i + 2 < code.size() && std::tolower(code[i + 1]) == 'a' &&
                   std::tolower(code[i + 2]) == 'a') {
            s.tokens.push_back({Tok::WeekdayCn, run('a')});
        } else {
            size_t n = Utf8Length(static_cast<unsigned char>(c));
            AddLiteral(s, code.substr(i, n));
            i += n;
        }
    }
    // "m" right after an hour or right before a second is minutes.
    int prevTime = -1;
    for (size_t k = 0; k < s.tokens.size(); ++k) {
        Tok t = s.tokens[k].kind;
        if (t == Tok::Month) {
            bool minute = prevTime >= 0 && s.tokens[size_t(prevTime)].kind == Tok::Hour;
            for (size_t n = k + 1; !minute && n < s.tokens.size(); ++n) {
                Tok u = s.tokens[n].kind;
                if (u == Tok::Second) minute = true;
                if (u == Tok::Year || u == Tok::Month || u == Tok::Day || u == Tok::Hour) break;
            }
            if (minute && s.tokens[k].count <= 2) s.tokens[k].kind = Tok::Minute;
        }
        t = s.tokens[k].kind;
        if (t >= Tok::Year && t <= Tok::WeekdayCn) {
            s.isDate = true;
            prevTime = int(k);
        }
    }
    // A comma between digit placeholders groups thousands; commas after the last one scale.
    for (size_t k = 0; k < s.tokens.size(); ++k) {
        if (s.tokens[k].kind != Tok::Comma) continue;
        bool digitBefore = false, digitAfter = false;
        for (size_t n = 0; n < k; ++n) {
            Tok u = s.tokens[n].kind;
            if (u == Tok::Zero || u == Tok::Hash || u == Tok::Quest) digitBefore = true;
            if (u == Tok::Point) digitBefore = false;
        }
        if (k + 1 < s.tokens.size()) {
            Tok u = s.tokens[k + 1].kind;
            digitAfter = u == Tok::Zero || u == Tok::Hash || u == Tok::Quest;
        }
        if (s.isDate) {
            s.tokens[k] = {Tok::Lit, 1, ","};
        } else if (digitBefore && digitAfter) {
            s.thousands = true;
        } else if (digitBefore) {
            ++s.scaleThousands;
        } else {
            s.tokens[k] = {Tok::Lit, 1, ","};
        }
    }
    // "/" is a literal in dates and wherever no digit placeholder stands before it; between
    // placeholders it makes a fraction.
    for (size_t k = 0; k < s.tokens.size(); ++k) {
        if (s.tokens[k].kind != Tok::Slash) continue;
        const bool numerator = k > 0 && IsDigitTok(s.tokens[k - 1].kind);
        const bool denominator = k + 1 < s.tokens.size() &&
                                 (IsDigitTok(s.tokens[k + 1].kind) ||
                                  (s.tokens[k + 1].kind == Tok::Lit && s.tokens[k + 1].text[0] >= '1' &&
                                   s.tokens[k + 1].text[0] <= '9'));
        if (s.isDate || s.fraction || !numerator || !denominator) s.tokens[k] = {Tok::Lit, 1, "/"};
        else s.fraction = true;
    }
    // "[DBnum2]" alone is the General form in numerals.
    if (s.tokens.empty() && s.dbnum) {
        s.tokens.push_back({Tok::General});
        s.hasNumber = true;
    }
    if (s.isDate) {
        for (Token& t : s.tokens) {
            if (t.kind == Tok::Point) t = {Tok::Lit, 1, "."};
            if (t.kind == Tok::Percent) t = {Tok::Lit, 1, "%"};
        }
        s.percents = 0;
    }
    return s;
}

std::shared_ptr<const Compiled> Compile(std::string_view code) {
    static std::unordered_map<std::string, std::shared_ptr<const Compiled>> cache;
    // Tools format a whole column with one code: the last code asked for is kept at hand,
    // so that a run costs no hashing or key building.
    static std::string lastCode;
    static std::shared_ptr<const Compiled> lastCompiled;
    if (lastCompiled && code == lastCode) return lastCompiled;
    auto remember = [&](std::shared_ptr<const Compiled> c) {
        lastCode.assign(code);
        lastCompiled = c;
        return c;
    };
    auto found = cache.find(std::string(code));
    if (found != cache.end()) return remember(found->second);
    auto c = std::make_shared<Compiled>();
    size_t start = 0;
    bool quoted = false;
    for (size_t i = 0; i <= code.size(); ++i) {
        if (i < code.size()) {
            if (code[i] == '"') quoted = !quoted;
            if (!quoted && code[i] == '\\') {
                ++i;
                continue;
            }
            if (quoted || code[i] != ';') continue;
        }
        c->sections.push_back(CompileSection(code.substr(start, i - start)));
        start = i + 1;
    }
    if (cache.size() > 4096) cache.clear();
    cache.emplace(std::string(code), c);
    return remember(c);
}

// ---------------------------------------------------------------- rendering

bool IsDigitToken(Tok t) { return t == Tok::Zero || t == Tok::Hash || t == Tok::Quest; }

std::string GroupThousands(const std::string& digits) {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string RenderNumber(const Section& s, double x, bool withMinus) {
    // "%" and trailing "," scale by powers of ten: done on the decimal digits, which keeps
    // 1E+307 with "0%" finite.
    const double a = std::fabs(x);
    const int scale = 2 * s.percents - 3 * s.scaleThousands;

    if (!s.hasNumber) {
        std::string out;
        for (const Token& t : s.tokens) {
            if (t.kind == Tok::Lit) out += t.text;
            else if (t.kind == Tok::Percent) out += '%';
            else if (t.kind == Tok::Point) out += '.';
        }
        return (withMinus && x < 0 && !out.empty() ? "-" : "") + out;
    }

    // Placeholders of the integer part, the fraction and the exponent.
    int intCount = 0, fracCount = 0, expCount = 0, zeroInt = 0;
    bool hasExp = false, afterPoint = false;
    for (const Token& t : s.tokens) {
        if (t.kind == Tok::Point && !hasExp) afterPoint = true;
        if (t.kind == Tok::Exp) hasExp = true;
        if (!IsDigitToken(t.kind)) continue;
        if (hasExp) ++expCount;
        else if (afterPoint) ++fracCount;
        else {
            ++intCount;
            if (t.kind == Tok::Zero) ++zeroInt;
        }
    }

    std::string ip, fp, ep;
    int exponent = 0;
    bool generalUsed = false;
    if (hasExp) {
        if (a != 0) {
            const int lead = std::max(intCount, 1);
            exponent = DecimalExponent(a) + scale - (lead - 1);
            FixedParts(a, fracCount, ip, fp, scale - exponent);
            if (int(ip.size()) > lead) {  // rounding carried into a new digit
                ++exponent;
                FixedParts(a, fracCount, ip, fp, scale - exponent);
            }
        } else {
            FixedParts(0, fracCount, ip, fp);
        }
        ep = std::to_string(std::abs(exponent));
    } else {
        FixedParts(a, fracCount, ip, fp, scale);
    }

    std::string out;
    if (withMinus && x < 0) out += '-';

    // Integer digits per placeholder, right to left; the leftmost takes what is left.
    std::vector<std::string> intFill(static_cast<size_t>(intCount));
    if (s.thousands) {
        std::string digits = ip;
        if (int(digits.size()) < zeroInt) digits.insert(0, size_t(zeroInt) - digits.size(), '0');
        if (intCount > 0) intFill[0] = GroupThousands(digits);
    } else {
        int di = int(ip.size());
        int pi = 0;
        std::vector<Tok> kinds;
        for (const Token& t : s.tokens) {
            if (t.kind == Tok::Point || t.kind == Tok::Exp) break;
            if (IsDigitToken(t.kind)) kinds.push_back(t.kind);
        }
        for (int k = intCount - 1; k >= 0; --k, ++pi) {
            if (di > 0) {
                if (k == 0) {
                    intFill[size_t(k)] = ip.substr(0, size_t(di));
                    di = 0;
                } else {
                    intFill[size_t(k)] = ip.substr(size_t(di - 1), 1);
                    --di;
                }
            } else {
                Tok kind = kinds[size_t(k)];
                intFill[size_t(k)] = kind == Tok::Zero ? "0" : kind == Tok::Quest ? " " : "";
            }
        }
    }
    // Fraction digits left to right; trailing zeros of "#" go, of "?" become blanks.
    std::vector<std::string> fracFill(static_cast<size_t>(fracCount));
    {
        std::vector<Tok> kinds;
        bool inFrac = false;
        for (const Token& t : s.tokens) {
            if (t.kind == Tok::Point) inFrac = true;
            if (t.kind == Tok::Exp) break;
            if (inFrac && IsDigitToken(t.kind)) kinds.push_back(t.kind);
        }
        int last = fracCount - 1;
        for (int k = 0; k < fracCount; ++k) fracFill[size_t(k)] = fp.substr(size_t(k), 1);
        while (last >= 0 && fp[size_t(last)] == '0' && kinds[size_t(last)] != Tok::Zero) {
            fracFill[size_t(last)] = kinds[size_t(last)] == Tok::Quest ? " " : "";
            --last;
        }
    }
    std::vector<std::string> expFill(static_cast<size_t>(expCount));
    {
        int di = int(ep.size());
        for (int k = expCount - 1; k >= 0; --k) {
            if (di > 0) {
                expFill[size_t(k)] = k == 0 ? ep.substr(0, size_t(di)) : ep.substr(size_t(di - 1), 1);
                di = k == 0 ? 0 : di - 1;
            } else {
                expFill[size_t(k)] = "0";
            }
        }
    }

    int ii = 0, fi = 0, ei = 0;
    bool inFrac = false, inExp = false, pointSeen = false;
    for (const Token& t : s.tokens) {
        switch (t.kind) {
            case Tok::Lit: out += t.text; break;
            case Tok::Percent: out += '%'; break;
            case Tok::Comma: break;
            case Tok::Point:
                if (inExp) break;
                if (intCount == 0 && !ip.empty()) out += ip;
                out += '.';
                inFrac = pointSeen = true;
                break;
            case Tok::Exp:
                out += 'E';
                if (exponent < 0) out += '-';
                else if (t.count == 1) out += '+';
                inExp = true;
                break;
            case Tok::General: {
                double g = a;
                for (int k = 0; k < s.percents; ++k) g *= 100;
                for (int k = 0; k < s.scaleThousands; ++k) g /= 1000;
                out += GeneralNumber(g);
                generalUsed = true;
                break;
            }
            case Tok::Zero:
            case Tok::Hash:
            case Tok::Quest:
                if (inExp) out += expFill[size_t(ei++)];
                else if (inFrac) out += fracFill[size_t(fi++)];
                else out += intFill[size_t(ii++)];
                break;
            default: break;
        }
    }
    (void)pointSeen;
    (void)generalUsed;
    return out;
}

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kDayCn[] = {"日", "一", "二", "三", "四", "五", "六"};

std::string Pad2(long long v, int width) {
    std::string s = std::to_string(v);
    if (width >= 2 && s.size() < 2) s.insert(0, "0");
    return s;
}

std::string RenderDate(const Section& s, double serial) {
    const std::string kHashes = "########";
    if (serial < 0 || serial >= runtime::kMaxDateSerial + 1) return kHashes;
    double day = std::floor(serial);
    long long secs = std::llround((serial - day) * 86400.0);
    // [h], [m] and [s] count the whole time: 9999-12-31 holds 2.6E+11 seconds, past an int.
    const long long total = std::llround(serial * 86400.0);
    if (secs >= 86400) {
        secs -= 86400;
        day += 1;
    }
    // The last second of the last day rounds to a day that has no date.
    if (day > runtime::kMaxDateSerial) return kHashes;
    const int year = runtime::YearOf(day), month = runtime::MonthOf(day), dom = runtime::DayOf(day);
    const int wd = runtime::WeekdayOf(day) - 1;
    int hour = int(secs / 3600), minute = int(secs / 60 % 60), second = int(secs % 60);
    const bool pm = hour >= 12;
    int shownHour = hour;
    if (s.ampm) {
        shownHour = hour % 12;
        if (shownHour == 0) shownHour = 12;
    }
    const int style = s.dbnum;
    auto num = [&](long long v, int width) {
        std::string t = Pad2(v, width);
        return style ? ChineseInteger(std::to_string(v), style) : t;
    };
    std::string out;
    for (const Token& t : s.tokens) {
        switch (t.kind) {
            case Tok::Lit: out += t.text; break;
            case Tok::Year: {
                std::string y = t.count <= 2 ? Pad2(year % 100, 2) : std::to_string(year);
                out += style ? ChineseDigits(y, style) : y;
                break;
            }
            case Tok::Month:
                if (t.count <= 2) out += num(month, t.count);
                else if (t.count == 3) out += std::string(kMonthNames[month - 1]).substr(0, 3);
                else if (t.count == 4) out += kMonthNames[month - 1];
                else out += std::string(kMonthNames[month - 1]).substr(0, 1);
                break;
            case Tok::Day:
                if (t.count <= 2) out += num(dom, t.count);
                else if (t.count == 3) out += std::string(kDayNames[wd]).substr(0, 3);
                else out += kDayNames[wd];
                break;
            case Tok::WeekdayCn: out += (t.count >= 4 ? "星期" : "") + std::string(kDayCn[wd]); break;
            case Tok::Hour: out += t.elapsed ? num(total / 3600, t.count) : num(shownHour, t.count); break;
            case Tok::Minute: out += t.elapsed ? num(total / 60, t.count) : num(minute, t.count); break;
            case Tok::Second: out += t.elapsed ? num(total, t.count) : num(second, t.count); break;
            case Tok::AmPm:
                out += t.count == 3 ? (pm ? "下午" : "上午")
                       : t.count == 2 ? (pm ? "PM" : "AM")
                                      : std::string(1, pm ? t.text[2] : t.text[0]);
                break;
            default: break;
        }
    }
    return out;
}

// The fraction n/d nearest to `f` (0 <= f) with d at most `maxDen`, the smallest such d on a tie.
std::pair<long long, long long> NearestFraction(double f, long long maxDen) {
    long long bn = std::llround(f), bd = 1;
    double best = std::fabs(f - double(bn));
    for (long long d = 2; d <= maxDen && best > 0; ++d) {
        const long long n = std::llround(f * double(d));
        const double err = std::fabs(f - double(n) / double(d));
        if (err < best - 1e-15) {
            best = err;
            bn = n;
            bd = d;
        }
    }
    return {bn, bd};
}

// "?/?" takes denominators up to 9, "?/??" up to 99, and at most four digits.
long long MaxDenominator(size_t places) {
    long long maxDen = 1;
    for (size_t k = 0; k < std::min<size_t>(places, 4); ++k) maxDen *= 10;
    return maxDen - 1;
}

std::string Placed(const std::string& digits, const std::vector<Tok>& places, bool padLeft) {
    std::string pad;
    for (size_t k = digits.size(); k < places.size(); ++k) {
        const Tok t = padLeft ? places[places.size() - 1 - k] : places[k];
        if (t == Tok::Zero) pad += '0';
        else if (t == Tok::Quest) pad += ' ';
    }
    if (!padLeft) {
        // The denominator's zeros go in front of it, its blanks after it.
        std::string zeros, blanks;
        for (char c : pad) (c == '0' ? zeros : blanks) += c;
        return zeros + digits + blanks;
    }
    return pad + digits;
}

// "# ?/?", "# ??/??", "?/?", "# ?/8": a whole part when the code has one, then the nearest
// fraction with as many denominator digits as placeholders (or the fixed denominator). A
// whole number blanks the fraction so that the numbers stay aligned in a column.
std::string RenderFraction(const Section& s, double x, bool withMinus) {
    const auto& t = s.tokens;
    size_t slash = 0;
    while (t[slash].kind != Tok::Slash) ++slash;
    size_t numStart = slash;
    while (numStart > 0 && IsDigitTok(t[numStart - 1].kind)) --numStart;
    std::vector<Tok> numPlaces, denPlaces, wholePlaces;
    for (size_t k = numStart; k < slash; ++k) numPlaces.push_back(t[k].kind);
    for (size_t k = 0; k < numStart; ++k)
        if (IsDigitTok(t[k].kind)) wholePlaces.push_back(t[k].kind);
    size_t denEnd = slash + 1;
    // A fixed denominator ("# ?/8") is written as typed; its value is a double, so that
    // no count of digits overflows.
    std::string fixedDenText, afterFixed;
    double fixedDen = 0;
    if (t[denEnd].kind == Tok::Lit) {
        const std::string& lit = t[denEnd].text;
        size_t k = 0;
        while (k < lit.size() && lit[k] >= '0' && lit[k] <= '9') ++k;
        fixedDenText = lit.substr(0, k);
        fixedDen = std::strtod(fixedDenText.c_str(), nullptr);
        afterFixed = lit.substr(k);
        ++denEnd;
    } else {
        while (denEnd < t.size() && IsDigitTok(t[denEnd].kind)) denPlaces.push_back(t[denEnd++].kind);
    }
    // From 10^15 on a number has no digits below the point in its 15-digit form, and its
    // whole part or numerator no longer fits a long long: they are written from the digits.
    constexpr double kWholeOnly = 1e15;
    auto digitsOf = [](double v) {
        std::string ip, fp;
        FixedParts(v, 0, ip, fp);
        return ip.empty() ? std::string("0") : ip;
    };
    const double a = std::fabs(x);
    const bool hasWhole = !wholePlaces.empty();
    std::string whole = "0";
    double f = a;
    if (hasWhole) {
        if (a >= kWholeOnly) {
            whole = digitsOf(a);
            f = 0;
        } else {
            const double w = std::floor(a);
            whole = std::to_string(static_cast<long long>(w));
            f = a - w;
        }
    }
    std::string n, d;
    if (fixedDen > 0) {
        const double scaled = f * fixedDen;
        n = scaled < kWholeOnly ? std::to_string(std::llround(scaled)) : digitsOf(scaled);
        d = fixedDenText;
    } else if (long long maxDen = MaxDenominator(denPlaces.size()); f * double(maxDen) >= 9e18) {
        // f * d would overflow a long long; so large a number is whole anyway.
        n = digitsOf(f);
        d = "1";
    } else {
        const auto [bn, bd] = NearestFraction(f, maxDen);
        if (hasWhole && bn == bd) {
            whole = std::to_string(std::stoll(whole) + 1);
            n = "0";
        } else {
            n = std::to_string(bn);
        }
        d = std::to_string(bd);
    }
    if (hasWhole && fixedDen > 0 && n == d) {
        whole = std::to_string(std::stoll(whole) + 1);
        n = "0";
    }
    const bool zeroWhole = whole == "0", zeroN = n == "0";
    std::string out = withMinus && x < 0 && (!zeroWhole || !zeroN) ? "-" : "";
    for (size_t k = 0; k < numStart; ++k) {
        if (t[k].kind == Tok::Lit) out += t[k].text;
        else if (IsDigitTok(t[k].kind) && &t[k] == &*std::find_if(t.begin(), t.end(), [](const Token& u) {
                     return IsDigitTok(u.kind);
                 })) {
            // The whole part goes where its first placeholder stands.
            if (!zeroWhole) out += whole;
            else if (zeroN || wholePlaces.back() == Tok::Zero) out += '0';
        }
    }
    if (hasWhole && zeroN) {
        const size_t width = numPlaces.size() + 1 + (fixedDen > 0 ? fixedDenText.size() : denPlaces.size());
        out.append(width, ' ');
    } else {
        out += Placed(n, numPlaces, true);
        out += '/';
        out += fixedDen > 0 ? d + afterFixed : Placed(d, denPlaces, false);
    }
    for (size_t k = denEnd; k < t.size(); ++k)
        if (t[k].kind == Tok::Lit) out += t[k].text;
    return out;
}

// A section of one "0" and Chinese numerals ("[DBnum2]0"), as tools ask for the words of a
// whole number: below 10^15 the number's own digits are those the general path would find.
bool IsWholeNumeralSection(const Section& s, double a) {
    return s.dbnum && s.tokens.size() == 1 && s.tokens[0].kind == Tok::Zero && !s.percents &&
           !s.scaleThousands && a < 1e15 && a == std::floor(a);
}

std::string RenderSection(const Section& s, double x, bool withMinus) {
    if (s.isDate) return RenderDate(s, x);
    if (s.fraction) return RenderFraction(s, x, withMinus);
    const double a = std::fabs(x);
    if (IsWholeNumeralSection(s, a)) {
        char digits[24];
        const auto done = std::to_chars(digits, digits + sizeof digits,
                                        static_cast<unsigned long long>(a));
        std::string out = withMinus && x < 0 ? "-" : "";
        out += ChineseInteger(std::string_view(digits, size_t(done.ptr - digits)), s.dbnum);
        return out;
    }
    std::string out = RenderNumber(s, x, withMinus);
    return s.dbnum ? ChineseText(out, s.dbnum) : out;
}

// The section for texts: the fourth, or a last one holding "@" ("0;@", "\"Total: \"@").
const Section* TextSection(const Compiled& c) {
    if (c.sections.size() >= 4) return &c.sections[3];
    if (!c.sections.empty() && c.sections.back().hasAt) return &c.sections.back();
    return nullptr;
}

std::string RenderText(const Compiled& c, const std::string& text) {
    const Section* s = TextSection(c);
    if (!s) return text;
    std::string out;
    for (const Token& t : s->tokens) {
        if (t.kind == Tok::At) out += text;
        else if (t.kind == Tok::Lit) out += t.text;
    }
    return out;
}

// The section a number shows in, and whether it writes the number's own minus sign.
// Without conditions: positive;negative;zero, the negative section writing no sign of its
// own. With conditions ([>100];[<=0];...) the first section whose condition holds, then the
// one that follows them; a section chosen by its condition writes the magnitude, the last
// one the number with its sign.
struct Choice {
    const Section* section = nullptr;
    bool withMinus = false;
};

Choice ChooseSection(const Compiled& c, double x) {
    const auto& secs = c.sections;
    size_t numeric = std::min<size_t>(secs.size(), 3);
    if (numeric > 1 && secs.size() < 4 && secs[numeric - 1].hasAt && !secs[numeric - 1].hasNumber) --numeric;
    const bool conditional = secs[0].condition || (numeric > 1 && secs[1].condition);
    if (conditional) {
        if (secs[0].condition && secs[0].condition->Holds(x)) return {&secs[0], false};
        if (numeric > 1 && secs[1].condition && secs[1].condition->Holds(x)) return {&secs[1], false};
        if (!secs[0].condition) return {&secs[0], true};
        if (numeric > 1 && !secs[1].condition) return {&secs[1], true};
        if (numeric > 2) return {&secs[2], true};
        return {};
    }
    if (numeric == 1 || x > 0 || (x == 0 && numeric == 2)) return {&secs[0], numeric == 1};
    if (x < 0) return {&secs[1], false};
    return {&secs[2], false};
}

}  // namespace

std::string ChineseInteger(std::string_view digits, int style) {
    size_t nz = digits.find_first_not_of('0');
    if (nz == std::string_view::npos) return Digit(style, 0);
    digits.remove_prefix(nz);
    const char* const* units = style == 2 ? kUnits2 : kUnits1;
    const char* wan = style == 2 ? "万" : "万";
    const char* yi = "亿";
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

std::string GeneralNumber(double x) {
    // Most numbers are short: when the shortest text that reads back as the same number fits
    // the General width, it is what the digit-by-digit rounding below would give.
    const double a = std::fabs(x);
    if (a >= 1e-4 && a < 1e10) {
        char buf[32];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed);
        if (ec == std::errc() && end - buf <= 11) return (x < 0 ? "-" : "") + std::string(buf, end);
    }
    return detail::GeneralNumberByDigits(x);
}

namespace detail {

std::string GeneralNumberByDigits(double x) {
    if (x == 0) return "0";
    if (std::isnan(x) || std::isinf(x)) return "#NUM!";
    const double a = std::fabs(x);
    const std::string sign = x < 0 ? "-" : "";
    char buf[48];
    ScientificDigits(a, 14, buf, sizeof buf);
    const int exp = std::atoi(std::strchr(buf, 'e') + 1);
    auto sci = [&] { return sign + Scientific(a, std::abs(exp) >= 100 ? 4 : 5); };
    if (exp >= 11 || exp <= -5) return sci();
    const int intLen = std::max(exp + 1, 1);
    const int decimals = std::max(11 - intLen - 1, 0);
    std::string ip, fp;
    FixedParts(a, decimals, ip, fp);
    if (ip.size() > 11) return sci();
    StripTrailingZeros(fp);
    if (ip.empty() && fp.empty()) return "0";
    return sign + (ip.empty() ? "0" : ip) + (fp.empty() ? "" : "." + fp);
}

}  // namespace detail

std::string FormatValue(const runtime::Variant& value, std::string_view code) {
    using T = runtime::Variant::Type;
    switch (value.type()) {
        case T::Empty: return "";
        case T::Boolean: return value.AsBoolean() ? "TRUE" : "FALSE";
        case T::Error: return std::string(runtime::ErrorText(value.AsError()));
        case T::Array: return "";
        case T::Text: {
            // General and "@" show a text as it stands, the commonest case by far.
            if (code == "@" || code.empty() || (code.size() == 7 && StartsWithNoCase(code, 0, "general")))
                return value.AsText();
            auto c = Compile(code);
            return RenderText(*c, value.AsText());
        }
        case T::Number:
        case T::Date: break;
    }
    const double x = value.AsNumber();
    // No cell holds an infinity or NaN (formulas give #NUM!), but TEXT and the tools may
    // hand one over: it shows as that error under every code.
    if (!std::isfinite(x)) return std::string(runtime::ErrorText(runtime::ErrorValue::Num));
    if (code.empty() || (StartsWithNoCase(code, 0, "general") && code.size() == 7)) {
        if (value.IsDate()) return FormatValue(x, "yyyy/m/d");
        return GeneralNumber(x);
    }
    auto c = Compile(code);
    const auto& secs = c->sections;
    // A text-only code ("@") shows numbers as General.
    if (secs.empty() || (secs.size() == 1 && secs[0].hasAt && !secs[0].hasNumber && !secs[0].isDate))
        return GeneralNumber(x);
    const Choice choice = ChooseSection(*c, x);
    if (!choice.section) return GeneralNumber(x);  // no condition holds and nothing follows them
    return RenderSection(*choice.section, x, choice.withMinus);
}

int FormatColor(const runtime::Variant& value, std::string_view code) {
    if (code.empty() || value.IsBoolean() || value.IsError() || value.IsEmpty() || value.IsArray()) return 0;
    auto c = Compile(code);
    if (c->sections.empty()) return 0;
    if (value.IsText()) {
        const Section* s = TextSection(*c);
        return s ? s->color : 0;
    }
    if (!std::isfinite(value.AsNumber())) return 0;  // shown as #NUM!, in no section
    const Choice choice = ChooseSection(*c, value.AsNumber());
    return choice.section ? choice.section->color : 0;
}

bool IsDateFormat(std::string_view code) {
    if (code.empty() || (StartsWithNoCase(code, 0, "general") && code.size() == 7)) return false;
    auto c = Compile(code);
    return !c->sections.empty() && c->sections[0].isDate;
}

bool IsTextFormat(std::string_view code) { return code == "@"; }

}  // namespace host::format
