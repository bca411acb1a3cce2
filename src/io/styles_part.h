#pragma once
// The styles part: cell formats read into the host's formats, and new formats appended to the
// part as it was read, so that every index that kept parts use stays valid.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/style.h"

namespace io {

// Colours of the workbook's theme, in the order a colour's theme index counts them.
std::vector<long> ThemeColors(const std::string& themeXml);

struct DxfFormat {
    bool hasFill = false, hasFont = false;
    long fillColor = 0, fontColor = 0;
};

class StylesPart {
  public:
    // Reads `xml` (empty: a workbook without one, written fresh).
    StylesPart(const std::string& xml, const std::vector<long>& theme);

    size_t XfCount() const noexcept { return xfs_.size(); }
    const host::Style& Xf(size_t i) const { return xfs_.at(i); }
    const DxfFormat* Dxf(size_t i) const { return i < dxfs_.size() ? &dxfs_[i] : nullptr; }

    // The index of a cell format with `style`, appended when the part has none.
    uint32_t XfFor(const host::Style& style);
    void MapXf(const host::Style& style, uint32_t xf) { byStyle_.try_emplace(style, xf); }
    // A differential format (conditional formats) with that fill and font colour.
    uint32_t AppendDxf(const host::Style& format);
    bool Changed() const noexcept { return !newXfs_.empty() || !newDxfs_.empty(); }
    // The part with what was appended.
    std::string Xml() const;

  private:
    std::string original_;
    std::vector<host::Style> xfs_;
    std::vector<DxfFormat> dxfs_;
    std::map<host::Style, uint32_t> byStyle_;
    std::map<std::string, int> numFmtIds_;  // code -> id, the part's and the built-in ones
    int nextNumFmt_ = 164;
    size_t fonts_ = 0, fills_ = 0, borders_ = 0;
    std::vector<std::string> newNumFmts_, newFonts_, newFills_, newBorders_, newXfs_, newDxfs_;
};

// The built-in number format of an id ("General" for one without a code of its own).
std::string BuiltinNumberFormat(int id);
// Colours as the host keeps them (red + 256 * green + 65536 * blue) and as files write them.
long ColorFromArgb(std::string_view argb);
std::string ArgbOf(long color);

}  // namespace io
