#pragma once
// Part names and relationships of the package: where a relationship's target lies, and the
// relationships of a part.

#include <string>
#include <vector>

namespace io {

struct Relationship {
    std::string id, type, target;  // target resolved to a part name unless external
    bool external = false;
};

// "xl/_rels/workbook.xml.rels" for "xl/workbook.xml".
std::string RelsPartOf(const std::string& part);
// The part a relative (or absolute, "/xl/...") target of `source`'s relationships names.
std::string ResolveTarget(const std::string& source, const std::string& target);
// The relationships in a .rels part; the type is its last path segment ("worksheet").
std::vector<Relationship> ParseRelationships(const std::string& xml, const std::string& source);
// "A1" for (1, 1), "A1:B2" for a block; and back.
std::string CellName(int row, int column);
std::string AreaName(int r1, int c1, int r2, int c2);
bool ParseCell(std::string_view text, int& row, int& column);
bool ParseArea(std::string_view text, int& r1, int& c1, int& r2, int& c2);

}  // namespace io
