// Command targets and message maps.
//
// Every object that can receive a command (menu item, accelerator, tool
// button, push button) or a control notification derives from CCmdTarget and
// describes what it handles in a message map: a static table of entries, each
// binding one id (and, for notifications, one code) to a member function, and
// chained to the base class's table. OnCmdMsg looks a request up along that
// chain; windows extend it to route on to their view, document and the
// application, as the document/view framework does.
//
// A map's entries are made by afx::MessageMapOf<Owner>, the class whose map
// it is: each handler must be a member of Owner or of one of its bases, so a
// handler of another class does not compile.
//
//     const AFX_MSGMAP* CMainFrame::GetThisMessageMap()
//     {
//         using Map = afx::MessageMapOf<CMainFrame>;
//         static constexpr AFX_MSGMAP_ENTRY entries[] = {
//             Map::Command<&CMainFrame::OnPlayAll>(ID_SOUND_PLAYALL),
//             Map::Command<&CMainFrame::OnStopAll>(ID_SOUND_STOPALL),
//         };
//         static constexpr AFX_MSGMAP map{&CMDIFrameWnd::GetThisMessageMap, entries};
//         return &map;
//     }
#pragma once

#include "afx/object.h"

#include <concepts>
#include <span>

class CCmdTarget;
class CCmdUI;

// A control notification's header.
struct NMHDR {
    HWND hwndFrom;
    std::uintptr_t idFrom;
    UINT code;
};

// Command and notification codes.
constexpr int CN_COMMAND = 0;            // a command, or a push button click
constexpr int CN_UPDATE_COMMAND_UI = -1; // asks whether a command is enabled
constexpr int CN_NOTIFY = -2;            // a control notification (NMHDR)
constexpr UINT NM_RELEASEDCAPTURE = static_cast<UINT>(-16);

// What a message-map entry is for.
enum class AfxMsgKind { Command, UpdateCommandUI, Notify };

// One message-map entry: `kind` for ids nID..nLastID (and `notifyCode` for
// notifications), dispatched through `thunk` to the bound member function.
struct AFX_MSGMAP_ENTRY {
    AfxMsgKind kind;
    UINT nID;
    UINT nLastID;
    UINT notifyCode;
    // target is the object whose map holds the entry; extra is null for a
    // command, the CCmdUI* for an update, the AFX_NOTIFY* for a notification.
    void (*thunk)(CCmdTarget& target, UINT id, void* extra);
};

// What a notification carries through OnCmdMsg.
struct AFX_NOTIFY {
    NMHDR* pNMHDR;
    LRESULT* pResult;
};

// Filled by OnCmdMsg, instead of calling the handler, when the caller only
// asks who would handle a request (to enable menu items and buttons).
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    std::span<const AFX_MSGMAP_ENTRY> entries;
};

class CCmdTarget : public CObject {
public:
    static const CRuntimeClass classCCmdTarget;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCCmdTarget; }

    // Looks (nID, nCode) up in this object's message map chain and calls the
    // handler. nCode is CN_COMMAND (pExtra null), CN_UPDATE_COMMAND_UI
    // (pExtra: CCmdUI*) or CN_NOTIFY (pExtra: AFX_NOTIFY*). With pHandlerInfo
    // set, nothing is called: the handling object is stored there instead.
    // Returns TRUE when a handler was found. Windows override this to route
    // further (frame → view → document → application).
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo = nullptr);

    virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }
    static const AFX_MSGMAP* GetThisMessageMap();

protected:
    CCmdTarget() = default;
};

// Enables, disables or checks the user-interface element of one command
// while the framework asks who handles it.
class CCmdUI {
public:
    UINT m_nID = 0;
    BOOL m_bEnableChanged = FALSE;

    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL bOn = TRUE) = 0;
    virtual void SetCheck(int nCheck = 1) = 0;
    virtual void SetText(LPCTSTR text) = 0;
};

namespace afx {

template <class>
struct MemberOf;
template <class T, class R, class... A>
struct MemberOf<R (T::*)(A...)> {
    using Class = T;
};

// Handler is a member function of Owner or of a base of Owner: what a
// dispatch on an Owner may call.
template <auto Handler, class Owner>
concept HandlerOf = std::derived_from<Owner, typename MemberOf<decltype(Handler)>::Class>;

// The entries of Owner's message map. The map is consulted only for an
// object of Owner's class (or a class derived from it), which each thunk
// calls its handler on.
template <class Owner>
requires std::derived_from<Owner, CCmdTarget>
struct MessageMapOf {
    // ON_COMMAND / ON_BN_CLICKED: void OnX()
    template <auto Handler>
    requires HandlerOf<Handler, Owner>
    static constexpr AFX_MSGMAP_ENTRY Command(UINT id)
    {
        return {AfxMsgKind::Command, id, id, 0,
                [](CCmdTarget& target, UINT, void*) { (static_cast<Owner&>(target).*Handler)(); }};
    }

    // ON_UPDATE_COMMAND_UI: void OnUpdateX(CCmdUI*)
    template <auto Handler>
    requires HandlerOf<Handler, Owner>
    static constexpr AFX_MSGMAP_ENTRY UpdateCommandUI(UINT id) { return UpdateCommandUIRange<Handler>(id, id); }

    // ON_COMMAND_RANGE: void OnX(UINT nID) for the ids first..last
    template <auto Handler>
    requires HandlerOf<Handler, Owner>
    static constexpr AFX_MSGMAP_ENTRY CommandRange(UINT first, UINT last)
    {
        return {AfxMsgKind::Command, first, last, 0,
                [](CCmdTarget& target, UINT id, void*) { (static_cast<Owner&>(target).*Handler)(id); }};
    }

    // ON_UPDATE_COMMAND_UI_RANGE: void OnUpdateX(CCmdUI*) for the ids first..last
    template <auto Handler>
    requires HandlerOf<Handler, Owner>
    static constexpr AFX_MSGMAP_ENTRY UpdateCommandUIRange(UINT first, UINT last)
    {
        return {AfxMsgKind::UpdateCommandUI, first, last, 0, [](CCmdTarget& target, UINT, void* extra) {
                    (static_cast<Owner&>(target).*Handler)(static_cast<CCmdUI*>(extra));
                }};
    }

    // ON_NOTIFY: void OnX(NMHDR*, LRESULT*)
    template <auto Handler>
    requires HandlerOf<Handler, Owner>
    static constexpr AFX_MSGMAP_ENTRY Notify(UINT id, UINT code)
    {
        return {AfxMsgKind::Notify, id, id, code, [](CCmdTarget& target, UINT, void* extra) {
                    auto* notify = static_cast<AFX_NOTIFY*>(extra);
                    (static_cast<Owner&>(target).*Handler)(notify->pNMHDR, notify->pResult);
                }};
    }
};

} // namespace afx
