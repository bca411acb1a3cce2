// Evaluate's short way for plain arithmetic must give what a cell formula of the same text
// gives through the full parser and evaluator.
#include <charconv>
#include <random>

#include "../fixture.h"
#include "host/calc/arithmetic.h"

namespace host::testing {
namespace {

class ArithmeticTest : public HostTest {
protected:
    runtime::Variant AsCellFormula(const std::string& text) {
        R("Z1").SetValue("=" + text);
        return R("Z1").Value();
    }
};

TEST_F(ArithmeticTest, AgreesWithTheFullEvaluator) {
    const char* cases[] = {"0*1",          "5*0.1",       "1*10*1+5*0.01", "(1*10)*10000*1",
                           "1*1000+05*1+7*0.01", "(1)*100000000+(2*1000)*10000*1",
                           "1-2-3",        "2*3+4*5",     "8/2/2",         "-(3)",
                           "--3",          "+4",          "1/0",           "(1+2)*(3-4)/5",
                           "0.1+0.2",      ".5*2",        "5.",            "1e308*10"};
    for (const char* text : cases) {
        auto fast = calc::EvaluateArithmetic(text);
        if (!fast) continue;  // left to the full path
        EXPECT_EQ(*fast, AsCellFormula(text)) << text;
        EXPECT_EQ(app.Evaluate(text).value, AsCellFormula(text)) << text;
    }
}

TEST_F(ArithmeticTest, LeavesEverythingElseToTheFullPath) {
    for (const char* text : {"", "1e3", "2^3", "50%", "A1+1", "1 + 2", "SUM(1,2)", "1.2.3", "(1",
                             "1)", "1+", "*2", "1..2", "()"}) {
        EXPECT_FALSE(calc::EvaluateArithmetic(text)) << text;
    }
    EXPECT_EQ(app.Evaluate("(1").value, runtime::Variant(runtime::ErrorValue::Name));
    EXPECT_EQ(app.Evaluate("2^3").value, runtime::Variant(8.0));
}

TEST_F(ArithmeticTest, RandomExpressionsAgree) {
    std::mt19937 rng(7);
    const char ops[] = {'+', '-', '*', '/'};
    for (int n = 0; n < 300; ++n) {
        std::string text;
        int terms = 1 + int(rng() % 6), open = 0;
        for (int t = 0; t < terms; ++t) {
            if (t) text += ops[rng() % 4];
            if (rng() % 4 == 0) {
                text += '(';
                ++open;
            }
            text += std::to_string(rng() % 1000);
            if (rng() % 3 == 0) text += "." + std::to_string(rng() % 100);
            if (open && rng() % 3 == 0) {
                text += ')';
                --open;
            }
        }
        text.append(size_t(open), ')');
        auto fast = calc::EvaluateArithmetic(text);
        ASSERT_TRUE(fast) << text;
        EXPECT_EQ(*fast, AsCellFormula(text)) << text;
    }
}

TEST_F(ArithmeticTest, NumbersReadAsFromCharsReadsThem) {
    std::mt19937 rng(3);
    for (int n = 0; n < 20000; ++n) {
        std::string text;
        const int digits = 1 + int(rng() % 18);
        for (int d = 0; d < digits; ++d) text += char('0' + rng() % 10);
        if (rng() % 3) text.insert(rng() % (text.size() + 1), ".");
        if (text == ".") continue;
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        auto fast = calc::EvaluateArithmetic(text);
        ASSERT_TRUE(fast) << text;
        EXPECT_EQ(*fast, runtime::Variant(expected)) << text;
    }
}

}  // namespace
}  // namespace host::testing
