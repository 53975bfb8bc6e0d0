// A message box as every message of Corvale is meant to look: a warning
// (exclamation) box captioned with its first argument, its second argument
// as the text, and one OK button. The end-to-end tests draw it on the
// program's X server and compare the program's box with it.
#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3)
        return 2;
    QMessageBox box(QMessageBox::Warning, arguments[1], arguments[2], QMessageBox::Ok);
    box.exec();
    return 0;
}
