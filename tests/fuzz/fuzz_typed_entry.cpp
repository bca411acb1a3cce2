// A text typed into a cell is read as the host reads it: a number, a date, a logical, an
// error value, a formula or a text; under General and under "@".

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/application.h"
#include "runtime/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 40000) return 0;
    const std::string typed(reinterpret_cast<const char*>(data), size);
    host::Application app;
    app.Workbooks().Add();
    for (const char* format : {"General", "@", "0.00", "yyyy-mm-dd"}) {
        try {
            host::Range cell = app.Range("B2");
            cell.SetNumberFormat(format);
            cell.SetValue(runtime::Variant(typed));
            (void)cell.Value();
            (void)cell.Text();
            (void)cell.Formula();
        } catch (const runtime::Error&) {
        }
    }
    return 0;
}
