// Formula entry and recalculation: the input's lines are entered into cells of one sheet
// (a formula where a line begins with "="), then the sheet is recalculated and read back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/application.h"
#include "runtime/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 20000) return 0;
    host::Application app;
    app.Workbooks().Add();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int row = 1;
    size_t start = 0;
    while (start <= text.size() && row <= 8) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string line(text.substr(start, end - start));
        try {
            host::Range cell = app.ActiveSheet().Cells(row, 1 + row % 3);
            if (row % 4 == 0) cell.Resize(2, 2).SetFormulaArray(line);
            else cell.SetFormula(line);
        } catch (const runtime::Error&) {
        }
        ++row;
        start = end + 1;
    }
    try {
        for (int r = 1; r <= 10; ++r)
            for (int c = 1; c <= 4; ++c) (void)app.ActiveSheet().Cells(r, c).Text();
        app.Range("A1").SetValue(7);  // everything that reads A1 recomputes
        (void)app.Evaluate(std::string(text.substr(0, 300)));
    } catch (const runtime::Error&) {
    }
    return 0;
}
