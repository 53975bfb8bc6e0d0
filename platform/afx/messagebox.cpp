#include "afx/messagebox.h"

#include "afx/commandids.h"
#include "afx/resources.h"
#include "modalloop.h"
#include "sessionend.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <cstdio>
#include <utility>

namespace {

afx::MessageBoxHandler& Handler()
{
    static afx::MessageBoxHandler handler;
    return handler;
}

// A box shown while the busy cursor is up (a message while a file is read)
// shows the ordinary pointer until it is answered.
class ArrowWhileBusy {
public:
    ArrowWhileBusy() : m_bBusy(QGuiApplication::overrideCursor() != nullptr)
    {
        if (m_bBusy)
            QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    }
    ~ArrowWhileBusy()
    {
        if (m_bBusy)
            QGuiApplication::restoreOverrideCursor();
    }
    ArrowWhileBusy(const ArrowWhileBusy&) = delete;
    ArrowWhileBusy& operator=(const ArrowWhileBusy&) = delete;

private:
    bool m_bBusy;
};

} // namespace

afx::MessageBoxHandler afx::SetMessageBoxHandler(MessageBoxHandler handler)
{
    return std::exchange(Handler(), std::move(handler));
}

int AfxMessageBox(LPCTSTR text, UINT nType)
{
    const std::string message = text ? text : "";
    // Once the session ends nothing waits for a click on the way out, and
    // without a running application (a command-line tool) there is no box
    // to show: the message goes to standard error instead.
    if (afx::IsSessionEnding() || (!Handler() && !qApp)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return IDOK;
    }
    // Requests that would act behind the box wait until it is answered.
    const afx::ModalLoopScope modal;
    if (Handler())
        return Handler()(message, nType);

    // The application title captions every box.
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(afx::LoadString(afx::AFX_IDS_APP_TITLE)),
                    QString::fromStdString(message), QMessageBox::Ok, QApplication::activeWindow());
    const ArrowWhileBusy arrow;
    box.exec();
    return IDOK;
}
