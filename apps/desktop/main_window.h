#pragma once
// The desktop window over Zestra's host: the menu bar made from the host's "Worksheet Menu
// Bar" (Zestra's popup among its menus), the name box and formula bar, the grid of the active
// sheet, the cell menu on right-click from the host's "cell" bar, and a tab for every sheet.
// Every selection goes through Range.Select, so the add-in hears it as in the host.

#include <QMainWindow>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "grid_view.h"
#include "host/command_bars.h"

class QLineEdit;
class QTabBar;
class QMenu;

namespace host {
class Application;
class Range;
struct SheetData;
}  // namespace host

namespace desktop {

class QtUi;
class SheetModel;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    MainWindow(host::Application& app, QtUi& ui, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Shows the host as it is now: sheets, cells, selection, menus.
    void RefreshAll();

    GridView* Grid() const { return grid_; }
    QLineEdit* NameBox() const { return nameBox_; }
    QLineEdit* FormulaBar() const { return formulaBar_; }
    QTabBar* SheetTabs() const { return tabs_; }
    // The menu of the menu bar whose title is `caption` (tests).
    QMenu* MenuNamed(const QString& caption) const;
    // The cell menu as a right-click shows it.
    QMenu* BuildCellMenu();
    // Opens a workbook file (asks for one when `path` is empty); a file that cannot be read
    // is reported and changes nothing.
    void OpenFile(const QString& path = QString());
    // Saves the active workbook to its file, or under a name asked for.
    void SaveFile(bool choose);

  private:
    void BuildMenus();
    void AddControls(QMenu* menu, const host::CommandBarControls& controls);
    void Execute(const host::CommandBarControl& control);
    void SelectionFromGrid();
    void SelectionToGrid();
    void NameBoxEntered();
    void FormulaEntered();
    void TabChosen(int index);
    void ShowCellMenu(const QPoint& at);
    void UpdateBars();
    // The grid's scroll and size to the host's window, and the host's scroll to the grid.
    void ScrollToHost();
    void ScrollFromHost();
    bool ScrollMovedInHost() const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void ApplyLayout();
    void RunGuarded(const std::function<void()>& action);

    host::Application& app_;
    QtUi& ui_;
    SheetModel* model_ = nullptr;
    GridView* grid_ = nullptr;
    QLineEdit* nameBox_ = nullptr;
    QLineEdit* formulaBar_ = nullptr;
    QTabBar* tabs_ = nullptr;
    bool syncing_ = false;
    bool scrolling_ = false;                // the grid is being scrolled to where the host is
    std::pair<int, int> toldScroll_{0, 0};  // the host's scroll as the grid last set it
    std::vector<int> hiddenRows_, hiddenColumns_;
    // What the layout last set on the grid was made from.
    struct LayoutStamp {
        const void* sheet = nullptr;
        std::vector<uint64_t> changes;
        std::pair<int, int> split{0, 0};
        friend bool operator==(const LayoutStamp&, const LayoutStamp&) = default;
    };
    std::optional<LayoutStamp> layoutStamp_;
    std::weak_ptr<const host::SheetData> layoutPin_;
};

}  // namespace desktop
