#pragma once
// What a worksheet keeps beside its cells and moves with them: hyperlinks and conditional
// formats. Each has a number unique in its sheet, so a handle finds it again after edits.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/geometry.h"
#include "host/style.h"

namespace host {

struct HyperlinkData {
    uint64_t id = 0;
    Rect anchor;
    std::string address;
    std::string subAddress;
    std::string screenTip;
    std::string textToDisplay;
};

// The links of a sheet in order of addition. The link anchored at a cell is found through an
// index rather than a scan, so adding a link per row of a long listing stays linear; every
// change that may move or remove links goes through a member that keeps the index right.
class HyperlinkList {
public:
    using const_iterator = std::vector<HyperlinkData>::const_iterator;
    const_iterator begin() const noexcept { return links_.begin(); }
    const_iterator end() const noexcept { return links_.end(); }
    size_t size() const noexcept { return links_.size(); }
    bool empty() const noexcept { return links_.empty(); }
    const HyperlinkData& operator[](size_t i) const { return links_[i]; }
    const std::vector<HyperlinkData>& All() const noexcept { return links_; }

    // The link anchored at `anchor`, or null.
    HyperlinkData* At(const Rect& anchor) {
        auto it = at_.find(Key(anchor));
        return it == at_.end() || !(links_[it->second].anchor == anchor) ? nullptr
                                                                          : &links_[it->second];
    }
    // The link numbered `id`, or null.
    HyperlinkData* Find(uint64_t id) {
        for (HyperlinkData& h : links_)
            if (h.id == id) return &h;
        return nullptr;
    }
    // Adds `link` last, in place of any link anchored at the same cell.
    void Put(HyperlinkData link) {
        if (At(link.anchor)) {
            const Rect anchor = link.anchor;
            std::erase_if(links_, [&](const HyperlinkData& h) { return h.anchor == anchor; });
            links_.push_back(std::move(link));
            Reindex();
            return;
        }
        Append(std::move(link));
    }
    // Adds `link` last as it is, beside a link at the same cell (as a file may hold them).
    void Append(HyperlinkData link) {
        at_.emplace(Key(link.anchor), links_.size());
        links_.push_back(std::move(link));
    }
    // Removes the links for which pred(link) holds; pred may move the anchors of the others.
    template <class Pred>
    void EraseIf(Pred&& pred) {
        std::erase_if(links_, std::forward<Pred>(pred));
        Reindex();
    }
    // Lets f change any link, anchors included.
    template <class F>
    void ForEachMutable(F&& f) {
        for (HyperlinkData& h : links_) f(h);
        Reindex();
    }
    void Clear() {
        links_.clear();
        at_.clear();
    }

private:
    static uint64_t Key(const Rect& anchor) {
        return uint64_t(uint32_t(anchor.row1)) << 32 | uint32_t(anchor.column1);
    }
    void Reindex() {
        at_.clear();
        for (size_t i = 0; i < links_.size(); ++i) at_.emplace(Key(links_[i].anchor), i);
    }
    std::vector<HyperlinkData> links_;
    std::unordered_map<uint64_t, size_t> at_;  // first cell of an anchor -> its link
};

struct FormatConditionData {
    uint64_t id = 0;
    std::vector<Rect> areas;  // the cells it covers
    int type = 0;
    int op = 0;
    std::string formula1;
    std::string formula2;
    Style format;  // only the interior and font parts are shown
    // Empty for the person's own condition. A tool that paints with conditions of its own
    // tags them, removes only those, and copies of cells or sheets leave them out, so its
    // colouring never becomes part of what the person copies.
    std::string owner;
};

}  // namespace host
