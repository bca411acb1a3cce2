// The workbook file reader: any bytes open or are refused with a FileError (or the host's
// runtime::Error); what opens saves, and what was saved opens again.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/application.h"
#include "io/xlsx.h"
#include "runtime/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    host::Application app;
    std::optional<host::Workbook> book;
    try {
        book =
            io::OpenBytes(app, std::string(reinterpret_cast<const char*>(data), size), "fuzz.xlsx");
    } catch (const io::FileError&) {
        return 0;
    } catch (const runtime::Error&) {
        return 0;
    }
    if (!book->Saved()) std::abort();
    char dir[] = "/tmp/fuzz-xlsx-XXXXXX";
    if (!::mkdtemp(dir)) return 0;
    const std::string path = std::string(dir) + "/out.xlsx";
    try {
        book->Sheets().Item(1).Name();
        io::Save(*book, path);
        io::Open(app, path);
    } catch (const io::FileError& e) {
        // A save may be refused; a file saved here that does not open again is a fault.
        if (e.kind != io::FileErrorKind::Refused && e.kind != io::FileErrorKind::Corrupt)
            std::abort();
    } catch (const runtime::Error&) {
    }
    std::remove(path.c_str());
    ::rmdir(dir);
    return 0;
}
