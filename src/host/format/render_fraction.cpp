#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "host/format/decimal_digits.h"
#include "host/format/render.h"

namespace host::format {

namespace {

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
        if (t == Tok::Zero)
            pad += '0';
        else if (t == Tok::Quest)
            pad += ' ';
    }
    if (!padLeft) {
        // The denominator's zeros go in front of it, its blanks after it.
        std::string zeros, blanks;
        for (char c : pad) (c == '0' ? zeros : blanks) += c;
        return zeros + digits + blanks;
    }
    return pad + digits;
}

}  // namespace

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
        while (denEnd < t.size() && IsDigitTok(t[denEnd].kind))
            denPlaces.push_back(t[denEnd++].kind);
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
        if (t[k].kind == Tok::Lit)
            out += t[k].text;
        else if (IsDigitTok(t[k].kind) &&
                 &t[k] == &*std::find_if(t.begin(), t.end(),
                                         [](const Token& u) { return IsDigitTok(u.kind); })) {
            // The whole part goes where its first placeholder stands.
            if (!zeroWhole)
                out += whole;
            else if (zeroN || wholePlaces.back() == Tok::Zero)
                out += '0';
        }
    }
    if (hasWhole && zeroN) {
        const size_t width =
            numPlaces.size() + 1 + (fixedDen > 0 ? fixedDenText.size() : denPlaces.size());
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

}  // namespace host::format
