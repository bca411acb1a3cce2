/*
 * Turns a number into strings of integer, fraction and exponent digits, deals those digits out to
 * the section's placeholders, and then writes the tokens in order. The dealing is a step of its
 * own because integer and exponent digits fill their placeholders from the right while the text is
 * written from the left. The counting pass, the fills and the final walk must agree on which part
 * a placeholder belongs to, since the walk takes the fills by running index. The sign is kept
 * apart from the digits throughout, which are those of the absolute value.
 */
#include <cmath>
#include <cstdlib>
#include <vector>

#include "host/format/decimal_digits.h"
#include "host/format/number_format.h"
#include "host/format/render.h"

namespace host::format {

namespace {

// A comma goes in wherever the digits still to come are a multiple of three: 1234567 gives
// 1,234,567.
std::string GroupThousands(const std::string& digits) {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace

std::string RenderNumber(const Section& s, double x, bool withMinus) {
    // "%" and trailing "," scale by powers of ten: done on the decimal digits, which keeps
    // 1E+307 with "0%" finite.
    const double a = std::fabs(x);
    // A power of ten: each percent adds 2 and each scaling comma takes 3, so 1234.5 under "0.0,"
    // is shifted by -3 and shows 1.2.
    const int scale = 2 * s.percents - 3 * s.scaleThousands;

    if (!s.hasNumber) {
        std::string out;
        for (const Token& t : s.tokens) {
            if (t.kind == Tok::Lit)
                out += t.text;
            else if (t.kind == Tok::Percent)
                out += '%';
            else if (t.kind == Tok::Point)
                out += '.';
        }
        // A section that writes nothing stays empty for a negative too, without a lone minus.
        return (withMinus && x < 0 && !out.empty() ? "-" : "") + out;
    }

    // Placeholders of the integer part, the fraction and the exponent.
    int intCount = 0, fracCount = 0, expCount = 0, zeroInt = 0;
    bool hasExp = false, afterPoint = false;
    // zeroInt counts only the "0" placeholders, the least number of digits a grouped integer part
    // shows.
    for (const Token& t : s.tokens) {
        if (t.kind == Tok::Point && !hasExp) afterPoint = true;
        if (t.kind == Tok::Exp) hasExp = true;
        if (!IsDigitTok(t.kind)) continue;
        if (hasExp)
            ++expCount;
        else if (afterPoint)
            ++fracCount;
        else {
            ++intCount;
            if (t.kind == Tok::Zero) ++zeroInt;
        }
    }

    std::string ip, fp, ep;
    int exponent = 0;
    if (hasExp) {
        if (a != 0) {
            // The exponent leaves as many integer digits as there are placeholders, at least one:
            // 12345 under "00.0E+0" has lead 2, so the exponent is 4 - 1 = 3 and the text 12.3E+3.
            const int lead = std::max(intCount, 1);
            exponent = DecimalExponent(a) + scale - (lead - 1);
            FixedParts(a, fracCount, ip, fp, scale - exponent);
            if (int(ip.size()) > lead) {  // rounding carried into a new digit
                // 9.99 under "0.0E+0" first rounds to 10.0. The digits are then taken again from
                // the number itself, not from the rounded text, giving 1.0E+1.
                ++exponent;
                FixedParts(a, fracCount, ip, fp, scale - exponent);
            }
        } else {
            // Zero has no leading digit to take an exponent from, so the exponent stays 0.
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
    // Grouped digits all go to the first placeholder and the others stay empty, since commas
    // depend on the whole number. Zeros are added before grouping: 5 under "0,000" becomes 0005,
    // then 0,005.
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
            if (IsDigitTok(t.kind)) kinds.push_back(t.kind);
        }
        // One digit per placeholder keeps literals between them in place: 1234 under "0-00" puts 4
        // and 3 in the last two and the remaining 12 in the first, giving 12-34.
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
                // The digits have run out: "0" shows a zero, "?" a blank that keeps columns
                // aligned, "#" nothing.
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
            if (inFrac && IsDigitTok(t.kind)) kinds.push_back(t.kind);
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
                // The leftmost placeholder takes all digits left over, so an exponent of 100 under
                // "E+00" is not cut.
                expFill[size_t(k)] =
                    k == 0 ? ep.substr(0, size_t(di)) : ep.substr(size_t(di - 1), 1);
                di = k == 0 ? 0 : di - 1;
            } else {
                // Missing exponent digits are zeros for every kind of placeholder, unlike in the
                // integer part.
                expFill[size_t(k)] = "0";
            }
        }
    }

    int ii = 0, fi = 0, ei = 0;
    bool inFrac = false, inExp = false;
    for (const Token& t : s.tokens) {
        switch (t.kind) {
            case Tok::Lit:
                out += t.text;
                break;
            case Tok::Percent:
                out += '%';
                break;
            case Tok::Comma:
                break;
            case Tok::Point:
                if (inExp) break;
                // With no placeholder before the point the integer digits have no fill to go in,
                // so they are written here: 12.5 under ".0" gives 12.5.
                if (intCount == 0 && !ip.empty()) out += ip;
                out += '.';
                inFrac = true;
                break;
            case Tok::Exp:
                out += 'E';
                // A negative exponent shows its minus in either form; the plus appears only when
                // the token's count is 1.
                if (exponent < 0)
                    out += '-';
                else if (t.count == 1)
                    out += '+';
                inExp = true;
                break;
            case Tok::General: {
                double g = a;
                // General has no placeholders to fill, so the scaling is done on the value itself:
                // 0.25 with one percent gives 25.
                for (int k = 0; k < s.percents; ++k) g *= 100;
                for (int k = 0; k < s.scaleThousands; ++k) g /= 1000;
                out += GeneralNumber(g);
                break;
            }
            case Tok::Zero:
            case Tok::Hash:
            case Tok::Quest:
                if (inExp)
                    out += expFill[size_t(ei++)];
                else if (inFrac)
                    out += fracFill[size_t(fi++)];
                else
                    out += intFill[size_t(ii++)];
                break;
            default:
                break;
        }
    }
    return out;
}

}  // namespace host::format
