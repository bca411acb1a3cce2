#pragma once
// Small workbook files built by the tests: each part written as text into a zip, so a test
// shows exactly what the file holds.

#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace io::testing {

using Parts = std::map<std::string, std::string>;

// Parts stored without compression show their text in the file's bytes.
inline void WriteZip(const std::string& path, const Parts& parts, bool stored = false) {
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto& [name, text] : parts) {
        zip_source_t* s = zip_source_buffer(z, text.data(), text.size(), 0);
        // A name that is no UTF-8 goes into the archive as its bytes stand.
        const zip_int64_t at = zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_GUESS);
        if (stored) zip_set_file_compression(z, zip_uint64_t(at), ZIP_CM_STORE, 0);
    }
    zip_close(z);
}

inline Parts ReadZip(const std::string& path) {
    Parts out;
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!z) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        std::string data(size_t(st.size), '\0');
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        out[st.name] = data;
    }
    zip_discard(z);
    return out;
}

// A folder of its own per test, removed afterwards.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        char name[] = "/tmp/zestra-io-XXXXXX";
        path = ::mkdtemp(name);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string operator/(const std::string& f) const { return (path / f).string(); }
};

}  // namespace io::testing
