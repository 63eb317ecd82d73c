#pragma once
// A main window for the vocabulary library's web views: an extended frame with a ribbon, made
// the application's main window, that records each clipboard look-up it is asked for together
// with the clipboard's text at that moment.

#include <vector>

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "platform/platform.h"
#include "platform/testing/hooks.h"
#include "platform/web/navigation.h"
#include "resources/resource.h"
#include "tests/support/fixtures.h"

class LookupRecordingFrame : public CFrameWndEx
{
public:
    void OnLookupClipboardText() { m_lookups.push_back(afxtest::ClipboardText()); }
    std::vector<CString> m_lookups;
    CMFCRibbonBar m_wndRibbonBar;
    DECLARE_MESSAGE_MAP()
};

class WebViewTest : public ::testing::Test
{
protected:
    // The ribbon the frame loads: one category with the translation view's address box.
    static constexpr UINT kRibbonId = 9511;
    static void RegisterRibbon();

    void SetUp() override
    {
        RegisterRibbon();
        theApp.m_strAppDir = dir.programPath();
        afxtest::ClearNavigations();
        frame = new LookupRecordingFrame;
        ASSERT_TRUE(frame->CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600),
                                    nullptr, 0));
        ASSERT_TRUE(frame->m_wndRibbonBar.Create(frame));
        frame->m_wndRibbonBar.LoadFromResource(kRibbonId);
        frame->ShowWindow(SW_SHOW);
        m_pOldMain = theApp.m_pMainWnd;
        theApp.m_pMainWnd = frame;
    }
    void TearDown() override
    {
        theApp.m_pMainWnd = m_pOldMain;
        frame->DestroyWindow(); // deletes the frame and its views
    }
    // A view of the class as the frame's active central view.
    template <class View> View *MakeView(CRuntimeClass *pClass)
    {
        CCreateContext context;
        context.m_pNewViewClass = pClass;
        auto *pView = dynamic_cast<View *>(frame->CreateView(&context, AFX_IDW_PANE_FIRST));
        if (pView) {
            pView->OnInitialUpdate();
            frame->SetActiveView(pView, TRUE);
            frame->RecalcLayout(TRUE);
            afxtest::ProcessEvents();
        }
        return pView;
    }

    TempProgramDir dir;
    LookupRecordingFrame *frame = nullptr;

private:
    CWnd *m_pOldMain = nullptr;
};
