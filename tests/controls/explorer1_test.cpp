// The web-browser wrapper: the control of template 409 is a web view, navigations land in the
// control itself and in the navigation record, and only the browser's class id is hosted.

#include <gtest/gtest.h>

#include "../platform/tempdir.h"
#include "controls/explorer1.h"
#include "platform/web/navigation.h"
#include "resources/resource.h"

namespace {

TEST(Explorer1, TemplateBrowserShowsLocalPagesAndRecordsEveryNavigation)
{
    TempDir dir;
    dir.WriteFile(U8(u8"单词页.html"), "<html><body>first page</body></html>");
    const CString page = dir.Program("单词页.html");

    CDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_MINIHTML));
    CExplorer1 browser;
    ASSERT_TRUE(browser.SubclassDlgItem(IDC_EXPLORER1, &dlg));
    afxtest::ClearNavigations();

    VARIANT empty;
    browser.Navigate(page, &empty, &empty, &empty, &empty);
    EXPECT_NE(afxtest::WebViewText(browser).Find("first page"), -1);
    // The program rewrites its pages in place: a new navigation reads the file again.
    dir.WriteFile(U8(u8"单词页.html"), "<html><body>second page</body></html>");
    browser.Navigate(page, &empty, &empty, &empty, &empty);
    EXPECT_NE(afxtest::WebViewText(browser).Find("second page"), -1);
    // A web address is shown by nothing but the control itself: the built-in view stays blank.
    browser.Navigate("http://127.0.0.1:9/word?q=test", &empty, &empty, &empty, &empty);
    EXPECT_TRUE(afxtest::WebViewText(browser).IsEmpty());

    const auto &records = afxtest::Navigations();
    ASSERT_EQ(records.size(), 3u);
    for (const auto &r : records)
        EXPECT_EQ(r.window, browser.GetSafeHwnd());
    EXPECT_EQ(records[0].url, page);
    EXPECT_EQ(records[2].url, CString("http://127.0.0.1:9/word?q=test"));
    dlg.DestroyWindow();
}

TEST(Explorer1, CreatesTheBrowserAndRefusesOtherClassIds)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    TempDir dir;
    dir.WriteFile("p.html", "<p>made by Create</p>");

    CExplorer1 browser;
    ASSERT_TRUE(browser.Create(nullptr, "browser", WS_VISIBLE, CRect(0, 0, 200, 100), &host, 7));
    VARIANT empty;
    browser.Navigate(dir.Program("p.html"), &empty, &empty, &empty, &empty);
    EXPECT_NE(afxtest::WebViewText(browser).Find("made by Create"), -1);

    const CLSID other = {0x12345678, 0x1, 0x2, {0, 1, 2, 3, 4, 5, 6, 7}};
    CWnd control;
    EXPECT_FALSE(control.CreateControl(other, "", WS_VISIBLE, CRect(0, 0, 10, 10), &host, 8));
    EXPECT_EQ(control.GetSafeHwnd(), nullptr);

    // Navigate on a window that is no browser changes nothing.
    afxtest::ClearNavigations();
    static const BYTE parms[] = VTS_BSTR VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT;
    host.InvokeHelper(0x68, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, "p.html", &empty, &empty,
                      &empty, &empty);
    EXPECT_TRUE(afxtest::Navigations().empty());
    host.DestroyWindow();
}

} // namespace
