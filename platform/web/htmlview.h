#pragma once
// A view that shows a web page. Local pages (program paths or file: addresses) are shown by the
// layer's own HTML renderer; other addresses are recorded as the location and left blank.

#include "platform/win/docview.h"

class CHtmlView : public CView
{
    DECLARE_DYNCREATE(CHtmlView)
public:
    CHtmlView() = default;

    void Navigate2(LPCTSTR lpszURL, DWORD dwFlags = 0, LPCTSTR lpszTargetFrameName = nullptr,
                   LPCTSTR lpszHeaders = nullptr, LPVOID lpvPostData = nullptr,
                   DWORD dwPostDataLen = 0);
    CString GetLocationURL() const { return m_strLocation; }
    // A silent view shows no dialog for script errors of its pages.
    void SetSilent(BOOL bNewValue) { m_bSilent = bNewValue; }
    BOOL GetSilent() const { return m_bSilent; }

protected:
    HWND CreateNativeWindow(CREATESTRUCT &cs, UINT nID) override;

private:
    CString m_strLocation;
    BOOL m_bSilent = FALSE;
};
