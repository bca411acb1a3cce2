/*
 * Keeps compiled format codes by their text, with a one-entry shortcut in front of the map. A
 * sheet reaches its cache through its book and that book's app.
 */
#include "host/format/format_cache.h"

#include "host/format/format_code.h"
#include "host/model.h"
#include "runtime/error.h"

namespace host::format {

const FormatCache& FormatCodesOf(const SheetData& sheet) {
    // A sheet outside any host (deleted, or of a closed workbook) has nothing to show.
    if (!sheet.book || !sheet.book->app) runtime::Raise(runtime::err::ObjectRequired);
    return FormatCodesOf(*sheet.book->app);
}

FormatCache::FormatCache() = default;
FormatCache::~FormatCache() = default;

std::shared_ptr<const Compiled> FormatCache::Get(std::string_view code) const {
    if (lastCompiled_ && code == lastCode_) return lastCompiled_;
    auto found = codes_.find(std::string(code));
    if (found == codes_.end()) {
        // Emptying the whole map is harmless to callers: the shared pointers they hold keep their
        // compiled codes alive.
        if (codes_.size() >= kMaxCodes) codes_.clear();
        found = codes_.emplace(std::string(code), std::make_shared<const Compiled>(Compile(code)))
                    .first;
    }
    lastCode_.assign(code);
    lastCompiled_ = found->second;
    return lastCompiled_;
}

}  // namespace host::format
