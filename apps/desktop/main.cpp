// zestra-desktop: Zestra's host in a window. `zestra-desktop [BOOK.xlsx]` opens the book given,
// or starts with Book1/Sheet1.

#include <QApplication>
#include <iostream>

#include "desktop_host.h"
#include "main_window.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QApplication::setApplicationName("Zestra");
    if (argc > 2 || (argc == 2 && std::string(argv[1]).starts_with("-"))) {
        std::cout << "usage: zestra-desktop [BOOK.xlsx]\n";
        return argc > 2 ? 2 : 0;
    }
    desktop::DesktopHost host;
    if (argc == 2) host.Window().OpenFile(QString::fromLocal8Bit(argv[1]));
    host.Window().show();
    return QApplication::exec();
}
