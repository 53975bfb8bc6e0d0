/*
 * Runs a modal dialog built from a template resource. DoModal creates the window and its controls,
 * attaches it to this object, lets OnInitDialog fill it and blocks until EndDialog. Button clicks,
 * notifications and Escape all pass through OnCmdMsg, so the message map decides what they do.
 */
#include "afx/dialog.h"

#include "dialogbuilder.h"

#include <QApplication>
#include <QDialog>
#include <functional>
#include <utility>

const CRuntimeClass CDialog::classCDialog = CRuntimeClass::Named("CDialog", &CWnd::classCWnd);

namespace {

// A QDialog whose Escape key and close button ask the dialog object to
// cancel, so that OnCancel decides whether it closes.
class DialogWindow : public QDialog {
public:
    DialogWindow(QWidget* parent, std::function<void()> onCancel) : QDialog(parent), m_onCancel(std::move(onCancel)) {}

    // EndDialog closes through done, which does not call reject, so OnCancel does not come back
    // here.
    void reject() override { m_onCancel(); }

private:
    std::function<void()> m_onCancel;
};

Qt::WindowFlags WindowFlagsFor(DWORD style)
{
    // CustomizeWindowHint turns off the default decorations; only those the template's style asks
    // for are added.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint;
    if (style & WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    if (style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    return flags;
}

} // namespace

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

const AFX_MSGMAP* CDialog::GetThisMessageMap()
{
    using Map = afx::MessageMapOf<CDialog>;
    static constexpr AFX_MSGMAP_ENTRY entries[] = {
        Map::Command<&CDialog::OnOK>(IDOK),
        Map::Command<&CDialog::OnCancel>(IDCANCEL),
    };
    static constexpr AFX_MSGMAP map{&CWnd::GetThisMessageMap, entries};
    return &map;
}

// Returns the value given to EndDialog, or -1 if the template does not exist.
int CDialog::DoModal()
{
    const afx::DialogTemplate* dialogTemplate = afx::FindDialog(m_nIDTemplate);
    if (!dialogTemplate)
        return -1;

    // Without a parent object the active window becomes the owner.
    QWidget* owner = m_pParentWnd ? m_pParentWnd->GetWidget() : QApplication::activeWindow();
    m_pDialog = std::make_unique<DialogWindow>(owner, [this] { OnCmdMsg(IDCANCEL, CN_COMMAND, nullptr); });
    m_pDialog->setWindowFlags(WindowFlagsFor(dialogTemplate->style));
    m_pDialog->setWindowTitle(QString::fromStdString(dialogTemplate->caption));
    const afx::ControlEvents events{
        [this](int nID) { OnControlClicked(nID); },
        [this](int nID, UINT nCode) { OnControlNotify(nID, nCode); },
    };
    m_pDialog->setFixedSize(afx::BuildDialogControls(m_pDialog.get(), *dialogTemplate, events));
    // Must come before OnInitDialog, because UpdateData does nothing without an attached widget.
    Attach(m_pDialog.get());

    OnInitDialog();
    const int result = m_pDialog->exec();

    // Detached while the widget still exists; the reset then destroys it along with its controls.
    Detach();
    m_pDialog.reset();
    return result;
}

void CDialog::EndDialog(int nResult)
{
    if (m_pDialog)
        m_pDialog->done(nResult);
}

BOOL CDialog::OnInitDialog()
{
    // Copies the variables into the controls, so they need their starting values before DoModal.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // If the exchange fails, the dialog stays open.
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::OnControlClicked(int nID)
{
    OnCmdMsg(static_cast<UINT>(nID), CN_COMMAND, nullptr);
}

void CDialog::OnControlNotify(int nID, UINT nCode)
{
    QWidget* control = afx::FindControl(m_pDialog.get(), nID);
    // The header and result live on the stack, so a handler may use them only during the call. The
    // map entry must match both the control id and nCode.
    NMHDR header{reinterpret_cast<HWND>(control), static_cast<std::uintptr_t>(nID), nCode};
    LRESULT result = 0;
    AFX_NOTIFY notify{&header, &result};
    OnCmdMsg(static_cast<UINT>(nID), CN_NOTIFY, &notify);
}
