// The start-up baseline: the least a Qt Widgets program does to show a main
// window, an empty QMainWindow, then waits in the event loop like the
// program does.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Empty");
    window.resize(800, 600);
    window.show();
    return application.exec();
}
