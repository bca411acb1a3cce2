#include "host/address.h"

#include <algorithm>

namespace host {

std::string ColumnLetters(int column) {
    std::string out;
    while (column > 0) {
        out += char('A' + (column - 1) % 26);
        column = (column - 1) / 26;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

namespace {
// Column letters are ASCII letters in any locale.
bool IsAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

int ColumnNumber(std::string_view letters) {
    if (letters.empty() || letters.size() > 3) return 0;
    int n = 0;
    for (char ch : letters) {
        if (!IsAlpha(ch)) return 0;
        n = n * 26 + ((ch & ~0x20) - 'A' + 1);
    }
    return n <= kMaxColumns ? n : 0;
}

namespace {

enum class RefKind { Cell, Row, Column };

struct Ref {
    RefKind kind;
    int row = 0, column = 0;
};

// One end of an area: $A$1, A1, $3, 3, $C, C.
std::optional<Ref> ParseRef(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && s[i] == '$') ++i;
    size_t lettersStart = i;
    while (i < s.size() && IsAlpha(s[i])) ++i;
    std::string_view letters = s.substr(lettersStart, i - lettersStart);
    if (i < s.size() && s[i] == '$') {
        if (letters.empty()) return std::nullopt;
        ++i;
    }
    size_t digitsStart = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    std::string_view digits = s.substr(digitsStart, i - digitsStart);
    if (i != s.size()) return std::nullopt;
    if (letters.empty() && digits.empty()) return std::nullopt;
    // A "$" straight before the digits with no letters is a row ("$3"); handled above by the
    // first optional "$".
    Ref ref{};
    if (!digits.empty()) {
        if (digits.size() > 5 || digits[0] == '0') return std::nullopt;
        ref.row = 0;
        for (char d : digits) ref.row = ref.row * 10 + (d - '0');
        if (ref.row < 1 || ref.row > kMaxRows) return std::nullopt;
    }
    if (!letters.empty()) {
        ref.column = ColumnNumber(letters);
        if (ref.column == 0) return std::nullopt;
    }
    ref.kind = letters.empty() ? RefKind::Row : digits.empty() ? RefKind::Column : RefKind::Cell;
    return ref;
}

std::optional<Rect> ParseArea(std::string_view s) {
    size_t colon = s.find(':');
    auto first = ParseRef(s.substr(0, colon));
    if (!first) return std::nullopt;
    if (colon == std::string_view::npos) {
        if (first->kind != RefKind::Cell) return std::nullopt;
        return Rect::Cell(first->row, first->column);
    }
    auto second = ParseRef(s.substr(colon + 1));
    if (!second || second->kind != first->kind) return std::nullopt;
    switch (first->kind) {
        case RefKind::Cell:
            return Rect{std::min(first->row, second->row), std::min(first->column, second->column),
                        std::max(first->row, second->row),
                        std::max(first->column, second->column)};
        case RefKind::Row:
            return Rect{std::min(first->row, second->row), 1, std::max(first->row, second->row),
                        kMaxColumns};
        case RefKind::Column:
            return Rect{1, std::min(first->column, second->column), kMaxRows,
                        std::max(first->column, second->column)};
    }
    return std::nullopt;
}

// Splits "'It''s'!A1" into the sheet name It's and A1; returns false on a malformed quote.
bool SplitSheet(std::string_view piece, std::optional<std::string>& sheet, std::string_view& rest) {
    if (!piece.empty() && piece[0] == '\'') {
        std::string name;
        size_t i = 1;
        for (;; ++i) {
            if (i >= piece.size()) return false;
            if (piece[i] == '\'') {
                if (i + 1 < piece.size() && piece[i + 1] == '\'') {
                    name += '\'';
                    ++i;
                    continue;
                }
                break;
            }
            name += piece[i];
        }
        if (i + 1 >= piece.size() || piece[i + 1] != '!') return false;
        sheet = name;
        rest = piece.substr(i + 2);
        return true;
    }
    size_t bang = piece.rfind('!');
    if (bang == std::string_view::npos) {
        sheet.reset();
        rest = piece;
        return true;
    }
    if (bang == 0) return false;
    sheet = std::string(piece.substr(0, bang));
    rest = piece.substr(bang + 1);
    return true;
}

// Splits on `separator` where it stands outside quotes; empty pieces are kept.
std::vector<std::string_view> SplitOutsideQuotes(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\'') quoted = !quoted;
        if (text[i] == separator && !quoted) {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

}  // namespace

namespace {
// No comma, space, quote or "!": one area on no named sheet, if anything.
bool IsPlain(std::string_view text) {
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return c == ',' || c == ' ' || c == '\'' || c == '!'; });
}
}  // namespace

std::optional<Rect> ParsePlainArea(std::string_view text) {
    if (text.empty() || !IsPlain(text)) return std::nullopt;
    return ParseArea(text);
}

std::optional<ParsedAddress> ParseAddress(std::string_view text) {
    ParsedAddress out;
    if (IsPlain(text)) {
        // The commonest address, one area on the active sheet ("A1", "B2:C9"): nothing to split.
        auto ref = ParsePlainArea(text);
        if (!ref) return std::nullopt;
        out.areas.push_back(*ref);
        return out;
    }
    bool first = true;
    // Commas join areas; a space between references is their intersection and binds tighter
    // ("A1:B5 B2:C3,D4" is B2:B3 and D4).
    for (std::string_view piece : SplitOutsideQuotes(text, ',')) {
        std::optional<Rect> area;
        bool any = false;
        for (std::string_view operand : SplitOutsideQuotes(piece, ' ')) {
            if (operand.empty()) continue;
            std::optional<std::string> sheet;
            std::string_view rest;
            if (!SplitSheet(operand, sheet, rest)) return std::nullopt;
            if (first) {
                out.sheet = sheet;
            } else if (sheet && sheet != out.sheet) {
                return std::nullopt;  // areas on different sheets make no range
            }
            first = false;
            auto ref = ParseArea(rest);
            if (!ref) return std::nullopt;
            area = any ? Intersection(*area, *ref) : ref;
            if (!area) return std::nullopt;  // references that do not meet name no cells
            any = true;
        }
        if (!any) return std::nullopt;
        out.areas.push_back(*area);
    }
    return out;
}

std::string FormatArea(const Rect& a, bool rowAbsolute, bool columnAbsolute) {
    const char* rowMark = rowAbsolute ? "$" : "";
    const char* colMark = columnAbsolute ? "$" : "";
    if (a.IsWholeRows()) {
        return rowMark + std::to_string(a.row1) + ":" + rowMark + std::to_string(a.row2);
    }
    if (a.IsWholeColumns()) {
        return colMark + ColumnLetters(a.column1) + ":" + colMark + ColumnLetters(a.column2);
    }
    std::string first = colMark + ColumnLetters(a.column1) + rowMark + std::to_string(a.row1);
    if (a.row1 == a.row2 && a.column1 == a.column2) return first;
    return first + ":" + colMark + ColumnLetters(a.column2) + rowMark + std::to_string(a.row2);
}

std::string QuoteSheetName(std::string_view name) {
    bool plain = !name.empty() && !IsDigit(name[0]);
    for (char c : name) {
        // Letters of other scripts (stored as bytes above 0x7F) need no quotes.
        bool letter = IsAlpha(c) || static_cast<unsigned char>(c) >= 0x80;
        if (!(letter || IsDigit(c) || c == '_' || c == '.')) plain = false;
    }
    if (plain && ParseArea(name)) plain = false;  // a name such as A1 must be quoted
    if (plain) return std::string(name);
    std::string out = "'";
    for (char c : name) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

}  // namespace host
