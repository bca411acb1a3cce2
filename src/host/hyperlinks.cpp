#include "host/hyperlinks.h"

#include <algorithm>

#include "host/format/display_text.h"
#include "host/model.h"
#include "host/mutation.h"
#include "host/worksheet.h"
#include "runtime/error.h"
#include "runtime/text.h"

namespace host {

using runtime::Raise;
namespace err = runtime::err;

namespace {

void CheckAddressLength(const std::string& address) {
    if (runtime::Len(address) > kMaxLinkAddress) Raise(err::Application);
}

}  // namespace

Hyperlink::Hyperlink(std::shared_ptr<SheetData> sheet, uint64_t id)
    : sheet_(std::move(sheet)), id_(id) {}

HyperlinkData& Hyperlink::Data() const {
    mutate::CheckAlive(*sheet_);
    if (HyperlinkData* h = sheet_->hyperlinks.Find(id_)) return *h;
    Raise(err::ObjectRequired);
}

std::string Hyperlink::Address() const { return Data().address; }
std::string Hyperlink::SubAddress() const { return Data().subAddress; }
std::string Hyperlink::ScreenTip() const { return Data().screenTip; }
std::string Hyperlink::TextToDisplay() const { return Data().textToDisplay; }
std::string Hyperlink::Name() const {
    const HyperlinkData& h = Data();
    return h.address.empty() ? h.subAddress : h.address;
}
host::Range Hyperlink::Range() const { return host::Range(sheet_, Data().anchor); }

void Hyperlink::SetAddress(const std::string& address) const {
    mutate::CheckWritable(*sheet_);
    CheckAddressLength(address);
    HyperlinkData& h = Data();
    h.address = address;
    mutate::Record(*sheet_, ChangeKind::Links, h.anchor);
}
void Hyperlink::SetSubAddress(const std::string& subAddress) const {
    mutate::CheckWritable(*sheet_);
    HyperlinkData& h = Data();
    h.subAddress = subAddress;
    mutate::Record(*sheet_, ChangeKind::Links, h.anchor);
}
void Hyperlink::SetScreenTip(const std::string& tip) const {
    mutate::CheckWritable(*sheet_);
    HyperlinkData& h = Data();
    h.screenTip = tip;
    mutate::Record(*sheet_, ChangeKind::Links, h.anchor);
}
void Hyperlink::SetTextToDisplay(const std::string& text) const {
    HyperlinkData& h = Data();
    mutate::Change change(*sheet_, ChangeKind::Links, h.anchor);
    change.Wrote();
    mutate::WriteValue(*sheet_, h.anchor.row1, h.anchor.column1, text);
    h.textToDisplay = text;
    change.Done(false);  // the cell's write raised its event
}

void Hyperlink::Delete() const {
    mutate::CheckWritable(*sheet_);
    const Rect anchor = Data().anchor;
    sheet_->hyperlinks.EraseIf([&](const HyperlinkData& h) { return h.id == id_; });
    mutate::Record(*sheet_, ChangeKind::Links, anchor);
}

Hyperlinks::Hyperlinks(std::shared_ptr<SheetData> sheet) : sheet_(std::move(sheet)) {}

int Hyperlinks::Count() const {
    mutate::CheckAlive(*sheet_);
    return int(sheet_->hyperlinks.size());
}

Hyperlink Hyperlinks::Item(int index) const {
    if (index < 1 || index > Count()) Raise(err::SubscriptOutOfRange);
    return Hyperlink(sheet_, sheet_->hyperlinks[index - 1].id);
}

Hyperlink Hyperlinks::Add(const host::Range& anchor, const std::string& address,
                          const std::string& subAddress,
                          const std::optional<std::string>& screenTip,
                          const std::optional<std::string>& textToDisplay) const {
    SheetData& sheet = *sheet_;
    mutate::CheckWritable(sheet);
    if (anchor.SheetHandle() != sheet_) Raise(err::Application);
    CheckAddressLength(address);
    const Rect first = anchor.FirstArea();
    const Rect cell = Rect::Cell(first.row1, first.column1);
    const Cell* existing = sheet.cells.Find(cell.row1, cell.column1);
    mutate::Change change(sheet, ChangeKind::Links, cell);
    change.Wrote();
    std::string shown;
    if (textToDisplay) {
        shown = *textToDisplay;
        mutate::WriteValue(sheet, cell.row1, cell.column1, shown);
    } else if (!existing || existing->IsBlank()) {
        shown = address.empty() ? subAddress : address;
        mutate::WriteValue(sheet, cell.row1, cell.column1, shown);
    } else {
        shown = DisplayText(sheet, cell.row1, cell.column1);
    }
    const uint64_t id = ++sheet.lastAttachmentId;
    sheet.hyperlinks.Put({id, cell, address, subAddress, screenTip.value_or(""), shown});
    change.Done(false);  // the cell's write, if any, raised its event
    return Hyperlink(sheet_, id);
}

Hyperlink Hyperlinks::Add(const HyperlinkAddOptions& o) const {
    if (!o.Anchor) Raise(err::ObjectRequired);
    return Add(*o.Anchor, o.Address, o.SubAddress, o.ScreenTip, o.TextToDisplay);
}

void Hyperlinks::Delete() const {
    mutate::CheckWritable(*sheet_);
    sheet_->hyperlinks.Clear();
    mutate::Record(*sheet_, ChangeKind::Links);
}

host::Hyperlinks Worksheet::Hyperlinks() const { return host::Hyperlinks(Data()); }

}  // namespace host
