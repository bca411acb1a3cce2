#pragma once
// The formula language in A1 syntax: tokens (kept with their place in the text, so that
// references can be rewritten in place when rows and columns move), the parsed tree, and
// the formula a cell holds.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/geometry.h"
#include "runtime/variant.h"

namespace host {

namespace calc {

// A reference as written: an optional sheet, one cell or a block, whole rows or columns.
struct RefText {
    std::optional<std::string> sheet;
    Rect rect;
    bool absRow1 = false, absCol1 = false, absRow2 = false, absCol2 = false;
    bool wholeRows = false, wholeColumns = false;
    bool single = true;  // one cell written without ":"
    bool deleted = false;  // #REF!
};

// The text of a reference, "$" where written, the sheet quoted when it needs it.
std::string FormatRef(const RefText& ref);

struct Token {
    enum Kind { Number, Text, Bool, Error, Ref, Name, Function, Op, LParen, RParen, Comma,
                Semicolon, LBrace, RBrace, End };
    Kind kind = End;
    size_t begin = 0, end = 0;  // its bytes in the formula text
    double number = 0;
    std::string text;  // text value, name, function name (upper case), operator
    RefText ref;
    bool boolean = false;
    runtime::ErrorValue error = runtime::ErrorValue::Value;
};

// Tokens of a formula text without its leading "="; nothing on a lexical error.
std::optional<std::vector<Token>> Tokenize(std::string_view text);

// The formula text with every reference for which move(ref) gives a new one written anew;
// the rest stays as typed. A text that does not tokenize comes back unchanged.
std::string RewriteReferences(const std::string& text,
                              const std::function<std::optional<RefText>(const RefText&)>& move);

// The operators of the formula language. Range, Intersect and Union (":", " ", "," inside
// parentheses) work on references; the others on values.
enum class Op : uint8_t {
    None,
    Add,
    Sub,
    Mul,
    Div,
    Pow,
    Concat,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    Range,
    Intersect,
    Union
};

bool IsReferenceOp(Op op);

// The worksheet functions the engine knows; a name outside the table is Unknown (#NAME?).
enum class FunctionId : uint8_t {
    Unknown,
    If,
    Date,
    Year,
    Month,
    Day,
    Weekday,
    Today,
    Now,
    Text,
    Len,
    Not,
    And,
    Or,
    Sum,
    CountA,
    CountIf
};

struct Expr {
    enum Kind { Constant, Reference, Name, Unary, Percent, Binary, Call, ArrayConst, Missing };
    Kind kind = Constant;
    runtime::Variant value;  // Constant; ArrayConst holds an Array
    RefText ref;
    std::string name;                           // Name, Call (upper case)
    Op op = Op::None;                           // Binary
    FunctionId function = FunctionId::Unknown;  // Call, resolved when parsed
    std::vector<std::shared_ptr<const Expr>> args;

    Expr() = default;
    Expr(const Expr&) = default;
    Expr(Expr&&) = default;
    Expr& operator=(const Expr&) = default;
    Expr& operator=(Expr&&) = default;
    // Lets go of a deep tree (1+1+...+1, 1%%%...) in a loop rather than one call per level.
    ~Expr();
};
using ExprPtr = std::shared_ptr<const Expr>;

// The host's own limits on what a formula may hold: longer or deeper texts are refused as
// the host refuses them, rather than exhausting the stack.
inline constexpr size_t kMaxFormulaLength = 8192;  // characters, "=" included
inline constexpr int kMaxNesting = 64;             // parentheses, function calls, arrays

// The tree of a formula text (with or without "="); nothing on a syntax error or beyond the
// limits above.
ExprPtr Parse(std::string_view text);

}  // namespace calc

// A cell's formula. Immutable once made: a change makes a new one, so sheet copies may
// share it. Every cell of an array block holds the same FormulaData.
struct FormulaData {
    std::string text;               // "=..." as entered (names and functions kept as typed)
    calc::ExprPtr expr;             // null when the text does not parse: the cell shows #NAME?
    std::optional<Rect> arrayBlock; // the block of an array formula
};

std::shared_ptr<FormulaData> MakeFormula(std::string text, std::optional<Rect> block = {});

}  // namespace host
