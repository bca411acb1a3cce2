#include "grid_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <functional>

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

    void Follow() {
        const int h = followsColumns_ ? grid_->horizontalScrollBar()->value() : 0;
        const int v = followsRows_ ? grid_->verticalScrollBar()->value() : 0;
        if (horizontalScrollBar()->value() != h) horizontalScrollBar()->setValue(h);
        if (verticalScrollBar()->value() != v) verticalScrollBar()->setValue(v);
    }

  protected:
    // The split is drawn as a line along the pane's inner edges.
    void paintEvent(QPaintEvent* event) override {
        QTableView::paintEvent(event);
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
}

std::vector<QTableView*> GridView::Views() const {
    return {const_cast<GridView*>(this), top_, left_, corner_};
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

void GridView::SelectSpanning(QTableView* view, const QRect& rect,
                              QItemSelectionModel::SelectionFlags command) {
    if (!selectionModel() || !model()) return;
    const int ra = LineShownAt(view, rect.topLeft(), true);
    const int rb = LineShownAt(view, rect.bottomRight(), true);
    const int ca = LineShownAt(view, rect.topLeft(), false);
    const int cb = LineShownAt(view, rect.bottomRight(), false);
    const int r1 = std::min(ra, rb), r2 = std::max(ra, rb);
    const int c1 = std::min(ca, cb), c2 = std::max(ca, cb);
    selectionModel()->select(QItemSelection(model()->index(r1, c1), model()->index(r2, c2)),
                             command);
}

void GridView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    if (rows_ == 0 && columns_ == 0) return QTableView::setSelection(rect, command);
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
