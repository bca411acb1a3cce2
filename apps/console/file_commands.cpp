// The console's workbook files: open and save.

#include <ostream>

#include "console.h"
#include "io/xlsx.h"

namespace console {

void Session::OpenFile(const std::string& path) {
    try {
        host::Workbook book = io::Open(app_, path);
        out_ << "opened " << book.Name() << '\n';
    } catch (const io::FileError& e) {
        out_ << "not opened: " << e.what() << '\n';
    }
}

void Session::SaveFile(const std::vector<Token>& a) {
    host::Workbook book = app_.ActiveWorkbook();
    std::string path = a.size() > 1 ? a[1].text : io::PathOf(book);
    if (path.empty()) throw LineError("save needs a PATH: the workbook was never opened or saved");
    try {
        // Writing back over a file someone else changed would lose their work.
        if (a.size() == 1 && io::ChangedOnDisk(book))
            throw io::FileError(
                io::FileErrorKind::Refused,
                path + " has changed on disk since it was opened. The workbook was not saved.");
        io::Save(book, path);
        out_ << "saved " << path << '\n';
    } catch (const io::FileError& e) {
        out_ << "not saved: " << e.what() << '\n';
    }
}

}  // namespace console
