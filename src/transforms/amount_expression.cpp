#include "transforms/amount_expression.h"

#include <array>
#include <string>
#include <utility>

#include "runtime/counters.h"
#include "runtime/text.h"

namespace transforms {

namespace {

constexpr int kPasses = 11;

// "0.01", "0.1", "1", "10", ... "100000000": the decimal text of 10^(pass - 2).
std::string PowerOfTenText(int pass) {
    if (pass == 0) return "0.01";
    if (pass == 1) return "0.1";
    return "1" + std::string(size_t(pass - 2), '0');
}

// The eleven passes of the tables as one lookup. A character is rewritten by the first pass
// that meets it and never again, because no replacement text holds a table character; so
// rewriting each character by its first pass, left to right, gives the text that the passes
// give one after another (the spaces of passes 8 to 10 and the space digit of pass 10 are
// never reached: pass 7 takes every space). Kept as a small open hash, since every character
// of every amount is looked up.
class Rewrites {
public:
    Rewrites() {
        for (int pass = 0; pass < kPasses; ++pass) {
            Add(DigitTable[size_t(pass)], std::to_string(pass));
            Add(UnitTable[size_t(pass)], "*" + PowerOfTenText(pass) + "+");
        }
    }

    // The replacement of `c`, or nullptr when no pass rewrites it.
    const std::string* Find(char32_t c) const {
        for (size_t i = c % kSlots;; i = (i + 1) % kSlots) {
            if (slots_[i].to.empty()) return nullptr;
            if (slots_[i].from == c) return &slots_[i].to;
        }
    }

private:
    void Add(char32_t from, std::string to) {
        size_t i = from % kSlots;
        for (; !slots_[i].to.empty(); i = (i + 1) % kSlots)
            if (slots_[i].from == from) return;  // an earlier pass has it
        slots_[i] = {from, std::move(to)};
    }

    static constexpr size_t kSlots = 64;  // 22 entries at most: probes stay short
    struct Slot {
        char32_t from = 0;
        std::string to;  // never empty once used
    };
    std::array<Slot, kSlots> slots_;
};

const Rewrites& TheRewrites() {
    static const Rewrites rewrites;
    return rewrites;
}

// Step 2 of the rewriting on characters without spaces and 整: a ")" before every 万 and 亿.
void Prepare(std::u32string_view characters, std::u32string& s) {
    s.clear();
    for (char32_t c : characters) {
        if (c == U'万' || c == U'亿') s += U')';
        s += c;
    }
}

// Puts the "(" that match the ")" before 万 and 亿: X)亿Y)万Z becomes (X)亿(Y)万Z,
// X)亿Z becomes (X)亿Z and Y)万Z becomes (Y)万Z. Positions are 1-based and the text grows at
// the front as "(" are put there, so a later position sees the shifted text.
void OpenGroups(std::u32string& s) {
    const long long length = static_cast<long long>(s.size());
    // The look-ahead reaches two places past the end; an 8-bit position cannot go further.
    const runtime::Byte lastLook = runtime::Byte(length) + 2;
    const auto at = [&](long long position) {
        return position >= 1 && position <= static_cast<long long>(s.size())
                   ? s[size_t(position - 1)]
                   : U'\0';
    };
    bool wanPending = true;
    for (long long i = 1; i <= length; ++i) {
        if (wanPending && at(i) == U'万') {
            s.insert(s.begin(), U'(');
            wanPending = false;
        }
        if (at(i) == U'亿') {
            s.insert(s.begin(), U'(');
            for (long long j = i + 3; j <= lastLook.Value(); ++j) {
                if (at(j) != U'万') continue;
                // Every 亿 becomes 亿(, from the back so that positions ahead stay put.
                for (size_t k = s.size(); k-- > 0;)
                    if (s[k] == U'亿') s.insert(s.begin() + std::ptrdiff_t(k) + 1, U'(');
                break;
            }
            break;
        }
    }
}

// Steps 5 to 7 into `out`: each character replaced by its first pass, then "+)" and "+*"
// tidied, then the last character dropped. The tidy is done on the way: replacing every "+)"
// by ")" and then every "+*" by "*" removes exactly the "+" that the substituted text has
// right before a ")" or a "*", and that "+" is always the last byte written when its
// successor comes (a "+" never occurs inside a longer UTF-8 sequence).
void Substitute(const std::u32string& s, AmountExpression& out) {
    std::string& text = out.expression;
    const Rewrites& rewrites = TheRewrites();
    long long characters = 0;
    size_t lastBytes = 0;
    const auto tidy = [&] {
        if (!text.empty() && text.back() == '+') {
            text.pop_back();
            --characters;
        }
    };
    for (char32_t c : s) {
        if (const std::string* to = rewrites.Find(c)) {
            if (to->front() == '*') tidy();
            text += *to;
            characters += static_cast<long long>(to->size());
            lastBytes = 1;
        } else {
            if (c == U')' || c == U'*') tidy();
            const size_t before = text.size();
            runtime::AppendUtf8(text, c);
            ++characters;
            lastBytes = text.size() - before;
        }
    }
    const runtime::Byte counted = runtime::Byte(characters);
    if (counted.Value() > 0) {
        out.endsInUnit = lastBytes == 1 && text.back() == '+';
        text.resize(text.size() - lastBytes);
    }
}

}  // namespace

void AmountCharacters(std::string_view text, std::u32string& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        const char32_t c = runtime::NextCodePointFast(text, i);
        if (c != U' ' && c != U'整') out += c;
    }
}

void ExpressionFromCharacters(std::u32string_view characters, std::u32string& scratch,
                              AmountExpression& out) {
    out.sign = AmountExpression::Sign::None;
    out.expression.clear();
    out.endsInUnit = false;
    if (characters.empty()) return;
    Prepare(characters, scratch);
    if (scratch.front() == U'负') {
        out.sign = AmountExpression::Sign::Negative;
        scratch.erase(scratch.begin());
    } else {
        out.sign = AmountExpression::Sign::Positive;
    }
    OpenGroups(scratch);
    Substitute(scratch, out);
}

AmountExpression ExpressionFromUppercase(std::string_view text) {
    std::u32string characters, scratch;
    AmountCharacters(text, characters);
    AmountExpression result;
    ExpressionFromCharacters(characters, scratch, result);
    return result;
}

bool IsPlainExpression(std::string_view expression) {
    for (char c : expression) {
        const bool allowed = (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '*' ||
                             c == '(' || c == ')';
        if (!allowed) return false;
    }
    return true;
}

}  // namespace transforms
