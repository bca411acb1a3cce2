// zestra-desktop: Zestra's host in a window. `zestra-desktop` starts with Book1/Sheet1.

#include <QApplication>
#include <iostream>

#include "desktop_host.h"
#include "main_window.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QApplication::setApplicationName("Zestra");
    if (argc > 1 && std::string(argv[1]).starts_with("-")) {
        std::cout << "usage: zestra-desktop\n";
        return 0;
    }
    desktop::DesktopHost host;
    host.Window().show();
    return QApplication::exec();
}
