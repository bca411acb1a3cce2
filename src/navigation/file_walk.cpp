// The folder walk of the file directory, over the platform's folder listing.

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "navigation/file_directory.h"
#include "runtime/like.h"

namespace navigation {

namespace fs = std::filesystem;

void FileList::Add(std::string_view folder, std::string_view separator, std::string_view name) {
    ++count_;
    if (ends_.size() >= capacity_) return;
    text_.append(folder).append(separator).append(name);
    ends_.push_back(text_.size());
}

std::string_view FileList::Path(size_t index) const {
    const size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(text_).substr(begin, ends_[index] - begin);
}

std::vector<std::string> FileList::Paths() const {
    std::vector<std::string> out;
    out.reserve(Kept());
    for (size_t i = 0; i < Kept(); ++i) out.emplace_back(Path(i));
    return out;
}

namespace {

struct Entry {
    std::string name;
    bool folder;
};

// The visible entries of one folder, read to the end before anything else is done with them.
// False when the folder could not be read to its end; what was read before is kept.
bool ReadFolder(const std::string& folder, std::vector<Entry>& entries) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return false;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        const std::string& path = it->path().native();
        std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
        if (name.starts_with('.')) continue;
        // The type the listing gave: only a link needs a look at what it points to, and a link
        // is a file whatever it points to, so no entry costs a call of its own.
        std::error_code type;
        if (it->is_symlink(type) || it->is_regular_file(type)) entries.push_back({std::string(name), false});
        else if (it->is_directory(type)) entries.push_back({std::string(name), true});
    }
    return !ec;
}

}  // namespace

void CollectFiles(FileList& files, std::string_view pattern, const std::string& folder) {
    const std::string_view separator = folder.ends_with('/') ? "" : "/";
    std::vector<Entry> entries;
    const bool complete = ReadFolder(folder, entries);
    // Name order, so that runs repeat: the platform's own order is that of the disk.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    const bool everything = pattern == "*";
    for (const Entry& e : entries)
        if (!e.folder && (everything || runtime::Like(e.name, pattern)))
            files.Add(folder, separator, e.name);
    if (!complete) return;
    std::vector<std::string> subfolders;
    for (const Entry& e : entries)
        if (e.folder) subfolders.push_back(std::string(folder).append(separator).append(e.name));
    entries = {};  // nothing of this folder but its subfolders stays while they are walked
    for (const std::string& sub : subfolders) CollectFiles(files, pattern, sub);
}

}  // namespace navigation
