// The application's start-up registration of its document type with the
// desktop. It changes nothing the user sees at start-up, so it waits until
// the main window is on the screen and the message loop is idle.
#include "afx/app.h"

#include "afx/doctemplate.h"
#include "afx/frame.h"
#include "afx/registrationinfo.h"
#include "docmanager.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>

#include <memory>

void CWinApp::RegisterShellFileTypes(BOOL)
{
    const auto& templates = m_pDocManager->GetTemplates();
    if (templates.empty())
        return;
    const auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
    xdg::ShellFileTypeInfo info =
        afx::ShellFileTypeInfoFromResources(templates.front()->GetResourceId(), frame ? frame->GetResourceId() : 0,
                                            m_strAppName, QCoreApplication::applicationFilePath().toStdString());
    if (info.typeId.empty() || info.extension.empty() || info.mimeTypes.empty())
        return;

    // The first time the loop is about to wait, the window has been shown
    // and flushed to the display; the registration runs right after.
    auto* dispatcher = QAbstractEventDispatcher::instance();
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qApp, [once, info] {
        QObject::disconnect(*once);
        QTimer::singleShot(0, qApp, [info] { xdg::RegisterShellFileTypes(info); });
    });
}
