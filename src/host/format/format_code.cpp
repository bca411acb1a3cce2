/*
 * Compiles a number format code into sections of tokens. Compile cuts the code at its semicolons
 * and CompileSection handles each piece: one scan produces tokens, then further passes settle what
 * a single character could not tell, namely month or minute, the role of a comma and the role of a
 * slash. The date pass must come first, because the later ones read isDate. These passes replace
 * tokens in place, so positions in the list stay valid.
 */
#include "host/format/format_code.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "runtime/text.h"

namespace host::format {

bool StartsWithNoCase(std::string_view s, size_t at, std::string_view word) {
    // Requires at to be no greater than s.size(); the subtraction is unsigned and would wrap
    // otherwise.
    if (s.size() - at < word.size()) return false;
    for (size_t k = 0; k < word.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(s[at + k])) !=
            std::tolower(static_cast<unsigned char>(word[k])))
            return false;
    return true;
}

namespace {

void AddLiteral(Section& s, std::string_view text) {
    // Neighbouring literal characters share one token, so a plain k followed by g ends up as a
    // single "kg".
    if (!s.tokens.empty() && s.tokens.back().kind == Tok::Lit)
        s.tokens.back().text += text;
    else
        s.tokens.push_back({Tok::Lit, 1, std::string(text)});
}

// [Black] .. [Cyan] are the palette's first eight colours; [Color1] .. [Color56] any of them.
int ColorIndexOfName(std::string_view inner) {
    static const char* const kNames[] = {"black", "white",  "red",     "green",
                                         "blue",  "yellow", "magenta", "cyan"};
    // The position in kNames gives the index, so the order of the names matters. The length is
    // compared too, because the prefix test alone would accept longer words.
    for (int i = 0; i < 8; ++i)
        if (inner.size() == std::strlen(kNames[i]) && StartsWithNoCase(inner, 0, kNames[i]))
            return i + 1;
    if (inner.size() > 5 && StartsWithNoCase(inner, 0, "color")) {
        int n = 0;
        for (size_t k = 5; k < inner.size(); ++k) {
            if (inner[k] < '0' || inner[k] > '9') return 0;
            n = n * 10 + (inner[k] - '0');
            // Stopping as soon as 56 is passed also keeps a long row of digits from overflowing n.
            // Color0 comes out as 0, which means no colour.
            if (n > 56) return 0;
        }
        return n;
    }
    return 0;
}

// [h], [hh], [m], [mm], [s], [ss]: one letter repeated.
bool IsElapsedCode(std::string_view inner) {
    // Reads the first letter unchecked, so inner must not be empty.
    const char u = char(std::tolower(static_cast<unsigned char>(inner[0])));
    if (u != 'h' && u != 'm' && u != 's') return false;
    for (char c : inner)
        if (std::tolower(static_cast<unsigned char>(c)) != u) return false;
    return true;
}

Section CompileSection(std::string_view code) {
    Section s;
    size_t i = 0;
    // Counts a repeated letter in either case and moves i past it; c must be given in lower case.
    // At "YYyy", run('y') returns 4.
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
            // An unclosed quote takes the rest of the section as literal text.
            if (j == std::string_view::npos) j = code.size();
            AddLiteral(s, code.substr(i + 1, j - i - 1));
            i = j + 1;
        } else if (c == '\\') {
            if (i + 1 < code.size()) {
                // The escaped character is taken with all its UTF-8 bytes, so a multibyte one is
                // not split.
                size_t n = runtime::Utf8SequenceLength(static_cast<unsigned char>(code[i + 1]));
                AddLiteral(s, code.substr(i + 1, n));
                i += 1 + n;
            } else {
                ++i;
            }
        } else if (c == '_') {
            // The character after "_" is consumed and a single space stands in for its width.
            AddLiteral(s, " ");
            i += i + 1 < code.size()
                     ? 1 + runtime::Utf8SequenceLength(static_cast<unsigned char>(code[i + 1]))
                     : 1;
        } else if (c == '*') {
            // The "*" and the character it would repeat are both skipped and leave no token.
            i += i + 1 < code.size()
                     ? 1 + runtime::Utf8SequenceLength(static_cast<unsigned char>(code[i + 1]))
                     : 1;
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
                // Takes a two-character operator whole: "<=0" gives op "<=" and value 0, where
                // stopping after "<" would leave "=0" for strtod to reject.
                if (k < inner.size() && (inner[k] == '=' || (inner[0] == '<' && inner[k] == '>')))
                    ++k;
                cond.op = std::string(inner.substr(0, k));
                const std::string number(inner.substr(k));
                char* end = nullptr;
                cond.value = std::strtod(number.c_str(), &end);
                // Without a readable number the section stays unconditional.
                if (end != number.c_str()) s.condition = cond;
            } else if (int color = ColorIndexOfName(inner)) {
                s.color = color;
            } else if (!inner.empty() && IsElapsedCode(inner)) {
                const char u = char(std::tolower(static_cast<unsigned char>(inner[0])));
                Token t{u == 'h'   ? Tok::Hour
                        : u == 'm' ? Tok::Minute
                                   : Tok::Second,
                        int(inner.size())};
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
            // An E counts as an exponent only with a sign after it; a lone E falls through to the
            // literals.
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
            // Taken as a month for now; the pass after the scan turns it into minutes where its
            // neighbours say so.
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
            // Keeps the spelling as typed, since its letter case decides what is written.
            s.tokens.push_back(
                {Tok::AmPm, 1, std::string(code.substr(i, 3))});  // a/p writes a or p
            s.ampm = true;
            i += 3;
        } else if (lc == 'a' && i + 2 < code.size() && std::tolower(code[i + 1]) == 'a' &&
                   std::tolower(code[i + 2]) == 'a') {
            s.tokens.push_back({Tok::WeekdayCn, run('a')});
        } else {
            size_t n = runtime::Utf8SequenceLength(static_cast<unsigned char>(c));
            AddLiteral(s, code.substr(i, n));
            i += n;
        }
    }
    // "m" right after an hour or right before a second is minutes.
    int prevTime = -1;
    for (size_t k = 0; k < s.tokens.size(); ++k) {
        Tok t = s.tokens[k].kind;
        if (t == Tok::Month) {
            // prevTime is the last date or time token, with literals passed over, so in "h:mm" the
            // colon does not hide the hour.
            bool minute = prevTime >= 0 && s.tokens[size_t(prevTime)].kind == Tok::Hour;
            // Looks ahead for a second, stopping at another date or time unit: "mm:ss" gives
            // minutes, "m/d h:ss" keeps the month because the day comes first.
            for (size_t n = k + 1; !minute && n < s.tokens.size(); ++n) {
                Tok u = s.tokens[n].kind;
                if (u == Tok::Second) minute = true;
                if (u == Tok::Year || u == Tok::Month || u == Tok::Day || u == Tok::Hour) break;
            }
            // Three or more letters stay a month even beside an hour.
            if (minute && s.tokens[k].count <= 2) s.tokens[k].kind = Tok::Minute;
        }
        t = s.tokens[k].kind;
        // Relies on the order of Tok: the date and time kinds, AmPm included, stand together from
        // Year to WeekdayCn.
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
            // A point starts the count afresh, so the comma in "0.," has no digit before it and
            // becomes a literal.
            if (u == Tok::Point) digitBefore = false;
        }
        // Only the very next token counts. In "#,##0,," the first comma has a digit on both sides
        // and groups; the other two each add one to scaleThousands.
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
        // Both neighbours must touch the slash. A denominator may also be a literal starting with
        // 1 to 9, as in "?/8", because those digits are not placeholders. Once one slash has made
        // the fraction, later ones become literals.
        const bool numerator = k > 0 && IsDigitTok(s.tokens[k - 1].kind);
        const bool denominator = k + 1 < s.tokens.size() && (IsDigitTok(s.tokens[k + 1].kind) ||
                                                             (s.tokens[k + 1].kind == Tok::Lit &&
                                                              s.tokens[k + 1].text[0] >= '1' &&
                                                              s.tokens[k + 1].text[0] <= '9'));
        if (s.isDate || s.fraction || !numerator || !denominator)
            s.tokens[k] = {Tok::Lit, 1, "/"};
        else
            s.fraction = true;
    }
    // "[DBnum2]" alone is the General form in numerals.
    if (s.tokens.empty() && s.dbnum) {
        s.tokens.push_back({Tok::General});
        s.hasNumber = true;
    }
    // In a date the point and percent sign are plain text, as in "yyyy.mm.dd", and the percent
    // count is cleared so that it cannot scale the value.
    if (s.isDate) {
        for (Token& t : s.tokens) {
            if (t.kind == Tok::Point) t = {Tok::Lit, 1, "."};
            if (t.kind == Tok::Percent) t = {Tok::Lit, 1, "%"};
        }
        s.percents = 0;
    }
    return s;
}

}  // namespace

Compiled Compile(std::string_view code) {
    Compiled c;
    size_t start = 0;
    bool quoted = false;
    // The loop runs one step past the last character so that the end of the code closes a section
    // as a semicolon does. An empty code therefore gives one empty section, and "0;;" gives three.
    for (size_t i = 0; i <= code.size(); ++i) {
        if (i < code.size()) {
            if (code[i] == '"') quoted = !quoted;
            // Outside quotes the character after a backslash is skipped, so an escaped semicolon
            // does not split and an escaped quote does not open a quotation. Inside quotes a
            // backslash is ordinary text.
            if (!quoted && code[i] == '\\') {
                ++i;
                continue;
            }
            if (quoted || code[i] != ';') continue;
        }
        c.sections.push_back(CompileSection(code.substr(start, i - start)));
        start = i + 1;
    }
    return c;
}

}  // namespace host::format
