// The start-up baseline: the least a Qt Widgets program does to show a main
// window, an empty QMainWindow, then waits in the event loop like the
// program does. With --furnished the window gets what any main window with
// menus and a status bar pays for on its way to the screen (Qt's menu bar
// loads the image format plugins, text needs the fonts): one menu and a
// status bar message, a second, informative baseline.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

#include <cstring>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Empty");
    window.resize(800, 600);
    if (argc > 1 && std::strcmp(argv[1], "--furnished") == 0) {
        window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
        window.statusBar()->showMessage(QStringLiteral("Ready"));
    }
    window.show();
    return application.exec();
}
