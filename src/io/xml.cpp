#include "io/xml.h"

#include <expat.h>

#include <exception>

namespace io::xml {
namespace {

std::string_view Local(const char* name) {
    std::string_view n(name);
    const size_t colon = n.find(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

struct Context {
    Handler& h;
    XML_Parser parser;
    int depth = 0;
    Attributes attrs;
    std::exception_ptr failure;  // what a handler raised; it may not cross the C parser
};

template <class F>
void Guarded(Context& c, F&& f) {
    if (c.failure) return;
    try {
        f();
    } catch (...) {
        c.failure = std::current_exception();
        XML_StopParser(c.parser, XML_FALSE);
    }
}

void XMLCALL OnStart(void* data, const char* name, const char** atts) {
    auto& c = *static_cast<Context*>(data);
    c.attrs.clear();
    for (int i = 0; atts[i]; i += 2)
        c.attrs.emplace_back(Local(atts[i]), std::string_view(atts[i + 1]));
    ++c.depth;
    c.h.tagBegin = size_t(XML_GetCurrentByteIndex(c.parser));
    c.h.tagLength = size_t(XML_GetCurrentByteCount(c.parser));
    Guarded(c, [&] { c.h.Start(Local(name), c.attrs, c.depth); });
}

void XMLCALL OnEnd(void* data, const char* name) {
    auto& c = *static_cast<Context*>(data);
    c.h.tagBegin = size_t(XML_GetCurrentByteIndex(c.parser));
    c.h.tagLength = size_t(XML_GetCurrentByteCount(c.parser));
    Guarded(c, [&] { c.h.End(Local(name), c.depth); });
    --c.depth;
}

void XMLCALL OnText(void* data, const char* s, int len) {
    auto& c = *static_cast<Context*>(data);
    Guarded(c, [&] { c.h.Text(std::string_view(s, size_t(len))); });
}

// Workbook parts never need a document type declaration; refusing one keeps entity
// expansion (and its blow-up) out.
void XMLCALL OnDoctype(void* data, const char*, const char*, const char*, int) {
    XML_StopParser(static_cast<Context*>(data)->parser, XML_FALSE);
}

}  // namespace

std::string_view Attr(const Attributes& attrs, std::string_view name, std::string_view fallback) {
    for (const auto& [k, v] : attrs)
        if (k == name) return v;
    return fallback;
}

bool Parse(std::string_view doc, Handler& h, std::string* error) {
    XML_Parser p = XML_ParserCreate("UTF-8");
    Context c{h, p, 0, {}, nullptr};
    XML_SetUserData(p, &c);
    XML_SetElementHandler(p, OnStart, OnEnd);
    XML_SetCharacterDataHandler(p, OnText);
    XML_SetStartDoctypeDeclHandler(p, OnDoctype);
    bool ok = true;
    // Fed in slices: expat takes an int length.
    constexpr size_t kSlice = size_t(1) << 30;
    for (size_t at = 0; ok && at <= doc.size(); at += kSlice) {
        const size_t n = std::min(kSlice, doc.size() - at);
        const bool last = at + n >= doc.size();
        ok = XML_Parse(p, doc.data() + at, int(n), last) == XML_STATUS_OK;
        if (last) break;
    }
    if (!ok && error) *error = XML_ErrorString(XML_GetErrorCode(p));
    XML_ParserFree(p);
    if (c.failure) std::rethrow_exception(c.failure);
    return ok;
}

std::string_view Node::Get(std::string_view attr, std::string_view fallback) const {
    for (const auto& [k, v] : attrs)
        if (k == attr) return v;
    return fallback;
}

bool Node::Has(std::string_view attr) const {
    for (const auto& kv : attrs)
        if (kv.first == attr) return true;
    return false;
}

const Node* Node::Child(std::string_view n) const {
    for (const auto& c : children)
        if (c->name == n) return c.get();
    return nullptr;
}

std::vector<const Node*> Node::Children(std::string_view n) const {
    std::vector<const Node*> out;
    for (const auto& c : children)
        if (c->name == n) out.push_back(c.get());
    return out;
}

std::string Node::AllText() const {
    std::string out = text;
    for (const auto& c : children) {
        // Phonetic guides (rPh) are not part of the cell's text.
        if (c->name == "rPh" || c->name == "phoneticPr") continue;
        out += c->AllText();
    }
    return out;
}

namespace {
struct TreeBuilder : Handler {
    std::unique_ptr<Node> root;
    std::vector<Node*> stack;
    void Start(std::string_view name, const Attributes& attrs, int) override {
        auto n = std::make_unique<Node>();
        n->name = std::string(name);
        for (const auto& [k, v] : attrs) n->attrs.emplace_back(std::string(k), std::string(v));
        Node* raw = n.get();
        if (stack.empty())
            root = std::move(n);
        else
            stack.back()->children.push_back(std::move(n));
        stack.push_back(raw);
    }
    void End(std::string_view, int) override { stack.pop_back(); }
    void Text(std::string_view t) override {
        if (!stack.empty()) stack.back()->text += t;
    }
};

struct SpanContext {
    XML_Parser parser;
    Layout layout;
    int depth = 0;
    size_t startBegin = 0, startCount = 0;
};

void XMLCALL SpanStart(void* data, const char* name, const char**) {
    auto& c = *static_cast<SpanContext*>(data);
    ++c.depth;
    const size_t at = size_t(XML_GetCurrentByteIndex(c.parser));
    const size_t count = size_t(XML_GetCurrentByteCount(c.parser));
    if (c.depth == 1) c.layout.contentBegin = at + count;
    if (c.depth == 2) {
        c.layout.children.push_back({std::string(Local(name)), at, at + count});
        c.startBegin = at;
        c.startCount = count;
    }
}

void XMLCALL SpanEnd(void* data, const char*) {
    auto& c = *static_cast<SpanContext*>(data);
    const size_t at = size_t(XML_GetCurrentByteIndex(c.parser));
    const size_t count = size_t(XML_GetCurrentByteCount(c.parser));
    if (c.depth == 2) {
        // An empty-element tag reports its end with no bytes of its own.
        c.layout.children.back().end = count == 0 ? c.startBegin + c.startCount : at + count;
    }
    if (c.depth == 1) c.layout.contentEnd = count == 0 ? c.layout.contentBegin : at;
    --c.depth;
}

void XMLCALL SpanDoctype(void* data, const char*, const char*, const char*, int) {
    XML_StopParser(static_cast<SpanContext*>(data)->parser, XML_FALSE);
}
}  // namespace

std::unique_ptr<Node> ParseTree(std::string_view doc) {
    TreeBuilder b;
    if (!Parse(doc, b) || !b.root) return nullptr;
    return std::move(b.root);
}

std::string Write(const Node& e) {
    std::string out = "<" + e.name;
    for (const auto& [k, v] : e.attrs) out += " " + k + "=\"" + Escaped(v) + "\"";
    if (e.children.empty() && e.text.empty()) return out + "/>";
    out += ">" + Escaped(e.text);
    for (const auto& c : e.children) out += Write(*c);
    return out + "</" + e.name + ">";
}

Layout ChildSpans(std::string_view doc) {
    XML_Parser p = XML_ParserCreate("UTF-8");
    SpanContext c{p, {}, 0, 0, 0};
    XML_SetUserData(p, &c);
    XML_SetElementHandler(p, SpanStart, SpanEnd);
    XML_SetStartDoctypeDeclHandler(p, SpanDoctype);
    c.layout.ok = doc.size() < (size_t(1) << 31) &&
                  XML_Parse(p, doc.data(), int(doc.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(p);
    return std::move(c.layout);
}

void AppendEscaped(std::string& out, std::string_view text) {
    for (char ch : text) {
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\r':
                out += "&#13;";
                break;
            case '\t':
                out += "&#9;";
                break;
            case '\n':
                out += "&#10;";
                break;
            default:
                // Control characters are not allowed in XML 1.0; the file format spells them out.
                if (static_cast<unsigned char>(ch) < 0x20) {
                    static const char* hex = "0123456789ABCDEF";
                    out += "_x00";
                    out += hex[(ch >> 4) & 0xF];
                    out += hex[ch & 0xF];
                    out += '_';
                } else {
                    out += ch;
                }
        }
    }
}

std::string Escaped(std::string_view text) {
    std::string out;
    AppendEscaped(out, text);
    return out;
}

}  // namespace io::xml
