/*
 * Turns the active sheet into what a Qt table view asks for, cell by cell and on demand. A request
 * from the view goes through data() to Look(), which answers from a wrapping window of kept looks
 * and calls Build() only when the slot holds another cell or an older generation. Refresh()
 * compares the workbook's change journal and the engine's computed count with those last shown,
 * then either forgets and repaints the changed areas or falls back to RefreshEverything(). Both
 * sides rest on the same generation counter: raising it makes every kept look stale at once.
 */
#include "sheet_model.h"

#include <algorithm>

#include "host/address.h"
#include "host/application.h"
#include "host/calc/engine.h"
#include "host/format/display_text.h"
#include "host/model.h"
#include "host/mutation.h"
#include "host/worksheet.h"
#include "runtime/error.h"

namespace desktop {

namespace {

// Row in the high half, column in the low: row 1, column 2 gives 0x0000000100000002. The inner
// casts to 32 bits keep a negative column from spreading its sign into the row's half.
uint64_t KeyOf(int row, int column) { return (uint64_t(uint32_t(row)) << 32) | uint32_t(column); }

// An edge with no line returns with its colour still invalid, which is what Build() tests to
// decide whether the cell is bordered. Any other line gets a valid colour, black when automatic.
EdgeLook EdgeOf(const host::BorderLine& line) {
    EdgeLook edge;
    if (line.lineStyle == host::xlLineStyleNone) return edge;
    edge.color =
        line.colorIndex == host::xlColorIndexAutomatic ? QColor(Qt::black) : ColorOf(line.color);
    edge.width = line.weight == host::xlThick ? 3 : line.weight == host::xlMedium ? 2 : 1;
    switch (line.lineStyle) {
        case host::xlDash:
            edge.style = Qt::DashLine;
            break;
        case host::xlDot:
            edge.style = Qt::DotLine;
            break;
        case host::xlDashDot:
        case host::xlSlantDashDot:
            edge.style = Qt::DashDotLine;
            break;
        case host::xlDashDotDot:
            edge.style = Qt::DashDotDotLine;
            break;
        default:
            // Line styles with no case of their own are drawn solid, except at hairline weight,
            // where dots tell them from a thin line of the same width 1.
            edge.style = line.weight == host::xlHairline ? Qt::DotLine : Qt::SolidLine;
    }
    return edge;
}

}  // namespace

QColor ColorOf(long bgr) {
    // The lowest byte is red: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

SheetModel::SheetModel(host::Application& app, QObject* parent)
    : QAbstractTableModel(parent), app_(app) {}

// Having no workbook, a chart in front or a runtime error all come back as null, so callers have
// one case to test. The returned pointer keeps the data alive while the caller reads it.
std::shared_ptr<const host::SheetData> SheetModel::SheetHeld() const {
    try {
        if (app_.Workbooks().Count() == 0) return nullptr;
        host::Worksheet sheet = app_.ActiveSheet();
        if (sheet.IsChart()) return nullptr;
        return sheet.Data();
    } catch (const runtime::Error&) {
        return nullptr;
    }
}

int SheetModel::rowCount(const QModelIndex& parent) const {
    // Qt asks this for cells too; a table's cells have no children, so a valid parent must answer
    // 0.
    return parent.isValid() ? 0 : host::kMaxRows;
}
int SheetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : host::kMaxColumns;
}

std::optional<QColor> SheetModel::ConditionalFill(const host::SheetData& sheet, int row,
                                                  int column) const {
    // The first condition by priority that covers the cell and holds decides; only expression
    // conditions that are constantly true are shown (the highlight's own kind).
    for (const auto& fc : sheet.formatConditions) {
        bool covers = false;
        for (const auto& a : fc.areas) covers = covers || a.Contains(host::Rect::Cell(row, column));
        if (!covers) continue;
        std::string f = fc.formula1;
        if (!f.empty() && f.front() == '=') f.erase(0, 1);
        // A covering condition that fails this test, or that sets no interior colour, does not end
        // the search: the next one is tried.
        if (fc.type == 2 && (f == "TRUE" || f == "true" || f == "1") &&
            fc.format.interiorColorIndex != host::xlColorIndexNone)
            return ColorOf(fc.format.interiorColor);
    }
    return std::nullopt;
}

// Finds or adds the font and returns its place in fonts_. Nothing is ever removed, so the numbers
// stored in kept looks stay right as the list grows. A size of 12 is looked up and stored as 9
// points.
int SheetModel::FontNumber(const std::string& name, double size, bool bold) const {
    const QString family = QString::fromStdString(name);
    const double points = size * 0.75;  // the grid draws at three quarters
    for (size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i].family() == family && fonts_[i].pointSizeF() == points &&
            fonts_[i].bold() == bold)
            return int(i);
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    // Growing the vector may move its elements, so a reference obtained from Font() must not be
    // held across this; the number may.
    fonts_.push_back(font);
    return int(fonts_.size() - 1);
}

// Takes 1-based rows and columns, unlike Look(), and fills a look from scratch. Settling comes
// first because the text and the General alignment both depend on computed values.
CellLook SheetModel::Build(const host::SheetData& sheet, int row, int column) const {
    CellLook look;
    // The cell found once for its text, its style and its alignment, with results settled.
    host::calc::Settle(sheet);
    const host::Cell* c = sheet.cells.Find(row, column);
    // A cell with no style of its own, or no cell at all, takes the inherited style, so empty
    // cells still show fills and borders.
    const host::Style& s = sheet.book->styles.Get(
        c && c->style ? c->style : host::mutate::InheritedStyleId(sheet, row, column));
    if (c) {
        const std::string_view shown = host::DisplayTextView(sheet, row, column, *c, scratch_);
        // Copied into the QString at once, since scratch_ is shared by every call.
        look.text = QString::fromUtf8(shown.data(), qsizetype(shown.size()));
    }
    Qt::Alignment v = s.verticalAlignment == host::xlTop      ? Qt::AlignTop
                      : s.verticalAlignment == host::xlCenter ? Qt::AlignVCenter
                                                              : Qt::AlignBottom;
    Qt::Alignment h;
    if (s.horizontalAlignment == host::xlCenter)
        h = Qt::AlignHCenter;
    else if (s.horizontalAlignment == host::xlRight)
        h = Qt::AlignRight;
    else if (s.horizontalAlignment == host::xlLeft)
        h = Qt::AlignLeft;
    else {
        // General: numbers to the right, everything else to the left.
        const bool number = c && (c->value.IsNumber() || c->value.IsDate());
        h = number ? Qt::AlignRight : Qt::AlignLeft;
    }
    look.alignment = h | v;
    if (auto fill = ConditionalFill(sheet, row, column))
        look.fill = *fill;
    else if (s.interiorColorIndex != host::xlColorIndexNone)
        look.fill = ColorOf(s.interiorColor);
    if (s.fontColorIndex != host::xlColorIndexAutomatic) look.color = ColorOf(s.fontColor);
    // The grid's own font is the host's default one: most cells need no font of their own.
    static const host::Style plain;
    if (s.fontName != plain.fontName || s.fontSize != plain.fontSize || s.bold)
        look.font = FontNumber(s.fontName, s.fontSize, s.bold);
    // Left, top, bottom, right follow the two diagonals in the host's order.
    for (size_t e = 0; e < 4; ++e) {
        // The offset skips the diagonals at 0 and 1: left is borders[2], top 3, bottom 4 and right
        // 5.
        look.edges[e] = EdgeOf(s.borders[e + 2]);
        look.bordered = look.bordered || look.edges[e].color.isValid();
    }
    return look;
}

SheetModel::Painting::Painting(const QAbstractItemModel* model)
    : model_(qobject_cast<const SheetModel*>(model)) {
    if (!model_) return;
    // Paintings may nest or overlap: only the first looks up the sheet, and the later ones share
    // it.
    if (model_->painting_++ == 0) model_->painted_ = model_->SheetHeld();
}

SheetModel::Painting::~Painting() {
    // The last one to end lets go of the sheet, so the model does not keep its data alive between
    // paints.
    if (model_ && --model_->painting_ == 0) model_->painted_.reset();
}

const CellLook& SheetModel::Look(int row, int column) const {
    static const CellLook nothing;
    std::shared_ptr<const host::SheetData> found;
    if (painting_ == 0) found = SheetHeld();
    // A reference to either pointer, so no reference count is touched per cell while painting.
    // `found` is declared outside to outlive it.
    const std::shared_ptr<const host::SheetData>& held = painting_ ? painted_ : found;
    const host::SheetData* sheet = held.get();
    if (!sheet) return nothing;
    // A change that no refresh told of still shows: what was kept is no longer trusted.
    const uint64_t changes = sheet->book ? sheet->book->journal.Changes() : 0;
    if (sheet != keptSheet_ || changes != keptChanges_) {
        // Invalidates all 256 x 64 = 16,384 slots without visiting them.
        ++keptGeneration_;
        keptSheet_ = sheet;
        keptPin_ = held;
        keptChanges_ = changes;
    }
    if (kept_.empty()) kept_.resize(size_t(kKeptRows) * kKeptColumns);
    // Row 300, column 70 falls on 44 and 6, slot 44 * 64 + 6 = 2822, which row 44, column 6 also
    // uses. The key tells which of them is there.
    Kept& kept = kept_[size_t(row % kKeptRows) * kKeptColumns + size_t(column % kKeptColumns)];
    const uint64_t key = KeyOf(row, column);
    // An unused slot has key 0, the same as the top left cell; its generation 0 is what makes it
    // miss, as the counter starts at 1.
    if (kept.key != key || kept.generation != keptGeneration_) {
        // Stamped before building, so a cell that fails is kept as an empty look and not tried
        // again on each repaint.
        kept.key = key;
        kept.generation = keptGeneration_;
        try {
            kept.look = Build(*sheet, row + 1, column + 1);
        } catch (const runtime::Error&) {
            kept.look = CellLook{};  // a displayed text never stops the window
        }
        // Reading the cell brought every result up to date: what is drawn from now on shows
        // what has been computed so far.
        shownComputed_ = app_.CalcEngine().Computed();
    }
    return kept.look;
}

QVariant SheetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // The view asks once per role; the first request builds the look and the others normally find
    // it kept.
    const CellLook& look = Look(index.row(), index.column());
    switch (role) {
        case Qt::DisplayRole:
            return look.text;
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(look.alignment);
        case Qt::BackgroundRole:
            return look.fill.isValid() ? QVariant(look.fill) : QVariant();
        case Qt::ForegroundRole:
            return look.color.isValid() ? QVariant(look.color) : QVariant();
        case Qt::FontRole:
            return look.font < 0 ? QVariant() : QVariant(Font(look.font));
        default:
            return {};
    }
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal)
        return QString::fromStdString(host::ColumnLetters(section + 1));
    return section + 1;
}

void SheetModel::RefreshEverything() {
    ++keptGeneration_;
    // A null sheet never matches in Look(), so the next cell drawn records the sheet and its
    // change count anew.
    keptSheet_ = nullptr;
    keptPin_.reset();
    const std::shared_ptr<const host::SheetData> held = SheetHeld();
    const host::SheetData* sheet = held.get();
    // The state shown is recorded before the signals go out, so a slot that calls Refresh() in
    // answer compares with the present state.
    shownSheet_ = sheet;
    shownPin_ = held;
    shownBook_ = sheet ? sheet->book : nullptr;
    shownChanges_ = shownBook_ ? shownBook_->journal.Changes() : 0;
    shownComputed_ = app_.CalcEngine().Computed();
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// Bounds are 0-based and inclusive. It walks the window rather than the area, so a change to whole
// columns costs no more than one to a single cell.
void SheetModel::Forget(int row1, int column1, int row2, int column2) {
    for (Kept& kept : kept_) {
        const int row = int(kept.key >> 32), column = int(uint32_t(kept.key));
        if (row >= row1 && row <= row2 && column >= column1 && column <= column2)
            kept.generation = 0;
    }
}

void SheetModel::Refresh() {
    const host::SheetData* sheet = Sheet();
    const host::WorkbookData* book = sheet ? sheet->book : nullptr;
    if (!sheet || !book || sheet != shownSheet_ || book != shownBook_) return RefreshEverything();
    // Formulas computed with no change recorded (calculation set back to automatic, say) may
    // show new results anywhere.
    const bool formulas = !sheet->formulaCells.empty();
    if (formulas && app_.CalcEngine().Computed() != shownComputed_) return RefreshEverything();
    const uint64_t changes = book->journal.Changes();
    if (changes == shownChanges_) return;  // nothing the journal knows of
    const auto& entries = book->journal.Entries();
    // With 40 changes shown and 43 now, the last 3 entries are read. When the journal holds fewer
    // entries than that, the changes can't be listed and everything is redrawn.
    const uint64_t count = changes - shownChanges_;
    if (count > entries.size()) return RefreshEverything();
    // Formulas on the sheet may follow any value or name, anywhere: then every cell is redrawn.
    // Otherwise a change shows only over its own cells.
    std::vector<host::Rect> areas;
    // This loop only gathers areas, so returning from the middle of it leaves no half-finished
    // state behind.
    for (auto e = entries.end() - std::ptrdiff_t(count); e != entries.end(); ++e) {
        switch (e->kind) {
            case host::ChangeKind::Cells:
            case host::ChangeKind::Clear:
                if (formulas) return RefreshEverything();
                [[fallthrough]];
            case host::ChangeKind::Formats:
            case host::ChangeKind::Conditions:
            case host::ChangeKind::Links:
            case host::ChangeKind::Merges:
            case host::ChangeKind::Protection:
                // Entries for other sheets add no area, but still count as seen once shownChanges_
                // moves on.
                if (e->sheet == sheet->id) areas.push_back(e->area);
                break;
            case host::ChangeKind::Names:
                if (formulas) return RefreshEverything();
                break;
            default:
                return RefreshEverything();  // lines moved, sheets changed, widths
        }
    }
    // Kept looks are carried over below only if they were kept at this earlier count. If Look()
    // has already met the newer changes, the counts differ and the whole window is dropped
    // instead.
    const uint64_t before = shownChanges_;
    shownChanges_ = changes;
    // `a` is a copy that grows: a change to row 2, column 2 under a merge of rows 2 to 3 and
    // columns 2 to 4 becomes that whole block.
    for (host::Rect a : areas) {
        // A merged area drawn partly inside the change is drawn whole.
        for (const host::Rect& m : sheet->merges)
            if (m.row1 <= a.row2 && m.row2 >= a.row1 && m.column1 <= a.column2 &&
                m.column2 >= a.column1)
                a = host::Rect{std::min(a.row1, m.row1), std::min(a.column1, m.column1),
                               std::max(a.row2, m.row2), std::max(a.column2, m.column2)};
        // The journal's areas are 1-based; clamping before subtracting keeps both corners inside
        // the model, as index() gives an invalid index outside it.
        const int r1 = std::clamp(a.row1, 1, host::kMaxRows) - 1;
        const int c1 = std::clamp(a.column1, 1, host::kMaxColumns) - 1;
        const int r2 = std::clamp(a.row2, 1, host::kMaxRows) - 1;
        const int c2 = std::clamp(a.column2, 1, host::kMaxColumns) - 1;
        Forget(r1, c1, r2, c2);
        emit dataChanged(index(r1, c1), index(r2, c2));
    }
    // What is still kept is what the changes left alone.
    if (keptSheet_ == sheet && keptChanges_ == before)
        keptChanges_ = changes;
    else
        ++keptGeneration_;
}

}  // namespace desktop
