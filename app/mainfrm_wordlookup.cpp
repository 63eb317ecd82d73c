// The dictionary services the text views use (the word-detail pane and the mini word window),
// and command 32951, which puts the bilingual view in place of the reading view and back.

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "playback/doublelangformview.h"
#include "playback/quillmerereaderview.h"
#include "playback/showchndlg.h"
#include "playback/wordlookup.h"
#include "vocabulary/minihtmldlg.h"

namespace {

// Reaches the frame through the application's main window at each call, so it never outlives
// the frame it serves; without a main frame it does nothing.
class CFrameWordLookup final : public CWordLookup
{
public:
    int ShowWord(const CString &strWord) override
    {
        CMainFrame *pFrame = Frame();
        return pFrame ? pFrame->m_wndWordPane.ShowWord(strWord) : 0;
    }
    CString DictionaryPageUrl(const CString &strWord) override
    {
        return CDetailWordPane::OnlineDictionaryUrl(strWord);
    }
    BOOL IsDictPaneVisible() override
    {
        CMainFrame *pFrame = Frame();
        return pFrame && pFrame->m_wndWordPane.IsVisible();
    }
    void ShowDictPane() override
    {
        if (CMainFrame *pFrame = Frame())
            pFrame->m_wndWordPane.ShowPane(TRUE, FALSE, FALSE);
    }
    void DockDictPane() override
    {
        if (CMainFrame *pFrame = Frame())
            pFrame->DockPane(&pFrame->m_wndWordPane);
    }
    void SetDictPaneWidth(int nWidth) override
    {
        if (CMainFrame *pFrame = Frame())
            pFrame->SetDictPaneWidth(nWidth);
    }
    void NavigateDictPane(const CString &strUrl) override
    {
        if (CWordOnlineView *pView = WordView())
            pView->Navigate2(strUrl);
    }
    void RefreshDictPane() override
    {
        if (CWordOnlineView *pView = WordView())
            pView->Refresh();
    }
    CWnd *MiniWindow() override
    {
        return theApp.m_dlgMiniHtml.GetSafeHwnd() ? &theApp.m_dlgMiniHtml : nullptr;
    }
    CExplorer1 *MiniBrowser() override
    {
        CExplorer1 &browser = theApp.m_dlgMiniHtml.m_browser;
        return browser.GetSafeHwnd() ? &browser : nullptr;
    }

private:
    static CMainFrame *Frame() { return dynamic_cast<CMainFrame *>(AfxGetMainWnd()); }
    static CWordOnlineView *WordView()
    {
        CMainFrame *pFrame = Frame();
        return pFrame ? pFrame->m_wndWordPane.m_pWordView : nullptr;
    }
};

} // namespace

CWordLookup &CMainFrame::WordLookup()
{
    static CFrameWordLookup lookup;
    return lookup;
}

// The bilingual view is shown in place of the reading view, with the current talk's text, and
// the reading view comes back with the colours chosen meanwhile.
void CMainFrame::OnBilingualView()
{
    if (theApp.m_strBilingualOn.GetLength() >= 2) {
        // Another switch may have brought the reading view back already: asking for the active
        // view's id would make a second one.
        if (!ActiveReaderView())
            SwitchView(501);
        theApp.m_strBilingualOn.Empty();
        if (CQuillmereReaderView *pReader = ActiveReaderView())
            pReader->RefreshColors();
        return;
    }
    if (CQuillmereReaderView *pReader = ActiveReaderView()) {
        if (pReader->m_pChnTip && pReader->m_pChnTip->GetSafeHwnd())
            pReader->m_pChnTip->ShowWindow(SW_HIDE);
    }
    if (!DYNAMIC_DOWNCAST(CDoubleLangFormView, GetActiveView()))
        SwitchView(374);
    theApp.m_strBilingualOn = "true";
    if (auto *pBilingual = DYNAMIC_DOWNCAST(CDoubleLangFormView, GetActiveView())) {
        pBilingual->RefreshColors();
        pBilingual->LoadBilingualText();
    }
}
