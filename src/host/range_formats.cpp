// The format members of Range: number formats, alignment, interior, font and borders.

#include "host/cell_format.h"
#include "host/model.h"
#include "host/mutation.h"
#include "host/range.h"
#include "runtime/error.h"

namespace host {

namespace {

// Returns for the listed constants and raises for any other number, so the setter that calls it
// first stops before a style is touched.
void CheckHorizontal(int a) {
    switch (a) {
        case xlGeneral: case xlLeft: case xlCenter: case xlRight: case xlFill: case xlJustify:
        case xlCenterAcrossSelection: case xlDistributed: return;
        default:
            runtime::Raise(runtime::err::Application,
                           "Unable to set the HorizontalAlignment property of the Range class");
    }
}

// The choice is narrower than the horizontal one: xlGeneral, xlFill or xlCenterAcrossSelection
// raises here.
void CheckVertical(int a) {
    switch (a) {
        case xlTop: case xlVAlignCenter: case xlBottom: case xlVAlignJustify:
        case xlVAlignDistributed: return;
        default:
            runtime::Raise(runtime::err::Application,
                           "Unable to set the VerticalAlignment property of the Range class");
    }
}

}  // namespace

// Zestra's host runs with the English codes as its local ones, so both properties share the
// one stored code.
std::string Range::NumberFormatLocal() const { return NumberFormat(); }
// The length limit of SetNumberFormat applies here too, and its error names NumberFormat, not
// NumberFormatLocal.
void Range::SetNumberFormatLocal(const std::string& format) { SetNumberFormat(format); }

// Answers for the top-left cell of the first area alone: a range with mixed alignments reports
// that cell's value, not a mixed state.
int Range::HorizontalAlignment() const {
    Rect a = FirstArea();
    return mutate::EffectiveStyle(*Sheet(), a.row1, a.column1).horizontalAlignment;
}

void Range::SetHorizontalAlignment(int alignment) {
    CheckHorizontal(alignment);
    // Sets one field of the style it is given, leaving the other fields as they were.
    RangeFormatTarget(*this)->Change([&](Style& s) { s.horizontalAlignment = alignment; });
}

int Range::VerticalAlignment() const {
    Rect a = FirstArea();
    return mutate::EffectiveStyle(*Sheet(), a.row1, a.column1).verticalAlignment;
}

void Range::SetVerticalAlignment(int alignment) {
    CheckVertical(alignment);
    RangeFormatTarget(*this)->Change([&](Style& s) { s.verticalAlignment = alignment; });
}

// The host:: prefix is needed: inside Range the plain name Interior finds this method, not the
// type.
host::Interior Range::Interior() const { return host::Interior(RangeFormatTarget(*this)); }
host::Font Range::Font() const { return host::Font(RangeFormatTarget(*this)); }
host::Borders Range::Borders() const { return host::Borders(Sheet(), AreaRects()); }
host::Border Range::Borders(int index) const {
    if (AreaCount() == 1) return host::Border(Sheet(), FirstArea(), index);
    return host::Border(Sheet(), AreaRects(), index);
}

}  // namespace host
