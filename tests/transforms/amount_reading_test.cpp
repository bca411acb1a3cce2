// The way back reads a well-formed amount's number from its groups and digits instead of
// handing the rewritten expression to the host's Evaluate. Held here to the long way, the
// rewriting and Evaluate, on many generated texts, bit for bit, both for a block of constants
// and cell by cell.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../host/fixture.h"
#include "transforms/amount_commands.h"
#include "transforms/amount_expression.h"
#include "transforms/amount_grammar.h"
#include "ui/scripted_ui.h"

namespace transforms {
namespace {

using runtime::Variant;

class AmountReadingTest : public host::testing::HostTest {
protected:
    // The number the long way gives for `text`: only a well-formed amount, its expression
    // evaluated by the host, kept to 15 significant digits, 负 taken as 0 minus it.
    std::optional<double> LongWay(const std::string& text) {
        if (!IsWellFormedAmount(text)) return std::nullopt;
        const AmountExpression e = ExpressionFromUppercase(text);
        if (e.sign == AmountExpression::Sign::None || !e.endsInUnit || e.expression.empty() ||
            !IsPlainExpression(e.expression))
            return std::nullopt;
        const host::Evaluation result = app.Evaluate(e.expression);
        if (result.IsRange() || !result.value.IsNumber()) return std::nullopt;
        double x = result.value.AsNumber();
        if (std::isfinite(x) && x != 0) {
            char buffer[32];
            const auto done = std::to_chars(buffer, buffer + sizeof buffer, x,
                                            std::chars_format::general, 15);
            std::from_chars(buffer, done.ptr, x);
        }
        return e.sign == AmountExpression::Sign::Negative ? 0 - x : x;
    }
};

// What the uppercase command writes for amounts from the fen to 10^15, both signs.
std::vector<std::string> WrittenAmounts(host::Application& app) {
    std::mt19937_64 random(2026);
    std::vector<Variant> numbers;
    for (int cents = -2000; cents <= 2000; ++cents) numbers.emplace_back(cents / 100.0);
    for (double scale : {1e2, 1e4, 1e6, 1e8, 1e10, 1e12, 1e13})
        for (int i = 0; i < 1500; ++i) {
            const double x =
                std::round(double(random() % 1000000000000000ULL) / 1e15 * scale * 100) / 100;
            numbers.emplace_back(i % 2 ? -x : x);
        }
    for (double exact : {999999999999.99, 100000000.0, 100010000.0, 100000001.0, 10000.01,
                         120000000.0, 99999999.99, 1000000000000.0, 9999999999999.9})
        numbers.emplace_back(exact);
    host::Range column = app.ActiveSheet().Cells(1, 1).Resize(int(numbers.size()), 1);
    for (size_t i = 0; i < numbers.size(); ++i) app.Cells(int(i) + 1, 1).SetValue(numbers[i]);
    column.Select();
    std::ostringstream out;
    ui::ScriptedUi ui(out);
    AmountToUppercase(app, ui);
    std::vector<std::string> texts;
    for (size_t i = 0; i < numbers.size(); ++i) {
        const Variant v = app.Cells(int(i) + 1, 1).Value();
        if (v.IsText()) texts.push_back(v.AsText());
    }
    column.EntireColumn().Clear();
    return texts;
}

// Texts put together from the pieces of amounts, most of them well-formed, many not: groups
// with and without 零, a 万 group inside the 亿 part, 元 left out, 负, 整 and spaces.
std::vector<std::string> PiecedAmounts() {
    const char* digits[] = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
    const char* places[] = {"", "拾", "佰", "仟"};
    std::mt19937 random(14);
    const auto group = [&](bool follows) {
        std::string g;
        if (follows && random() % 3 == 0) g += "零";
        bool gap = false;
        for (int p = 3; p >= 0; --p) {
            if (random() % 3 == 0) {
                gap = true;
                continue;
            }
            if (gap && !g.empty() && random() % 2) g += "零";
            g += digits[1 + random() % 9];
            g += places[p];
            gap = false;
        }
        if (g.empty() || random() % 40 == 0) g += digits[random() % 10];
        return g;
    };
    std::vector<std::string> texts;
    for (int n = 0; n < 6000; ++n) {
        std::string t;
        if (random() % 4 == 0) t += "负";
        bool any = false;
        if (random() % 3 == 0) {
            t += group(false);
            if (random() % 5 == 0) t += "万" + (random() % 2 ? group(true) : "");
            t += "亿";
            any = true;
        }
        if (random() % 2) {
            t += group(any) + "万";
            any = true;
        }
        if (random() % 3) t += group(any) + "元";
        else if (any && random() % 2) t += "元";
        if (random() % 3 == 0) t += std::string(digits[random() % 10]) + "角";
        if (random() % 3 == 0)
            t += std::string(random() % 2 ? "零" : "") + digits[random() % 10] + "分";
        if (random() % 10 == 0) t.insert(t.size() - t.size() % 3, random() % 2 ? "整" : " ");
        if (random() % 4 == 0) t += "整";
        texts.push_back(t);
    }
    return texts;
}

TEST_F(AmountReadingTest, ReadsEveryTextAsTheRewritingAndEvaluateDo) {
    std::vector<std::string> texts = WrittenAmounts(app);
    ASSERT_GT(texts.size(), 12000u);
    for (std::string& t : PiecedAmounts()) texts.push_back(std::move(t));

    // Column A is a block of constants; column B is the same with a formula below it, which
    // sends the run cell by cell.
    const int rows = int(texts.size());
    for (int i = 0; i < rows; ++i) {
        app.Cells(i + 1, 1).SetValue(Variant(texts[size_t(i)]));
        app.Cells(i + 1, 2).SetValue(Variant(texts[size_t(i)]));
    }
    app.Cells(rows + 1, 2).SetFormula("=1+1");
    std::vector<Variant> before;  // "" and 整 alone leave an empty cell
    for (int i = 0; i < rows; ++i) before.push_back(app.Cells(i + 1, 1).Value());
    std::vector<std::optional<double>> expected;
    for (const std::string& t : texts) expected.push_back(LongWay(t));

    app.ActiveSheet().Cells(1, 1).Resize(rows, 1).Select();
    UppercaseToAmount(app);
    app.ActiveSheet().Cells(1, 2).Resize(rows + 1, 1).Select();
    UppercaseToAmount(app);

    int converted = 0, wanInsideYi = 0, endingAtYi = 0, beyondExact = 0, unused = 0;
    for (int i = 0; i < rows; ++i) {
        const std::string& t = texts[size_t(i)];
        for (int column : {1, 2}) {
            const Variant got = app.Cells(i + 1, column).Value();
            if (!expected[size_t(i)]) {
                EXPECT_EQ(got, before[size_t(i)]) << t;
                continue;
            }
            ASSERT_TRUE(got.IsNumber()) << t;
            EXPECT_EQ(std::bit_cast<uint64_t>(got.AsNumber()),
                      std::bit_cast<uint64_t>(*expected[size_t(i)]))
                << t << " gave " << got.AsNumber() << ", not " << *expected[size_t(i)];
        }
        converted += expected[size_t(i)].has_value();
        std::u32string characters;
        AmountCharacters(t, characters);
        if (const auto read = ReadWellFormedAmount(characters); read && read->wanInsideYi) {
            ++(read->endsAtYi ? endingAtYi : expected[size_t(i)] ? wanInsideYi : unused);
            beyondExact += expected[size_t(i)] && read->yuan >= 10000000000000;
        }
    }
    // Most of the pieced texts are amounts too, and every kind of them comes up.
    EXPECT_GT(converted, 14000);
    EXPECT_GT(wanInsideYi, 100);
    EXPECT_GT(endingAtYi, 10);
    EXPECT_GT(beyondExact, 100);
}

}  // namespace
}  // namespace transforms
