/*
 * Shows the host's active workbook in a window and passes what the person does back to the host,
 * which holds the state. A command usually runs through RunGuarded, whose closing RefreshAll
 * redraws tabs, menus, layout, selection, scroll position and bars from the host. The selection
 * and scroll position travel both ways, so syncing_ and scrolling_ mute the widgets' signals while
 * the window itself moves them; without that, a refresh would start further commands. The host
 * counts rows, columns and sheets from 1 and the widgets from 0, so indexes shift by one at each
 * crossing.
 */
#include "main_window.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include "cell_delegate.h"
#include "host/address.h"
#include "host/application.h"
#include "host/clipboard.h"
#include "host/model.h"
#include "host/range.h"
#include "host/window.h"
#include "host/workbook.h"
#include "host/worksheet.h"
#include "io/xlsx.h"
#include "qt_ui.h"
#include "runtime/error.h"
#include "runtime/numeric.h"
#include "sheet_model.h"

namespace desktop {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A small icon for a face id, drawn by the program itself: a tinted tile with the id's last
// digits, so that entries are told apart at a glance.
QIcon FaceIcon(int faceId) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The hue moves 47 degrees per id and wraps at 360, so neighbouring ids get clearly different
    // colours: id 3 gives 141, id 4 gives 188, id 10 gives 470 - 360 = 110.
    p.setBrush(QColor::fromHsv((faceId * 47) % 360, 140, 210));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    p.setPen(Qt::black);
    QFont f;
    f.setPixelSize(8);
    p.setFont(f);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::number(faceId % 100));
    return QIcon(pixmap);
}

// Column widths are kept in characters of the standard font.
int WidthPixels(double characters) { return characters <= 0 ? 0 : int(characters * 7 + 5 + 0.5); }

}  // namespace

// Builds the widgets first, connects them next and fills them last, since RefreshAll uses the
// model, the grid, the tabs and both edit boxes.
MainWindow::MainWindow(host::Application& app, QtUi& ui, QWidget* parent)
    : QMainWindow(parent), app_(app), ui_(ui) {
    setWindowTitle("Zestra");
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto* bar = new QHBoxLayout;
    nameBox_ = new QLineEdit(central);
    nameBox_->setObjectName("NameBox");
    nameBox_->setFixedWidth(120);
    formulaBar_ = new QLineEdit(central);
    formulaBar_->setObjectName("FormulaBar");
    bar->addWidget(nameBox_);
    bar->addWidget(new QLabel("fx", central));
    bar->addWidget(formulaBar_);
    layout->addLayout(bar);

    model_ = new SheetModel(app_, this);
    grid_ = new GridView(central);
    grid_->setObjectName("Grid");
    // The model goes in before selectionModel() is connected below: Qt gives a view a new
    // selection model along with a new model, and a connection to the earlier one would hear
    // nothing.
    grid_->setModel(model_);
    QFont cells(QStringLiteral("宋体"));
    cells.setPointSizeF(12 * 0.75);  // the host's default font, as the model draws fonts
    grid_->setFont(cells);           // the frozen panes inherit it
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // One delegate for the grid and its panes: they share what it keeps of the texts.
    auto* delegate = new CellDelegate(*model_, this);
    for (QTableView* view : grid_->Views()) {
        view->setItemDelegate(delegate);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Cells are not edited in place; typed content reaches the host through the formula bar
        // and FormulaEntered.
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->verticalHeader()->setDefaultSectionSize(20);
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // 8.38 characters make int(58.66 + 5 + 0.5) = 64 pixels, the same default that ApplyLayout
        // gives to columns without a width of their own.
        view->horizontalHeader()->setDefaultSectionSize(WidthPixels(8.38));
    }
    layout->addWidget(grid_, 1);

    tabs_ = new QTabBar(central);
    tabs_->setObjectName("SheetTabs");
    tabs_->setShape(QTabBar::RoundedSouth);
    tabs_->setExpanding(false);
    tabs_->setDrawBase(false);
    layout->addWidget(tabs_);
    setCentralWidget(central);

    connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { SelectionFromGrid(); });
    connect(grid_, &QWidget::customContextMenuRequested, this, &MainWindow::ShowCellMenu);
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, &MainWindow::ScrollToHost);
    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &MainWindow::ScrollToHost);
    // The viewport is watched rather than the grid, as its size decides how many rows and columns
    // fit.
    grid_->viewport()->installEventFilter(this);
    connect(nameBox_, &QLineEdit::returnPressed, this, &MainWindow::NameBoxEntered);
    connect(formulaBar_, &QLineEdit::returnPressed, this, &MainWindow::FormulaEntered);
    connect(tabs_, &QTabBar::currentChanged, this, &MainWindow::TabChosen);
    resize(1100, 700);
    RefreshAll();
}

MainWindow::~MainWindow() = default;

// Runs a command on the host and shows a runtime error as a message. The refresh follows a failure
// too, because the action may have changed something before it threw. Other exception types pass
// through, without a refresh.
void MainWindow::RunGuarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const runtime::Error& e) {
        QMessageBox::warning(this, kAppTitle, Q(e.Description()));
    }
    RefreshAll();
}

// Runs on every refresh, so the bar follows whatever has changed in the host's controls. A host
// error ends the building quietly and leaves the menus made so far.
void MainWindow::BuildMenus() {
    menuBar()->clear();
    // The bar is the host's "Worksheet Menu Bar" as the host keeps it: its built-in menus in
    // their order, Zestra's popup among them where the add-in put it. The window's own file
    // and edit commands stand in the host's File and Edit menus.
    try {
        for (const auto& c : app_.CommandBars().Item("Worksheet Menu Bar").Controls().All()) {
            if (c.Type() != host::msoControlPopup || !c.Visible()) continue;
            QMenu* menu = menuBar()->addMenu(Q(c.Caption()));
            menu->setObjectName(Q(c.Tag().empty() ? c.Caption() : c.Tag()));
            menu->setToolTipsVisible(true);
            // Captions are compared with their "&" mark, so the window's own commands appear only
            // under exactly these captions. They are added before the host's controls of the same
            // menu.
            if (c.Caption() == "&File") {
                menu->addAction("&New", this,
                                [this] { RunGuarded([this] { app_.Workbooks().Add(); }); });
                // Opening and saving stay outside RunGuarded, as they also have to report
                // io::FileError, which it does not catch.
                menu->addAction("&Open...", this, [this] { OpenFile(); });
                menu->addAction("&Save", this, [this] { SaveFile(false); });
                menu->addAction("Save &As...", this, [this] { SaveFile(true); });
                menu->addSeparator();
                menu->addAction("E&xit", this, &QWidget::close);
            } else if (c.Caption() == "&Edit") {
                menu->addAction("&Copy", this,
                                [this] { RunGuarded([this] { app_.Selection().Copy(); }); });
                menu->addAction("&Paste", this,
                                [this] { RunGuarded([this] { app_.ActiveSheet().Paste(); }); });
                menu->addAction("Cle&ar", this, [this] {
                    RunGuarded([this] { app_.Selection().ClearContents(); });
                });
            }
            AddControls(menu, c.Controls());
        }
    } catch (const runtime::Error&) {
    }
}

// An empty argument asks for the file; cancelling the dialog leaves the path empty and returns
// without a refresh. A failed opening is reported and then refreshed like a successful one.
void MainWindow::OpenFile(const QString& given) {
    const QString path = given.isEmpty() ? QFileDialog::getOpenFileName(this, "Open", QString(),
                                                                        "Workbooks (*.xlsx)")
                                         : given;
    if (path.isEmpty()) return;
    try {
        io::Open(app_, path.toStdString());
    } catch (const io::FileError& e) {
        QMessageBox::warning(this, kAppTitle, QString::fromStdString(e.what()));
    } catch (const runtime::Error& e) {
        QMessageBox::warning(this, kAppTitle, Q(e.Description()));
    }
    RefreshAll();
}

// Saves the active book to its own path, or to a chosen one when `choose` is set or the book has
// no path yet. Does nothing when no book is open.
void MainWindow::SaveFile(bool choose) {
    try {
        if (app_.Workbooks().Count() == 0) return;
        host::Workbook book = app_.ActiveWorkbook();
        QString path = QString::fromStdString(io::PathOf(book));
        if (choose || path.isEmpty()) {
            path = QFileDialog::getSaveFileName(this, "Save As", Q(book.Name()) + ".xlsx",
                                                "Workbooks (*.xlsx)");
            // The changed-on-disk test applies only when writing back to the book's own path; a
            // name picked in the dialog goes straight to the save.
            if (path.isEmpty()) return;
        } else if (io::ChangedOnDisk(book)) {
            QMessageBox::warning(
                this, kAppTitle,
                "The file has changed on disk since it was opened; save it under another name.");
            return;
        }
        io::Save(book, path.toStdString());
    } catch (const io::FileError& e) {
        QMessageBox::warning(this, kAppTitle, QString::fromStdString(e.what()));
    } catch (const runtime::Error& e) {
        QMessageBox::warning(this, kAppTitle, Q(e.Description()));
    }
    RefreshAll();
}

// Fills a menu from host controls, calling itself for each popup, so submenus nest as deep as the
// host's do. Serves the menu bar and the cell menu alike.
void MainWindow::AddControls(QMenu* menu, const host::CommandBarControls& controls) {
    for (const auto& c : controls.All()) {
        if (!c.Visible()) continue;
        // A group opens with a separator only if something already stands above it, so no menu
        // begins with a line.
        if (c.BeginGroup() && !menu->isEmpty()) menu->addSeparator();
        if (c.Type() == host::msoControlPopup) {
            AddControls(menu->addMenu(Q(c.Caption())), c.Controls());
            continue;
        }
        QAction* action = menu->addAction(Q(c.Caption()));
        if (c.FaceId() != 0) action->setIcon(FaceIcon(c.FaceId()));
        action->setToolTip(Q(c.TooltipText()));
        action->setEnabled(c.Enabled());
        action->setData(Q(c.OnAction()));
        // The control is captured by value: the loop's reference ends with the loop, while the
        // action may be triggered much later.
        connect(action, &QAction::triggered, this, [this, c] { Execute(c); });
    }
}

void MainWindow::Execute(const host::CommandBarControl& control) {
    // The click goes through the host's control, exactly as the console's click does.
    RunGuarded([&] {
        // The control may have been deleted in the host after this menu was built, so that is
        // checked at the moment of the click.
        if (!control.IsDeleted()) control.Execute();
    });
}

// Looks only at the top-level menus and compares the whole caption, "&" included; returns null
// when none matches. Each refresh rebuilds the bar, so look the menu up again afterwards.
QMenu* MainWindow::MenuNamed(const QString& caption) const {
    for (QAction* a : menuBar()->actions())
        if (a->menu() && a->text() == caption) return a->menu();
    return nullptr;
}

// Makes a fresh menu per call, which deletes itself once closed after being shown. If the host
// raises an error, the menu holds what was added until then, possibly nothing.
QMenu* MainWindow::BuildCellMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName("CellMenu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    try {
        AddControls(menu, app_.CommandBars().Item("cell").Controls());
    } catch (const runtime::Error&) {
    }
    return menu;
}

void MainWindow::ShowCellMenu(const QPoint& at) {
    // For a scrolling view Qt gives the requested point in viewport coordinates, hence the mapping
    // from the viewport and not from the grid. popup() returns at once, without waiting for a
    // choice.
    BuildCellMenu()->popup(grid_->viewport()->mapToGlobal(at));
}

// Turns the grid's ranges into one comma-separated address and selects it in the host. The refresh
// then writes the host's selection back to the grid, with syncing_ keeping that from coming round
// here again.
void MainWindow::SelectionFromGrid() {
    if (syncing_) return;
    const auto ranges = grid_->selectionModel()->selection();
    if (ranges.isEmpty()) return;
    std::string address;
    for (const auto& r : ranges) {
        // Grid rows 0 to 2 of column 1 become the host's rows 1 to 3 of column 2, that is {1, 2,
        // 3, 2}.
        const host::Rect rect{r.top() + 1, r.left() + 1, r.bottom() + 1, r.right() + 1};
        if (!address.empty()) address += ",";
        address += host::FormatArea(rect, false, false);
    }
    const QModelIndex current = grid_->selectionModel()->currentIndex();
    RunGuarded([&] {
        app_.ActiveSheet().Range(address).Select();
        // The active cell stays where the person clicked last.
        if (current.isValid()) {
            host::Range active = app_.ActiveSheet().Cells(current.row() + 1, current.column() + 1);
            // The current cell can lie outside the selection, as after a Ctrl-click that takes it
            // out, and is then not activated. The return leaves only the lambda, so the refresh
            // still follows.
            if (!app_.Intersect(active, app_.Selection()).has_value()) return;
            active.Activate();
        }
    });
    // Read back from the host after the refresh, so what is offered is the selection the host
    // holds, not the address built above.
    ui_.OfferSelection(app_.Selection().Address());
}

// Collects all areas and sets them in one call, so the grid never shows a selection half replaced.
// If the host cannot give its areas, the grid keeps the selection it had.
void MainWindow::SelectionToGrid() {
    syncing_ = true;
    QItemSelection selection;
    try {
        for (const host::Rect& r : app_.Selection().AreaRects())
            selection.select(model_->index(r.row1 - 1, r.column1 - 1),
                             model_->index(r.row2 - 1, r.column2 - 1));
        grid_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        host::Range active = app_.ActiveCell();
        // NoUpdate moves the current cell without touching the selection just set.
        grid_->selectionModel()->setCurrentIndex(
            model_->index(active.Row() - 1, active.Column() - 1), QItemSelectionModel::NoUpdate);
    } catch (const runtime::Error&) {
    }
    syncing_ = false;
}

void MainWindow::ScrollToHost() {
    // The host's window shows what the grid shows: where it is scrolled to and how much fits.
    if (scrolling_ || !model_->Sheet()) return;
    try {
        host::Window window = app_.ActiveWindow();
        window.SetScrollRow(grid_->TopRow() + 1);
        window.SetScrollColumn(grid_->LeftColumn() + 1);
        window.SetVisibleSize(grid_->ShownRows(), grid_->ShownColumns());
        // Read back from the window instead of taken from the grid: should the host hold another
        // value than it was given, the difference is not mistaken later for a scroll made in the
        // host.
        toldScroll_ = {window.ScrollRow(), window.ScrollColumn()};
    } catch (const runtime::Error&) {
    }
}

// Compares the host's scroll position with the one last recorded by ScrollToHost. Without a sheet
// or a window there is nothing to follow, so the answer is false.
bool MainWindow::ScrollMovedInHost() const {
    if (!model_->Sheet()) return false;
    try {
        host::Window window = app_.ActiveWindow();
        return std::pair(window.ScrollRow(), window.ScrollColumn()) != toldScroll_;
    } catch (const runtime::Error&) {
        return false;
    }
}

void MainWindow::ScrollFromHost() {
    if (!model_->Sheet()) return;
    try {
        host::Window window = app_.ActiveWindow();
        // ShowFrom may move both scroll bars, each sending its own signal. While scrolling_ is set
        // these are ignored, so a new row paired with the old column is not reported to the host.
        scrolling_ = true;
        grid_->ShowFrom(window.ScrollRow() - 1, window.ScrollColumn() - 1);
        scrolling_ = false;
    } catch (const runtime::Error&) {
        scrolling_ = false;
    }
    // Reports where the grid really came to rest and renews toldScroll_, so the same host scroll
    // is not applied again at the next refresh.
    ScrollToHost();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the event before the viewport handles it, so the call is queued until the
    // new size is in effect. The event itself is passed on.
    if (watched == grid_->viewport() && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, &MainWindow::ScrollToHost, Qt::QueuedConnection);
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::NameBoxEntered() {
    const std::string text = nameBox_->text().toStdString();
    // The refresh rewrites the box from the host's selection, so an address the host rejects is
    // replaced after the message.
    RunGuarded([&] { app_.ActiveSheet().Range(text).Select(); });
    grid_->setFocus();
}

void MainWindow::FormulaEntered() {
    // Taken before the command runs, since the refresh overwrites the bar. The text goes to the
    // active cell only, however many cells are selected.
    const std::string text = formulaBar_->text().toStdString();
    // Typed as a person types into the cell: "12.5" a number, "'12.5" a text, "=..." a formula.
    RunGuarded([&] { app_.ActiveCell().SetValue(runtime::Variant(text)); });
    grid_->setFocus();
}

void MainWindow::TabChosen(int index) {
    // Qt sends -1 when the last tab is removed, and further changes while RefreshAll rebuilds the
    // tabs; neither is a person's choice.
    if (syncing_ || index < 0) return;
    RunGuarded([&] { app_.ActiveWorkbook().Sheets().Item(index + 1).Activate(); });
}

// Shows the selection's relative address and the active cell's formula. If either cannot be read,
// both boxes are cleared, so they never show parts of different states.
void MainWindow::UpdateBars() {
    try {
        nameBox_->setText(Q(app_.Selection().Address(false, false)));
        host::Range cell = app_.ActiveCell();
        runtime::Variant formula = cell.Formula();
        formulaBar_->setText(Q(runtime::CStr(formula)));
    } catch (const runtime::Error&) {
        nameBox_->clear();
        formulaBar_->clear();
    }
}

void MainWindow::ApplyLayout() {
    const host::SheetData* sheet = model_->Sheet();
    // Spans, hidden lines and widths are set again only when the sheet's layout has changed:
    // setting them redraws the whole grid.
    LayoutStamp stamp;
    stamp.sheet = sheet;
    if (sheet && sheet->book) {
        const host::Journal& journal = sheet->book->journal;
        for (host::ChangeKind kind :
             {host::ChangeKind::Layout, host::ChangeKind::Merges, host::ChangeKind::Rows,
              host::ChangeKind::Columns, host::ChangeKind::Sheets})
            stamp.changes.push_back(journal.LastChange(sheet->id, kind));
        try {
            host::Window window = app_.ActiveWindow();
            // The split is read from the window, apart from the sheet's journal, so that freezing
            // or unfreezing panes also changes the stamp.
            stamp.split = {window.SplitRow(), window.SplitColumn()};
        } catch (const runtime::Error&) {
        }
    }
    // The sheet is held weakly while its layout shows, so that no later sheet stands where it
    // stood and is taken for it.
    if (layoutStamp_ && *layoutStamp_ == stamp && !layoutPin_.expired()) return;
    layoutStamp_ = stamp;
    layoutPin_ = model_->SheetHeld();
    const auto views = grid_->Views();
    // The former layout is undone before the new one is read. Only the lines remembered as hidden
    // are shown again, which spares a pass over every row; these lists must therefore match what
    // the views hide.
    grid_->SetSpans({});
    for (QTableView* view : views) {
        for (int r : hiddenRows_) view->setRowHidden(r, false);
        for (int c : hiddenColumns_) view->setColumnHidden(c, false);
    }
    hiddenRows_.clear();
    hiddenColumns_.clear();
    if (!sheet) {
        grid_->Freeze(0, 0);
        return;
    }
    sheet->hiddenRows.ForEachIn(1, host::kMaxRows, [&](int r, bool h) {
        if (h) hiddenRows_.push_back(r - 1);
    });
    sheet->hiddenColumns.ForEachIn(1, host::kMaxColumns, [&](int c, bool h) {
        if (h) hiddenColumns_.push_back(c - 1);
    });
    // The rows above and the columns left of the split stay on screen.
    int rows = 0, columns = 0;
    try {
        host::Window window = app_.ActiveWindow();
        rows = window.SplitRow();
        columns = window.SplitColumn();
    } catch (const runtime::Error&) {
    }
    // Each column starts at the default, so one that has lost its own width returns to 64 pixels.
    // A width of 10 gives 75 pixels, and 0 gives 0.
    std::vector<int> widths(host::kMaxColumns, WidthPixels(8.38));
    sheet->columnWidths.ForEachIn(1, host::kMaxColumns,
                                  [&](int c, double w) { widths[c - 1] = WidthPixels(w); });
    std::vector<QRect> spans;
    spans.reserve(sheet->merges.size());
    // A merge of rows 2 to 3 and columns 2 to 4 becomes QRect(1, 1, 3, 2): first column, first
    // row, columns across, rows down.
    for (const host::Rect& m : sheet->merges)
        spans.emplace_back(m.column1 - 1, m.row1 - 1, m.column2 - m.column1 + 1,
                           m.row2 - m.row1 + 1);
    grid_->SetSpans(spans);
    for (QTableView* view : views) {
        for (int r : hiddenRows_) view->setRowHidden(r, true);
        for (int c : hiddenColumns_) view->setColumnHidden(c, true);
        // Widths go where they are seen: the panes over the frozen columns never show the
        // columns after them, and a pane that is not shown is set when it next is.
        const bool allColumns = view == grid_ || (view == grid_->TopPane() && rows > 0);
        auto* header = view->horizontalHeader();
        // With 2 rows and 3 columns frozen, the grid and the top pane get every width, the left
        // and corner panes only the first 3. Qt keeps a width set on a hidden column for when it
        // is shown.
        for (int c = 0; c < (allColumns ? host::kMaxColumns : columns); ++c)
            header->resizeSection(c, widths[c]);
    }
    grid_->Freeze(rows, columns);
}

// Redraws the whole window from the host. The layout is applied before the selection and scroll
// position, which depend on the lines shown and their sizes.
void MainWindow::RefreshAll() {
    syncing_ = true;
    // Sheet tabs: every sheet, chart sheets included.
    while (tabs_->count() > 0) tabs_->removeTab(0);
    int active = -1;
    try {
        if (app_.Workbooks().Count() > 0) {
            auto sheets = app_.ActiveWorkbook().Sheets();
            const std::string activeName = app_.ActiveSheet().Name();
            for (int i = 1; i <= sheets.Count(); ++i) {
                tabs_->addTab(Q(sheets.Item(i).Name()));
                if (sheets.Item(i).Name() == activeName) active = i - 1;
            }
            setWindowTitle(Q(app_.ActiveWorkbook().Name()) + " - Zestra");
        }
    } catch (const runtime::Error&) {
    }
    // The tab bar makes its first tab current by itself, so the active one is chosen after all are
    // added, still under syncing_.
    if (active >= 0) tabs_->setCurrentIndex(active);
    // Cleared before SelectionToGrid runs, which sets and clears the same flag and would otherwise
    // end this stretch early.
    syncing_ = false;
    BuildMenus();
    ApplyLayout();
    model_->Refresh();
    // A scroll the host was given since the grid last told it where it is wins over bringing
    // the active cell into view; otherwise a new active cell is scrolled to, as a click does.
    if (ScrollMovedInHost()) {
        // Setting the current cell makes a view scroll to it while auto-scroll is on, which would
        // undo the position the host asked for.
        grid_->setAutoScroll(false);
        SelectionToGrid();
        grid_->setAutoScroll(true);
        ScrollFromHost();
    } else {
        SelectionToGrid();
        ScrollToHost();
    }
    UpdateBars();
}

}  // namespace desktop
