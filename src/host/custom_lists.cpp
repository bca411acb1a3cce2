#include "host/custom_lists.h"

#include <filesystem>
#include <fstream>

#include "host/application.h"
#include "host/config_dir.h"
#include "host/format/display_text.h"
#include "host/model.h"
#include "host/calc/engine.h"
#include "runtime/error.h"
#include "runtime/text.h"

namespace host {

namespace {

const std::vector<std::vector<std::string>>& BuiltInLists() {
    static const std::vector<std::vector<std::string>> lists = {
        {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
        {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
        {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
        {"January", "February", "March", "April", "May", "June", "July", "August", "September",
         "October", "November", "December"},
        {"日", "一", "二", "三", "四", "五", "六"},
        {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"},
        {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月",
         "十二月"},
        {"第一季", "第二季", "第三季", "第四季"},
        {"正月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月",
         "腊月"},
        {"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"},
        {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"}};
    return lists;
}

std::filesystem::path ListFile() { return std::filesystem::path(ConfigDirectory()) / "custom_lists.txt"; }

std::vector<std::vector<std::string>> UserLists() {
    std::vector<std::vector<std::string>> lists;
    std::ifstream in(ListFile());
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> items;
        size_t start = 0;
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            items.push_back(line.substr(start, tab - start));
        items.push_back(line.substr(start));
        if (!line.empty()) lists.push_back(std::move(items));
    }
    return lists;
}

bool SameList(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (runtime::UCase(a[i]) != runtime::UCase(b[i])) return false;
    return true;
}

std::string ItemText(const runtime::Variant& v) {
    if (v.IsText()) return v.AsText();
    if (v.IsEmpty()) return "";
    return GeneralText(v);
}

}  // namespace

std::vector<std::vector<std::string>> AllCustomLists() {
    auto lists = BuiltInLists();
    for (auto& l : UserLists()) lists.push_back(std::move(l));
    return lists;
}

ListPosition FindInCustomLists(const std::vector<std::vector<std::string>>& lists,
                               const std::string& text) {
    const std::string key = runtime::UCase(text);
    for (size_t l = 0; l < lists.size(); ++l)
        for (size_t i = 0; i < lists[l].size(); ++i)
            if (runtime::UCase(lists[l][i]) == key) return {int(l), int(i)};
    return {};
}

void Application::AddCustomList(const std::vector<std::string>& list) {
    std::vector<std::string> items;
    for (const auto& s : list) {
        if (s.find_first_of("\t\n\r") != std::string::npos)
            runtime::Raise(runtime::err::Application, "Method 'AddCustomList' of object '_Application' failed");
        if (!s.empty()) items.push_back(s);
    }
    if (items.empty()) runtime::Raise(runtime::err::Application, "Method 'AddCustomList' of object '_Application' failed");
    for (const auto& existing : AllCustomLists())
        if (SameList(existing, items)) return;
    std::filesystem::create_directories(ListFile().parent_path());
    std::ofstream out(ListFile(), std::ios::app);
    for (size_t i = 0; i < items.size(); ++i) out << (i ? "\t" : "") << items[i];
    out << '\n';
    if (!out) runtime::Raise(runtime::err::Application, "Method 'AddCustomList' of object '_Application' failed");
}

void Application::AddCustomList(const host::Range& list, std::optional<bool> byRow) {
    const Rect a = list.FirstArea();
    const SheetData& sheet = *list.Sheet();
    calc::Settle(sheet);
    const bool rows = byRow.value_or(a.Height() < a.Width());
    const int lines = rows ? a.Height() : a.Width();
    for (int k = 0; k < lines; ++k) {
        std::vector<std::string> items;
        const Rect line = rows ? Rect{a.row1 + k, a.column1, a.row1 + k, a.column2}
                               : Rect{a.row1, a.column1 + k, a.row2, a.column1 + k};
        sheet.cells.ForEach(line, [&](int, int, const Cell& c) { items.push_back(ItemText(c.value)); });
        AddCustomList(items);
    }
}

int Application::CustomListCount() const { return int(AllCustomLists().size()); }

std::vector<std::string> Application::GetCustomListContents(int index) const {
    auto lists = AllCustomLists();
    if (index < 1 || index > int(lists.size())) runtime::Raise(runtime::err::SubscriptOutOfRange);
    return lists[size_t(index - 1)];
}

int Application::GetCustomListNum(const std::vector<std::string>& list) const {
    auto lists = AllCustomLists();
    for (size_t i = 0; i < lists.size(); ++i)
        if (SameList(lists[i], list)) return int(i) + 1;
    return 0;
}

}  // namespace host
