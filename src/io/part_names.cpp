/*
 * Turns the names used inside a package into one another: a part into its relationships part, a
 * relationship's target into a full part name, and cell positions into A1 text and back.
 * ParseRelationships passes internal targets through ResolveTarget, so its callers can look the
 * result up in the package directly. Rows and columns count from 1.
 */
#include "io/part_names.h"

#include "host/geometry.h"
#include "io/xml.h"

namespace io {

std::string RelsPartOf(const std::string& part) {
    const size_t slash = part.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : part.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
    return dir + "_rels/" + file + ".rels";
}

// The target is joined to the source's folder and then normalized: "../theme/theme1.xml" from
// "xl/worksheets/sheet1.xml" becomes "xl/theme/theme1.xml". A leading slash starts from the
// package root instead.
std::string ResolveTarget(const std::string& source, const std::string& target) {
    std::string t = target;
    for (char& c : t)
        if (c == '\\') c = '/';
    std::string path;
    if (!t.empty() && t.front() == '/') {
        path = t.substr(1);
    } else {
        const size_t slash = source.rfind('/');
        path = (slash == std::string::npos ? "" : source.substr(0, slash + 1)) + t;
    }
    std::vector<std::string> parts;
    size_t at = 0;
    while (at <= path.size()) {
        size_t next = path.find('/', at);
        if (next == std::string::npos) next = path.size();
        std::string seg = path.substr(at, next - at);
        if (seg == "..") {
            // A ".." above the root is ignored, so the result stays a name within the package.
            if (!parts.empty()) parts.pop_back();
        } else if (!seg.empty() && seg != ".") {
            parts.push_back(seg);
        }
        at = next + 1;
    }
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

std::vector<Relationship> ParseRelationships(const std::string& xml, const std::string& source) {
    std::vector<Relationship> out;
    auto root = xml::ParseTree(xml);
    if (!root) return out;
    for (const xml::Node* r : root->Children("Relationship")) {
        Relationship rel;
        rel.id = std::string(r->Get("Id"));
        std::string type(r->Get("Type"));
        // A type without a slash is kept whole, as rfind then gives npos and npos + 1 is 0.
        rel.type = type.substr(type.rfind('/') + 1);
        rel.external = r->Get("TargetMode") == "External";
        rel.target = rel.external ? std::string(r->Get("Target"))
                                  : ResolveTarget(source, std::string(r->Get("Target")));
        out.push_back(std::move(rel));
    }
    return out;
}

std::string CellName(int row, int column) {
    std::string letters;
    // Letters have no zero, hence the c - 1: column 28 gives 27 % 26 = 1, "B", then 27 / 26 = 1,
    // "A", so "AB".
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), char('A' + (c - 1) % 26));
    return letters + std::to_string(row);
}

std::string AreaName(int r1, int c1, int r2, int c2) {
    if (r1 == r2 && c1 == c2) return CellName(r1, c1);
    return CellName(r1, c1) + ":" + CellName(r2, c2);
}

// Accepts "$" before either half. At most 4 letters and 8 digits are taken, which bounds both
// numbers, and anything left over fails the parse. The outputs are written only on success; the
// grid's limits are not checked here.
bool ParseCell(std::string_view t, int& row, int& column) {
    size_t i = 0;
    if (i < t.size() && t[i] == '$') ++i;
    long c = 0, r = 0;
    const size_t letters = i;
    while (i < t.size() && ((t[i] >= 'A' && t[i] <= 'Z') || (t[i] >= 'a' && t[i] <= 'z')) &&
           i - letters < 4)
        c = c * 26 + ((t[i++] | 0x20) - 'a' + 1);
    if (i == letters) return false;
    if (i < t.size() && t[i] == '$') ++i;
    const size_t digits = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9' && i - digits < 8)
        r = r * 10 + (t[i++] - '0');
    if (i == digits || i != t.size() || r < 1 || c < 1) return false;
    row = int(r);
    column = int(c);
    return true;
}

bool ParseArea(std::string_view t, int& r1, int& c1, int& r2, int& c2) {
    const size_t colon = t.find(':');
    if (colon == std::string_view::npos) {
        if (!ParseCell(t, r1, c1)) return false;
        r2 = r1;
        c2 = c1;
        return true;
    }
    if (!ParseCell(t.substr(0, colon), r1, c1) || !ParseCell(t.substr(colon + 1), r2, c2))
        return false;
    // Corners may come in any order: "B5:A2" is returned as rows 2 to 5 and columns 1 to 2.
    if (r1 > r2) std::swap(r1, r2);
    if (c1 > c2) std::swap(c1, c2);
    return true;
}

}  // namespace io
