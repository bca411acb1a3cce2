#pragma once
// The renderers of one section of a compiled code, each for one kind of section. Private to
// host/format; number_format.cpp chooses the section and the renderer.

#include <string>

#include "host/format/format_code.h"

namespace host::format {

// Digit placeholders, thousands, scaling, exponents, literals and General inside a code.
// `withMinus` writes the number's own sign (the section does not stand for negatives).
std::string RenderNumber(const Section& s, double x, bool withMinus);
// Dates and times; a row of # for a serial outside the dates.
std::string RenderDate(const Section& s, double serial);
// "# ?/?", "?/8" and the like.
std::string RenderFraction(const Section& s, double x, bool withMinus);

}  // namespace host::format
