#pragma once
// The web view of the word-detail pane: shows the word page and online look-ups.

#include "platform/platform.h"

class CWordOnlineView : public CHtmlView
{
    DECLARE_DYNCREATE(CWordOnlineView)
public:
    CWordOnlineView() = default;

    // A link that would open a new window opens in the view instead.
    void OnNewWindow3(void **ppDisp, BOOL *Cancel, DWORD dwFlags, LPCTSTR bstrUrlContext,
                      LPCTSTR bstrUrl) override;
};
