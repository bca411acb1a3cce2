#pragma once
// The worksheet functions: one table that the parser resolves names through and the
// evaluator dispatches by, one small function per row.

#include <cstdint>
#include <string>
#include <string_view>

#include "host/calc/formula.h"
#include "runtime/variant.h"

namespace runtime {
class Clock;
}

namespace host::format {
class FormatCache;
}

namespace host::calc {

class Evaluator;
struct Value;

struct FunctionInfo {
    std::string_view name;  // upper case
    FunctionId id;
    uint8_t minArgs, maxArgs;  // outside them the call gives #VALUE!
    bool isVolatile;           // computed again after every change
    Value (*call)(Evaluator& ev, const Expr& call);
};

// The row of a function name in upper case, or nothing for a name the engine does not know.
const FunctionInfo* FindFunction(std::string_view upperName);
// The row of a known function.
const FunctionInfo& FunctionOf(FunctionId id);

// TEXT's reading of its value, shared with WorksheetFunction.Text: a text that reads as a
// number is shown as that number, an empty value as 0, in the number format `code`. Error
// and array values are for the caller to refuse.
std::string FormatAsText(const runtime::Variant& value, std::string_view code, const runtime::Clock& clock,
                         const format::FormatCache& codes);

}  // namespace host::calc
