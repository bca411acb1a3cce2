/*
 * Reads the parts of a zip archive held in memory, and writes a new archive out of added and
 * copied parts. The reader maps normalized part names to entry numbers when it is built, and both
 * Read and the writer's Copy look parts up there. The writer only queues its sources: libzip
 * fetches their bytes when Close runs, so a reader that was copied from, and the bytes under it,
 * must live until then.
 */
#include "io/zip_package.h"

#include <iconv.h>
#include <zip.h>

#include "io/error.h"

namespace io {
namespace {

// Checks lead bytes and the count of continuation bytes: 0xE4 >> 4 is 14, so two more must follow.
// A sequence cut off by the end fails; an empty name passes.
bool IsUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80         ? 1
                         : (c >> 5) == 6  ? 2
                         : (c >> 4) == 14 ? 3
                         : (c >> 3) == 30 ? 4
                                          : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}

// Zip tools on Chinese systems write entry names in GBK without saying so.
std::string FromGbk(const std::string& s) {
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == iconv_t(-1)) return s;
    // A GBK character of one or two bytes takes at most three in UTF-8, so the output cannot run
    // out of room.
    std::string out(s.size() * 3 + 4, '\0');
    char* in = const_cast<char*>(s.data());
    size_t inLeft = s.size(), outLeft = out.size();
    char* o = out.data();
    const bool ok = iconv(cd, &in, &inLeft, &o, &outLeft) != size_t(-1);
    iconv_close(cd);
    if (!ok) return s;
    out.resize(out.size() - outLeft);
    return out;
}

std::string PartName(std::string raw) {
    // Has to come before the backslashes are replaced: the second byte of a GBK character can be
    // 0x5C, and changing it would break the character.
    if (!IsUtf8(raw)) raw = FromGbk(raw);
    for (char& c : raw)
        if (c == '\\') c = '/';
    while (!raw.empty() && raw.front() == '/') raw.erase(0, 1);
    return raw;
}

[[noreturn]] void Corrupt(const std::string& why) {
    throw FileError(FileErrorKind::Corrupt, "The file is damaged: " + why + ".");
}

}  // namespace

ZipReader::ZipReader(const std::string& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (src) archive_ = zip_open_from_source(src, ZIP_RDONLY, &error);
    if (!archive_) {
        // The archive owns the source only once it has opened; before that it must be freed here.
        if (src) zip_source_free(src);
        zip_error_fini(&error);
        throw FileError(FileErrorKind::NotWorkbook, "The file is not a .xlsx workbook.");
    }
    zip_error_fini(&error);
    const zip_int64_t n = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        // Asks for the name's bytes as stored, so that PartName and not libzip settles the
        // encoding.
        const char* raw = zip_get_name(archive_, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!raw) continue;
        std::string name = PartName(raw);
        if (name.empty() || name.back() == '/') continue;  // a folder
        // When two entries come to the same name, the first one wins, and the name is listed once.
        if (index_.emplace(name, static_cast<unsigned long>(i)).second) names_.push_back(name);
    }
}

ZipReader::~ZipReader() {
    if (archive_) zip_discard(archive_);
}

std::optional<std::string> ZipReader::Read(const std::string& name) const {
    auto it = index_.find(name);
    if (it == index_.end()) return std::nullopt;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive_, it->second, 0, &st) != 0) Corrupt(name);
    // Turns away an oversized part before memory is reserved for it. The loop below checks again,
    // on the bytes actually inflated.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > kMaxPartBytes) Corrupt(name + " is too large");
    zip_file_t* f = zip_fopen_index(archive_, it->second, 0);
    if (!f) Corrupt(name + " cannot be read");
    std::string out;
    // The stated size is only a hint: read until the end, within the limit.
    out.reserve((st.valid & ZIP_STAT_SIZE) ? size_t(st.size) : 0);
    char buffer[65536];
    for (;;) {
        const zip_int64_t got = zip_fread(f, buffer, sizeof buffer);
        if (got < 0) {
            zip_fclose(f);
            Corrupt(name + " cannot be read");
        }
        if (got == 0) break;
        out.append(buffer, size_t(got));
        if (out.size() > kMaxPartBytes) {
            zip_fclose(f);
            Corrupt(name + " is too large");
        }
    }
    zip_fclose(f);
    return out;
}

ZipWriter::ZipWriter(const std::string& path) : path_(path) {
    int error = 0;
    archive_ = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive_) throw FileError(FileErrorKind::WriteFailed, "Cannot write " + path + ".");
}

ZipWriter::~ZipWriter() {
    // Still set when Close was not called: the queued changes are dropped and nothing is written.
    if (archive_) zip_discard(archive_);
}

void ZipWriter::Add(const std::string& name, std::string bytes) {
    // libzip does not copy these bytes, so they must stay put until Close. A deque leaves its
    // elements in place as it grows; a vector would move the strings, and short ones hold their
    // bytes inside.
    buffers_.push_back(std::move(bytes));
    const std::string& b = buffers_.back();
    zip_source_t* src = zip_source_buffer(archive_, b.data(), b.size(), 0);
    zip_int64_t at =
        src ? zip_file_add(archive_, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
    if (at < 0) {
        // zip_file_add takes over the source only when it succeeds.
        if (src) zip_source_free(src);
        throw FileError(FileErrorKind::WriteFailed,
                        "Cannot write " + name + " into " + path_ + ".");
    }
    // Sheets are large and written often: a fast level keeps saving quick.
    zip_set_file_compression(archive_, zip_uint64_t(at), ZIP_CM_DEFLATE, 1);
}

void ZipWriter::Copy(const std::string& name, const ZipReader& from) {
    auto it = from.index_.find(name);
    if (it == from.index_.end()) return;
    zip_source_t* src =
        zip_source_zip(archive_, from.archive_, it->second, ZIP_FL_COMPRESSED, 0, -1);
    // A name that is no UTF-8 (nor GBK) is taken as the archive's legacy code page.
    const zip_flags_t encoding = IsUtf8(name) ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_GUESS;
    if (!src || zip_file_add(archive_, name.c_str(), src, encoding | ZIP_FL_OVERWRITE) < 0) {
        if (src) zip_source_free(src);
        throw FileError(FileErrorKind::Corrupt,
                        "The part " + name +
                            " of the file the workbook was opened from "
                            "cannot be copied. The workbook was not saved.");
    }
}

void ZipWriter::Close() {
    if (zip_close(archive_) != 0) {
        // Copied now, since the text belongs to the archive and is gone after zip_discard.
        std::string why = zip_strerror(archive_);
        // Parts copied as stored are read only now: a failure other than writing is the
        // source file's, whose part is damaged or inconsistent.
        const int code = zip_error_code_zip(zip_get_error(archive_));
        const bool writing = code == ZIP_ER_WRITE || code == ZIP_ER_CLOSE ||
                             code == ZIP_ER_RENAME || code == ZIP_ER_TMPOPEN ||
                             code == ZIP_ER_REMOVE || code == ZIP_ER_MEMORY;
        if (!writing) {
            // A failed zip_close leaves the archive open, so it is discarded here, and cleared to
            // keep the destructor from doing so again.
            zip_discard(archive_);
            archive_ = nullptr;
            throw FileError(FileErrorKind::Corrupt,
                            "The file the workbook was opened from is damaged (" + why +
                                "), so its parts cannot be copied. The workbook was not saved.");
        }
        zip_discard(archive_);
        archive_ = nullptr;
        throw FileError(FileErrorKind::WriteFailed, "Cannot write " + path_ + ": " + why + ".");
    }
    // A successful zip_close has already freed the archive, so neither Add nor Copy may follow.
    archive_ = nullptr;
}

}  // namespace io
