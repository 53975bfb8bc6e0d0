/*
 * Finds the handler of a command, update or notification by walking an object's message maps. The
 * walk starts at the map GetMessageMap returns and follows the base maps, and the first matching
 * entry ends it.
 */
#include "afx/cmdtarget.h"

const CRuntimeClass CCmdTarget::classCCmdTarget = CRuntimeClass::Named("CCmdTarget", &CObject::classCObject);

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The null base pointer is what ends the walk in OnCmdMsg.
    static constexpr AFX_MSGMAP map{nullptr, {}};
    return &map;
}

namespace {

AfxMsgKind KindOf(int nCode)
{
    switch (nCode) {
    case CN_UPDATE_COMMAND_UI: return AfxMsgKind::UpdateCommandUI;
    case CN_NOTIFY: return AfxMsgKind::Notify;
    default: return AfxMsgKind::Command;
    }
}

bool Matches(const AFX_MSGMAP_ENTRY& entry, AfxMsgKind kind, UINT nID, const void* pExtra)
{
    if (entry.kind != kind || nID < entry.nID || nID > entry.nLastID)
        return false;
    // For a notification pExtra must point to an AFX_NOTIFY; it is read only once kind and id
    // range match.
    return kind != AfxMsgKind::Notify || static_cast<const AFX_NOTIFY*>(pExtra)->pNMHDR->code == entry.notifyCode;
}

} // namespace

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    const AfxMsgKind kind = KindOf(nCode);
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY& entry : map->entries) {
            if (!Matches(entry, kind, nID, pExtra))
                continue;
            // With pHandlerInfo the call only asks who would handle the command, and no handler
            // runs.
            if (pHandlerInfo)
                pHandlerInfo->pTarget = this;
            else
                entry.thunk(*this, nID, pExtra);
            return TRUE;
        }
    }
    return FALSE;
}
