#include "transforms/amount_grammar.h"

#include <cstdint>
#include <string>

#include "transforms/amount_expression.h"

namespace transforms {
namespace {

// 1 to 9 for 壹 to 玖, 0 for 零, -1 for anything else.
int DigitOf(char32_t c) {
    constexpr std::u32string_view digits = U"零壹贰叁肆伍陆柒捌玖";
    const size_t at = digits.find(c);
    return at == std::u32string_view::npos ? -1 : int(at);
}

// 3, 2, 1 for 仟, 佰, 拾; -1 otherwise.
int PlaceOf(char32_t c) {
    switch (c) {
    case U'仟': return 3;
    case U'佰': return 2;
    case U'拾': return 1;
    default: return -1;
    }
}

class Parser {
public:
    explicit Parser(std::u32string_view s) : s_(s) {}

    bool Amount() {
        if (Peek() == U'负') {
            ++at_;
            read_.negative = true;
        }
        const size_t start = at_;
        const bool groups = Groups();
        if (!groups) {
            at_ = start;
            read_.yuan = 0;
            read_.wanInsideYi = read_.endsAtYi = false;
        }
        const bool smallUnits = JiaoFen();
        return (groups || smallUnits) && at_ == s_.size();
    }

    const ReadAmount& Read() const { return read_; }

private:
    char32_t Peek(size_t ahead = 0) const { return at_ + ahead < s_.size() ? s_[at_ + ahead] : 0; }

    // The 亿, 万 and 元 groups; true when at least one stands, each closed by its marker.
    bool Groups() {
        if (Peek() == U'零' && Peek(1) == U'元') {
            at_ += 2;
            return true;
        }
        bool any = false;
        const size_t start = at_;
        uint64_t value = 0;
        if (Group(false, value)) {
            // The part before 亿 may hold a 万 group of its own: 壹万贰仟亿, 壹万亿.
            const size_t mid = at_;
            uint64_t below = 0;
            if (Take(U'万') && (Group(true, below) || true) && Take(U'亿')) {
                any = true;
                read_.wanInsideYi = true;
                read_.endsAtYi = at_ == s_.size();
                read_.yuan = (value * 10000 + below) * 100000000;
            } else {
                at_ = mid;
                if (Take(U'亿')) {
                    any = true;
                    read_.yuan = value * 100000000;
                } else {
                    at_ = start;
                }
            }
        }
        const size_t beforeWan = at_;
        if (Group(any, value) && Take(U'万')) {
            any = true;
            read_.yuan += value * 10000;
        } else {
            at_ = beforeWan;
        }
        const size_t beforeYuan = at_;
        if (Group(any, value) && Take(U'元')) {
            read_.yuan += value;
            return true;
        }
        at_ = beforeYuan;
        // 壹亿元, 壹万元: the 元 of a number with nothing below its last group.
        if (any) Take(U'元');
        return any;
    }

    // One group of up to four places, each digit 壹 to 玖 before its place, places falling.
    // `follows`: a group stands before it, so a 零 may open it for the places skipped at its
    // head; inside, one 零 may stand only where a place is skipped.
    bool Group(bool follows, uint64_t& value) {
        const size_t start = at_;
        uint64_t read = 0;
        int last = 4;  // the place of the digit before; 4 while there is none
        bool zero = false;
        bool any = false;
        while (true) {
            if (Peek() == U'零') {
                if (zero || (!any && !follows)) return Fail(start);
                zero = true;
                ++at_;
                continue;
            }
            if (DigitOf(Peek()) <= 0) break;
            int place = PlaceOf(Peek(1));
            const size_t width = place < 0 ? 1 : 2;
            if (place < 0) place = 0;
            if (place >= last) return Fail(start);
            if (zero && any && place >= last - 1) return Fail(start);  // 零 without a gap
            read += uint64_t(DigitOf(Peek())) * kPlaces[place];
            at_ += width;
            any = true;
            zero = false;
            last = place;
            if (place == 0) break;
        }
        if (!any || zero) return Fail(start);
        value = read;
        return true;
    }

    // An optional digit with 角 and an optional digit with 分 (零 may stand before the
    // latter); true when at least one stands.
    bool JiaoFen() {
        bool any = false;
        if (DigitOf(Peek()) > 0 && Peek(1) == U'角') {
            read_.jiao = DigitOf(Peek());
            at_ += 2;
            any = true;
        }
        const size_t before = at_;
        if (Peek() == U'零') ++at_;
        if (DigitOf(Peek()) > 0 && Peek(1) == U'分') {
            read_.fen = DigitOf(Peek());
            at_ += 2;
            any = true;
        } else {
            at_ = before;
        }
        return any;
    }

    bool Take(char32_t c) {
        if (Peek() != c) return false;
        ++at_;
        return true;
    }
    bool Fail(size_t start) {
        at_ = start;
        return false;
    }

    static constexpr uint64_t kPlaces[] = {1, 10, 100, 1000};

    std::u32string_view s_;
    size_t at_ = 0;
    ReadAmount read_;
};

}  // namespace

std::optional<ReadAmount> ReadWellFormedAmount(std::u32string_view characters) {
    Parser parser(characters);
    if (!parser.Amount()) return std::nullopt;
    return parser.Read();
}

bool IsWellFormedAmount(std::u32string_view characters) { return Parser(characters).Amount(); }

bool IsWellFormedAmount(std::string_view text) {
    std::u32string characters;
    AmountCharacters(text, characters);
    return IsWellFormedAmount(characters);
}

}  // namespace transforms
