#include "messagebox.h"

#include "commandids.h"
#include "resources.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <utility>

namespace {

afx::MessageBoxHandler& Handler()
{
    static afx::MessageBoxHandler handler;
    return handler;
}

} // namespace

afx::MessageBoxHandler afx::SetMessageBoxHandler(MessageBoxHandler handler)
{
    return std::exchange(Handler(), std::move(handler));
}

int AfxMessageBox(LPCTSTR text, UINT nType)
{
    const std::string message = text ? text : "";
    if (Handler())
        return Handler()(message, nType);

    // Without a running application (a command-line tool) there is no box
    // to show: the message goes to standard error instead.
    if (!qApp) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return IDOK;
    }

    // The application title captions every box.
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(afx::LoadString(afx::AFX_IDS_APP_TITLE)),
                    QString::fromStdString(message), QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
    return IDOK;
}
