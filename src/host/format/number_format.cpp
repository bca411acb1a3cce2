#include "host/format/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

#include "host/format/chinese_numerals.h"
#include "host/format/format_cache.h"
#include "host/format/format_code.h"
#include "host/format/render.h"

namespace host::format {

namespace {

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
        const auto done =
            std::to_chars(digits, digits + sizeof digits, static_cast<unsigned long long>(a));
        std::string words =
            ChineseInteger(std::string_view(digits, size_t(done.ptr - digits)), s.dbnum);
        return withMinus && x < 0 ? "-" + words : words;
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
        if (t.kind == Tok::At)
            out += text;
        else if (t.kind == Tok::Lit)
            out += t.text;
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
    if (numeric > 1 && secs.size() < 4 && secs[numeric - 1].hasAt && !secs[numeric - 1].hasNumber)
        --numeric;
    const bool conditional = secs[0].condition || (numeric > 1 && secs[1].condition);
    if (conditional) {
        if (secs[0].condition && secs[0].condition->Holds(x)) return {&secs[0], false};
        if (numeric > 1 && secs[1].condition && secs[1].condition->Holds(x))
            return {&secs[1], false};
        if (!secs[0].condition) return {&secs[0], true};
        if (numeric > 1 && !secs[1].condition) return {&secs[1], true};
        if (numeric > 2) return {&secs[2], true};
        return {};
    }
    if (numeric == 1 || x > 0 || (x == 0 && numeric == 2)) return {&secs[0], numeric == 1};
    if (x < 0) return {&secs[1], false};
    return {&secs[2], false};
}

// Compiles a code for one call, for callers without a host.
struct CompileOnce {
    std::shared_ptr<const Compiled> Get(std::string_view code) const {
        return std::make_shared<const Compiled>(Compile(code));
    }
};

template <class Codes>
std::string Format(const runtime::Variant& value, std::string_view code, const Codes& codes) {
    using T = runtime::Variant::Type;
    switch (value.type()) {
        case T::Empty:
            return "";
        case T::Boolean:
            return value.AsBoolean() ? "TRUE" : "FALSE";
        case T::Error:
            return std::string(runtime::ErrorText(value.AsError()));
        case T::Array:
            return "";
        case T::Text: {
            // General and "@" show a text as it stands, the commonest case by far.
            if (code == "@" || IsGeneralCode(code)) return value.AsText();
            auto c = codes.Get(code);
            return RenderText(*c, value.AsText());
        }
        case T::Number:
        case T::Date:
            break;
    }
    const double x = value.AsNumber();
    // No cell holds an infinity or NaN (formulas give #NUM!), but TEXT and the tools may
    // hand one over: it shows as that error under every code.
    if (!std::isfinite(x)) return std::string(runtime::ErrorText(runtime::ErrorValue::Num));
    if (IsGeneralCode(code)) {
        if (value.IsDate()) return Format(x, "yyyy/m/d", codes);
        return GeneralNumber(x);
    }
    auto c = codes.Get(code);
    const auto& secs = c->sections;
    // A text-only code ("@") shows numbers as General.
    if (secs.empty() ||
        (secs.size() == 1 && secs[0].hasAt && !secs[0].hasNumber && !secs[0].isDate))
        return GeneralNumber(x);
    const Choice choice = ChooseSection(*c, x);
    if (!choice.section) return GeneralNumber(x);  // no condition holds and nothing follows them
    return RenderSection(*choice.section, x, choice.withMinus);
}

template <class Codes>
int Color(const runtime::Variant& value, std::string_view code, const Codes& codes) {
    if (code.empty() || value.IsBoolean() || value.IsError() || value.IsEmpty() || value.IsArray())
        return 0;
    auto c = codes.Get(code);
    if (c->sections.empty()) return 0;
    if (value.IsText()) {
        const Section* s = TextSection(*c);
        return s ? s->color : 0;
    }
    if (!std::isfinite(value.AsNumber())) return 0;  // shown as #NUM!, in no section
    const Choice choice = ChooseSection(*c, value.AsNumber());
    return choice.section ? choice.section->color : 0;
}

template <class Codes>
bool IsDate(std::string_view code, const Codes& codes) {
    if (IsGeneralCode(code)) return false;
    auto c = codes.Get(code);
    return !c->sections.empty() && c->sections[0].isDate;
}

}  // namespace

std::string FormatValue(const runtime::Variant& value, std::string_view code,
                        const FormatCache& codes) {
    return Format(value, code, codes);
}
std::string FormatValue(const runtime::Variant& value, std::string_view code) {
    return Format(value, code, CompileOnce{});
}

int FormatColor(const runtime::Variant& value, std::string_view code, const FormatCache& codes) {
    return Color(value, code, codes);
}
int FormatColor(const runtime::Variant& value, std::string_view code) {
    return Color(value, code, CompileOnce{});
}

bool IsDateFormat(std::string_view code, const FormatCache& codes) { return IsDate(code, codes); }
bool IsDateFormat(std::string_view code) { return IsDate(code, CompileOnce{}); }

bool IsTextFormat(std::string_view code) { return code == "@"; }

}  // namespace host::format
