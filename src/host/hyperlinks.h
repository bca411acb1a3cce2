#pragma once
// Worksheet.Hyperlinks: the links of a sheet, each anchored on a cell, moving with it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/range.h"

namespace host {

struct SheetData;
struct HyperlinkData;

// The longest link address the host takes, in characters: the limit of the host generation
// whose grid this one has (65536 rows, 256 columns). A longer one is refused with error 1004.
inline constexpr long long kMaxLinkAddress = 255;

class Hyperlink {
public:
    Hyperlink(std::shared_ptr<SheetData> sheet, uint64_t id);

    std::string Address() const;
    void SetAddress(const std::string& address) const;
    std::string SubAddress() const;
    void SetSubAddress(const std::string& subAddress) const;
    std::string ScreenTip() const;
    void SetScreenTip(const std::string& tip) const;
    std::string TextToDisplay() const;
    void SetTextToDisplay(const std::string& text) const;
    std::string Name() const;  // the address, or the sub-address without one
    host::Range Range() const;  // the anchor
    void Delete() const;        // the anchor keeps its value

private:
    HyperlinkData& Data() const;  // error 424 once deleted
    std::shared_ptr<SheetData> sheet_;
    uint64_t id_;
};

struct HyperlinkAddOptions {
    std::optional<host::Range> Anchor;
    std::string Address;
    std::string SubAddress;
    std::optional<std::string> ScreenTip;
    std::optional<std::string> TextToDisplay;
};

class Hyperlinks {
public:
    explicit Hyperlinks(std::shared_ptr<SheetData> sheet);

    int Count() const;
    Hyperlink Item(int index) const;  // from 1, in order of addition; error 9 out of range
    Hyperlink operator()(int index) const { return Item(index); }
    // A new link on the anchor's first cell, replacing a link already there; an address longer
    // than kMaxLinkAddress is refused (1004) and changes nothing. With
    // TextToDisplay the cell's value becomes that text; without it an empty cell shows the
    // address (or the sub-address).
    Hyperlink Add(const host::Range& anchor, const std::string& address,
                  const std::string& subAddress = "",
                  const std::optional<std::string>& screenTip = std::nullopt,
                  const std::optional<std::string>& textToDisplay = std::nullopt) const;
    Hyperlink Add(const HyperlinkAddOptions& options) const;
    void Delete() const;

private:
    std::shared_ptr<SheetData> sheet_;
};

}  // namespace host
