#pragma once
// Interior, Font, Borders and Border: views of the format of a range's cells, or of the
// format that a conditional format shows. Reading gives the format of the first cell.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/format_constants.h"
#include "host/geometry.h"
#include "host/style.h"

namespace host {

class Range;
struct SheetData;

// Where a format object reads and writes: the cells of a range, or a conditional format.
class FormatTarget {
public:
    virtual ~FormatTarget() = default;
    virtual Style Read() const = 0;
    virtual void Change(const std::function<void(Style&)>& change) const = 0;
};

std::shared_ptr<const FormatTarget> RangeFormatTarget(const Range& range);

class Interior {
public:
    explicit Interior(std::shared_ptr<const FormatTarget> target) : target_(std::move(target)) {}

    int ColorIndex() const;            // xlColorIndexNone without a fill
    void SetColorIndex(int index) const;  // 1..56 or xlColorIndexNone; else error 9
    long Color() const;
    void SetColor(long color) const;

private:
    std::shared_ptr<const FormatTarget> target_;
};

class Font {
public:
    explicit Font(std::shared_ptr<const FormatTarget> target) : target_(std::move(target)) {}

    int ColorIndex() const;  // xlColorIndexAutomatic unless set
    void SetColorIndex(int index) const;
    long Color() const;
    void SetColor(long color) const;
    std::string Name() const;
    void SetName(const std::string& name) const;
    double Size() const;
    void SetSize(double size) const;  // 1..409; else error 1004
    bool Bold() const;
    void SetBold(bool bold) const;

private:
    std::shared_ptr<const FormatTarget> target_;
};

// One border line (XlBordersIndex) of a range: an edge, the inside lines or a diagonal.
class Border {
public:
    Border(std::shared_ptr<SheetData> sheet, std::vector<Rect> areas, int index);
    // The border of one area, held without a list: a walk reads one per cell.
    Border(std::shared_ptr<SheetData> sheet, const Rect& area, int index);

    int LineStyle() const;
    void SetLineStyle(int style) const;
    int Weight() const;
    void SetWeight(int weight) const;
    int ColorIndex() const;
    void SetColorIndex(int index) const;
    long Color() const;
    void SetColor(long color) const;

private:
    BorderLine Read() const;
    void Change(const std::function<void(BorderLine&)>& change) const;
    std::shared_ptr<SheetData> sheet_;
    Rect first_;               // the first area
    std::vector<Rect> areas_;  // every area; empty when first_ is the only one
    int index_;
};

// The border collection of a range. Setting a property sets the four edges and the inside
// lines; the diagonals are left as they are.
class Borders {
public:
    Borders(std::shared_ptr<SheetData> sheet, std::vector<Rect> areas);

    Border Item(int index) const;  // xlDiagonalDown..xlInsideHorizontal; else error 9
    Border operator()(int index) const { return Item(index); }
    int Count() const { return 6; }
    int LineStyle() const;  // that of the left edge
    void SetLineStyle(int style) const;
    int Weight() const;
    void SetWeight(int weight) const;
    int ColorIndex() const;
    void SetColorIndex(int index) const;

private:
    std::shared_ptr<SheetData> sheet_;
    std::vector<Rect> areas_;
};

// The positions (from 0, ascending) of the cells in the first column of `column`'s first area
// whose diagonal `index` (xlDiagonalDown or xlDiagonalUp, else error 9) satisfies `pick`, read
// in one walk down the column: a tool that looks for its own marks needs no Border per cell.
// Each format is judged once however many cells show it.
std::vector<int> CellsWithDiagonal(const Range& column, int index,
                                   const std::function<bool(const BorderLine&)>& pick);

}  // namespace host
