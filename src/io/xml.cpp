/*
 * Drives expat and turns its C callbacks into calls on a Handler, either directly (Parse) or by
 * way of byte records made by several parsers at once (ParseSplit). Each parser carries a context
 * struct as user data, which the callbacks cast back and use to track depth. ParseSplit finds the
 * first item, cuts the text before later ones, records the pieces on threads and plays the records
 * in order; until then the handler has seen nothing, so falling back to Parse stays possible.
 * ParseTree is a Handler run by Parse, while ChildSpans drives a parser of its own.
 */
#include "io/xml.h"

#include <expat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>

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
    // Expat may still deliver a few callbacks after XML_StopParser. This keeps them from a handler
    // that has already thrown, and keeps the first exception from being overwritten.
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
    // The vector is reused for each tag to keep its capacity. Its views point into expat's memory
    // and hold only during the callback, so a handler must copy what it keeps.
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
    // Lowered only after End, so an element's Start and End report the same depth, with the root
    // at 1.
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
    // Because of the <= an empty document still gets one final call, in which expat reports the
    // missing root. A document of 2^30 + 5 bytes goes in as 2^30 bytes, then 5 with last set; one
    // of exactly 2^30 is already last in the first round.
    for (size_t at = 0; ok && at <= doc.size(); at += kSlice) {
        const size_t n = std::min(kSlice, doc.size() - at);
        const bool last = at + n >= doc.size();
        ok = XML_Parse(p, doc.data() + at, int(n), last) == XML_STATUS_OK;
        if (last) break;
    }
    if (!ok && error) *error = XML_ErrorString(XML_GetErrorCode(p));
    XML_ParserFree(p);
    // Rethrown only after the parser is freed, which would otherwise leak.
    if (c.failure) std::rethrow_exception(c.failure);
    return ok;
}

namespace {

// Where the container's items begin: the root's and the container's start tags and names as
// written, and the first item's start tag, found by parsing no further than it.
struct Frame {
    XML_Parser parser = nullptr;
    std::string_view doc, container, item;
    int depth = 0;
    bool inContainer = false;
    // Kept with their prefix, because the search for items and the suffix's closing tags must
    // match the names as written.
    std::string rootName, containerName, itemName;
    std::string_view rootTag, containerTag;
    size_t first = std::string_view::npos;
};

void XMLCALL FrameStart(void* data, const char* name, const char**) {
    auto& f = *static_cast<Frame*>(data);
    ++f.depth;
    const size_t at = size_t(XML_GetCurrentByteIndex(f.parser));
    const size_t count = size_t(XML_GetCurrentByteCount(f.parser));
    if (f.depth == 1) {
        f.rootName = name;
        f.rootTag = f.doc.substr(at, count);
    } else if (f.depth == 2) {
        f.inContainer = Local(name) == f.container;
        if (f.inContainer) {
            f.containerName = name;
            f.containerTag = f.doc.substr(at, count);
        }
    } else if (f.depth == 3 && f.inContainer && Local(name) == f.item) {
        f.itemName = name;
        // A set position is what tells ParseSplit that the frame was found: the stop makes
        // XML_Parse return an error, just as a malformed document does.
        f.first = at;
        XML_StopParser(f.parser, XML_FALSE);
    }
}

void XMLCALL FrameEnd(void* data, const char*) {
    auto& f = *static_cast<Frame*>(data);
    if (f.depth == 2) f.inContainer = false;
    --f.depth;
}

void XMLCALL FrameDoctype(void* data, const char*, const char*, const char*, int) {
    XML_StopParser(static_cast<Frame*>(data)->parser, XML_FALSE);
}

// The calls a piece makes, as bytes: a kind ('S', 'E', 'T'), then numbers as base-128
// varints (the tag's place as the change from the last one, zigzagged) and strings as their
// length and bytes.
char* PutNumber(char* out, uint64_t v) {
    // The low seven bits go first, with the top bit set while more follow: 300 becomes the bytes
    // AC 02, and values below 128 take one byte.
    while (v >= 0x80) {
        *out++ = char(v | 0x80);
        v >>= 7;
    }
    *out++ = char(v);
    return out;
}

void PutNumber(std::string& out, uint64_t v) {
    char bytes[10];
    out.append(bytes, size_t(PutNumber(bytes, v) - bytes));
}

void PutString(std::string& out, std::string_view s) {
    PutNumber(out, s.size());
    out.append(s);
}

// Each thread's own, on cache lines of its own: the counts change at every tag.
struct alignas(64) Recorder {
    XML_Parser parser = nullptr;
    std::string out;
    size_t from = 0, to = 0;  // the piece's own bytes, as the parser counts them
    size_t place = 0;         // where they start in the document
    bool last = false;
    // Counts the prefix's two start tags too, so an item in a later piece is recorded at depth 3,
    // as in the whole document.
    int depth = 0;
    int64_t lastTag = 0;
    bool failed = false;

    // False for the tags of the prefix and suffix wrapped around the piece: the prefix comes
    // before its bytes, and the suffix closes the container and the root after them, where
    // the piece's own elements (inside the container) are deeper.
    bool Own(size_t at, int d) const { return at >= from && (last || at < to || d > 2); }
    void PutTag(char kind, size_t at, std::string_view name) {
        // One byte of kind and four numbers of at most ten bytes make 41. The name has no such
        // bound and is appended separately.
        char bytes[48];
        char* p = bytes;
        *p++ = kind;
        p = PutNumber(p, uint64_t(depth));
        // Moves the offset from the wrapped text to the document: with a prefix of 20 bytes and a
        // piece starting at 5000, a tag the parser sees at 50 lies at 5030.
        const int64_t tag = int64_t(at - from + place);
        const int64_t delta = tag - lastTag;
        lastTag = tag;
        // Zigzag keeps small changes of either sign short: 5 is written as 10, and -3 as 5.
        p = PutNumber(p, (uint64_t(delta) << 1) ^ uint64_t(delta >> 63));
        p = PutNumber(p, uint64_t(XML_GetCurrentByteCount(parser)));
        p = PutNumber(p, name.size());
        out.append(bytes, size_t(p - bytes));
        out.append(name);
    }
};

template <class F>
void Recording(Recorder& r, F&& f) {
    // Like Guarded, but a flag is enough, since a failed piece is parsed again on the calling
    // thread. An exception leaving a thread's function would end the program.
    if (r.failed) return;
    try {
        f();
    } catch (...) {
        r.failed = true;
        XML_StopParser(r.parser, XML_FALSE);
    }
}

void XMLCALL RecordStart(void* data, const char* name, const char** atts) {
    auto& r = *static_cast<Recorder*>(data);
    // Raised before the Own test, and lowered in RecordEnd whatever that test says, so the
    // wrapping tags count towards the depth without being recorded.
    ++r.depth;
    const size_t at = size_t(XML_GetCurrentByteIndex(r.parser));
    if (!r.Own(at, r.depth)) return;
    Recording(r, [&] {
        r.PutTag('S', at, Local(name));
        size_t n = 0;
        while (atts[n]) n += 2;
        PutNumber(r.out, n / 2);
        for (size_t i = 0; i < n; i += 2) {
            PutString(r.out, Local(atts[i]));
            PutString(r.out, atts[i + 1]);
        }
    });
}

void XMLCALL RecordEnd(void* data, const char* name) {
    auto& r = *static_cast<Recorder*>(data);
    const size_t at = size_t(XML_GetCurrentByteIndex(r.parser));
    if (r.Own(at, r.depth)) Recording(r, [&] { r.PutTag('E', at, Local(name)); });
    --r.depth;
}

void XMLCALL RecordText(void* data, const char* s, int len) {
    auto& r = *static_cast<Recorder*>(data);
    // Needs no Own test: the prefix holds just start tags and the suffix just end tags, so neither
    // produces text.
    Recording(r, [&] {
        r.out += 'T';
        PutString(r.out, std::string_view(s, size_t(len)));
    });
}

void XMLCALL RecordDoctype(void* data, const char*, const char*, const char*, int) {
    auto& r = *static_cast<Recorder*>(data);
    r.failed = true;
    XML_StopParser(r.parser, XML_FALSE);
}

// Parses `prefix`, `own` and `suffix` as one document, recording the calls of `own`'s bytes.
void Record(Recorder& r, std::string_view prefix, std::string_view own, std::string_view suffix) {
    XML_Parser p = XML_ParserCreate("UTF-8");
    if (!p) {
        r.failed = true;
        return;
    }
    r.parser = p;
    r.from = prefix.size();
    r.to = r.from + own.size();
    XML_SetUserData(p, &r);
    XML_SetElementHandler(p, RecordStart, RecordEnd);
    XML_SetCharacterDataHandler(p, RecordText);
    XML_SetStartDoctypeDeclHandler(p, RecordDoctype);
    try {
        r.out.reserve(own.size() + own.size() / 2);
    } catch (...) {
        r.failed = true;
    }
    const std::string_view feeds[] = {prefix, own, suffix};
    for (size_t i = 0; i < 3 && !r.failed; ++i) {
        const bool final = i == 2;
        // An empty prefix or piece can be skipped, but the last call is made even with no bytes,
        // because the final flag is what makes expat check that every element was closed.
        if (!final && feeds[i].empty()) continue;
        if (XML_Parse(p, feeds[i].data(), int(feeds[i].size()), final) != XML_STATUS_OK)
            r.failed = true;
    }
    XML_ParserFree(p);
}

// Undoes PutNumber: AC 02 gives 0x2C + (2 << 7) = 300. The record's end is not checked, so fields
// must be taken from a complete record in the order they were put.
uint64_t TakeNumber(std::string_view rec, size_t& at) {
    uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
        const auto b = uint8_t(rec[at++]);
        v |= uint64_t(b & 0x7F) << shift;
        if (b < 0x80) return v;
    }
}

std::string_view TakeString(std::string_view rec, size_t& at) {
    const size_t n = size_t(TakeNumber(rec, at));
    const std::string_view s = rec.substr(at, n);
    at += n;
    return s;
}

// Runs on the caller's thread with no C code in between, so what a handler throws goes straight to
// ParseSplit's caller. The attribute vector is passed in so that its capacity serves every record.
void Play(std::string_view rec, Handler& h, Attributes& attrs) {
    size_t at = 0;
    int64_t tag = 0;
    while (at < rec.size()) {
        const char kind = rec[at++];
        if (kind == 'T') {
            h.Text(TakeString(rec, at));
            continue;
        }
        const int depth = int(TakeNumber(rec, at));
        const uint64_t zig = TakeNumber(rec, at);
        tag += int64_t(zig >> 1) ^ -int64_t(zig & 1);
        h.tagBegin = size_t(tag);
        h.tagLength = size_t(TakeNumber(rec, at));
        const std::string_view name = TakeString(rec, at);
        if (kind == 'E') {
            h.End(name, depth);
            continue;
        }
        attrs.clear();
        for (size_t n = size_t(TakeNumber(rec, at)); n > 0; --n) {
            // Taken in a statement of its own: as two arguments of one call, name and value could
            // be read in either order.
            const std::string_view k = TakeString(rec, at);
            attrs.emplace_back(k, TakeString(rec, at));
        }
        h.Start(name, attrs, depth);
    }
}

}  // namespace

Split& DefaultSplit() {
    static Split split;
    return split;
}

bool ParseSplit(std::string_view doc, Handler& h, std::string_view container, std::string_view item,
                std::string* error) {
    return ParseSplit(doc, h, container, item, error, DefaultSplit());
}

bool ParseSplit(std::string_view doc, Handler& h, std::string_view container, std::string_view item,
                std::string* error, const Split& split) {
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    size_t most = split.pieces ? split.pieces : std::min<size_t>(cores, 16);
    // A document of 10 MiB with pieces of at least 2 MiB gives at most 5. A minimum of 0 counts as
    // 1, to avoid dividing by zero.
    most = std::min(most, doc.size() / std::max<size_t>(split.minPieceBytes, 1));
    // One piece gains nothing over Parse, and from 2^31 bytes on a length may not fit expat's int.
    if (most < 2 || doc.size() >= (size_t(1) << 31)) return Parse(doc, h, error);

    Frame f;
    f.doc = doc;
    f.container = container;
    f.item = item;
    f.parser = XML_ParserCreate("UTF-8");
    if (!f.parser) return Parse(doc, h, error);
    XML_SetUserData(f.parser, &f);
    XML_SetElementHandler(f.parser, FrameStart, FrameEnd);
    XML_SetStartDoctypeDeclHandler(f.parser, FrameDoctype);
    // Fed in slices, so that stopping leaves little for expat to keep.
    constexpr size_t kSlice = size_t(1) << 16;
    for (size_t at = 0; at < doc.size() && f.first == std::string_view::npos; at += kSlice)
        if (XML_Parse(f.parser, doc.data() + at, int(std::min(kSlice, doc.size() - at)),
                      XML_FALSE) != XML_STATUS_OK)
            break;
    XML_ParserFree(f.parser);
    // No item was found, be it for a document type, a malformed start or an empty container. Parse
    // then settles the result and the error.
    if (f.first == std::string_view::npos) return Parse(doc, h, error);

    // Cuts before item start tags spread evenly over the rest of the document.
    std::vector<size_t> cuts{0};
    const std::string open = "<" + f.itemName;
    const size_t rest = doc.size() - f.first;
    for (size_t k = 1; k < most; ++k) {
        // With the first item at 1000 in a document of 9000 bytes and four pieces, the searches
        // begin at 3000, 5000 and 7000. Starting past the last cut keeps the cuts rising when one
        // item is longer than a share.
        size_t at = doc.find(open, std::max(f.first + rest / most * k, cuts.back() + 1));
        for (; at != std::string_view::npos; at = doc.find(open, at + 1)) {
            const size_t next = at + open.size();
            // The name has to end here, or a search for "row" would also stop at "rowBreaks".
            // strchr also matches its string's terminating zero, hence the second test.
            if (next < doc.size() && std::strchr(" \t\r\n/>", doc[next]) && doc[next] != '\0')
                break;
        }
        if (at == std::string_view::npos) break;
        cuts.push_back(at);
    }
    if (cuts.size() < 2) return Parse(doc, h, error);

    const std::string prefix = std::string(f.rootTag) + std::string(f.containerTag);
    const std::string suffix = "</" + f.containerName + "></" + f.rootName + ">";
    // Sized once, before a thread starts: each thread writes to its own element through a
    // reference, which a resize would break.
    std::vector<Recorder> pieces(cuts.size());
    auto record = [&](size_t k) {
        Recorder& r = pieces[k];
        r.place = cuts[k];
        r.last = k + 1 == cuts.size();
        const size_t end = r.last ? doc.size() : cuts[k + 1];
        // The first piece holds the real start tags of root and container, and the last their real
        // end tags. The pieces between need both prefix and suffix to be well formed on their own.
        Record(r, k == 0 ? std::string_view() : std::string_view(prefix),
               doc.substr(cuts[k], end - cuts[k]), r.last ? std::string_view() : suffix);
    };
    bool started = true;
    {
        // The threads are joined when this block ends, on failure too, so the locals they refer to
        // outlive them and no piece is read while it is written.
        std::vector<std::jthread> threads;
        try {
            threads.reserve(cuts.size() - 1);
            for (size_t k = 1; k < cuts.size(); ++k) threads.emplace_back(record, k);
        } catch (const std::system_error&) {
            started = false;
        }
        if (started) record(0);
    }  // every thread joined
    for (const Recorder& r : pieces)
        if (r.failed) started = false;
    // The handler has not been called yet, so starting over cannot report an element twice.
    if (!started) return Parse(doc, h, error);
    Attributes attrs;
    for (const Recorder& r : pieces) Play(r.out, h, attrs);
    return true;
}

std::string_view Node::Get(std::string_view attr, std::string_view fallback) const {
    for (const auto& [k, v] : attrs)
        if (k == attr) return v;
    return fallback;
}

// Tells an attribute with an empty value from a missing one, which Get with its default fallback
// cannot.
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
    // The open elements, root first. The tree owns the nodes through unique_ptr, so these pointers
    // stay valid when a children vector grows.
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
    // A 4-byte empty element at 3 ends at 3 + 4 = 7. An element whose 4-byte end tag lies at 11
    // ends at 15, whatever its start tag was.
    if (c.depth == 2) {
        // An empty-element tag reports its end with no bytes of its own.
        c.layout.children.back().end = count == 0 ? c.startBegin + c.startCount : at + count;
    }
    // A root written as an empty element gets an empty content range, just after its tag.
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
    // The size is tested first, so a length that does not fit expat's int is not passed on. When
    // ok is false, spans gathered before the error may remain.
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
            // This and the next two become references because a parser turns a raw carriage return
            // into a line feed and, in attribute values, raw tabs and line feeds into spaces.
            case '\r':
                out += "&#13;";
                break;
            case '\t':
                out += "&#9;";
                break;
            case '\n':
                out += "&#10;";
                break;
            // The test is made on unsigned char: bytes of multibyte UTF-8 characters can be
            // negative as plain char and would pass for control characters.
            default:
                // Control characters are not allowed in XML 1.0; the file format spells them out.
                if (static_cast<unsigned char>(ch) < 0x20) {
                    static const char* hex = "0123456789ABCDEF";
                    out += "_x00";
                    // The two halves of the byte: 0x0B gives "_x000B_".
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
