// The run-time's Like operator and number parser: the input splits at its first NUL into a
// text and a pattern.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/error.h"
#include "runtime/like.h"
#include "runtime/numeric.h"
#include "runtime/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 2000) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string_view text = input.substr(0, split);
    const std::string_view pattern = split == std::string_view::npos ? text : input.substr(split + 1);
    try {
        (void)runtime::Like(text, pattern);
    } catch (const runtime::Error&) {
    }
    double out = 0;
    (void)runtime::ParseNumberText(text, out);
    (void)runtime::IsNumeric(runtime::Variant(std::string(text)));
    // Val and CDbl raise the run-time's overflow and type errors by design.
    try {
        (void)runtime::Val(text);
    } catch (const runtime::Error&) {
    }
    try {
        (void)runtime::CDbl(runtime::Variant(std::string(text)));
    } catch (const runtime::Error&) {
    }
    (void)runtime::Len(text);
    return 0;
}
