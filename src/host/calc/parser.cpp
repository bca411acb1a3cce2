/*
 * Turns the text of a formula into an expression tree, and rewrites the references inside such a
 * text without touching the rest of it. Tokenize cuts the text into tokens that carry their byte
 * positions; Parser then walks them by recursive descent and gives null for a text it cannot read.
 * RewriteReferences uses the same tokens but needs no tree: it copies what lies between the
 * replaced references byte for byte and writes the new ones with FormatRef. MakeFormula keeps the
 * text beside the tree, so a formula that failed to parse has its text and a null expression.
 */
#include <cctype>
#include <charconv>
#include <cstdlib>

#include "host/address.h"
#include "host/calc/formula.h"
#include "host/calc/functions.h"
#include "host/names_compare.h"
#include "runtime/text.h"

namespace host {

namespace calc {

namespace {

// Bytes from 0x80 up count as letters here and in IsNameChar, so a multi-byte character is taken
// into a name whole, without decoding it. Digits and "." may follow but not start a name, which
// leaves "1.5" and ".5" to the number branch of Tokenize.
bool IsNameStart(unsigned char c) { return std::isalpha(c) || c == '_' || c == '\\' || c >= 0x80; }
bool IsNameChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '.' || c >= 0x80; }

// A cell written as [$]letters[$]digits at `i`; advances `i` on success.
bool ReadCell(std::string_view s, size_t& i, int& row, int& col, bool& absRow, bool& absCol) {
    // Works on a copy of the position, so a failed attempt leaves `i` where it was and the caller
    // can try another form. The output arguments may be partly written by then and count only when
    // the result is true.
    size_t j = i;
    absCol = j < s.size() && s[j] == '$';
    if (absCol) ++j;
    size_t l = j;
    while (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j]))) ++j;
    // Longer runs of letters are no column: "ABC1" fails here and ends up as a name.
    if (j == l || j - l > 2) return false;
    col = ColumnNumber(s.substr(l, j - l));
    if (col == 0) return false;
    absRow = j < s.size() && s[j] == '$';
    if (absRow) ++j;
    size_t d = j;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
    // The limit of five digits also keeps the number well within an int before atoi sees it.
    if (j == d || j - d > 5) return false;
    row = std::atoi(std::string(s.substr(d, j - d)).c_str());
    if (row < 1 || row > kMaxRows) return false;
    // The cell must end where the word ends. "Q1_total" starts like a cell but is a name, and
    // "AB12(" starts a function call; both would otherwise be split after the digits.
    if (j < s.size() && (IsNameChar(static_cast<unsigned char>(s[j])) || s[j] == '(')) return false;
    i = j;
    return true;
}

// Reads [$]letters as a whole column. The letters alone also fit a plain name, so the caller takes
// them for a column only when ":" and a second column follow.
bool ReadColumn(std::string_view s, size_t& i, int& col, bool& abs) {
    size_t j = i;
    abs = j < s.size() && s[j] == '$';
    if (abs) ++j;
    size_t l = j;
    while (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j]))) ++j;
    if (j == l || j - l > 2) return false;
    col = ColumnNumber(s.substr(l, j - l));
    if (col == 0) return false;
    // A digit after the letters means a cell: in "A:B2" the right side is refused here, so the
    // text becomes the name A, the operator ":" and the cell B2.
    if (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '_')) return false;
    i = j;
    return true;
}

bool ReadRowNumber(std::string_view s, size_t& i, int& row, bool& abs) {
    size_t j = i;
    abs = j < s.size() && s[j] == '$';
    if (abs) ++j;
    size_t d = j;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
    if (j == d) return false;
    row = std::atoi(std::string(s.substr(d, j - d)).c_str());
    if (row < 1 || row > kMaxRows) return false;
    i = j;
    return true;
}

// A reference without its sheet at `i`: A1, A1:B2, A:B, 1:3.
bool ReadRefBody(std::string_view s, size_t& i, RefText& r) {
    size_t j = i;
    int row1, col1, row2, col2;
    bool ar1, ac1, ar2, ac2;
    // The cell form comes first, then whole columns, then whole rows. Each attempt starts again
    // from `i`, which moves only once a form has been read completely.
    if (ReadCell(s, j, row1, col1, ar1, ac1)) {
        r.rect = Rect::Cell(row1, col1);
        r.absRow1 = r.absRow2 = ar1;
        r.absCol1 = r.absCol2 = ac1;
        r.single = true;
        size_t k = j;
        if (k < s.size() && s[k] == ':') {
            ++k;
            // When no cell follows the ":", as in A1:INDEX(B1:B9,2), the reference ends at A1 and
            // the ":" stays in the text, to become an operator for Parser::RangeOp.
            if (ReadCell(s, k, row2, col2, ar2, ac2)) {
                // The corners are put in order, so B3:A1 gives rows 1 to 3 and columns 1 to 2, the
                // same block as A1:B3.
                r.rect = {std::min(row1, row2), std::min(col1, col2), std::max(row1, row2),
                          std::max(col1, col2)};
                r.absRow2 = ar2;
                r.absCol2 = ac2;
                r.single = false;
                j = k;
            }
        }
        i = j;
        return true;
    }
    j = i;
    if (ReadColumn(s, j, col1, ac1) && j < s.size() && s[j] == ':') {
        size_t k = j + 1;
        if (ReadColumn(s, k, col2, ac2)) {
            // The block spans every row, and wholeColumns records how it was written, so that
            // FormatRef gives back "A:C" and not two corner cells.
            r.rect = {1, std::min(col1, col2), kMaxRows, std::max(col1, col2)};
            r.absCol1 = ac1;
            r.absCol2 = ac2;
            r.wholeColumns = true;
            r.single = false;
            i = k;
            return true;
        }
    }
    j = i;
    // A number alone is no reference. In "3+4" the ":" is lacking, so this gives false and
    // Tokenize reads the 3 as a number.
    if (ReadRowNumber(s, j, row1, ar1) && j < s.size() && s[j] == ':') {
        size_t k = j + 1;
        if (ReadRowNumber(s, k, row2, ar2)) {
            r.rect = {std::min(row1, row2), 1, std::max(row1, row2), kMaxColumns};
            r.absRow1 = ar1;
            r.absRow2 = ar2;
            r.wholeRows = true;
            r.single = false;
            i = k;
            return true;
        }
    }
    return false;
}

struct ErrorName {
    const char* text;
    runtime::ErrorValue value;
};
// Tokenize compares these with the text at "#", letter case ignored, and takes the first that
// fits. None is the beginning of another, so their order does not matter.
const ErrorName kErrors[] = {
    {"#NULL!", runtime::ErrorValue::Null}, {"#DIV/0!", runtime::ErrorValue::Div0},
    {"#VALUE!", runtime::ErrorValue::Value}, {"#REF!", runtime::ErrorValue::Ref},
    {"#NAME?", runtime::ErrorValue::Name}, {"#NUM!", runtime::ErrorValue::Num},
    {"#N/A", runtime::ErrorValue::NA},
};

}  // namespace

// Calls `move` for each reference in order of the text; an empty result leaves that reference as
// it is written. A text that cannot be cut into tokens comes back unchanged.
std::string RewriteReferences(const std::string& text,
                              const std::function<std::optional<RefText>(const RefText&)>& move) {
    std::string_view body = text;
    const bool eq = !body.empty() && body.front() == '=';
    // Token positions count from after the "=", so it is taken off here and put back at the start
    // of `out`.
    if (eq) body.remove_prefix(1);
    auto tokens = Tokenize(body);
    if (!tokens) return text;
    std::string out = eq ? "=" : "";
    size_t at = 0;
    for (const Token& t : *tokens) {
        // References inside string literals are part of a Text token, so "A1" between quotes is
        // never rewritten.
        if (t.kind != Token::Ref) continue;
        std::optional<RefText> moved = move(t.ref);
        if (!moved) continue;
        // `at` is the end of the last reference replaced; one left alone is copied later along
        // with its surroundings. With "=A1+ B2" and only B2 moving to B3, this appends "A1+ " with
        // its blank, then "B3".
        out.append(body.substr(at, t.begin - at));
        out += FormatRef(*moved);
        at = t.end;
    }
    out.append(body.substr(at));
    return out;
}

std::string FormatRef(const RefText& r) {
    std::string out;
    if (r.sheet) out = QuoteSheetName(*r.sheet) + "!";
    // The sheet stays in front, as in Sheet1!#REF!, which Tokenize reads back as a deleted
    // reference. Without a sheet the text reads back as a plain error constant.
    if (r.deleted) return out + "#REF!";
    auto cell = [](int row, int col, bool ar, bool ac) {
        return std::string(ac ? "$" : "") + ColumnLetters(col) + (ar ? "$" : "") + std::to_string(row);
    };
    if (r.wholeColumns)
        return out + (r.absCol1 ? "$" : "") + ColumnLetters(r.rect.column1) + ":" +
               (r.absCol2 ? "$" : "") + ColumnLetters(r.rect.column2);
    if (r.wholeRows)
        return out + (r.absRow1 ? "$" : "") + std::to_string(r.rect.row1) + ":" +
               (r.absRow2 ? "$" : "") + std::to_string(r.rect.row2);
    out += cell(r.rect.row1, r.rect.column1, r.absRow1, r.absCol1);
    if (!r.single) out += ":" + cell(r.rect.row2, r.rect.column2, r.absRow2, r.absCol2);
    return out;
}

// Gives nothing at the first character or literal it cannot read. Otherwise the last token is End,
// which lets Parser look at the current token without checking bounds.
std::optional<std::vector<Token>> Tokenize(std::string_view s) {
    std::vector<Token> out;
    size_t i = 0;
    bool spaced = false;
    // A blank between two references is the intersection operator (A1:A5 A5:A10).
    auto push = [&](Token&& t) {
        auto endsOperand = [](Token::Kind k) { return k == Token::Ref || k == Token::Name || k == Token::RParen; };
        auto startsOperand = [](Token::Kind k) {
            return k == Token::Ref || k == Token::Name || k == Token::LParen || k == Token::Function;
        };
        // The blank counts only between two operands. A function name is not the end of one, so
        // "SUM (A1)" gets no operator, and neither does "A1 + B1". The inserted token has no
        // width, so the positions of its neighbours still hold.
        if (spaced && !out.empty() && endsOperand(out.back().kind) && startsOperand(t.kind)) {
            Token op;
            op.kind = Token::Op;
            op.text = " ";
            op.begin = op.end = t.begin;
            out.push_back(std::move(op));
        }
        spaced = false;
        out.push_back(std::move(t));
    };
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++i;
            spaced = true;
            continue;
        }
        Token t;
        t.begin = i;
        // A reference, possibly sheet-qualified.
        {
            // References are tried before numbers and names, because "1:3" would otherwise begin
            // with a number and "A1" would be taken for a name.
            size_t j = i;
            std::optional<std::string> sheet;
            if (c == '\'') {
                std::string name;
                size_t k = i + 1;
                bool closed = false;
                while (k < s.size()) {
                    if (s[k] == '\'') {
                        // A doubled apostrophe stands for one inside the name: 'It''s'!A1 is on
                        // the sheet It's.
                        if (k + 1 < s.size() && s[k + 1] == '\'') {
                            name += '\'';
                            k += 2;
                            continue;
                        }
                        closed = true;
                        ++k;
                        break;
                    }
                    name += s[k++];
                }
                // An apostrophe starts nothing but a sheet name here, so without the closing one
                // and a "!" the whole text fails.
                if (!closed || k >= s.size() || s[k] != '!') return std::nullopt;
                sheet = name;
                j = k + 1;
            } else if (IsNameStart(c) || std::isdigit(c)) {
                // An unquoted sheet name may start with a digit, as in 3rd!A1. When no "!"
                // follows, `j` stays at `i` and the same characters are tried as a reference
                // without a sheet.
                size_t k = i + 1;
                while (k < s.size() && IsNameChar(static_cast<unsigned char>(s[k]))) ++k;
                if (k < s.size() && s[k] == '!' && k > i) {
                    sheet = std::string(s.substr(i, k - i));
                    j = k + 1;
                }
            }
            RefText r;
            r.sheet = sheet;
            size_t k = j;
            // `j` may equal the size of the text when nothing follows the "!"; compare allows that
            // position and simply finds no match.
            if (sheet && s.compare(j, 5, "#REF!") == 0) {
                r.deleted = true;
                k = j + 5;
            }
            if (r.deleted || ReadRefBody(s, k, r)) {
                t.kind = Token::Ref;
                t.ref = r;
                t.end = k;
                i = k;
                push(std::move(t));
                continue;
            }
            // Only a reference may follow a sheet name: Sheet1!Total, with a name behind the
            // sheet, fails the whole text.
            if (sheet) return std::nullopt;
        }
        if (std::isdigit(c) || (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            // Digits, one point, an exponent: what from_chars takes in general form.
            auto [p, ec] = std::from_chars(s.data() + i, s.data() + s.size(), t.number);
            // A number beyond the range of a double, such as 1e999, fails the text rather than
            // turning into infinity. A minus sign never gets here; it is an operator token of its
            // own.
            if (ec != std::errc()) return std::nullopt;
            i = size_t(p - s.data());
            t.kind = Token::Number;
        } else if (c == '"') {
            size_t k = i + 1;
            std::string text;
            bool closed = false;
            while (k < s.size()) {
                if (s[k] == '"') {
                    // A doubled quote stands for one: "a""b" gives the text a"b, and the outer
                    // quotes are dropped.
                    if (k + 1 < s.size() && s[k + 1] == '"') {
                        text += '"';
                        k += 2;
                        continue;
                    }
                    closed = true;
                    ++k;
                    break;
                }
                text += s[k++];
            }
            if (!closed) return std::nullopt;
            t.kind = Token::Text;
            t.text = std::move(text);
            i = k;
        } else if (c == '#') {
            bool found = false;
            for (const ErrorName& e : kErrors) {
                std::string_view et = e.text;
                if (s.size() - i >= et.size() && SameName(s.substr(i, et.size()), et)) {
                    t.kind = Token::Error;
                    t.error = e.value;
                    i += et.size();
                    found = true;
                    break;
                }
            }
            if (!found) return std::nullopt;
        } else if (IsNameStart(c)) {
            // The first character may be one that cannot follow it ("\\"): always taken.
            size_t k = i + 1;
            while (k < s.size() && IsNameChar(static_cast<unsigned char>(s[k]))) ++k;
            std::string word(s.substr(i, k - i));
            // Blanks may stand between a function's name and its parenthesis, so they are skipped
            // to decide the kind. `i` then goes only to the end of the word, and the parenthesis
            // becomes the next token. The test comes before the one for logicals, which makes
            // TRUE() a call and TRUE a constant.
            size_t n = k;
            while (n < s.size() && s[n] == ' ') ++n;
            if (n < s.size() && s[n] == '(') {
                t.kind = Token::Function;
                t.text = UpperAscii(word);
            } else if (SameName(word, "TRUE") || SameName(word, "FALSE")) {
                t.kind = Token::Bool;
                t.boolean = SameName(word, "TRUE");
            } else {
                t.kind = Token::Name;
                t.text = word;
            }
            i = k;
        } else {
            switch (c) {
                case '(': t.kind = Token::LParen; ++i; break;
                case ')': t.kind = Token::RParen; ++i; break;
                case ',': t.kind = Token::Comma; ++i; break;
                case ';': t.kind = Token::Semicolon; ++i; break;
                case '{': t.kind = Token::LBrace; ++i; break;
                case '}': t.kind = Token::RBrace; ++i; break;
                case '<':
                case '>':
                    t.kind = Token::Op;
                    // "<=", ">=" and "<>" are one token each; "><" stays two, which the parser
                    // then refuses for want of an operand between them.
                    if (i + 1 < s.size() && (s[i + 1] == '=' || (c == '<' && s[i + 1] == '>'))) {
                        t.text = std::string(s.substr(i, 2));
                        i += 2;
                    } else {
                        t.text = std::string(1, char(c));
                        ++i;
                    }
                    break;
                case '+': case '-': case '*': case '/': case '^': case '&': case '=': case '%':
                case ':':
                    t.kind = Token::Op;
                    t.text = std::string(1, char(c));
                    ++i;
                    break;
                default: return std::nullopt;
            }
        }
        t.end = i;
        push(std::move(t));
    }
    Token end;
    end.begin = end.end = s.size();
    out.push_back(end);
    return out;
}

namespace {

// Each binary level reads its operands from the next tighter one: comparison, "&", "+ -", "* /",
// "^", percent, sign, intersection, range, then single operands. The loops make equal operators
// group from the left and keep a long chain from recursing. A null from any level is passed
// straight up and ends the parse, wherever pos_ stands by then.
class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

    ExprPtr ParseAll() {
        ExprPtr e = Comparison();
        // Tokens left over mean that the text was not one expression: "1 2" reads the 1 and then
        // stops at the 2.
        if (!e || Peek().kind != Token::End) return nullptr;
        return e;
    }

private:
  // Counts one level of nesting for as long as it lives; past the host's limit the parse
  // fails rather than recursing further.
  struct Level {
      explicit Level(int& depth) : depth_(depth) { ++depth_; }
      ~Level() { --depth_; }
      // The level is counted before it is tested, so kMaxNesting levels are accepted and the next
      // one is refused. The destructor takes it back on the early returns too.
      bool TooDeep() const { return depth_ > kMaxNesting; }
      int& depth_;
  };

    // Stays within the tokens because they end with End and pos_ is only advanced past a token of
    // another kind.
    const Token& Peek() const { return t_[pos_]; }
    bool IsOp(const char* op) const { return Peek().kind == Token::Op && Peek().text == op; }

    // Made mutable so that ~Expr may take the children of a node it is the last owner of.
    static ExprPtr Make(Expr e) { return std::make_shared<Expr>(std::move(e)); }
    static ExprPtr Bin(Op op, ExprPtr a, ExprPtr b) {
        Expr e;
        e.kind = Expr::Binary;
        e.op = op;
        e.args = {std::move(a), std::move(b)};
        return Make(std::move(e));
    }
    // The comparison operator at the current token, or None.
    Op ComparisonAt() const {
        if (Peek().kind != Token::Op) return Op::None;
        const std::string& t = Peek().text;
        if (t == "=") return Op::Eq;
        if (t == "<>") return Op::Ne;
        if (t == "<") return Op::Lt;
        if (t == ">") return Op::Gt;
        if (t == "<=") return Op::Le;
        if (t == ">=") return Op::Ge;
        return Op::None;
    }

    ExprPtr Comparison() {
        ExprPtr left = Concat();
        while (left && ComparisonAt() != Op::None) {
            const Op op = ComparisonAt();
            ++pos_;
            ExprPtr right = Concat();
            if (!right) return nullptr;
            left = Bin(op, left, right);
        }
        return left;
    }
    ExprPtr Concat() {
        ExprPtr left = Additive();
        while (left && IsOp("&")) {
            ++pos_;
            ExprPtr right = Additive();
            if (!right) return nullptr;
            left = Bin(Op::Concat, left, right);
        }
        return left;
    }
    ExprPtr Additive() {
        ExprPtr left = Multiplicative();
        while (left && (IsOp("+") || IsOp("-"))) {
            const Op op = IsOp("+") ? Op::Add : Op::Sub;
            ++pos_;
            ExprPtr right = Multiplicative();
            if (!right) return nullptr;
            left = Bin(op, left, right);
        }
        return left;
    }
    ExprPtr Multiplicative() {
        ExprPtr left = Power();
        while (left && (IsOp("*") || IsOp("/"))) {
            const Op op = IsOp("*") ? Op::Mul : Op::Div;
            ++pos_;
            ExprPtr right = Power();
            if (!right) return nullptr;
            left = Bin(op, left, right);
        }
        return left;
    }
    // Groups from the left: 2^3^2 is (2^3)^2, that is 64. The operands come from below the sign
    // level, so 2^-1 needs no parentheses.
    ExprPtr Power() {
        ExprPtr left = PercentOp();
        while (left && IsOp("^")) {
            ++pos_;
            ExprPtr right = PercentOp();
            if (!right) return nullptr;
            left = Bin(Op::Pow, left, right);
        }
        return left;
    }
    // The sign is applied before the percent: -5% is (-5)%. Each further "%" wraps the node once
    // more.
    ExprPtr PercentOp() {
        ExprPtr e = UnaryOp();
        while (e && IsOp("%")) {
            ++pos_;
            Expr p;
            p.kind = Expr::Percent;
            p.args = {e};
            e = Make(std::move(p));
        }
        return e;
    }
    // Negation binds tighter than "^" in the host: -2^2 is 4. A run of signs is read in one
    // loop: "+" changes nothing, and since a third negation undoes the first, a run keeps at
    // most two (the pair still turns a text or a logical into a number).
    ExprPtr UnaryOp() {
        int minus = 0;
        for (; IsOp("-") || IsOp("+"); ++pos_) minus += IsOp("-");
        ExprPtr e = Intersect();
        if (!e || minus == 0) return e;
        // Three minus signs leave one node and four leave two. A run of plus signs alone returned
        // above without a node.
        for (int k = minus % 2 == 1 ? 1 : 2; k > 0; --k) {
            Expr u;
            u.kind = Expr::Unary;
            u.args = {e};
            e = Make(std::move(u));
        }
        return e;
    }
    // The reference operators bind tighter than negation: ":" (the smallest block holding
    // both sides, A1:B2:C3), then " " (the cells both sides share).
    ExprPtr Intersect() {
        ExprPtr left = RangeOp();
        while (left && IsOp(" ")) {
            ++pos_;
            ExprPtr right = RangeOp();
            if (!right) return nullptr;
            left = Bin(Op::Intersect, left, right);
        }
        return left;
    }
    // Tokenize has already joined a plain A1:B2 into one reference; this level handles what it
    // could not join, such as the second ":" of A1:B2:C3 or a range that ends in a function call.
    ExprPtr RangeOp() {
        ExprPtr left = Primary();
        while (left && IsOp(":")) {
            ++pos_;
            ExprPtr right = Primary();
            if (!right) return nullptr;
            left = Bin(Op::Range, left, right);
        }
        return left;
    }
    ExprPtr Primary() {
        const Token& t = Peek();
        Expr e;
        switch (t.kind) {
            case Token::Number: e.value = t.number; ++pos_; return Make(std::move(e));
            case Token::Text: e.value = t.text; ++pos_; return Make(std::move(e));
            case Token::Bool: e.value = t.boolean; ++pos_; return Make(std::move(e));
            case Token::Error: e.value = t.error; ++pos_; return Make(std::move(e));
            case Token::Ref:
                e.kind = Expr::Reference;
                e.ref = t.ref;
                ++pos_;
                return Make(std::move(e));
            case Token::Name:
                e.kind = Expr::Name;
                e.name = t.text;
                ++pos_;
                return Make(std::move(e));
            case Token::LParen: {
                // Inside parentheses "," is the union operator: SUM((A1,B2)) has one argument.
                Level level(depth_);
                if (level.TooDeep()) return nullptr;
                ++pos_;
                ExprPtr inner = Comparison();
                // Comparison stops at a comma without taking it, so this loop can read it as a
                // union while CallExpr reads it as the end of an argument.
                while (inner && Peek().kind == Token::Comma) {
                    ++pos_;
                    ExprPtr right = Comparison();
                    if (!right) return nullptr;
                    inner = Bin(Op::Union, inner, right);
                }
                if (!inner || Peek().kind != Token::RParen) return nullptr;
                ++pos_;
                // Parentheses leave no node of their own; the shape of the tree holds the
                // grouping.
                return inner;
            }
            case Token::Function: return CallExpr();
            case Token::LBrace: return ArrayExpr();
            // An operator or the end of the text where an operand is due, as after the "+" in
            // "1+", fails here.
            default: return nullptr;
        }
    }
    ExprPtr CallExpr() {
        Level level(depth_);
        if (level.TooDeep()) return nullptr;
        Expr e;
        e.kind = Expr::Call;
        e.name = t_[pos_++].text;
        // An unknown function is no parse error: the node keeps its name, and only the id is left
        // unset.
        if (const FunctionInfo* f = FindFunction(e.name)) e.function = f->id;
        if (Peek().kind != Token::LParen) return nullptr;
        ++pos_;
        // Empty parentheses must be caught before the loop, which would otherwise record one
        // missing argument for them.
        if (Peek().kind == Token::RParen) {
            ++pos_;
            return Make(std::move(e));
        }
        for (;;) {
            // An argument is missing when a comma or the closing parenthesis stands where it
            // should begin. IF(A1,,2) gets three arguments with the middle one missing, and F(,)
            // gets two missing ones.
            if (Peek().kind == Token::Comma || Peek().kind == Token::RParen) {
                Expr missing;
                missing.kind = Expr::Missing;
                e.args.push_back(Make(std::move(missing)));
            } else {
                ExprPtr arg = Comparison();
                if (!arg) return nullptr;
                e.args.push_back(arg);
            }
            if (Peek().kind == Token::Comma) {
                ++pos_;
                continue;
            }
            if (Peek().kind == Token::RParen) {
                ++pos_;
                return Make(std::move(e));
            }
            return nullptr;
        }
    }
    // {1,2,3;4,5,6}: constants only, "," between columns, ";" between rows.
    ExprPtr ArrayExpr() {
        ++pos_;
        // Starts with one row, so rows.back() and rows[0] exist from the beginning. "{}" fails in
        // the loop, since a constant must come first.
        std::vector<std::vector<runtime::Variant>> rows(1);
        for (;;) {
            bool negative = false;
            // One minus sign is allowed, and only before a number; signs are not folded as in
            // UnaryOp, so {--1} and {+1} are refused.
            if (IsOp("-")) {
                negative = true;
                ++pos_;
            }
            const Token& t = Peek();
            runtime::Variant v;
            if (t.kind == Token::Number) v = negative ? -t.number : t.number;
            else if (negative) return nullptr;
            else if (t.kind == Token::Text) v = t.text;
            else if (t.kind == Token::Bool) v = t.boolean;
            else if (t.kind == Token::Error) v = t.error;
            else return nullptr;
            ++pos_;
            rows.back().push_back(v);
            if (Peek().kind == Token::Comma) {
                ++pos_;
            } else if (Peek().kind == Token::Semicolon) {
                ++pos_;
                rows.emplace_back();
            } else if (Peek().kind == Token::RBrace) {
                ++pos_;
                break;
            } else {
                return nullptr;
            }
        }
        // All rows must be as long as the first: {1,2;3} has widths 2 and 1 and is refused.
        const size_t width = rows[0].size();
        for (const auto& r : rows)
            if (r.size() != width) return nullptr;
        runtime::Array a(int(rows.size()), int(width));
        // The array counts from 1 and `rows` from 0: in {1,2,3;4,5,6} the 6 is rows[1][2] and goes
        // to a(2,3).
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < width; ++c) a(int(r) + 1, int(c) + 1) = rows[r][c];
        Expr e;
        e.kind = Expr::ArrayConst;
        e.value = runtime::Variant(std::move(a));
        return Make(std::move(e));
    }

    std::vector<Token> t_;
    size_t pos_ = 0;
    int depth_ = 0;
};

}  // namespace

// Takes the tree apart in a loop. A long chain such as 1+1+1+... nests one level for each
// operator, and destroying it through the members alone would recurse as deep and could exhaust
// the stack. Here each node gives its children to `pending` first and is then destroyed with none
// left.
Expr::~Expr() {
    std::vector<std::shared_ptr<const Expr>> pending = std::move(args);
    while (!pending.empty()) {
        std::shared_ptr<const Expr> e = std::move(pending.back());
        pending.pop_back();
        // A count above one means that another owner still needs the node and its children; only
        // this reference is dropped.
        if (e.use_count() != 1) continue;
        // Every node is made by Make as a non-const Expr, so taking its children is allowed.
        auto& children = const_cast<Expr&>(*e).args;
        for (auto& child : children) pending.push_back(std::move(child));
        children.clear();
    }
}

bool IsReferenceOp(Op op) { return op == Op::Range || op == Op::Intersect || op == Op::Union; }

ExprPtr Parse(std::string_view text) {
    // The byte size is tested first because it costs nothing; the characters are counted only when
    // the bytes exceed the limit, since a text with multi-byte characters may still fit. A leading
    // "=" counts towards the length.
    if (text.size() > kMaxFormulaLength && size_t(runtime::Len(text)) > kMaxFormulaLength)
        return nullptr;
    // The "=" is optional, and only one is taken off: "==1" fails because an operator stands where
    // an operand is due.
    if (!text.empty() && text.front() == '=') text.remove_prefix(1);
    auto tokens = Tokenize(text);
    if (!tokens) return nullptr;
    return Parser(std::move(*tokens)).ParseAll();
}

}  // namespace calc

std::shared_ptr<FormulaData> MakeFormula(std::string text, std::optional<Rect> block) {
    auto f = std::make_shared<FormulaData>();
    // Parsing must come before the text is moved away on the next line. The tree holds its own
    // copies of names and texts, so it does not depend on that string afterwards.
    f->expr = calc::Parse(text);
    f->text = std::move(text);
    f->arrayBlock = block;
    return f;
}

}  // namespace host
