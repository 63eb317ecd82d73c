// The network-address bar's window beside a stand-in for the main window that records the
// string commands it receives: the address check, the posted download command, the downloader
// start, the idle countdown and the tooltips. Keys and the mouse are real toolkit input.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "library/inputnetadressdlg.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "resources/messageids.h"
#include "resources/stringcommands.h"
#include "tests/library/mainrecorder.h"
#include "tests/support/fixtures.h"
#include "tests/support/sleeper.h"

namespace {

// Each test gets a fresh bar shown at a fixed place, with the application's main window swapped
// for a CMainRecorder so that posted commands land in its list. TearDown puts the previous main
// window back before the recorder is destroyed.
class AddressBar : public testing::Test
{
protected:
    void SetUp() override
    {
        // Message boxes, shell opens and status records are kept across tests, so they are cleared
        // both before and after each one.
        afxtest::ClearRecords();
        ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
        // std::exchange keeps the previous main window for TearDown; the bar's commands reach the
        // recorder because it is now m_pMainWnd.
        savedMain = std::exchange(AfxGetApp()->m_pMainWnd, &main);
        theApp.m_strDownloaderExePath = dir.programPath() + "Downloader\\DorvSoftDownloader.exe";
        theApp.m_strDownloadDir = dir.programPath() + "Playlist";
        // A nonzero saved play time lets the tests see that an accepted address resets it to 0.
        theApp.m_nSavedPlayTime = 1234;
        theApp.m_strForwardCommand.Empty();
        ASSERT_TRUE(bar.Create(IDD_INPUT_NETADRESS, nullptr));
        bar.PlaceControls(1280);
        bar.MoveWindow(320, 300, 690, 25);
        Show();
    }
    void TearDown() override
    {
        AfxGetApp()->m_pMainWnd = savedMain;
        main.DestroyWindow();
        afxtest::ClearRecords();
    }
    void Show()
    {
        // Six is also the value typing or a mouse move restores, and the timer test counts down
        // from it.
        bar.m_nHideCountdown = 6;
        bar.ShowWindow(SW_SHOWNORMAL);
    }
    void Command(UINT nID, UINT nCode) { bar.SendMessage(WM_COMMAND, MAKEWPARAM(nID, nCode), 0); }
    // The text is put in place, then the go button is clicked.
    void Go(const char *address)
    {
        bar.m_editAddress.SetWindowText(address);
        const HWND hGo = bar.m_btnGo.GetSafeHwnd();
        // A real press and release over the button, so the click goes through the button's own
        // handling.
        afxtest::SimulateMouse(hGo, WM_LBUTTONDOWN, CPoint(5, 5));
        afxtest::SimulateMouse(hGo, WM_LBUTTONUP, CPoint(5, 5));
    }
    std::vector<std::string> TakeCommands()
    {
        // Posted commands arrive only once the message queue runs, so events are processed before
        // the list is taken and emptied.
        afxtest::ProcessEvents();
        return std::exchange(main.commands, {});
    }
    std::string Sent(const char *address) const
    {
        // The fields are separated by four spaces: the trimmed address, the download folder, then
        // the fixed file name dorvsoft.mp4.
        return std::string("DorvSoftDlAndPlay:    ") + address + "    "
               + theApp.m_strDownloadDir.GetString() + "    dorvsoft.mp4";
    }

    TempProgramDir dir;
    CMainRecorder main;
    CWnd *savedMain = nullptr;
    CInputNetAdressDlg bar;
};

TEST_F(AddressBar, AcceptedAddressesAreTrimmedPostedOnceAndHideTheBar)
{
    const struct
    {
        const char *typed, *sent;
    } cases[] = {
        {"http://a/b.mp4", "http://a/b.mp4"}, {" https://x ", "https://x"}, {"ftp://", "ftp://"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        Show();
        // Reset on each round, so that the 0 checked after Go comes from this address and not from
        // the one before.
        theApp.m_nSavedPlayTime = 1234;
        Go(c.typed);
        EXPECT_EQ(TakeCommands(), std::vector<std::string>{Sent(c.sent)});
        EXPECT_EQ(theApp.m_strForwardCommand, Sent(c.sent).c_str());
        EXPECT_EQ(theApp.m_nSavedPlayTime, 0);
        EXPECT_FALSE(bar.IsWindowVisible());
    }
    EXPECT_TRUE(afxtest::MessageBoxes().empty());
}

TEST_F(AddressBar, OtherTextIsRefusedWithAMessageBoxAndNothingPosted)
{
    // Refused here: an upper-case scheme, no scheme, text before the scheme, a line break, a tab,
    // empty text, a command name inside the path, and a run of four spaces, which would split the
    // command's fields.
    const std::vector<CString> refused = {"HTTP://x",
                                          "www.x.com",
                                          "x http://y",
                                          "http://a/b\r\nc",
                                          "http://a/\tb",
                                          "",
                                          "http://a/DorvSoftPlayerPlay:",
                                          "http://a    b"};
    for (const CString &address : refused) {
        SCOPED_TRACE(address.GetString());
        // Cleared for each address, so that exactly one box is counted for it.
        afxtest::ClearRecords();
        Show();
        Go(address);
        EXPECT_TRUE(TakeCommands().empty());
        ASSERT_EQ(afxtest::MessageBoxes().size(), 1u);
        EXPECT_EQ(afxtest::MessageBoxes()[0].text, "非法网络地址！");
        EXPECT_EQ(afxtest::MessageBoxes()[0].caption, AfxGetAppName());
        EXPECT_EQ(afxtest::MessageBoxes()[0].type, UINT(MB_OK));
        EXPECT_TRUE(afxtest::ShellOpens().empty()) << "no downloader started";
        // A refused address leaves the bar up, so the text can be corrected.
        EXPECT_TRUE(bar.IsWindowVisible());
    }
    // An address is data: no name the main window dispatches may ride in it.
    for (const char *name : kStringCommandNames)
        EXPECT_FALSE(CInputNetAdressDlg::IsValidNetAddress(CString("http://x/") + name)) << name;
}

// The box about an invalid address is modal: while it is up the bar is disabled and takes no
// key, so Enter there asks for no second box; afterwards the bar has its input and the focus back.
TEST_F(AddressBar, TheInvalidAddressBoxBlocksTheBarAndNeverComesTwice)
{
    bar.m_editAddress.SetWindowText("www.x.com");
    const HWND hEdit = bar.m_editAddress.GetSafeHwnd();
    bool bAnswered = false;
    // The answer runs while the box is up, and the box is recorded only after it returns. An entry
    // seen inside the answer would therefore be a second box, raised by the Enter or the click
    // made there.
    afxtest::QueueMessageBoxAnswer([&] {
        bAnswered = true;
        EXPECT_FALSE(bar.IsWindowEnabled());
        afxtest::PressKey(hEdit, VK_RETURN);
        const HWND hGo = bar.m_btnGo.GetSafeHwnd();
        afxtest::SimulateMouse(hGo, WM_LBUTTONDOWN, CPoint(5, 5));
        afxtest::SimulateMouse(hGo, WM_LBUTTONUP, CPoint(5, 5));
        EXPECT_TRUE(afxtest::MessageBoxes().empty()) << "a second box while the first is up";
        return IDOK;
    });
    afxtest::PressKey(hEdit, VK_RETURN);
    EXPECT_TRUE(bAnswered);
    ASSERT_EQ(afxtest::MessageBoxes().size(), 1u);
    EXPECT_TRUE(bar.IsWindowEnabled());
    EXPECT_TRUE(bar.IsWindowVisible());
    // The edit gets the focus back, so typing can resume at once.
    EXPECT_EQ(CWnd::GetFocus(), &bar.m_editAddress);
    EXPECT_TRUE(TakeCommands().empty());
}

// A link longer than 2048 bytes is refused whole with the status message; 2048 bytes still go.
TEST_F(AddressBar, ALinkLongerThan2048BytesIsRefusedNotCut)
{
    const CString strHead = "http://a/";
    // The head is 9 bytes, so 2039 'x' bytes make strLongest exactly 2048 bytes long.
    const CString strLongest = strHead + CString('x', 2048 - strHead.GetLength());
    CString strText;
    int nKind = 0, nSeconds = 0;
    // One more byte makes 2049, which is refused whole.
    Go(strLongest + "y");
    EXPECT_TRUE(TakeCommands().empty());
    EXPECT_TRUE(afxtest::MessageBoxes().empty());
    EXPECT_TRUE(afxtest::ShellOpens().empty()) << "no downloader started";
    EXPECT_TRUE(bar.IsWindowVisible());
    // The refusal shows no box; it goes out as a status message of kind 1 lasting 5 seconds.
    ASSERT_TRUE(theApp.TakeStatusMessage(strText, nKind, nSeconds));
    EXPECT_EQ(strText, "输入的网址错误！");
    EXPECT_EQ(nKind, 1);
    EXPECT_EQ(nSeconds, 5);

    // The 2050 typed bytes are accepted, so the blanks are trimmed before the length is checked.
    Go(" " + strLongest + " ");
    EXPECT_EQ(TakeCommands(), std::vector<std::string>{Sent(strLongest)});
}

TEST_F(AddressBar, TheDownloaderIsStartedHiddenOnlyWhenItIsNotRunning)
{
    // One of the same name in another folder is not this program's downloader.
    TempProgramDir other;
    // With the fixture's folder as program folder, a downloader of the same name running elsewhere
    // does not stop a new start.
    AfxSetProgramDirectory(dir.path().c_str());
    SleeperProcess elsewhere(other.path(), "DorvSoftDownloader.exe");
    Go("http://a/b.mp4");
    ASSERT_EQ(afxtest::ShellOpens().size(), 1u);
    EXPECT_EQ(afxtest::ShellOpens()[0].verb, "open");
    EXPECT_EQ(afxtest::ShellOpens()[0].file, theApp.m_strDownloaderExePath);
    EXPECT_EQ(afxtest::ShellOpens()[0].nShowCmd, SW_HIDE);
    // The address is posted even when the downloader had to be started.
    EXPECT_EQ(TakeCommands().size(), 1u) << "posted without a started downloader too";

    afxtest::ClearRecords();
    std::filesystem::create_directories(dir.path() / "Downloader");
    // A process of that name now runs from the program's Downloader folder, so no second start is
    // asked for.
    SleeperProcess downloader(dir.path() / "Downloader", "DorvSoftDownloader.exe");
    // The previous Go hid the bar, so it is shown again before the next address.
    Show();
    Go("http://a/c.mp4");
    EXPECT_TRUE(afxtest::ShellOpens().empty());
    EXPECT_EQ(TakeCommands().size(), 1u);
}

TEST_F(AddressBar, EnterRunsGoWhileEscapeAndCloseLeaveItUpOnlyTheHideButtonHidesIt)
{
    const HWND hEdit = bar.m_editAddress.GetSafeHwnd();
    afxtest::PressKey(hEdit, VK_RETURN);
    ASSERT_EQ(afxtest::MessageBoxes().size(), 1u) << "Enter ran the go button's check";
    // Escape, the cancel command and WM_CLOSE are all tried; none of them may hide or destroy the
    // bar.
    afxtest::PressKey(hEdit, VK_ESCAPE);
    Command(IDCANCEL, BN_CLICKED);
    bar.SendMessage(WM_CLOSE);
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_TRUE(IsWindow(bar.m_hWnd));

    bar.m_editAddress.SetWindowText("http://a/b.mp4");
    afxtest::PressKey(hEdit, VK_RETURN);
    EXPECT_EQ(TakeCommands(), std::vector<std::string>{Sent("http://a/b.mp4")});
    EXPECT_FALSE(bar.IsWindowVisible());
    // A successful Go hides the bar but keeps its window for the next use.
    EXPECT_TRUE(IsWindow(bar.m_hWnd));

    Show();
    Command(IDC_BUTTON_NETHIDE, BN_CLICKED);
    EXPECT_FALSE(bar.IsWindowVisible());
}

TEST_F(AddressBar, HidesAfterItsIdleSecondsAndTypingOrAMouseMoveRestartsThem)
{
    // Timer 100 ticks once a second, so m_nHideCountdown counts idle seconds.
    EXPECT_EQ(afxtest::TimerPeriod(bar.m_hWnd, 100), 1000u);
    // From 2, one tick leaves the bar up; the edit change then sets the count back to 6.
    bar.m_nHideCountdown = 2;
    ASSERT_TRUE(afxtest::FireTimer(bar.m_hWnd, 100));
    EXPECT_TRUE(bar.IsWindowVisible());
    Command(IDC_EDIT_NETADRESS, EN_CHANGE);
    EXPECT_EQ(bar.m_nHideCountdown, 6);
    // Five ticks take the count from 6 to 1, the mouse move restores 6, five more leave 1 with the
    // bar up, and the sixth tick hides it.
    for (int i = 0; i < 5; ++i)
        afxtest::FireTimer(bar.m_hWnd, 100);
    afxtest::SimulateMouse(bar.m_editAddress.GetSafeHwnd(), WM_MOUSEMOVE, CPoint(10, 10));
    EXPECT_EQ(bar.m_nHideCountdown, 6);
    for (int i = 0; i < 5; ++i)
        afxtest::FireTimer(bar.m_hWnd, 100);
    EXPECT_TRUE(bar.IsWindowVisible());
    afxtest::FireTimer(bar.m_hWnd, 100);
    EXPECT_FALSE(bar.IsWindowVisible());
    // The timer keeps running while the bar is hidden.
    EXPECT_TRUE(afxtest::FireTimer(bar.m_hWnd, 100));
}

TEST_F(AddressBar, TheButtonsTipsShowOverThemAndPopElsewhere)
{
    // TTS_ALWAYSTIP lets a tip show even when the bar's window is not active.
    EXPECT_NE(bar.m_tipCtrl.GetStyle() & TTS_ALWAYSTIP, 0u);
    const struct
    {
        CButton &button;
        const char *tip;
    } cases[] = {{bar.m_btnGo, "确定"}, {bar.m_btnHide, "放弃"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tip);
        // The moves over the button and then a fire of the tooltip's timer 1 bring the tip up; a
        // move onto the edit must pop it again.
        afxtest::SimulateMouse(c.button.GetSafeHwnd(), WM_MOUSEMOVE, CPoint(5, 5));
        afxtest::SimulateMouse(c.button.GetSafeHwnd(), WM_MOUSEMOVE, CPoint(6, 6));
        afxtest::FireTimer(bar.m_tipCtrl.GetSafeHwnd(), 1);
        EXPECT_TRUE(bar.m_tipCtrl.IsTipShown());
        EXPECT_EQ(bar.m_tipCtrl.GetShownText(), c.tip);
        afxtest::SimulateMouse(bar.m_editAddress.GetSafeHwnd(), WM_MOUSEMOVE, CPoint(20, 5));
        EXPECT_FALSE(bar.m_tipCtrl.IsTipShown());
    }
}

} // namespace
