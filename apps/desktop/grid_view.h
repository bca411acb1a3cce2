#pragma once
// The grid of the active sheet with the host's frozen panes: the rows above and the columns
// left of the split are drawn by panes laid over the grid, sharing its model and its selection,
// so they stay on screen while the rest scrolls and a click there selects as a click in the grid.

#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <vector>

namespace desktop {

class PaneView;

class GridView : public QTableView {
    Q_OBJECT
  public:
    explicit GridView(QWidget* parent = nullptr);

    // Keeps the first `rows` rows and `columns` columns on screen; 0 and 0 freeze nothing.
    void Freeze(int rows, int columns);
    int FrozenRows() const { return rows_; }
    int FrozenColumns() const { return columns_; }
    // The grid and its panes: spans, hidden lines and section sizes are set on every one.
    std::vector<QTableView*> Views() const;
    // The merged areas, each in cells (x the column, y the row, 0-based), set on every view and
    // kept here, since a selection across the panes is widened to them by the grid itself.
    void SetSpans(const std::vector<QRect>& spans);
    // The panes over the frozen rows, the frozen columns and the corner where both meet.
    QTableView* TopPane() const;
    QTableView* LeftPane() const;
    QTableView* CornerPane() const;

    void setModel(QAbstractItemModel* model) override;
    void setSelectionModel(QItemSelectionModel* selectionModel) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // The first row and column (0-based) shown past the frozen ones, and scrolling there.
    int TopRow() const;
    int LeftColumn() const;
    void ShowFrom(int row, int column);
    // How many rows and columns the scrolled part shows, partly shown ones included.
    int ShownRows() const;
    int ShownColumns() const;
    int FrozenHeight() const;
    int FrozenWidth() const;

    // The row (or the column) shown at a point of `view`'s viewport, wherever the point lies:
    // in that view, over the grid or another pane, or off them all.
    int LineShownAt(const QTableView* view, QPoint at, bool rows) const;
    // Selects from the cell shown at one corner of `rect` (in `view`'s viewport) to the cell
    // shown at the other, whichever views they lie in.
    void SelectSpanning(QTableView* view, const QRect& rect,
                        QItemSelectionModel::SelectionFlags command);
    // The cell shown at a point of `view`'s viewport, a merged area's by its first cell.
    QModelIndex CellShownAt(const QTableView* view, QPoint at) const;
    // A drag selecting from a view with panes frozen: while the pointer stays past the bottom or
    // the right edge of the scrolled part, the grid scrolls and the selection follows the pointer.
    void DragMoved(QTableView* view, const QMouseEvent& event);
    void DragEnded();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void PlacePanes();
    // The rectangle of cells (x the column, y the row) grown to every merged area it touches.
    QRect WholeMerges(QRect cells) const;
    bool PastEdge(QPoint inViewport) const;
    void DragScrollStep();

    PaneView* top_ = nullptr;
    PaneView* left_ = nullptr;
    PaneView* corner_ = nullptr;
    int rows_ = 0, columns_ = 0;
    std::vector<QRect> spans_;

    QTimer dragScroll_;
    QPointer<QTableView> dragView_;
    QPoint dragAt_;  // global
    Qt::KeyboardModifiers dragModifiers_;
    int dragSteps_ = 0;
};

}  // namespace desktop
