#include "host/workbook.h"

#include <algorithm>

#include "host/address.h"
#include "host/application.h"
#include "host/internal/application_access.h"
#include "host/model.h"
#include "host/mutation.h"
#include "host/names_compare.h"
#include "runtime/error.h"

namespace host {

using runtime::Raise;
namespace err = runtime::err;
using Access = internal::ApplicationAccess;

namespace {

bool IsNameChar(char c, bool first) {
    unsigned char u = static_cast<unsigned char>(c);
    if (std::isalpha(u) || u >= 0x80 || c == '_' || c == '\\') return true;
    return !first && (std::isdigit(u) || c == '.');
}

// R1C1-style words that the host keeps for references: R, C, R1, C1, R1C1, ...
bool LooksLikeR1C1(std::string_view s) {
    std::string u = UpperAscii(s);
    size_t i = 0;
    auto digits = [&] {
        while (i < u.size() && std::isdigit(static_cast<unsigned char>(u[i]))) ++i;
    };
    if (i < u.size() && u[i] == 'R') {
        ++i;
        digits();
    }
    if (i < u.size() && u[i] == 'C') {
        ++i;
        digits();
    }
    return i == u.size() && i > 0;
}

NameData* FindName(WorkbookData& book, std::string_view name) {
    for (NameData& n : book.names)
        if (SameName(n.name, name)) return &n;
    return nullptr;
}

std::string AreasText(const std::string& sheetName, const std::vector<Rect>& areas) {
    std::string out = "=";
    std::string prefix = QuoteSheetName(sheetName) + "!";
    if (areas.empty()) return out + prefix + "#REF!";
    for (size_t i = 0; i < areas.size(); ++i) {
        if (i) out += ',';
        out += prefix + FormatArea(areas[i]);
    }
    return out;
}

}  // namespace

bool IsValidDefinedName(std::string_view name) {
    if (name.empty() || name.size() > 255) return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (!IsNameChar(name[i], i == 0)) return false;
    auto asRef = ParseAddress(name);
    if (asRef && !asRef->sheet && asRef->areas.size() == 1) return false;
    return !LooksLikeR1C1(name);
}

// ---------------------------------------------------------------- Name

Name::Name(std::shared_ptr<WorkbookData> book, std::string name)
    : book_(std::move(book)), name_(std::move(name)) {}

size_t Name::IndexInBook() const {
    for (size_t i = 0; i < book_->names.size(); ++i)
        if (SameName(book_->names[i].name, name_)) return i;
    Raise(err::Application);
}

std::string Name::GetName() const { return book_->names[IndexInBook()].name; }

std::string Name::RefersTo() const {
    const NameData& n = book_->names[IndexInBook()];
    if (!n.formula.empty()) return n.formula;
    auto sheet = n.sheet.lock();
    if (!sheet || sheet->IsDeleted()) {
        std::string out = "=#REF!";
        for (size_t i = 0; i < n.areas.size(); ++i) out += (i ? ",#REF!" : "") + FormatArea(n.areas[i]);
        return out;
    }
    return AreasText(sheet->name, n.areas);
}

host::Range Name::RefersToRange() const {
    const NameData& n = book_->names[IndexInBook()];
    auto sheet = n.sheet.lock();
    if (!n.formula.empty() || !sheet || sheet->IsDeleted() || n.areas.empty())
        Raise(err::Application);
    return host::Range(sheet, n.areas);
}

bool Name::Visible() const { return book_->names[IndexInBook()].visible; }
void Name::SetVisible(bool visible) const {
    book_->names[IndexInBook()].visible = visible;
    mutate::Record(*book_, ChangeKind::Names);
}
void Name::Delete() const {
    book_->names.erase(book_->names.begin() + IndexInBook());
    mutate::Record(*book_, ChangeKind::Names);
}

// ---------------------------------------------------------------- Names

Names::Names(std::shared_ptr<WorkbookData> book) : book_(std::move(book)) {}

int Names::Count() const { return int(book_->names.size()); }

std::optional<Name> Names::Find(std::string_view name) const {
    if (NameData* n = FindName(*book_, name)) return Name(book_, n->name);
    return std::nullopt;
}

Name Names::Item(std::string_view name) const {
    auto found = Find(name);
    if (!found) Raise(err::Application);
    return *found;
}

Name Names::Item(int index) const {
    std::vector<std::string> sorted;
    for (const NameData& n : book_->names) sorted.push_back(n.name);
    std::sort(sorted.begin(), sorted.end(),
              [](const std::string& a, const std::string& b) { return UpperAscii(a) < UpperAscii(b); });
    if (index < 1 || index > int(sorted.size())) Raise(err::SubscriptOutOfRange);
    return Name(book_, sorted[index - 1]);
}

Name Names::Add(const std::string& name, const host::Range& refersTo, bool visible) const {
    if (!IsValidDefinedName(name)) Raise(err::Application, "The name that you entered is not valid.");
    const auto& sheet = refersTo.Sheet();
    if (sheet->book != book_.get()) Raise(err::Application);
    NameData data{name, sheet, refersTo.AreaRects(), "", visible};
    if (NameData* existing = FindName(*book_, name)) {
        data.name = existing->name;  // a redefinition keeps the name's first spelling
        *existing = std::move(data);
    } else {
        book_->names.push_back(std::move(data));
    }
    mutate::Record(*book_, ChangeKind::Names);
    return Name(book_, name);
}

Name Names::Add(const std::string& name, const std::string& refersTo, bool visible) const {
    if (!IsValidDefinedName(name)) Raise(err::Application, "The name that you entered is not valid.");
    std::string_view text = refersTo;
    if (!text.empty() && text.front() == '=') text.remove_prefix(1);
    if (auto parsed = ParseAddress(text)) {
        std::shared_ptr<SheetData> sheet;
        if (parsed->sheet) {
            for (const auto& s : book_->sheets)
                if (SameName(s->name, *parsed->sheet)) sheet = s;
        } else {
            sheet = book_->active.lock();
        }
        if (sheet) return Add(name, host::Range(sheet, parsed->areas), visible);
    }
    std::string formula = refersTo.empty() || refersTo.front() != '=' ? "=" + refersTo : refersTo;
    NameData data{name, {}, {}, formula, visible};
    if (NameData* existing = FindName(*book_, name)) {
        data.name = existing->name;
        *existing = std::move(data);
    } else {
        book_->names.push_back(std::move(data));
    }
    mutate::Record(*book_, ChangeKind::Names);
    return Name(book_, name);
}

// ---------------------------------------------------------------- Workbook

Workbook::Workbook(std::shared_ptr<WorkbookData> data) : data_(std::move(data)) {
    if (!data_) Raise(err::ObjectVariableNotSet);
}

const std::shared_ptr<WorkbookData>& Workbook::Data() const {
    if (!data_->app) Raise(err::ObjectRequired);
    return data_;
}

std::string Workbook::Name() const { return Data()->name; }
host::Sheets Workbook::Sheets() const { return host::Sheets(Data(), false); }
host::Sheets Workbook::Worksheets() const { return host::Sheets(Data(), true); }
host::Names Workbook::Names() const { return host::Names(Data()); }
host::Window Workbook::Window() const { return host::Window(Data()); }

host::Worksheet Workbook::ActiveSheet() const {
    auto active = Data()->active.lock();
    if (!active) Raise(err::ObjectVariableNotSet);
    return host::Worksheet(active);
}

void Workbook::Activate() const { Access::SetActiveWorkbook(*Data()->app, data_); }

bool Workbook::Saved() const { return Data()->journal.Saved(); }
void Workbook::SetSaved(bool saved) const { Data()->journal.SetSaved(saved); }
uint64_t Workbook::ChangeCount() const { return Data()->journal.Changes(); }

// ---------------------------------------------------------------- Workbooks

int Workbooks::Count() const { return int(Access::Books(*app_).size()); }

Workbook Workbooks::Item(int index) const {
    auto& books = Access::Books(*app_);
    if (index < 1 || index > int(books.size())) Raise(err::SubscriptOutOfRange);
    return Workbook(books[index - 1]);
}

Workbook Workbooks::Item(std::string_view name) const {
    for (const auto& b : Access::Books(*app_))
        if (SameName(b->name, name)) return Workbook(b);
    Raise(err::SubscriptOutOfRange);
}

Workbook Workbooks::Add() const {
    auto book = std::make_shared<WorkbookData>();
    book->app = app_;
    book->name = "Book" + std::to_string(Access::NextWorkbookNumber(*app_));
    auto sheet = std::make_shared<SheetData>();
    sheet->book = book.get();
    sheet->id = book->NewSheetId();
    sheet->name = "Sheet1";
    book->lastSheetNumber = 1;
    book->sheets.push_back(sheet);
    book->active = sheet;
    Access::Books(*app_).push_back(book);
    Access::SetActiveWorkbook(*app_, book);
    return Workbook(book);
}

}  // namespace host
