// The desktop window driven as a person drives it, under Xvfb: mouse selections reach the
// host through Range.Select, Zestra's menu runs its tools, a dialog's controls and buttons
// act through the form's model, and the cell menu carries Zestra's entry.

#include "host/window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <tuple>
#include <vector>

#include "cell_delegate.h"
#include "desktop_host.h"
#include "form_dialog.h"
#include "highlight/selection_highlight.h"
#include "host/cell_format.h"
#include "host/format_constants.h"
#include "host/model.h"
#include "host/range.h"
#include "host/settings.h"
#include "host/workbook.h"
#include "host/worksheet.h"
#include "io/xlsx.h"
#include "main_window.h"
#include "ui/forms.h"

namespace desktop {
namespace {

class WindowTest : public ::testing::Test {
  protected:
    WindowTest() {
        host_.Window().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host_.Window()));
    }
    ~WindowTest() override {
        for (FormDialog* d : host_.Ui().OpenDialogs()) d->Form()->Unload();
    }

    QTableView* Grid() { return host_.Window().Grid(); }
    QPoint CellCentre(int row, int column) {
        return Grid()->visualRect(Grid()->model()->index(row - 1, column - 1)).center();
    }
    void Click(int row, int column, Qt::KeyboardModifiers mods = {}) {
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, mods, CellCentre(row, column));
    }
    QAction* Entry(QMenu* menu, const QString& key) {
        for (QAction* a : menu->actions())
            if (a->data().toString() == key) return a;
        return nullptr;
    }
    // Saves what the window shows, for a person to look at.
    static void Screenshot(QWidget& w, const QString& name) {
        QDir().mkpath(ZESTRA_SCREENSHOTS);
        w.grab().save(QString(ZESTRA_SCREENSHOTS) + "/" + name + ".png");
    }
    // The whole screen, popups and dialogs over the window included.
    static void ScreenShot(const QString& name) {
        QDir().mkpath(ZESTRA_SCREENSHOTS);
        QTest::qWait(50);
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString(ZESTRA_SCREENSHOTS) + "/" +
                                                             name + ".png");
    }
    std::string Selection() { return host_.App().Selection().Address(); }

    DesktopHost host_;
};

TEST_F(WindowTest, MouseSelectionsGoThroughTheHost) {
    Click(2, 2);
    EXPECT_EQ(Selection(), "$B$2");
    EXPECT_EQ(host_.Window().NameBox()->text(), "B2");
    Click(4, 3, Qt::ShiftModifier);
    EXPECT_EQ(Selection(), "$B$2:$C$4");
    Click(6, 5, Qt::ControlModifier);
    EXPECT_EQ(Selection(), "$B$2:$C$4,$E$6");
    // The name box selects what is typed there.
    QLineEdit* box = host_.Window().NameBox();
    box->setText("D5:E6");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(Selection(), "$D$5:$E$6");
}

TEST_F(WindowTest, TheFormulaBarTypesIntoTheActiveCell) {
    Click(1, 1);
    QLineEdit* bar = host_.Window().FormulaBar();
    bar->setText("12.5");
    QTest::keyClick(bar, Qt::Key_Return);
    Click(1, 2);
    bar->setText("=A1*2");
    QTest::keyClick(bar, Qt::Key_Return);
    EXPECT_EQ(host_.App().Range("B1").Value(), runtime::Variant(25.0));
    EXPECT_EQ(Grid()->model()->index(0, 1).data().toString(), "25");
    EXPECT_EQ(bar->text(), "=A1*2");
}

TEST_F(WindowTest, ZestrasMenuIsTheThirdAndRunsItsTools) {
    const auto menus = host_.Window().menuBar()->actions();
    ASSERT_GE(menus.size(), 3);
    EXPECT_EQ(menus[2]->text(), "Zestra2.0(&B)");
    QMenu* zestra = menus[2]->menu();
    ASSERT_NE(zestra, nullptr);
    QAction* directory = Entry(zestra, "mulu");
    ASSERT_NE(directory, nullptr);
    EXPECT_EQ(directory->text(), "工作表目录(con&Tents)");
    EXPECT_EQ(directory->toolTip(), "建立工作表目录");
    EXPECT_FALSE(directory->icon().isNull());
    int separators = 0;
    for (QAction* a : zestra->actions()) separators += a->isSeparator();
    EXPECT_EQ(separators, 3);

    host_.App().Range("F6:H9").SetValue(runtime::Variant(1234.5));
    host_.Window().RefreshAll();
    zestra->popup(host_.Window().menuBar()->mapToGlobal(
        host_.Window().menuBar()->actionGeometry(menus[2]).bottomLeft()));
    ScreenShot("menu_open");
    Screenshot(*zestra, "menu");
    zestra->hide();

    host_.App().Sheets().Add();
    directory->trigger();
    EXPECT_EQ(host_.App().Sheets().Item(1).Name(), "工作表目录");
    // The tabs follow: the directory stands first and is the active sheet.
    QTabBar* tabs = host_.Window().SheetTabs();
    EXPECT_EQ(tabs->tabText(0), "工作表目录");
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(Grid()->model()->index(0, 4).data().toString(), "目录");
    // Choosing another tab activates that sheet through the host.
    tabs->setCurrentIndex(2);
    EXPECT_EQ(host_.App().ActiveSheet().Name(), tabs->tabText(2).toStdString());
}

TEST_F(WindowTest, ADialogsControlsActThroughItsForm) {
    Click(3, 1);
    QMenu* zestra = host_.Window().MenuNamed("Zestra2.0(&B)");
    ASSERT_NE(zestra, nullptr);
    Entry(zestra, "InsertRows")->trigger();
    auto dialogs = host_.Ui().OpenDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    FormDialog* dialog = dialogs[0];
    EXPECT_EQ(dialog->objectName(), "InsertRow");
    Screenshot(*dialog, "dialog_insert_rows");
    ScreenShot("window_with_dialog");

    // Every text box the person types into reaches the form; OK runs the insertion.
    auto text = [&](const char* name) { return qobject_cast<QLineEdit*>(dialog->Widget(name)); };
    ASSERT_NE(text("Text1"), nullptr);
    for (auto [name, value] :
         {std::pair{"Text1", "1"}, {"Text2", "4"}, {"Text3", "1"}, {"Text4", "1"}}) {
        QLineEdit* edit = text(name);
        ASSERT_NE(edit, nullptr) << name;
        edit->selectAll();
        QTest::keyClicks(edit, value);
    }
    host_.App().Range("A1:A4").SetValue(runtime::Variant(1.0));
    auto* ok = qobject_cast<QPushButton*>(dialog->Widget("Command1"));
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    QTest::qWait(10);
    // One row inserted after each of rows 1 to 4.
    for (int r : {2, 4, 6, 8})
        EXPECT_TRUE(host_.App().Range("A" + std::to_string(r)).Value().IsEmpty()) << r;
    EXPECT_EQ(host_.App().Range("A7").Value(), runtime::Variant(1.0));
}

TEST_F(WindowTest, TheCellMenuCarriesZestrasEntry) {
    QMenu* menu = host_.Window().BuildCellMenu();
    bool found = false;
    for (QAction* a : menu->actions()) found = found || a->text() == "返回首页(&Return)";
    EXPECT_TRUE(found);
    // A right-click opens it over the grid.
    QTimer::singleShot(100, [] {
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) popup->close();
    });
    QTest::mouseClick(Grid()->viewport(), Qt::RightButton, {}, CellCentre(2, 2));
    delete menu;
}

TEST_F(WindowTest, OpensAWorkbookFileAndSavesItBack) {
    const std::string path = QDir::tempPath().toStdString() + "/zestra-window-test.xlsx";
    host_.App().Range("A1").SetValue(runtime::Variant("季度"));
    host_.App().Range("B1").SetValue(runtime::Variant(42.0));
    io::Save(host_.App().ActiveWorkbook(), path);
    host_.Window().OpenFile(QString::fromStdString(path));
    EXPECT_EQ(host_.App().Workbooks().Count(), 2);
    EXPECT_EQ(Grid()->model()->index(0, 0).data().toString(), "季度");
    EXPECT_EQ(Grid()->model()->index(0, 1).data().toString(), "42");
    host_.App().Range("B1").SetValue(runtime::Variant(43.0));
    host_.Window().SaveFile(false);
    EXPECT_TRUE(host_.App().ActiveWorkbook().Saved());
    host::Application again;
    io::Open(again, path);
    EXPECT_EQ(again.Range("B1").Value(), runtime::Variant(43.0));
    std::remove(path.c_str());
}

// What a person sees and hits at a point of the grid: the view on top there (the grid or one of
// its frozen panes) and the cell it draws.
struct Shown {
    QTableView* view = nullptr;
    QWidget* port = nullptr;
    QPoint at;
    QModelIndex cell;
};

TEST_F(WindowTest, FrozenPanesStayOnScreenWhileTheRestScrolls) {
    GridView* grid = host_.Window().Grid();
    // Points of the grid where cells stand before any scrolling.
    auto point = [&](int row, int column) {
        return grid->viewport()->mapTo(grid, CellCentre(row, column));
    };
    const QPoint a1 = point(1, 1), b1 = point(1, 2), c1 = point(1, 3), d1 = point(1, 4),
                 a2 = point(2, 1), d2 = point(2, 4);
    auto shown = [&](QPoint p) {
        Shown s;
        s.port = grid->childAt(p);
        s.view = s.port ? qobject_cast<QTableView*>(s.port->parentWidget()) : nullptr;
        if (!s.view) return s;
        s.at = s.port->mapFrom(grid, p);
        s.cell = s.view->indexAt(s.at);
        return s;
    };

    Entry(host_.Window().MenuNamed("Zestra2.0(&B)"), "mulu")->trigger();
    ASSERT_EQ(host_.App().ActiveWindow().SplitRow(), 1);  // the directory freezes at D2
    ASSERT_EQ(host_.App().ActiveWindow().SplitColumn(), 3);
    grid->verticalScrollBar()->setValue(5000);
    grid->horizontalScrollBar()->setValue(40);
    QTest::qWait(10);
    Screenshot(host_.Window(), "frozen_panes");

    // Row 1 and columns A:C stay where they were; the rest scrolled, the panes in step with it.
    for (auto [p, row, column] : {std::tuple{a1, 0, 0}, {c1, 0, 2}}) {
        const Shown s = shown(p);
        ASSERT_TRUE(s.cell.isValid());
        EXPECT_NE(s.view, grid);
        EXPECT_EQ(s.cell.row(), row);
        EXPECT_EQ(s.cell.column(), column);
    }
    const Shown top = shown(d1), left = shown(a2), body = shown(d2);
    ASSERT_TRUE(top.cell.isValid() && left.cell.isValid() && body.cell.isValid());
    EXPECT_EQ(body.view, grid);
    EXPECT_GT(body.cell.row(), 5000);
    EXPECT_GT(body.cell.column(), 40);
    EXPECT_EQ(top.cell.row(), 0);
    EXPECT_EQ(top.cell.column(), body.cell.column());
    EXPECT_EQ(left.cell.column(), 0);
    EXPECT_EQ(left.cell.row(), body.cell.row());

    // A click on the frozen part selects through the host, and the grid keeps its scroll.
    const Shown frozen = shown(b1);
    ASSERT_NE(frozen.port, nullptr);
    host_.Window().NameBox()->setFocus();
    QTest::mouseClick(frozen.port, Qt::LeftButton, {}, frozen.at);
    EXPECT_EQ(Selection(), "$B$1");
    EXPECT_EQ(host_.Window().focusWidget(), grid);  // the keyboard goes on from there
    QTest::mouseClick(left.port, Qt::LeftButton, Qt::ShiftModifier, left.at);
    EXPECT_EQ(Selection(), "$A$1:$B$" + std::to_string(left.cell.row() + 1));
    EXPECT_EQ(grid->verticalScrollBar()->value(), 5000);
    EXPECT_EQ(grid->horizontalScrollBar()->value(), 40);

    // A cell brought into view from far away comes out next to the panes, not under them.
    host_.App().ActiveSheet().Range("D3").Select();
    host_.Window().RefreshAll();
    const Shown d3 = shown(d2);
    EXPECT_EQ(d3.view, grid);
    EXPECT_EQ(std::pair(d3.cell.row(), d3.cell.column()), std::pair(2, 3));

    // Unfrozen, the grid scrolls as one again.
    host_.App().ActiveWindow().SetFreezePanes(false);
    host_.Window().RefreshAll();
    grid->verticalScrollBar()->setValue(5000);
    EXPECT_EQ(shown(a1).view, grid);
    EXPECT_GT(shown(a1).cell.row(), 4999);
}

// What the grid draws for formats, read back from its pixels.
TEST_F(WindowTest, TheGridDrawsFormatsAndCutsLongTexts) {
    host::Worksheet sheet = host_.App().ActiveSheet();
    sheet.Range("B2").SetValue(runtime::Variant("红"));
    sheet.Range("B2").Interior().SetColor(255);  // red, as the host keeps colours
    sheet.Range("C2").SetValue(runtime::Variant(42.0));
    sheet.Range("C2").Font().SetColor(0xFF0000);  // blue
    sheet.Range("C2").Font().SetBold(true);
    sheet.Range("D2").SetValue(runtime::Variant("a text much too long for its cell"));
    sheet.Range("B4").Borders(host::xlEdgeLeft).SetLineStyle(host::xlContinuous);
    sheet.Range("B4").Borders(host::xlEdgeLeft).SetWeight(host::xlThick);
    sheet.Range("B6").SetValue(runtime::Variant("合并"));
    sheet.Range("B6:C7").Merge();
    sheet.Range("B6").SetHorizontalAlignment(host::xlCenter);
    host_.Window().RefreshAll();
    Screenshot(host_.Window(), "formats");

    const QImage shot = Grid()->viewport()->grab().toImage();
    auto rect = [&](int row, int column) {
        return Grid()->visualRect(Grid()->model()->index(row - 1, column - 1));
    };
    auto pixels = [&](const QRect& r, auto&& test) {
        int n = 0;
        for (int y = r.top() + 1; y < r.bottom(); ++y)
            for (int x = r.left() + 1; x < r.right(); ++x) n += test(shot.pixelColor(x, y));
        return n;
    };
    const QRect b2 = rect(2, 2);
    EXPECT_EQ(shot.pixelColor(b2.right() - 2, b2.top() + 2), QColor(255, 0, 0));
    EXPECT_GT(pixels(rect(2, 3), [](QColor c) { return c.blue() > 150 && c.red() < 100; }), 0);
    // The long text ends at its own cell: the next one stays blank.
    EXPECT_GT(pixels(rect(2, 4), [](QColor c) { return c.lightness() < 128; }), 0);
    EXPECT_EQ(pixels(rect(2, 5), [](QColor c) { return c != QColor(Qt::white); }), 0);
    const QRect b4 = rect(4, 2), b5 = rect(5, 2);
    EXPECT_EQ(shot.pixelColor(b4.left() + 1, b4.center().y()), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(b5.left() + 1, b5.center().y()), QColor(Qt::white));
    // The merged area is drawn as one cell, its text in the middle of both columns.
    const QRect merged = rect(6, 2);
    EXPECT_EQ(merged.width(), rect(6, 2).width());
    EXPECT_GT(merged.width(), b2.width() * 3 / 2);
    const int left = pixels(QRect(merged.left(), merged.top(), merged.width() / 4, merged.height()),
                            [](QColor c) { return c.lightness() < 128; });
    const int middle = pixels(QRect(merged.center().x() - merged.width() / 8, merged.top(),
                                    merged.width() / 4, merged.height()),
                              [](QColor c) { return c.lightness() < 128; });
    EXPECT_EQ(left, 0);
    EXPECT_GT(middle, 0);
    // Drawn again, the texts come from what the grid kept of them, looking the same.
    const QImage again = Grid()->viewport()->grab().toImage();
    EXPECT_EQ(again, shot);
    auto* delegate = dynamic_cast<CellDelegate*>(Grid()->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    EXPECT_GE(delegate->KeptTexts(), 4);
}

// The grid scrolls where the host's window says and tells it where it was scrolled; a drag
// from a frozen pane into the scrolled part selects the cells it ends over.
TEST_F(WindowTest, ScrollingFollowsTheHostAndDragsCrossThePanes) {
    GridView* grid = host_.Window().Grid();
    host::Window window = host_.App().ActiveWindow();
    host_.App().Range("B2").Select();
    window.SetFreezePanes(true);
    window.SetScrollRow(101);
    host_.Window().RefreshAll();
    EXPECT_EQ(grid->TopRow(), 100);
    EXPECT_EQ(grid->rowAt(grid->FrozenHeight() + 1), 100);
    EXPECT_EQ(window.VisibleRange().Row(), 101);
    EXPECT_GE(window.VisibleRows(), 20);  // the grid's height, not the host's default

    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->value() + 10);
    EXPECT_EQ(window.ScrollRow(), 111);
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->value() + 3);
    EXPECT_EQ(window.ScrollColumn(), grid->LeftColumn() + 1);
    EXPECT_GT(window.ScrollColumn(), 2);

    // Pressed on row 1 in the pane over it, let go over row 115 in the scrolled part.
    QTest::qWait(10);  // the pane takes up the grid's scroll once it is laid out
    QTableView* top = grid->TopPane();
    const int first = grid->LeftColumn() + 1;
    const QPoint from = top->visualRect(top->model()->index(0, first)).center();
    const QPoint to = top->viewport()->mapFromGlobal(grid->viewport()->mapToGlobal(
        grid->visualRect(grid->model()->index(114, first + 1)).center()));
    ASSERT_TRUE(top->viewport()->rect().contains(from));
    ASSERT_GT(to.y(), top->viewport()->height());
    QTest::mousePress(top->viewport(), Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), top->viewport()->mapToGlobal(QPointF(to)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(top->viewport(), &move);
    QTest::mouseRelease(top->viewport(), Qt::LeftButton, {}, to);
    host::Worksheet sheet = host_.App().ActiveSheet();
    EXPECT_EQ(Selection(),
              sheet.Cells(1, first + 1).Address() + ":" + sheet.Cells(115, first + 2).Address());
    // The cell let go over is the grid's, shown there: the grid has no reason to move.
    EXPECT_EQ(grid->TopRow(), 110);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(114, first + 1));
}

// Collects what a widget is asked to repaint.
class PaintRecorder : public QObject {
  public:
    explicit PaintRecorder(QWidget* w) { w->installEventFilter(this); }
    QRegion painted;
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        return false;
    }
};

// With the highlight on, moving the selection repaints the cells whose look changed: the old
// and the new selection's rows and columns, not the screen.
TEST_F(WindowTest, ASelectionChangeRepaintsOnlyWhatChanged) {
    runtime::Array block(30, 16);
    for (int r = 1; r <= 30; ++r)
        for (int c = 1; c <= 16; ++c) block(r, c) = double(r * 100 + c);
    host_.App().Range("A1:P30").SetValue(runtime::Variant(std::move(block)));
    host_.Window().RefreshAll();
    host::SaveSetting(highlight::kAppName, highlight::kSection, highlight::kColorKey, "6");
    host::SaveSetting(highlight::kAppName, highlight::kSection, highlight::kModeKey, "3");
    Click(3, 3);
    QTest::qWait(20);
    ASSERT_FALSE(host_.App().ActiveSheet().Data()->formatConditions.empty());

    PaintRecorder recorder(Grid()->viewport());
    Click(6, 5);
    QTest::qWait(20);
    host::DeleteSetting(highlight::kAppName, highlight::kSection, highlight::kColorKey);
    host::DeleteSetting(highlight::kAppName, highlight::kSection, highlight::kModeKey);
    EXPECT_EQ(Selection(), "$E$6");

    // A cell's repaint takes in the grid line after it.
    QRegion changed;
    const QRect port = Grid()->viewport()->rect();
    for (int row : {3, 6})
        changed += QRect(0, Grid()->rowViewportPosition(row - 1), port.width(),
                         Grid()->rowHeight(row - 1) + 1);
    for (int column : {3, 5})
        changed += QRect(Grid()->columnViewportPosition(column - 1), 0,
                         Grid()->columnWidth(column - 1) + 1, port.height());
    EXPECT_GT(recorder.paints, 0);
    EXPECT_TRUE(recorder.painted.contains(CellCentre(6, 5)));   // the new band
    EXPECT_TRUE(recorder.painted.contains(CellCentre(3, 10)));  // the old band, cleared
    EXPECT_TRUE(recorder.painted.subtracted(changed).isEmpty())
        << "repainted beyond the bands: " << recorder.painted.boundingRect().width() << "x"
        << recorder.painted.boundingRect().height();
    EXPECT_FALSE(recorder.painted.contains(CellCentre(10, 10)));
}

TEST_F(WindowTest, DisconnectingTakesZestrasMenuAway) {
    host_.Connect(false);
    EXPECT_EQ(host_.Window().MenuNamed("Zestra2.0(&B)"), nullptr);
    host_.Connect(true);
    EXPECT_NE(host_.Window().MenuNamed("Zestra2.0(&B)"), nullptr);
}

// Where a cell (1-based) is shown: the view on top over it, its viewport and the point there.
Shown ShownCell(GridView* grid, int row, int column) {
    for (QTableView* view : grid->Views()) {
        const QPoint centre = view->visualRect(view->model()->index(row - 1, column - 1)).center();
        if (!view->isVisible() || !view->viewport()->rect().contains(centre)) continue;
        if (grid->childAt(view->viewport()->mapTo(grid, centre)) != view->viewport()) continue;
        return {view, view->viewport(), centre, view->model()->index(row - 1, column - 1)};
    }
    return {};
}

// Pressed at one point, moved to a point anywhere on the screen with the button held, as the
// mouse is grabbed by the view pressed; let go only when told.
void PressAndMove(const Shown& from, QPoint toGlobal) {
    QTest::mousePress(from.port, Qt::LeftButton, {}, from.at);
    const QPointF to = from.port->mapFromGlobal(QPointF(toGlobal));
    QMouseEvent move(QEvent::MouseMove, to, QPointF(toGlobal), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(from.port, &move);
}

void Release(const Shown& from, QPoint toGlobal) {
    QTest::mouseRelease(from.port, Qt::LeftButton, {}, from.port->mapFromGlobal(toGlobal));
}

// A drag takes in every merged area it touches, and the areas those reach, the same with the
// rows 1 and 2 frozen (pressed on their pane) as on the grid without panes.
TEST_F(WindowTest, ADragAcrossThePanesTakesInWholeMergedAreas) {
    GridView* grid = host_.Window().Grid();
    host::Worksheet sheet = host_.App().ActiveSheet();
    host::Window window = host_.App().ActiveWindow();
    struct Case {
        std::vector<const char*> merges;
        std::pair<int, int> from, to;  // row, column
        const char* selected;
    };
    const Case cases[] = {
        {{"C5:D8"}, {1, 2}, {6, 3}, "$B$1:$D$8"},
        {{"C5:D8"}, {1, 2}, {7, 4}, "$B$1:$D$8"},  // let go over the merged area itself
        {{"C5:D8"}, {1, 2}, {3, 2}, "$B$1:$B$3"},  // none touched
        // Each area is reached only through the one after it.
        {{"E8:F9", "D2:E3", "C5:D8"}, {1, 2}, {6, 3}, "$B$1:$F$9"},
        {{"A2:B4"}, {2, 3}, {5, 2}, "$A$2:$C$5"},     // an area across the split
        {{"E9:F10"}, {12, 2}, {1, 5}, "$B$1:$F$12"},  // pressed on the grid, let go on the pane
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        window.SetFreezePanes(false);
        sheet.Range("A1:H20").UnMerge();
        for (const char* m : c.merges) sheet.Range(m).Merge();
        for (bool frozen : {false, true}) {
            if (frozen) {
                sheet.Range("A3").Select();
                window.SetFreezePanes(true);
            }
            host_.Window().RefreshAll();
            QTest::qWait(10);
            ASSERT_EQ(grid->FrozenRows(), frozen ? 2 : 0);
            const Shown from = ShownCell(grid, c.from.first, c.from.second);
            const Shown to = ShownCell(grid, c.to.first, c.to.second);
            ASSERT_NE(from.port, nullptr);
            ASSERT_NE(to.port, nullptr);
            if (frozen && c.from.first <= 2) {
                EXPECT_EQ(from.view, grid->TopPane());
            }
            const QPoint end = to.port->mapToGlobal(to.at);
            PressAndMove(from, end);
            Release(from, end);
            EXPECT_EQ(Selection(), c.selected) << (frozen ? "frozen" : "not frozen");
        }
    }
}

// A drag held past the bottom or the right edge of the scrolled part scrolls it, the frozen
// lines staying where they are, and the selection reaches the cell at the pointer.
TEST_F(WindowTest, ADragPastTheGridsEdgeScrollsWhatIsNotFrozen) {
    GridView* grid = host_.Window().Grid();
    host::Worksheet sheet = host_.App().ActiveSheet();
    host::Window window = host_.App().ActiveWindow();
    struct Case {
        const char* freezeAt;
        int row, column;  // pressed there
        bool down;        // past the bottom edge, or else past the right one
    };
    const Case cases[] = {
        {"A3", 1, 2, true},   // on the frozen rows' pane
        {"C1", 5, 1, false},  // on the frozen columns' pane
        {"C3", 1, 1, true},   // on the corner
        {"A3", 5, 3, true},   // on the grid itself
        // The cell pressed goes on scrolling under the panes: it stays where the drag began.
        {"C3", 5, 4, false},  // on the grid
        {"C3", 1, 4, false},  // on the frozen rows' pane, under the corner
        {"C3", 5, 1, true},   // on the frozen columns' pane, under the corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.freezeAt) + (c.down ? " down" : " right"));
        window.SetFreezePanes(false);
        sheet.Range(c.freezeAt).Select();
        window.SetFreezePanes(true);
        window.SetScrollRow(1);
        window.SetScrollColumn(1);
        host_.Window().RefreshAll();
        QTest::qWait(10);
        const int topRow = grid->TopRow(), leftColumn = grid->LeftColumn();
        const int rows = grid->ShownRows(), columns = grid->ShownColumns();
        const Shown from = ShownCell(grid, c.row, c.column);
        ASSERT_NE(from.port, nullptr);
        // Past the edge by a few pixels, level with the cell pressed on the other way.
        QWidget* port = grid->viewport();
        const QPoint pressed = port->mapFromGlobal(from.port->mapToGlobal(from.at));
        const QPoint past = c.down ? QPoint(pressed.x() + port->width() / 40, port->height() + 4)
                                   : QPoint(port->width() + 4, pressed.y() + 30);
        const QPoint end = port->mapToGlobal(past);
        PressAndMove(from, end);
        auto moved = [&] {
            return c.down ? grid->TopRow() - topRow : grid->LeftColumn() - leftColumn;
        };
        // Looked at on the way, the selection always starts from the cell pressed.
        const std::string pressedCell = sheet.Cells(c.row, c.column).Address();
        std::string strayed;
        for (int i = 0; i < 250 && moved() <= (c.down ? rows : columns); ++i) {
            QTest::qWait(20);
            if (Selection().rfind(pressedCell, 0) != 0 && strayed.empty()) strayed = Selection();
        }
        Release(from, end);
        EXPECT_EQ(strayed, "");
        ASSERT_GT(moved(), c.down ? rows : columns);
        // Let go, the grid stays.
        const int scrolled = moved();
        QTest::qWait(150);
        EXPECT_EQ(moved(), scrolled);
        EXPECT_EQ(c.down ? grid->LeftColumn() : grid->TopRow(), c.down ? leftColumn : topRow);

        // The frozen lines stayed on screen; the host was told where the grid is.
        for (QTableView* pane : {grid->TopPane(), grid->CornerPane()})
            EXPECT_EQ(pane->verticalScrollBar()->value(), 0);
        for (QTableView* pane : {grid->LeftPane(), grid->CornerPane()})
            EXPECT_EQ(pane->horizontalScrollBar()->value(), 0);
        EXPECT_EQ(window.ScrollRow(), grid->TopRow() + 1);
        EXPECT_EQ(window.ScrollColumn(), grid->LeftColumn() + 1);
        // From the cell pressed to the one at the pointer, past the first screen.
        const int row = grid->rowAt(past.y()) + 1, column = grid->columnAt(past.x()) + 1;
        EXPECT_GT(c.down ? row : column, c.down ? topRow + rows : leftColumn + columns);
        EXPECT_EQ(Selection(), pressedCell + ":" + sheet.Cells(row, column).Address());
    }
}

// Results the host computes with no change recorded (calculation set back to automatic) show
// at the next refresh, as do those that follow a recorded change.
TEST_F(WindowTest, TheGridShowsResultsComputedWithNoChangeRecorded) {
    host::Application& app = host_.App();
    host::Worksheet sheet = app.ActiveSheet();
    sheet.Range("A1").SetValue(runtime::Variant(1.0));
    sheet.Range("B1").SetFormula(runtime::Variant("=A1*2"));
    host_.Window().RefreshAll();
    auto shown = [&] { return Grid()->model()->data(Grid()->model()->index(0, 1)).toString(); };
    EXPECT_EQ(shown(), "2");
    app.SetCalculation(host::xlCalculationManual);
    sheet.Range("A1").SetValue(runtime::Variant(5.0));
    host_.Window().RefreshAll();
    EXPECT_EQ(shown(), "2");  // not calculated yet
    app.SetCalculation(host::xlCalculationAutomatic);
    host_.Window().RefreshAll();
    EXPECT_EQ(shown(), "10");
}

}  // namespace
}  // namespace desktop

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
