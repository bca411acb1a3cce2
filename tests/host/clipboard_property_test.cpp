// Paste of values and paste of formats on random grids: a values paste leaves in the
// destination exactly what the copied cells showed and never a formula; a formats paste
// leaves the destination's values and formulas as they were.

#include <random>

#include "fixture.h"
#include "host/cell_format.h"

namespace host::testing {
namespace {

constexpr int kRows = 6, kColumns = 5;

int Pick(std::mt19937& random, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }

// A cell of every kind the host holds, formulas reading the cells around them.
void FillCell(Range cell, std::mt19937& random) {
    switch (Pick(random, 0, 11)) {
        case 0: cell.SetValue(double(Pick(random, -99, 99)) / 4); break;
        case 1: cell.SetValue("t" + std::to_string(Pick(random, 0, 9))); break;
        case 2: cell.SetValue(Pick(random, 0, 1) == 1); break;
        case 3: cell.SetValue(runtime::Date{double(Pick(random, 40000, 46000))}); break;
        case 4: cell.SetFormula("=A1*2+B$2"); break;
        case 5: cell.SetFormula("=SUM($A$1:C3)"); break;
        case 6: cell.SetFormula("=\"\""); break;
        case 7: cell.SetFormula("=1/0"); break;
        case 8: cell.SetFormula("=IF(A1>0,\"up\",FALSE)"); break;
        case 9: cell.SetNumberFormat("0.0%"); break;
        default: break;  // empty
    }
    if (Pick(random, 0, 3) == 0) cell.Interior().SetColorIndex(Pick(random, 3, 8));
}

struct Snapshot {
    std::vector<runtime::Variant> values, formulas;
};

Snapshot Read(Range block) {
    Snapshot s;
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kColumns; ++c) {
            Range cell = block.Cells(r, c);
            s.values.push_back(cell.Value());
            s.formulas.push_back(cell.Formula());
        }
    return s;
}

// A date and its serial are the same value; the destination's format decides how it reads.
bool SameValue(const runtime::Variant& a, const runtime::Variant& b) {
    if ((a.IsNumber() || a.IsDate()) && (b.IsNumber() || b.IsDate())) return a.AsNumber() == b.AsNumber();
    return a == b;
}

TEST(PasteProperty, ValuesPasteWritesWhatTheCopyShowedAndFormatsPasteKeepsContents) {
    for (unsigned seed = 1; seed <= 150; ++seed) {
        std::mt19937 random(seed);
        Application app;
        app.Workbooks().Add();
        Worksheet sheet = app.ActiveSheet();
        Worksheet other = app.Worksheets().Add();
        Range source = sheet.Range("A1").Resize(kRows, kColumns);
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kColumns; ++c) FillCell(source.Cells(r, c), random);
        // The destination, on the same sheet apart from the copy or on the other sheet, holds
        // cells of its own.
        Worksheet target = seed % 3 == 0 ? other : sheet;
        Range dest = target.Cells(Pick(random, 8, 20), Pick(random, 1, 12)).Resize(kRows, kColumns);
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kColumns; ++c) FillCell(dest.Cells(r, c), random);

        const Snapshot copied = Read(source);
        const bool values = seed % 2 == 1;
        const Snapshot before = Read(dest);
        source.Copy();
        dest.Cells(1, 1).PasteSpecial(values ? xlPasteValues : xlPasteFormats);
        const Snapshot after = Read(dest);
        for (size_t i = 0; i < after.values.size(); ++i) {
            const std::string where = "seed " + std::to_string(seed) + " cell " + std::to_string(i);
            Range cell = dest.Cells(int(i) / kColumns + 1, int(i) % kColumns + 1);
            if (values) {
                EXPECT_TRUE(SameValue(after.values[i], copied.values[i]))
                    << where << ": " << after.values[i].Debug() << " for " << copied.values[i].Debug();
                EXPECT_FALSE(cell.HasFormula()) << where;
            } else {
                EXPECT_TRUE(SameValue(after.values[i], before.values[i])) << where;
                EXPECT_EQ(after.formulas[i], before.formulas[i]) << where;
            }
        }
    }
}

}  // namespace
}  // namespace host::testing
