#pragma once
// XML for workbook parts, on expat's SAX parser: a streaming reader (for sheet data), a small
// tree for the short parts, the byte spans of a root's children (so a writer can keep every
// element it does not regenerate byte for byte), and escaping for writers. Element and
// attribute names are given without their namespace prefix.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace io::xml {

using Attributes = std::vector<std::pair<std::string_view, std::string_view>>;

// The value of attribute `name`, or `fallback`.
std::string_view Attr(const Attributes& attrs, std::string_view name,
                      std::string_view fallback = {});

struct Handler {
    virtual ~Handler() = default;
    // Where the tag being reported lies in the document: its first byte and its length (0 for
    // the end of an empty-element tag).
    size_t tagBegin = 0, tagLength = 0;
    virtual void Start(std::string_view name, const Attributes& attrs, int depth) = 0;
    virtual void End(std::string_view name, int depth) = 0;
    virtual void Text(std::string_view text) { (void)text; }
};

// Parses `doc`, calling `h`; false (with `error` set) for a document that is not well formed.
bool Parse(std::string_view doc, Handler& h, std::string* error = nullptr);

// How far ParseSplit divides a document: into at most `pieces` (0: one per core, up to 16),
// each of at least `minPieceBytes`.
struct Split {
    size_t pieces = 0;
    size_t minPieceBytes = size_t(2) << 20;
};
// What ParseSplit uses when given no Split; tests change it to read a part both ways.
Split& DefaultSplit();

// Parses `doc` as Parse does, with the same calls to `h` in the same order, the same result
// and the same error (text may come in other slices), but reads the content of the root's
// child `container` on several threads when the document is large: it is cut before start
// tags of its child `item`, each piece is parsed on its own thread into a record of its calls,
// and the records are played to `h` in order on the calling thread once every piece has
// parsed. A piece that does not parse (a cut that was not between two children of the
// container, or a document that is not well formed) makes it parse the whole document once
// more as Parse does, so what `h` sees never depends on where the cuts fell.
bool ParseSplit(std::string_view doc, Handler& h, std::string_view container, std::string_view item,
                std::string* error = nullptr);
bool ParseSplit(std::string_view doc, Handler& h, std::string_view container, std::string_view item,
                std::string* error, const Split& split);

// A small tree, for parts that are short.
struct Node {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attrs;
    std::vector<std::unique_ptr<Node>> children;
    std::string text;  // the text directly inside

    std::string_view Get(std::string_view attr, std::string_view fallback = {}) const;
    bool Has(std::string_view attr) const;
    const Node* Child(std::string_view name) const;
    std::vector<const Node*> Children(std::string_view name) const;
    // The text of this element and every element inside it, in order (a rich text's runs).
    std::string AllText() const;
};
// Null for a document that is not well formed.
std::unique_ptr<Node> ParseTree(std::string_view doc);
// The tree as XML text (names as the tree holds them).
std::string Write(const Node& node);

// The byte spans of the root element's children, in order: where each starts and ends (end
// past its last byte), and where the root's content begins and ends.
struct Span {
    std::string name;
    size_t begin = 0, end = 0;
};
struct Layout {
    std::vector<Span> children;
    size_t contentBegin = 0, contentEnd = 0;  // after the root's start tag, before its end tag
    bool ok = false;
};
Layout ChildSpans(std::string_view doc);

// Text escaped for element content and attribute values.
void AppendEscaped(std::string& out, std::string_view text);
std::string Escaped(std::string_view text);

}  // namespace io::xml
