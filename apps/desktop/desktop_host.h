#pragma once
// What the desktop program runs: a host with its workbook, the Qt ui and Zestra connected at
// start-up exactly as the console connects it, and the window over them.

#include <memory>

#include "host/application.h"
#include "host/com_addins.h"
#include "qt_ui.h"

namespace desktop {

class MainWindow;

class DesktopHost {
public:
    DesktopHost();
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    host::Application& App() { return app_; }
    QtUi& Ui() { return ui_; }
    MainWindow& Window() { return *window_; }
    void Connect(bool on);

private:
    QtUi ui_;
    host::Application app_;
    host::AddinRegistry registry_;
    std::unique_ptr<host::COMAddIns> addins_;
    std::unique_ptr<MainWindow> window_;
    host::Event<>::Connection refresh_;  // ScreenUpdating back on: repaint once
};

}  // namespace desktop
