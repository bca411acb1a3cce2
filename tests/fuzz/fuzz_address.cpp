// The A1 address parser and formatter: any text parses or is refused, and what parses
// formats and parses again to the same areas.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/address.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = host::ParseAddress(text);
    if (!parsed) return 0;
    for (const auto& area : parsed->areas) {
        auto again = host::ParseAddress(host::FormatArea(area));
        if (!again || again->areas.size() != 1 || !(again->areas[0] == area)) std::abort();
    }
    return 0;
}
