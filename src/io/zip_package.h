#pragma once
// The zip container of a workbook file, on libzip: the parts of a file read from memory, and
// a writer that copies unchanged parts as they are stored (compressed bytes and all) and adds
// new ones.

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct zip;

namespace io {

class ZipReader {
  public:
    // `bytes` must outlive the reader. Raises FileError (Corrupt) for what is not a zip.
    explicit ZipReader(const std::string& bytes);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Part names with "/" separators (a name written with "\" is taken as the same part),
    // without a leading "/", in the order of the archive.
    const std::vector<std::string>& Names() const noexcept { return names_; }
    bool Has(const std::string& name) const { return index_.count(name) != 0; }
    // The part's bytes; nothing when there is no such part. Raises FileError (Corrupt) when
    // it cannot be inflated.
    std::optional<std::string> Read(const std::string& name) const;

  private:
    friend class ZipWriter;
    zip* archive_ = nullptr;
    std::vector<std::string> names_;
    std::map<std::string, unsigned long> index_;
};

class ZipWriter {
  public:
    // Creates (or truncates) `path`. Raises FileError (WriteFailed).
    explicit ZipWriter(const std::string& path);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    void Add(const std::string& name, std::string bytes);
    // The part as `from` stores it, not inflated and deflated again.
    void Copy(const std::string& name, const ZipReader& from);
    // Writes the archive; raises FileError (WriteFailed).
    void Close();

  private:
    zip* archive_ = nullptr;
    std::deque<std::string> buffers_;
    std::string path_;
};

}  // namespace io
