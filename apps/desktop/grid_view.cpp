#include "grid_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <functional>

#include "sheet_model.h"

namespace desktop {

// A pane scrolls only where the grid tells it to: along the frozen rows it follows the grid's
// columns, along the frozen columns the grid's rows, and the corner not at all.
class PaneView : public QTableView {
  public:
    PaneView(GridView* grid, bool followsRows, bool followsColumns)
        : QTableView(grid),
          grid_(grid),
          followsRows_(followsRows),
          followsColumns_(followsColumns) {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The keyboard stays with the grid, which scrolls; a pane only takes clicks.
        setFocusPolicy(Qt::NoFocus);
        setAutoScroll(false);
        setContextMenuPolicy(Qt::CustomContextMenu);
        hide();
    }

    void scrollTo(const QModelIndex&, ScrollHint) override {}
    // What the person points at, wherever a drag has taken the pointer: the grid's cell past
    // the pane's edge, not the pane's own line that would lie there.
    QModelIndex indexAt(const QPoint& at) const override { return grid_->CellShownAt(this, at); }
    bool Dragging() const { return state() == DragSelectingState; }

    void Follow() {
        const int h = followsColumns_ ? grid_->horizontalScrollBar()->value() : 0;
        const int v = followsRows_ ? grid_->verticalScrollBar()->value() : 0;
        if (horizontalScrollBar()->value() != h) horizontalScrollBar()->setValue(h);
        if (verticalScrollBar()->value() != v) verticalScrollBar()->setValue(v);
    }

  protected:
    // The split is drawn as a line along the pane's inner edges.
    void paintEvent(QPaintEvent* event) override {
        {
            const SheetModel::Painting painting(model());
            QTableView::paintEvent(event);
        }
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect r = viewport()->rect();
        if (!followsColumns_) painter.drawLine(r.topRight(), r.bottomRight());
        if (!followsRows_) painter.drawLine(r.bottomLeft(), r.bottomRight());
    }

    void mousePressEvent(QMouseEvent* event) override {
        grid_->setFocus();  // the keyboard goes on from the cell clicked, as in the grid
        QTableView::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        QTableView::mouseMoveEvent(event);
        if (Dragging()) grid_->DragMoved(this, *event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        grid_->DragEnded();
        QTableView::mouseReleaseEvent(event);
    }

    void updateGeometries() override {
        QTableView::updateGeometries();
        Follow();
    }

    // A drag that leaves the pane goes on over the grid and the other panes: each end of it is
    // the cell shown where it is.
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override {
        grid_->SelectSpanning(this, rect, command);
    }

  private:
    GridView* grid_;
    bool followsRows_, followsColumns_;
};

GridView::GridView(QWidget* parent) : QTableView(parent) {
    top_ = new PaneView(this, false, true);
    left_ = new PaneView(this, true, false);
    corner_ = new PaneView(this, false, false);
    top_->horizontalHeader()->hide();
    left_->verticalHeader()->hide();
    for (PaneView* pane : {top_, left_, corner_}) {
        pane->viewport()->installEventFilter(this);
        connect(pane->horizontalScrollBar(), &QScrollBar::valueChanged, pane, &PaneView::Follow);
        connect(pane->verticalScrollBar(), &QScrollBar::valueChanged, pane, &PaneView::Follow);
        connect(pane, &QWidget::customContextMenuRequested, this, [this, pane](const QPoint& at) {
            emit customContextMenuRequested(
                viewport()->mapFromGlobal(pane->viewport()->mapToGlobal(at)));
        });
    }
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, top_, &PaneView::Follow);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, left_, &PaneView::Follow);
    dragScroll_.setInterval(50);  // the pace of the item views' own scrolling while dragging
    connect(&dragScroll_, &QTimer::timeout, this, &GridView::DragScrollStep);
}

std::vector<QTableView*> GridView::Views() const {
    return {const_cast<GridView*>(this), top_, left_, corner_};
}

void GridView::SetSpans(const std::vector<QRect>& spans) {
    spans_ = spans;
    for (QTableView* view : Views()) {
        view->clearSpans();
        for (const QRect& s : spans_) view->setSpan(s.y(), s.x(), s.height(), s.width());
    }
}

void GridView::paintEvent(QPaintEvent* event) {
    const SheetModel::Painting painting(model());
    QTableView::paintEvent(event);
}

QTableView* GridView::TopPane() const { return top_; }
QTableView* GridView::LeftPane() const { return left_; }
QTableView* GridView::CornerPane() const { return corner_; }

void GridView::setModel(QAbstractItemModel* model) {
    // The panes take the model first, so that the grid's selection model fits them.
    for (PaneView* pane : {top_, left_, corner_}) pane->setModel(model);
    QTableView::setModel(model);
}

void GridView::setSelectionModel(QItemSelectionModel* selectionModel) {
    QTableView::setSelectionModel(selectionModel);
    for (PaneView* pane : {top_, left_, corner_}) pane->setSelectionModel(selectionModel);
}

void GridView::Freeze(int rows, int columns) {
    rows_ = std::max(0, rows);
    columns_ = std::max(0, columns);
    PlacePanes();
}

int GridView::FrozenHeight() const {
    int height = 0;
    for (int r = 0; r < rows_; ++r)
        if (!isRowHidden(r)) height += rowHeight(r);
    return height;
}

int GridView::FrozenWidth() const {
    int width = 0;
    for (int c = 0; c < columns_; ++c)
        if (!isColumnHidden(c)) width += columnWidth(c);
    return width;
}

void GridView::PlacePanes() {
    const QRect port = viewport()->geometry();
    const int rowHeader = verticalHeader()->isVisible() ? verticalHeader()->width() : 0;
    const int columnHeader = horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0;
    const int height = std::min(FrozenHeight(), port.height());
    const int width = std::min(FrozenWidth(), port.width());
    for (PaneView* pane : {top_, corner_}) pane->verticalHeader()->setFixedWidth(rowHeader);
    for (PaneView* pane : {left_, corner_}) pane->horizontalHeader()->setFixedHeight(columnHeader);
    top_->setGeometry(port.x() - rowHeader, port.y(), rowHeader + port.width(), height);
    left_->setGeometry(port.x(), port.y() - columnHeader, width, columnHeader + port.height());
    corner_->setGeometry(port.x() - rowHeader, port.y() - columnHeader, rowHeader + width,
                         columnHeader + height);
    top_->setVisible(rows_ > 0);
    left_->setVisible(columns_ > 0);
    corner_->setVisible(rows_ > 0 && columns_ > 0);
    corner_->raise();
    for (PaneView* pane : {top_, left_, corner_}) {
        pane->setHorizontalScrollMode(horizontalScrollMode());
        pane->setVerticalScrollMode(verticalScrollMode());
        pane->Follow();
    }
}

void GridView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // While a drag scrolls the grid, the cell the drag makes current is not scrolled to: the
    // grid moves at the drag's own pace, as an item view does while it scrolls for a drag.
    if (dragScroll_.isActive()) return;
    if (!index.isValid() || (rows_ == 0 && columns_ == 0)) return QTableView::scrollTo(index, hint);
    QScrollBar* vertical = verticalScrollBar();
    QScrollBar* horizontal = horizontalScrollBar();
    const int v = vertical->value(), h = horizontal->value();
    QTableView::scrollTo(index, hint);
    // A frozen line is on screen already: the grid keeps its scroll across it. An unfrozen one
    // brought into view must not end up under the panes.
    if (index.row() < rows_)
        vertical->setValue(v);
    else
        while (vertical->value() > vertical->minimum() &&
               rowViewportPosition(index.row()) < FrozenHeight())
            vertical->setValue(vertical->value() - 1);
    if (index.column() < columns_)
        horizontal->setValue(h);
    else
        while (horizontal->value() > horizontal->minimum() &&
               columnViewportPosition(index.column()) < FrozenWidth())
            horizontal->setValue(horizontal->value() - 1);
}

int GridView::LineShownAt(const QTableView* view, QPoint at, bool rows) const {
    // A view tells its own lines right along the way it scrolls with the grid, and across the
    // frozen lines it shows; past them the grid shows the line, and over the frozen lines the
    // grid's own are hidden under the panes, which show theirs.
    const bool follows = view == this || (rows ? view == left_ : view == top_);
    const QPoint inGrid = viewport()->mapFromGlobal(view->viewport()->mapToGlobal(at));
    const int along = rows ? at.y() : at.x(), alongGrid = rows ? inGrid.y() : inGrid.x();
    const int frozen = rows ? FrozenHeight() : FrozenWidth();
    const int extent = rows ? view->viewport()->height() : view->viewport()->width();
    const QTableView* source = view;
    int position = along;
    if (follows && frozen > 0 && alongGrid >= 0 && alongGrid < frozen) {
        source = rows ? static_cast<const QTableView*>(top_) : left_;
        position = alongGrid;
    } else if (!follows && along >= extent) {
        source = this;
        position = alongGrid;
    }
    // A point before the first line or after the last is taken to that line.
    const int line = rows ? source->rowAt(position) : source->columnAt(position);
    if (line >= 0) return line;
    if (position < 0) return 0;
    return rows ? model()->rowCount() - 1 : model()->columnCount() - 1;
}

QModelIndex GridView::CellShownAt(const QTableView* view, QPoint at) const {
    if (!model()) return {};
    const int row = LineShownAt(view, at, true), column = LineShownAt(view, at, false);
    for (const QRect& s : spans_)
        if (s.contains(column, row)) return model()->index(s.y(), s.x());
    return model()->index(row, column);
}

QRect GridView::WholeMerges(QRect cells) const {
    // A merged area taken in can reach over another one, so the areas are gone through again
    // until none adds anything.
    for (bool grown = true; grown;) {
        grown = false;
        for (const QRect& s : spans_)
            if (s.intersects(cells) && !cells.contains(s)) {
                cells |= s;
                grown = true;
            }
    }
    return cells;
}

void GridView::SelectSpanning(QTableView* view, const QRect& rect,
                              QItemSelectionModel::SelectionFlags command) {
    if (!selectionModel() || !model()) return;
    // The corner the selection starts from is where the press was, kept by `view` in its own
    // lines: it stays the same cell however far the grid has scrolled since, even off screen.
    auto own = [&](int line, bool rows) {
        if (line >= 0) return line;
        const int position = rows ? rect.top() : rect.left();
        return position < 0 ? 0 : (rows ? model()->rowCount() : model()->columnCount()) - 1;
    };
    const int ra = own(view->rowAt(rect.top()), true);
    const int ca = own(view->columnAt(rect.left()), false);
    const int rb = LineShownAt(view, rect.bottomRight(), true);
    const int cb = LineShownAt(view, rect.bottomRight(), false);
    const QRect cells = WholeMerges(QRect(QPoint(std::min(ca, cb), std::min(ra, rb)),
                                          QPoint(std::max(ca, cb), std::max(ra, rb))));
    selectionModel()->select(QItemSelection(model()->index(cells.top(), cells.left()),
                                            model()->index(cells.bottom(), cells.right())),
                             command);
}

bool GridView::PastEdge(QPoint inViewport) const {
    const int margin = autoScrollMargin();
    return inViewport.y() > viewport()->height() - margin ||
           inViewport.x() > viewport()->width() - margin;
}

void GridView::DragMoved(QTableView* view, const QMouseEvent& event) {
    dragView_ = view;
    dragAt_ = event.globalPosition().toPoint();
    dragModifiers_ = event.modifiers();
    if ((rows_ > 0 || columns_ > 0) && PastEdge(viewport()->mapFromGlobal(dragAt_))) {
        if (!dragScroll_.isActive()) {
            dragSteps_ = 0;
            dragScroll_.start();
        }
    } else {
        dragScroll_.stop();
    }
}

void GridView::DragEnded() {
    dragScroll_.stop();
    dragView_ = nullptr;
}

void GridView::DragScrollStep() {
    QTableView* view = dragView_;
    const bool dragging =
        view && view->isVisible() &&
        (view == this ? state() == DragSelectingState : static_cast<PaneView*>(view)->Dragging());
    const QPoint at = viewport()->mapFromGlobal(dragAt_);
    if (!dragging || (rows_ == 0 && columns_ == 0) || !PastEdge(at)) return DragEnded();
    // The longer the pointer stays past the edge the faster the grid goes, up to a page a step.
    QScrollBar* vertical = verticalScrollBar();
    QScrollBar* horizontal = horizontalScrollBar();
    dragSteps_ = std::min(dragSteps_ + 1, std::max(vertical->pageStep(), horizontal->pageStep()));
    const int v = vertical->value(), h = horizontal->value();
    const int margin = autoScrollMargin();
    if (at.y() > viewport()->height() - margin) vertical->setValue(v + dragSteps_);
    if (at.x() > viewport()->width() - margin) horizontal->setValue(h + dragSteps_);
    if (vertical->value() == v && horizontal->value() == h) return DragEnded();
    // The view goes on as if the pointer had moved: the selection reaches the cell now there.
    const QPointF local = view->viewport()->mapFromGlobal(QPointF(dragAt_));
    QMouseEvent move(QEvent::MouseMove, local, QPointF(dragAt_), Qt::NoButton, Qt::LeftButton,
                     dragModifiers_);
    QApplication::sendEvent(view->viewport(), &move);
}

void GridView::mouseMoveEvent(QMouseEvent* event) {
    QTableView::mouseMoveEvent(event);
    if (state() == DragSelectingState) DragMoved(this, *event);
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
    DragEnded();
    QTableView::mouseReleaseEvent(event);
}

void GridView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    // Over merged areas the table view would select their cells one by one, which the host
    // would keep as that many areas: the grid selects the widened rectangle as one.
    if (rows_ == 0 && columns_ == 0 && spans_.empty())
        return QTableView::setSelection(rect, command);
    SelectSpanning(this, rect, command);
}

int GridView::TopRow() const {
    const int row = rowAt(std::min(FrozenHeight(), viewport()->height() - 1));
    return row < 0 ? rows_ : row;
}

int GridView::LeftColumn() const {
    const int column = columnAt(std::min(FrozenWidth(), viewport()->width() - 1));
    return column < 0 ? columns_ : column;
}

int GridView::ShownRows() const {
    const int last = rowAt(viewport()->height() - 1);
    return std::max(1, (last < 0 ? model()->rowCount() - 1 : last) - TopRow() + 1);
}

int GridView::ShownColumns() const {
    const int last = columnAt(viewport()->width() - 1);
    return std::max(1, (last < 0 ? model()->columnCount() - 1 : last) - LeftColumn() + 1);
}

void GridView::ShowFrom(int row, int column) {
    // A scroll step is one line; the lines under the panes are counted off first, and hidden
    // lines are made up for by stepping until the line wanted comes first.
    auto scroll = [](QScrollBar* bar, int start, int wanted, const std::function<int()>& first) {
        bar->setValue(start);
        for (int steps = 0; steps < 256 && first() < wanted && bar->value() < bar->maximum();
             ++steps)
            bar->setValue(bar->value() + 1);
        for (int steps = 0; steps < 256 && first() > wanted && bar->value() > bar->minimum();
             ++steps)
            bar->setValue(bar->value() - 1);
    };
    int frozenRows = 0, frozenColumns = 0;
    for (int r = 0; r < rows_; ++r) frozenRows += !isRowHidden(r);
    for (int c = 0; c < columns_; ++c) frozenColumns += !isColumnHidden(c);
    row = std::max(row, rows_);
    column = std::max(column, columns_);
    if (TopRow() != row)
        scroll(verticalScrollBar(), verticalHeader()->visualIndex(row) - frozenRows, row,
               [this] { return TopRow(); });
    if (LeftColumn() != column)
        scroll(horizontalScrollBar(), horizontalHeader()->visualIndex(column) - frozenColumns,
               column, [this] { return LeftColumn(); });
}

void GridView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    PlacePanes();
}

void GridView::updateGeometries() {
    QTableView::updateGeometries();
    PlacePanes();
}

bool GridView::eventFilter(QObject* watched, QEvent* event) {
    // The wheel over a pane scrolls the grid, and the panes follow it.
    if (event->type() == QEvent::Wheel) {
        QApplication::sendEvent(viewport(), event);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

}  // namespace desktop
