#pragma once
// Whether a text is a well-formed amount in financial uppercase: the grammar that the amount
// to uppercase command writes, with 整 and spaces ignored, 整 or 元 missing after a 万 or 亿,
// and 负 in front. The way back converts only such texts; any other text (伍仟仟元整, 壹壹元,
// 叁元伍拾角) is no amount and stays as it is, where the rewriting alone would turn it into
// some number.

#include <cstdint>
#include <optional>
#include <string_view>

namespace transforms {

// Groups close with 亿, 万 and 元 in that order, each at most once; the part before 亿 may
// itself hold a 万 group (壹万贰仟亿 for 10^12 and above). Inside a group each digit 壹 to 玖
// stands before its place 仟, 佰 or 拾 in descending order, or alone in the ones place, and
// one 零 may stand where places are skipped (also at the start of a group that follows
// another). After the groups come an optional digit with 角 and an optional digit with 分,
// which 零 may precede. 零元 alone is zero.
bool IsWellFormedAmount(std::string_view text);
// The same for the characters AmountCharacters gives for a text (without spaces and 整).
bool IsWellFormedAmount(std::u32string_view characters);

// What a well-formed amount says, as its groups and digits read.
struct ReadAmount {
    bool negative = false;  // 负 in front
    uint64_t yuan = 0;      // the 亿, 万 and 元 groups together
    int jiao = 0, fen = 0;
    // The part before 亿 holds a 万 group of its own (壹万贰仟亿): the rewriting then puts
    // its parentheses otherwise than for the other forms, and when nothing follows that 亿
    // (endsAtYi) they do not pair at all.
    bool wanInsideYi = false;
    bool endsAtYi = false;
};
// The reading of `characters` (as AmountCharacters gives them) when they are a well-formed
// amount, and nothing otherwise.
std::optional<ReadAmount> ReadWellFormedAmount(std::u32string_view characters);

}  // namespace transforms
