#pragma once
// The compiled number format codes of one Application. Tools format a whole column with one
// code, and every displayed text of a sheet goes through its cell's code, so each code is
// compiled once per host; two hosts never share a cache.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace host {
class Application;
struct SheetData;
}  // namespace host

namespace host::format {

struct Compiled;

class FormatCache {
  public:
    FormatCache();
    ~FormatCache();
    FormatCache(const FormatCache&) = delete;
    FormatCache& operator=(const FormatCache&) = delete;

    // The compiled form of `code`. Looking up is const: what the cache holds is never seen,
    // only how fast the answer comes.
    std::shared_ptr<const Compiled> Get(std::string_view code) const;

  private:
    static constexpr size_t kMaxCodes = 4096;  // more codes than a workbook uses: start again

    mutable std::unordered_map<std::string, std::shared_ptr<const Compiled>> codes_;
    // The last code asked for, kept at hand so that a column costs no hashing.
    mutable std::string lastCode_;
    mutable std::shared_ptr<const Compiled> lastCompiled_;
};

// The cache of `app`, and of the host of a sheet (error 424 outside any host); for the files of
// host that do not see the Application.
const FormatCache& FormatCodesOf(const Application& app);
const FormatCache& FormatCodesOf(const SheetData& sheet);

}  // namespace host::format
