// The application look: manager, style, docking mode and ribbon look per id, the profile value,
// the colour pair, the colour version and the reading view re-formatted with media open.

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/core/profile.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "playback/quillmerereaderview.h"
#include "tests/support/fixtures.h"

namespace {

class AppLook : public testing::Test
{
protected:
    // A fixed 1280 by 800 screen and an empty command line give every start the same conditions.
    void SetUp() override
    {
        afxtest::ClearRecords();
        afxtest::SetScreenSize(1280, 800);
        AfxSetCommandLine({});
    }
    // The main window is destroyed and 216 is written back as the stored look, so later tests
    // start from that look.
    void TearDown() override
    {
        if (theApp.m_pMainWnd)
            theApp.m_pMainWnd->DestroyWindow();
        theApp.m_strCurMediaPath.Empty();
        theApp.m_strActiveViewClass.Empty();
        theApp.m_strStartupDone.Empty();
        theApp.WriteInt("ApplicationLook", 216);
        afxtest::ClearRecords();
    }
    // Starts the program through InitInstance; returns null when the start fails or the main
    // window is not a CMainFrame.
    CMainFrame *start()
    {
        if (!theApp.InitInstance())
            return nullptr;
        return dynamic_cast<CMainFrame *>(theApp.m_pMainWnd);
    }
    // Sets (or, with 0, removes) the stored look before the next start reads it.
    static void storeLook(int nLook)
    {
        CProfileStore store;
        store.SetKey("应用程序向导生成的本地应用程序", AfxGetAppName());
        if (nLook)
            store.WriteInt("Workspace", "ApplicationLook", nLook);
        else
            store.DeleteEntry("Workspace", "ApplicationLook");
    }
    TempProgramDir dir;
};

TEST_F(AppLook, FirstStartUsesOffice2007BlackWithLightTextOnDarkGrey)
{
    storeLook(0);
    CMainFrame *frame = start();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(theApp.m_nAppLook, 216);
    EXPECT_EQ(CMFCVisualManager::GetDefaultManagerClass(),
              RUNTIME_CLASS(CMFCVisualManagerOffice2007));
    EXPECT_EQ(CMFCVisualManagerOffice2007::GetStyle(),
              CMFCVisualManagerOffice2007::Office2007_ObsidianBlack);
    EXPECT_EQ(CDockingManager::GetDockingMode(), DT_SMART);
    EXPECT_FALSE(frame->m_wndRibbonBar.IsWindows7Look());
    EXPECT_EQ(theApp.m_crText, 0xF0FBFFu);
    EXPECT_EQ(theApp.m_crBack, 0x535353u);
    EXPECT_EQ(theApp.GetInt("ApplicationLook", 0), 216);
}

TEST_F(AppLook, EachLookSetsItsManagerRibbonPairAndProfileValue)
{
    // Each id goes to the frame as WM_COMMAND, the way a menu choice arrives.
    CMainFrame *frame = start();
    ASSERT_NE(frame, nullptr);
    using Office = CMFCVisualManagerOffice2007;
    CRuntimeClass *const kOffice = RUNTIME_CLASS(CMFCVisualManagerOffice2007);
    struct Case
    {
        UINT id;
        CRuntimeClass *manager;
        int style; // -1: not an Office 2007 look
        bool smart;
        bool windows7;
        COLORREF text;
        COLORREF back;
    };
    // The last row repeats 205 after 219, so leaving the Windows 7 look must also turn the Windows
    // 7 ribbon look off.
    const Case cases[] = {
        {205, RUNTIME_CLASS(CMFCVisualManager), -1, false, false, 0x595959, 0xF0F0F0},
        {206, RUNTIME_CLASS(CMFCVisualManagerOfficeXP), -1, false, false, 0x8B6036, 0xF0F0F0},
        {207, RUNTIME_CLASS(CMFCVisualManagerWindows), -1, false, false, 0x8B6036, 0xF0F0F0},
        {208, RUNTIME_CLASS(CMFCVisualManagerOffice2003), -1, true, false, 0x5E4226, 0xFAE4CE},
        {209, RUNTIME_CLASS(CMFCVisualManagerVS2005), -1, true, false, 0x595959, 0xEEEEEE},
        {210, RUNTIME_CLASS(CMFCVisualManagerVS2008), -1, true, false, 0x595959, 0xFCF5F2},
        {215, kOffice, Office::Office2007_LunaBlue, true, false, 0x63561F, 0xFAE9DC},
        {216, kOffice, Office::Office2007_ObsidianBlack, true, false, 0xF0FBFF, 0x535353},
        {217, kOffice, Office::Office2007_Silver, true, false, 0x774C61, 0xDDD4D0},
        {218, kOffice, Office::Office2007_Aqua, true, false, 0x800000, 0xD9CAC4},
        {219, RUNTIME_CLASS(CMFCVisualManagerWindows7), -1, true, true, 0x315D4D, 0xF5E9DF},
        {205, RUNTIME_CLASS(CMFCVisualManager), -1, false, false, 0x595959, 0xF0F0F0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        // The docking mode is left alone by the first three looks.
        CDockingManager::SetDockingMode(DT_STANDARD);
        // Cleared before each command, so only look 207 may set the 3D tab flag.
        CMFCVisualManagerWindows::m_b3DTabsXPTheme = FALSE;
        frame->SendMessage(WM_COMMAND, c.id);
        EXPECT_EQ(theApp.m_nAppLook, int(c.id));
        EXPECT_EQ(CMFCVisualManager::GetDefaultManagerClass(), c.manager);
        if (c.style >= 0) {
            EXPECT_EQ(Office::GetStyle(), Office::Style(c.style));
        }
        EXPECT_EQ(CDockingManager::GetDockingMode(), c.smart ? DT_SMART : DT_STANDARD);
        EXPECT_EQ(bool(frame->m_wndRibbonBar.IsWindows7Look()), c.windows7);
        EXPECT_EQ(bool(CMFCVisualManagerWindows::m_b3DTabsXPTheme), c.id == 207);
        EXPECT_EQ(theApp.m_crText, c.text);
        EXPECT_EQ(theApp.m_crBack, c.back);
        EXPECT_EQ(theApp.GetInt("ApplicationLook", 0), int(c.id));
    }
}

TEST_F(AppLook, LooksPaintTheBarsInTheirOwnColours)
{
    CMainFrame *frame = start();
    ASSERT_NE(frame, nullptr);
    frame->OnApplicationLook(205);
    const COLORREF classic = CMFCVisualManager::GetFaceColor();
    frame->OnApplicationLook(216);
    const COLORREF black = CMFCVisualManager::GetFaceColor();
    frame->OnApplicationLook(215);
    const COLORREF blue = CMFCVisualManager::GetFaceColor();
    EXPECT_NE(classic, black);
    EXPECT_NE(black, blue);
    // What the status bar shows at its empty right end is the face of the look.
    CRect rc;
    frame->m_wndStatusBar.GetClientRect(rc);
    const POINT at{rc.right - 4, rc.Height() / 2};
    // Four pixels in from the status bar's right end at mid-height, a point that is not drawn
    // over, shows the face colour of the current look.
    EXPECT_EQ(afxtest::WindowPixel(frame->m_wndStatusBar.GetSafeHwnd(), at), blue);
    frame->OnApplicationLook(216);
    EXPECT_EQ(afxtest::WindowPixel(frame->m_wndStatusBar.GetSafeHwnd(), at), black);
}

TEST_F(AppLook, UnknownStoredValueGetsOffice2007WithItsCurrentStyleAndNoColourStep)
{
    // Silver is set before the start; the unknown stored values 212 and 999 keep that style rather
    // than choosing one.
    CMFCVisualManagerOffice2007::SetStyle(CMFCVisualManagerOffice2007::Office2007_Silver);
    for (int stored : {212, 999}) {
        SCOPED_TRACE(stored);
        storeLook(stored);
        CMainFrame *frame = start();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(theApp.m_nAppLook, stored);
        EXPECT_EQ(CMFCVisualManager::GetDefaultManagerClass(),
                  RUNTIME_CLASS(CMFCVisualManagerOffice2007));
        EXPECT_EQ(CMFCVisualManagerOffice2007::GetStyle(),
                  CMFCVisualManagerOffice2007::Office2007_Silver);
        EXPECT_EQ(CDockingManager::GetDockingMode(), DT_SMART);
        EXPECT_EQ(theApp.GetInt("ApplicationLook", 0), stored);

        // Marker colours show that look 213 takes no colour step and leaves the pair alone.
        theApp.m_crText = 0x123456;
        theApp.m_crBack = 0x654321;
        frame->OnApplicationLook(213);
        EXPECT_EQ(theApp.m_crText, 0x123456u);
        EXPECT_EQ(theApp.m_crBack, 0x654321u);
        EXPECT_FALSE(frame->m_wndRibbonBar.IsWindows7Look());
        // Each round destroys its frame, so the next start makes a new one.
        frame->DestroyWindow();
    }
}

TEST_F(AppLook, ColourVersionMovesOnlyWithMediaAndTheReadingViewTakesTheColours)
{
    CMainFrame *frame = start();
    ASSERT_NE(frame, nullptr);
    auto *view = dynamic_cast<CQuillmereReaderView *>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    theApp.m_strActiveViewClass = "CQuillmereReaderView";

    // With no media open a look change leaves the colour version alone.
    theApp.m_strCurMediaPath.Empty();
    const int version = theApp.m_nColorVersion;
    frame->OnApplicationLook(219);
    EXPECT_EQ(theApp.m_nColorVersion, version);

    // With media open, look 215 raises both versions by one and the reading view repaints with
    // 215's background, 0xFAE9DC in the table.
    theApp.m_strCurMediaPath = "C:\\talks\\a.mp4";
    frame->OnApplicationLook(215);
    EXPECT_EQ(theApp.m_nColorVersion, version + 1);
    EXPECT_EQ(theApp.m_nViewColorVersion, version + 1);
    CRect rc;
    view->GetClientRect(rc);
    EXPECT_EQ(afxtest::WindowPixel(view->GetSafeHwnd(), POINT{rc.right - 30, rc.bottom - 10}),
              0xFAE9DCu);

    // The looks without a colour step leave the version alone, media or not.
    frame->OnApplicationLook(211);
    EXPECT_EQ(theApp.m_nColorVersion, version + 1);
}

} // namespace
