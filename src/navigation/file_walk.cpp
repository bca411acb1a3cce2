// The folder walk of the file directory, over the platform's folder listing.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "navigation/file_directory.h"
#include "runtime/like.h"

namespace navigation {

namespace fs = std::filesystem;

namespace {

// Blocks grow from a page to a megabyte, so that a small folder costs little and a large tree
// few allocations.
constexpr size_t kFirstBlock = size_t(1) << 12;
constexpr size_t kLargestBlock = size_t(1) << 20;

}  // namespace

void FileList::Add(std::string_view folder, std::string_view separator, std::string_view name) {
    ++count_;
    if (paths_.size() >= capacity_) return;
    const size_t size = folder.size() + separator.size() + name.size();
    if (blocks_.empty() || blockSize_ - used_ < size) {
        blockSize_ =
            std::max(blocks_.empty() ? kFirstBlock : std::min(2 * blockSize_, kLargestBlock), size);
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockSize_));
        used_ = 0;
    }
    char* at = blocks_.back().get() + used_;
    char* end = std::copy(folder.begin(), folder.end(), at);
    end = std::copy(separator.begin(), separator.end(), end);
    std::copy(name.begin(), name.end(), end);
    used_ += size;
    paths_.emplace_back(at, size);
}

std::vector<std::string> FileList::Paths() const {
    std::vector<std::string> out;
    out.reserve(Kept());
    for (size_t i = 0; i < Kept(); ++i) out.emplace_back(Path(i));
    return out;
}

namespace {

// The visible entries of one folder: their names end to end in one text, each entry an offset
// into it, so that a folder of files costs no allocation per file.
struct Listing {
    struct Entry {
        uint32_t begin, size;
        bool folder;
    };
    std::string names;
    std::vector<Entry> entries;

    std::string_view Name(const Entry& e) const {
        return std::string_view(names).substr(e.begin, e.size);
    }
    void Add(std::string_view name, bool folder) {
        entries.push_back({uint32_t(names.size()), uint32_t(name.size()), folder});
        names.append(name);
    }
    void SortByName() {
        std::sort(entries.begin(), entries.end(),
                  [this](const Entry& a, const Entry& b) { return Name(a) < Name(b); });
    }
};

// Reads the folder to its end before anything else is done with it. False when it could not
// be read to its end; what was read before is kept.
bool ReadFolder(const std::string& folder, Listing& listing) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return false;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        const std::string& path = it->path().native();
        const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
        if (name.starts_with('.')) continue;
        // The type the listing gave: only a link needs a look at what it points to, and a link
        // is a file whatever it points to, so no entry costs a call of its own.
        std::error_code type;
        if (it->is_symlink(type) || it->is_regular_file(type))
            listing.Add(name, false);
        else if (it->is_directory(type))
            listing.Add(name, true);
    }
    return !ec;
}

}  // namespace

void CollectFiles(FileList& files, std::string_view pattern, const std::string& folder) {
    const std::string_view separator = folder.ends_with('/') ? "" : "/";
    std::vector<std::string> subfolders;
    {
        Listing listing;
        const bool complete = ReadFolder(folder, listing);
        // Name order, so that runs repeat: the platform's own order is that of the disk.
        listing.SortByName();
        const bool everything = pattern == "*";
        for (const auto& e : listing.entries) {
            const std::string_view name = listing.Name(e);
            if (!e.folder && (everything || runtime::Like(name, pattern)))
                files.Add(folder, separator, name);
        }
        if (!complete) return;
        for (const auto& e : listing.entries)
            if (e.folder)
                subfolders.push_back(std::string(folder).append(separator).append(listing.Name(e)));
    }
    // Nothing of this folder but its subfolders stays while they are walked.
    for (const std::string& sub : subfolders) CollectFiles(files, pattern, sub);
}

}  // namespace navigation
