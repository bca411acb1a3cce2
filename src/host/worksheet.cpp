#include "host/worksheet.h"

#include <algorithm>

#include "host/address.h"
#include "host/application.h"
#include "host/internal/application_access.h"
#include "host/model.h"
#include "host/mutation.h"
#include "host/names_compare.h"
#include "host/workbook.h"
#include "runtime/error.h"
#include "runtime/text.h"

namespace host {

using runtime::Raise;
namespace err = runtime::err;

namespace {

const char* const kInvalidSheetName =
    "You typed an invalid name for a sheet or chart. Make sure that: The name that you type does "
    "not exceed 31 characters. The name does not contain any of the following characters: : \\ / "
    "? * [ or ]. You did not leave the name blank.";
const char* const kDuplicateSheetName =
    "Cannot rename a sheet to the same name as another sheet, a referenced object library or a "
    "workbook referenced by Visual Basic.";
const char* const kWrongPassword =
    "The password you supplied is not correct. Verify that the CAPS LOCK key is off and be sure "
    "to use the correct capitalization.";

WorkbookData& BookOf(const SheetData& sheet) {
    mutate::CheckAlive(sheet);
    return *sheet.book;
}

size_t PositionOf(const WorkbookData& book, const SheetData* sheet) {
    for (size_t i = 0; i < book.sheets.size(); ++i)
        if (book.sheets[i].get() == sheet) return i;
    Raise(err::SubscriptOutOfRange);
}

bool NameInUse(const WorkbookData& book, std::string_view name, const SheetData* except) {
    for (const auto& s : book.sheets)
        if (s.get() != except && SameName(s->name, name)) return true;
    return false;
}

void CheckSheetName(const WorkbookData& book, const std::string& name, const SheetData* except) {
    bool bad = name.empty() || runtime::Len(name) > 31 || name.front() == '\'' ||
               name.back() == '\'' || name.find_first_of(":\\/?*[]") != std::string::npos ||
               std::any_of(name.begin(), name.end(), [](char c) { return c >= 0 && c < 0x20; });
    if (bad) Raise(err::Application, kInvalidSheetName);
    // The host keeps this name for its change history.
    if (SameName(name, "History")) Raise(err::Application, "History is a reserved name.");
    if (NameInUse(book, name, except)) Raise(err::Application, kDuplicateSheetName);
}

// The number N of a default name "SheetN" (any letter case), or 0.
int DefaultNumber(std::string_view name, std::string_view prefix) {
    if (name.size() <= prefix.size() || !SameName(name.substr(0, prefix.size()), prefix)) return 0;
    std::string_view digits = name.substr(prefix.size());
    if (digits.size() > 6 || digits[0] == '0') return 0;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::string NextDefaultName(WorkbookData& book, SheetKind kind) {
    const std::string_view prefix = kind == SheetKind::Chart ? "Chart" : "Sheet";
    int& counter = kind == SheetKind::Chart ? book.lastChartNumber : book.lastSheetNumber;
    int highest = counter;
    for (const auto& s : book.sheets) highest = std::max(highest, DefaultNumber(s->name, prefix));
    counter = highest + 1;
    return std::string(prefix) + std::to_string(counter);
}

// "X (2)", "X (3)", ... the first free copy name, kept within 31 characters.
std::string CopyName(const WorkbookData& book, const std::string& original) {
    std::string base = original;
    if (auto open = base.rfind(" ("); open != std::string::npos && base.back() == ')') {
        std::string_view digits(base.data() + open + 2, base.size() - open - 3);
        if (!digits.empty() && std::all_of(digits.begin(), digits.end(),
                                           [](char c) { return c >= '0' && c <= '9'; }))
            base.resize(open);
    }
    for (int k = 2;; ++k) {
        std::string suffix = " (" + std::to_string(k) + ")";
        std::string stem = base;
        while (runtime::Len(stem) + static_cast<long long>(suffix.size()) > 31) stem = runtime::Left(stem, runtime::Len(stem) - 1);
        std::string candidate = stem + suffix;
        if (!NameInUse(book, candidate, nullptr)) return candidate;
    }
}

size_t InsertPosition(const WorkbookData& book, const std::optional<Worksheet>& before,
                      const std::optional<Worksheet>& after) {
    if (before && after) Raise(err::Application);
    const auto& target = before ? before->Data() : after->Data();
    if (target->book != &book) Raise(err::Application);
    size_t at = PositionOf(book, target.get());
    return before ? at : at + 1;
}

void Activate(WorkbookData& book, const std::shared_ptr<SheetData>& sheet) {
    book.active = sheet;
    if (book.app) {
        internal::ApplicationAccess::SetActiveWorkbook(*book.app, book.shared_from_this());
        book.app->SelectShape("");
    }
}

std::shared_ptr<WorkbookData> NewBookFor(WorkbookData& from) {
    if (!from.app) Raise(err::Application);
    Workbook book = from.app->Workbooks().Add();
    return book.Data();
}

}  // namespace

Worksheet::Worksheet(std::shared_ptr<SheetData> data) : data_(std::move(data)) {
    if (!data_) Raise(err::ObjectVariableNotSet);
}

const std::shared_ptr<SheetData>& Worksheet::Data() const {
    mutate::CheckAlive(*data_);
    return data_;
}

bool Worksheet::IsDeleted() const { return data_->IsDeleted(); }

std::string Worksheet::Name() const { return Data()->name; }

void Worksheet::SetName(const std::string& name) {
    WorkbookData& book = BookOf(*data_);
    if (name == data_->name) return;
    CheckSheetName(book, name, data_.get());
    const std::string old = data_->name;
    data_->name = name;
    mutate::SheetRenamed(book, *data_, old);
}

std::string Worksheet::TypeName() const { return IsChart() ? "Chart" : "Worksheet"; }
bool Worksheet::IsChart() const { return Data()->kind == SheetKind::Chart; }

int Worksheet::Index() const { return int(PositionOf(BookOf(*data_), data_.get())) + 1; }

host::Workbook Worksheet::Parent() const { return host::Workbook(BookOf(*data_).shared_from_this()); }

void Worksheet::Activate() const { host::Activate(BookOf(*data_), data_); }

void Worksheet::Copy(std::optional<Worksheet> before, std::optional<Worksheet> after) const {
    WorkbookData& book = BookOf(*data_);
    auto copy = std::make_shared<SheetData>(*data_);
    std::erase_if(copy->formatConditions,
                  [](const FormatConditionData& f) { return !f.owner.empty(); });
    if (!before && !after) {
        auto target = NewBookFor(book);
        auto placeholder = target->sheets.front();
        copy->book = target.get();
        copy->id = placeholder->id;  // the copy stands in for the new book's first sheet
        mutate::RebindStyles(*copy, book.styles);
        target->sheets = {copy};
        placeholder->book = nullptr;
        mutate::Record(*copy, ChangeKind::Sheets);
        host::Activate(*target, copy);
        return;
    }
    size_t at = InsertPosition(book, before, after);
    copy->name = CopyName(book, data_->name);
    copy->book = &book;
    copy->id = book.NewSheetId();
    book.sheets.insert(book.sheets.begin() + at, copy);
    mutate::Record(*copy, ChangeKind::Sheets);
    host::Activate(book, copy);
}

void Worksheet::Move(std::optional<Worksheet> before, std::optional<Worksheet> after) const {
    WorkbookData& book = BookOf(*data_);
    if (!before && !after) {
        if (book.sheets.size() == 1) Raise(err::Application);
        auto target = NewBookFor(book);
        auto placeholder = target->sheets.front();
        book.sheets.erase(book.sheets.begin() + PositionOf(book, data_.get()));
        if (book.active.lock() == data_) book.active = book.sheets.front();
        mutate::Record(book, ChangeKind::Sheets);
        data_->book = target.get();
        data_->id = placeholder->id;
        mutate::RebindStyles(*data_, book.styles);
        target->sheets = {data_};
        placeholder->book = nullptr;
        mutate::Record(*data_, ChangeKind::Sheets);
        host::Activate(*target, data_);
        return;
    }
    auto self = data_;
    const auto& target = before ? before->Data() : after->Data();
    if (target == self) return;
    book.sheets.erase(book.sheets.begin() + PositionOf(book, self.get()));
    size_t at = InsertPosition(book, before, after);
    book.sheets.insert(book.sheets.begin() + at, self);
    mutate::Record(*self, ChangeKind::Sheets);
}

bool Worksheet::Delete() const {
    WorkbookData& book = BookOf(*data_);
    if (book.sheets.size() == 1)
        Raise(err::Application, "A workbook must contain at least one visible worksheet.");
    if (book.app &&
        !book.app->ConfirmAlert("Data may exist in the sheet(s) selected for deletion. To "
                                "permanently delete the data, press Delete."))
        return false;
    size_t at = PositionOf(book, data_.get());
    const bool wasActive = book.active.lock() == data_;
    auto keep = data_;
    book.sheets.erase(book.sheets.begin() + at);
    data_->book = nullptr;
    if (wasActive) host::Activate(book, book.sheets[std::min(at, book.sheets.size() - 1)]);
    mutate::SheetDeleted(book, *data_);
    return true;
}

void Worksheet::Protect(const std::string& password, bool drawingObjects, bool contents,
                        bool scenarios) const {
    SheetData& s = *Data();
    if (s.protection.contents && !CheckPassword(s.protection.password, password))
        Raise(err::Application, kWrongPassword);
    s.protection = Protection{contents, drawingObjects, scenarios, HashPassword(password)};
    mutate::Record(s, ChangeKind::Protection);
}

void Worksheet::Unprotect(const std::string& password) const {
    SheetData& s = *Data();
    bool isProtected = s.protection.contents || s.protection.drawingObjects || s.protection.scenarios;
    if (!isProtected) return;
    if (!CheckPassword(s.protection.password, password))
        Raise(err::Application, kWrongPassword);
    s.protection = Protection{};
    mutate::Record(s, ChangeKind::Protection);
}

bool Worksheet::ProtectContents() const { return Data()->protection.contents; }

host::Range Worksheet::UsedRange() const {
    auto bounds = Data()->cells.Bounds();
    return host::Range(data_, bounds.value_or(Rect::Cell(1, 1)));
}

host::Range Worksheet::Range(std::string_view address) const {
    const auto& sheet = Data();
    auto parsed = ParseAddress(address);
    if (!parsed) Raise(err::Application, "Method 'Range' of object '_Worksheet' failed");
    if (parsed->sheet && !SameName(*parsed->sheet, sheet->name))
        Raise(err::Application, "Method 'Range' of object '_Worksheet' failed");
    return host::Range(sheet, parsed->areas);
}

host::Range Worksheet::Range(const host::Range& cell1, const host::Range& cell2) const {
    const auto& sheet = Data();
    if (cell1.SheetHandle() != sheet || cell2.SheetHandle() != sheet) Raise(err::Application);
    Rect a = cell1.FirstArea(), b = cell2.FirstArea();
    return host::Range(sheet, Rect{std::min(a.row1, b.row1), std::min(a.column1, b.column1),
                                   std::max(a.row2, b.row2), std::max(a.column2, b.column2)});
}

host::Range Worksheet::Cells() const { return host::Range(Data(), Rect::WholeSheet()); }

host::Range Worksheet::Cells(int row, int column) const { return Cells().Cells(row, column); }

host::Range Worksheet::Rows() const { return Cells().Rows(); }
host::Range Worksheet::Columns() const { return Cells().Columns(); }
host::Range Worksheet::Rows(int row) const { return Cells().Rows(row); }
host::Range Worksheet::Columns(int column) const { return Cells().Columns(column); }

Evaluation Worksheet::Evaluate(std::string_view expression) const {
    WorkbookData& book = BookOf(*data_);
    if (!book.app) Raise(err::Application);
    return internal::ApplicationAccess::EvaluateOn(*book.app, *this, expression);
}

// ---------------------------------------------------------------- Sheets

Sheets::Sheets(std::shared_ptr<WorkbookData> book, bool worksheetsOnly)
    : book_(std::move(book)), worksheetsOnly_(worksheetsOnly) {}

std::vector<Worksheet> Sheets::All() const {
    std::vector<Worksheet> out;
    for (const auto& s : book_->sheets)
        if (!worksheetsOnly_ || s->kind == SheetKind::Worksheet) out.emplace_back(s);
    return out;
}

namespace {

const WorkbookData::SheetIndex& IndexOf(WorkbookData& book) {
    WorkbookData::SheetIndex& index = book.sheetIndex;
    if (index.generation == book.generation) return index;
    index.worksheets.clear();
    index.byName.clear();
    for (size_t i = 0; i < book.sheets.size(); ++i) {
        if (book.sheets[i]->kind == SheetKind::Worksheet) index.worksheets.push_back(i);
        index.byName.emplace(UpperAscii(book.sheets[i]->name), i);
    }
    index.generation = book.generation;
    return index;
}

}  // namespace

int Sheets::Count() const {
    return int(worksheetsOnly_ ? IndexOf(*book_).worksheets.size() : book_->sheets.size());
}

Worksheet Sheets::Item(int index) const {
    if (index < 1 || index > Count()) Raise(err::SubscriptOutOfRange);
    const size_t at = size_t(index - 1);
    return Worksheet(book_->sheets[worksheetsOnly_ ? IndexOf(*book_).worksheets[at] : at]);
}

std::optional<Worksheet> Sheets::Find(std::string_view name) const {
    const auto& byName = IndexOf(*book_).byName;
    const auto found = byName.find(UpperAscii(name));
    if (found == byName.end()) return std::nullopt;
    const auto& sheet = book_->sheets[found->second];
    if (worksheetsOnly_ && sheet->kind != SheetKind::Worksheet) return std::nullopt;
    return Worksheet(sheet);
}

Worksheet Sheets::Item(std::string_view name) const {
    auto found = Find(name);
    if (!found) Raise(err::SubscriptOutOfRange);
    return *found;
}

Worksheet Sheets::Add(const SheetAddOptions& options) const {
    WorkbookData& book = *book_;
    if (options.Count < 1) Raise(err::Application);
    size_t at;
    if (options.Before || options.After) {
        at = InsertPosition(book, options.Before, options.After);
    } else {
        auto active = book.active.lock();
        at = active ? PositionOf(book, active.get()) : 0;
    }
    const SheetKind kind = options.Type == xlChart ? SheetKind::Chart : SheetKind::Worksheet;
    std::shared_ptr<SheetData> added;
    // Each new sheet goes in at the same place, before the one added just now, so the last one
    // added stands first and is active.
    for (int i = 0; i < options.Count; ++i) {
        added = std::make_shared<SheetData>();
        added->book = &book;
        added->id = book.NewSheetId();
        added->kind = kind;
        added->name = NextDefaultName(book, kind);
        book.sheets.insert(book.sheets.begin() + at, added);
        mutate::Record(*added, ChangeKind::Sheets);
    }
    host::Activate(book, added);
    return Worksheet(added);
}

}  // namespace host
