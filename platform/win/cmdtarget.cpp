#include "platform/win/cmdtarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP *CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP *CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY *CCmdTarget::FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const
{
    const bool byId =
        nMessage == WM_COMMAND || nMessage == WM_NOTIFY || nMessage == WM_REFLECT_BASE + WM_COMMAND;
    for (const AFX_MSGMAP *map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY *e = map->lpEntries; e->pfn; ++e) {
            if (e->nMessage != nMessage)
                continue;
            if (nMessage == WM_REFLECT_BASE + WM_NOTIFY
                    ? e->nCode == nCode
                    : !byId || (e->nCode == nCode && nID >= e->nID && nID <= e->nLastID))
                return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void *pExtra, void *pHandlerInfo)
{
    const AFX_MSGMAP_ENTRY *e = FindMessageEntry(WM_COMMAND, UINT(nCode), nID);
    if (!e)
        return FALSE;
    if (pHandlerInfo) // only asking whether a handler exists
        return TRUE;
    if (UINT(nCode) == CN_UPDATE_COMMAND_UI) {
        auto *pCmdUI = static_cast<CCmdUI *>(pExtra);
        pCmdUI->m_bContinueRouting = FALSE;
        e->pfn(this, AFX_MSGCALL{WM_COMMAND, 0, 0, nID, pExtra, nullptr});
        return !pCmdUI->m_bContinueRouting;
    }
    e->pfn(this, AFX_MSGCALL{WM_COMMAND, MAKEWPARAM(nID, nCode), 0, nID, pExtra, nullptr});
    return TRUE;
}

BOOL CCmdUI::DoUpdate(CCmdTarget *pTarget, BOOL bDisableIfNoHndler)
{
    m_bEnableChanged = FALSE;
    BOOL bResult = pTarget->OnCmdMsg(m_nID, int(CN_UPDATE_COMMAND_UI), this, nullptr);
    // An update handler that called Enable decides alone. Otherwise (no update handler, or one
    // that only set the check, radio or text) the element is enabled exactly when a command
    // handler is on the route now, so an element disabled under one active view comes back when
    // a view that handles it becomes active.
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        int dummy = 0;
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, nullptr, &dummy));
    }
    return bResult;
}
