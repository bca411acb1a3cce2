// Which texts the way back takes for amounts: the forms the uppercase command writes and the
// forms people type, never a text that merely holds the right characters.

#include "transforms/amount_grammar.h"

#include <gtest/gtest.h>

namespace transforms {
namespace {

TEST(AmountGrammar, AcceptsTheWrittenAndTypedForms) {
    for (const char* text : {
             "零元整", "伍角", "伍分", "壹元零伍分", "壹拾元伍分", "壹拾贰元叁角肆分",
             "壹仟零伍元柒分", "壹拾万元整", "贰拾万零伍元", "壹亿贰仟万元整", "壹亿贰仟元整",
             "负叁元整", "负壹万元整", "负壹万", "壹万", "壹万零伍元", "壹亿零贰仟元整",
             "壹亿零壹佰万元整", "壹佰万壹仟元整", "壹拾万元", "壹万亿元整",
             "壹万贰仟叁佰肆拾伍亿陆仟柒佰捌拾玖万零壹佰贰拾叁元整", "壹亿元整",
             "玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分", "壹 拾 元",
             "壹仟零伍拾元", "壹元整伍角"}) {
        EXPECT_TRUE(IsWellFormedAmount(text)) << text;
    }
}

TEST(AmountGrammar, RefusesTextsThatAreNoAmount) {
    for (const char* text : {
             "", "整", "负", "伍仟仟元整", "壹壹元", "壹拾拾元", "伍万万元", "叁元伍拾角",
             "壹拾伍", "拾万元", "壹拾零元", "壹仟零佰元", "零零伍元", "元", "壹元元",
             "壹万亿万元", "伍角伍角", "壹圆", "壹拾元伍毛", "萬", "12.5", "123", "叁负元",
             "壹元伍角零", "零伍元"}) {
        EXPECT_FALSE(IsWellFormedAmount(text)) << text;
    }
}

}  // namespace
}  // namespace transforms
