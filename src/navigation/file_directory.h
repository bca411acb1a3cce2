#pragma once
// The file directory: every file under a chosen folder, listed as one new column of the active
// sheet (the folder in row 1, one full path a row below it), optionally as links that open the
// files. Each run takes the column after the last header of row 1, so that several folders
// stand side by side.

#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tool {
struct ToolContext;
}

namespace navigation {

// The files a walk found, in the order found. The paths are kept end to end in blocks that
// never move, so memory follows the files found and no path is copied twice; past `capacity`
// files are only counted.
class FileList {
  public:
    explicit FileList(size_t capacity = std::numeric_limits<size_t>::max()) : capacity_(capacity) {}

    void Add(std::string_view folder, std::string_view separator, std::string_view name);
    size_t Count() const noexcept { return count_; }
    // Whether every file found is kept.
    bool Complete() const noexcept { return count_ == paths_.size(); }
    size_t Kept() const noexcept { return paths_.size(); }
    std::string_view Path(size_t index) const { return paths_[index]; }
    std::vector<std::string> Paths() const;

  private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t used_ = 0;       // in the last block
    size_t blockSize_ = 0;  // of the last block
    std::vector<std::string_view> paths_;
    size_t count_ = 0;
    size_t capacity_;
};

// Walks `folder` depth first: first the folder's own files, then, subfolder by subfolder, all
// that lies below each. Entries come in name order; names beginning with "." are hidden and
// left out, and so are entries that are neither files, folders nor links. A link counts as a
// file: it is listed, and a link to a folder is never entered, so no link can loop. A folder
// that cannot be read is left out with all below it and the walk goes on. `pattern` is the
// file names to take, in the host language's Like syntax ("*" for all).
void CollectFiles(FileList& files, std::string_view pattern, const std::string& folder);

// The link address that opens the file at `path`: "%" and "#" percent-encoded, since the host
// reads "#" as the start of a place inside the file.
std::string LinkAddress(std::string_view path);

// Asks for a folder and lists its files in the next free column of the active sheet.
void BuildFileDirectory(tool::ToolContext& ctx);

}  // namespace navigation
