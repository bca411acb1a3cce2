// The number-format compiler and formatter: the first line is a format code, the rest
// chooses the value it formats.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "host/application.h"
#include "runtime/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    double number = 0;
    const size_t take = size < sizeof number ? 0 : sizeof number;
    if (take) std::memcpy(&number, data, take);
    const std::string format(reinterpret_cast<const char*>(data + take), size - take);
    host::Application app;
    app.Workbooks().Add();
    host::Range cell = app.Range("A1");
    try {
        cell.SetNumberFormat(format);
    } catch (const runtime::Error&) {
        return 0;
    }
    for (const runtime::Variant& v : {runtime::Variant(number), runtime::Variant(-number),
                                      runtime::Variant(45000.5), runtime::Variant(2958465.99999999),
                                      runtime::Variant("text"), runtime::Variant(true)}) {
        try {
            cell.SetValue(v);
            (void)cell.Text();
            (void)app.WorksheetFunction().Text(v, format);
        } catch (const runtime::Error&) {
        }
    }
    return 0;
}
