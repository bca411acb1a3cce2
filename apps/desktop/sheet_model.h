#pragma once
// The grid of the active sheet as Qt sees it: no copy of the sheet, every cell the view paints
// is asked of the host then, so a sheet of a million cells opens at once and costs what the
// screen shows. Displayed texts, alignment, fill and font as the host formats them, the
// conditional formats that apply (the selection highlight is made of them).
//
// What a cell looks like is worked out once and kept while the workbook has not changed, so
// that repainting a screen (scrolling back, a selection moving) asks the host nothing again.

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host {
class Application;
struct SheetData;
struct WorkbookData;
}  // namespace host

namespace desktop {

// One edge of a cell's border as it is drawn.
struct EdgeLook {
    QColor color;  // invalid: no line
    int width = 1;
    Qt::PenStyle style = Qt::SolidLine;
};

struct CellLook {
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignBottom;
    QColor fill;                    // invalid: no fill
    QColor color;                   // invalid: the automatic colour
    int font = -1;                  // into SheetModel::Font; -1 the grid's own font
    std::array<EdgeLook, 4> edges;  // left, top, bottom, right
    bool bordered = false;
    // What the grid's delegate made of it: drawn once already (a text that needs laying out is
    // kept once it shows a second time), and which of its kept texts is this one's.
    mutable bool shown = false;
    mutable int kept = -1;
    mutable uint32_t keptIn = 0;  // the delegate's generation of kept texts
};

class SheetModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit SheetModel(host::Application& app, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // While one lives, a view is painting: the active sheet is found once for every cell it
    // draws rather than once per cell. Does nothing for another model.
    class Painting {
      public:
        explicit Painting(const QAbstractItemModel* model);
        ~Painting();
        Painting(const Painting&) = delete;
        Painting& operator=(const Painting&) = delete;

      private:
        const SheetModel* model_;
    };

    // What the view draws for a cell (0-based), from the host or from what is kept; valid
    // until the next call.
    const CellLook& Look(int row, int column) const;
    const QFont& Font(int number) const { return fonts_[size_t(number)]; }

    // The host changed: repaints the cells that changed since the last refresh, or every
    // cell when that cannot be told (another sheet, values that formulas may follow).
    void Refresh();
    // Forgets everything kept and repaints every cell.
    void RefreshEverything();
    // The active sheet's data, or null for a chart sheet or no workbook.
    const host::SheetData* Sheet() const { return SheetHeld().get(); }
    std::shared_ptr<const host::SheetData> SheetHeld() const;

  private:
    CellLook Build(const host::SheetData& sheet, int row, int column) const;
    std::optional<QColor> ConditionalFill(const host::SheetData& sheet, int row, int column) const;
    int FontNumber(const std::string& name, double size, bool bold) const;
    void Forget(int row1, int column1, int row2, int column2);

    host::Application& app_;
    // The active sheet while views paint, and how many paint.
    mutable std::shared_ptr<const host::SheetData> painted_;
    mutable int painting_ = 0;
    // Kept looks, in a window of kKeptRows x kKeptColumns cells that wraps around the sheet: a
    // cell's look stands at its row and column modulo the window, so a few screens in every
    // direction are kept with no table to grow or search. A look is valid while it was built
    // in `keptGeneration_` for `keptSheet_` while its workbook's change count is `keptChanges_`.
    // The sheets are held weakly as well: their memory stays while held, so no sheet made later
    // stands where a sheet gone stood and is taken for it.
    static constexpr int kKeptRows = 256, kKeptColumns = 64;
    struct Kept {
        uint64_t key = 0;
        uint64_t generation = 0;
        CellLook look;
    };
    mutable std::vector<Kept> kept_;
    mutable uint64_t keptGeneration_ = 1;
    mutable const host::SheetData* keptSheet_ = nullptr;
    mutable std::weak_ptr<const host::SheetData> keptPin_;
    mutable uint64_t keptChanges_ = 0;
    mutable std::vector<QFont> fonts_;
    mutable std::string scratch_;  // a displayed text built for a look
    // Where the last refresh left the host.
    const host::SheetData* shownSheet_ = nullptr;
    std::weak_ptr<const host::SheetData> shownPin_;
    const host::WorkbookData* shownBook_ = nullptr;
    uint64_t shownChanges_ = 0;
    // How many formulas the host had computed when the grid last read its cells.
    mutable uint64_t shownComputed_ = 0;
};

// &H00BBGGRR& as the host keeps colours.
QColor ColorOf(long bgr);

}  // namespace desktop
