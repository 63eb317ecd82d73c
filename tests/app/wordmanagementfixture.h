#pragma once
// The vocabulary view on the started program, and the input its tests give it: ribbon commands
// and presses on its lists through the window system.

#include <gtest/gtest.h>

#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "platform/web/navigation.h"
#include "tests/app/startedprogram.h"
#include "vocabulary/wordmanagementview.h"

class WordManagementFixture : public StartedProgram
{
protected:
    static constexpr int kVocabularyCategory = 2;

    // The program started on a 1280 x 800 frame with a talk of the catalogue loaded from these
    // program files while the reading view is active.
    void StartWithTalk(const char *pszScript, const char *pszMedia)
    {
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        frame->MoveWindow(0, 0, 1280, 800, TRUE);
        theApp.m_strActiveViewClass = "CQuillmereReaderView";
        theApp.m_strNetMedia.Empty();
        theApp.m_strWordListKey.Empty();
        theApp.m_strSourceKind = "qor";
        theApp.m_strCurScriptPath = ProgramPath(pszScript);
        theApp.m_strCurMediaPath = ProgramPath(pszMedia);
        theApp.m_bHasScript = 1;
        theApp.m_strScriptLoaded = "true";
    }
    // The frame switches to the view when the vocabulary category becomes the active one.
    void EnterVocabularyView()
    {
        CMFCRibbonBar &ribbon = frame->m_wndRibbonBar;
        ASSERT_TRUE(ribbon.SetActiveCategory(ribbon.GetCategory(kVocabularyCategory)));
        view = DYNAMIC_DOWNCAST(CWordManagementView, frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        afxtest::ProcessEvents();
    }
    void Command(UINT nID) { frame->SendMessage(WM_COMMAND, nID, 0); }
    static CString Text(CWnd &wnd)
    {
        CString str;
        wnd.GetWindowText(str);
        return str;
    }
    // A control's text with its line breaks as the control was given them.
    static CString Lines(CWnd &wnd)
    {
        CString str = Text(wnd);
        str.Replace("\r\n", "\n");
        return str;
    }
    CString ListText() const { return Lines(view->m_editWordList); }
    CString CountText() const { return Text(view->m_editCount); }
    // A left press on the first character of a line, as the user makes it.
    static void PressLine(CRichEditCtrl &ctrl, int nLine)
    {
        const CPoint pos = ctrl.PosFromChar(UINT(ctrl.LineIndex(nLine)));
        const POINT at{pos.x + 2, pos.y + 3};
        afxtest::SimulateMouse(ctrl.GetSafeHwnd(), WM_LBUTTONDOWN, at);
        afxtest::SimulateMouse(ctrl.GetSafeHwnd(), WM_LBUTTONUP, at);
        afxtest::RunIdle();
    }
    void PressListLine(int nLine) { PressLine(view->m_editWordList, nLine); }
    CString LastNavigation(CWnd &browser) const
    {
        CString strUrl;
        for (const afxtest::NavigationRecord &r : afxtest::Navigations())
            if (r.window == browser.GetSafeHwnd())
                strUrl = r.url;
        return strUrl;
    }

    CWordManagementView *view = nullptr;
};
