/*
 * Builds the program in dependency order: workbook and alert handler, add-ins, the window, then
 * the hooks that repaint it. Destruction starts with the screen-refresh hook.
 */
#include "desktop_host.h"

#include "addin/connect.h"
#include "host/workbook.h"
#include "main_window.h"

namespace desktop {

DesktopHost::DesktopHost() {
    app_.Workbooks().Add();
    app_.SetAlertHandler([this](const std::string& message) {
        return ui_.MsgBox(message, ui::vbOKCancel + ui::vbExclamation, "") == ui::vbOK;
    });
    registry_.Register(addin::Registration(ui_));
    addins_ = std::make_unique<host::COMAddIns>(app_, registry_);
    addins_->StartUp();
    window_ = std::make_unique<MainWindow>(app_, ui_);
    ui_.SetParentWindow(window_.get());
    // Both hooks dereference window_, so they are attached only once it exists.
    ui_.SetAfterEvent([this] { window_->RefreshAll(); });
    refresh_ = app_.ScreenRefresh.Attach([this] { window_->RefreshAll(); });
    window_->RefreshAll();
}

DesktopHost::~DesktopHost() {
    // Detached first, since its callback repaints through window_, which is reset below.
    refresh_.Reset();
    addins_.reset();  // the add-in lets go of its menus and dialogs while the window stands
    window_.reset();
}

void DesktopHost::Connect(bool on) {
    addins_->SetConnect(addin::kProgId, on);
    window_->RefreshAll();
}

}  // namespace desktop
