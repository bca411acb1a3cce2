#pragma once
// The compiled form of a number format code: its sections, each a list of tokens with what
// the renderers need to know about it. Private to host/format.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host::format {

enum class Tok {
    Lit,
    Zero,
    Hash,
    Quest,
    Point,
    Comma,
    Percent,
    Exp,
    At,
    General,
    Slash,
    Year,
    Month,
    Day,
    Hour,
    Minute,
    Second,
    AmPm,
    WeekdayCn
};

struct Token {
    Token(Tok k, int n = 1, std::string t = {}) : kind(k), count(n), text(std::move(t)) {}
    Tok kind;
    int count;  // yyyy: 4; for Exp: 1 when the sign is "+"; AmPm: 1 A/P, 2 AM/PM, 3 上午/下午
    std::string text;      // literal text; AM/PM spelling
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

inline bool IsDigitTok(Tok t) { return t == Tok::Zero || t == Tok::Hash || t == Tok::Quest; }

bool StartsWithNoCase(std::string_view s, size_t at, std::string_view word);

// "General" in any letter case, or the empty code.
inline bool IsGeneralCode(std::string_view code) {
    return code.empty() ||
           (code.size() == 7 && (code == "General" || StartsWithNoCase(code, 0, "general")));
}

// The code taken apart into its sections (split at ";" outside quotes and escapes).
Compiled Compile(std::string_view code);

}  // namespace host::format
