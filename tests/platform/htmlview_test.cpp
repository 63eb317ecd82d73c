// The HTML view's history: back, forward and refresh show the addresses again, local pages read
// anew from their files.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/web/navigation.h"
#include "tests/platform/tempdir.h"

namespace {

TEST(HtmlView, BackForwardAndRefreshStepThroughItsHistory)
{
    TempDir dir;
    dir.WriteFile("a.html", "<html><body>page a</body></html>");
    dir.WriteFile("b.html", "<html><body>page b</body></html>");
    const CString a = dir.Program("a.html"), b = dir.Program("b.html");
    const CString remote = "http://dictionary.invalid/s?wd=run";
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
    auto *view = new CHtmlView; // deletes itself with its window
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host,
                             AFX_IDW_PANE_FIRST, nullptr));
    const HWND hView = view->GetSafeHwnd();
    auto shown = [&] { return afxtest::WebViewText(hView).Trim(); };

    view->GoBack(); // nothing yet: no navigation at all
    view->Refresh();
    view->Navigate2(a);
    view->Navigate2(b);
    view->Navigate2(b); // the shown address again adds no entry
    view->Navigate2(remote);
    afxtest::ClearNavigations();

    view->GoBack();
    EXPECT_EQ(view->GetLocationURL(), b);
    EXPECT_EQ(shown(), "page b");
    view->GoBack();
    EXPECT_EQ(shown(), "page a");
    view->GoBack(); // at the start
    dir.WriteFile("a.html", "<html><body>page a again</body></html>");
    view->Refresh();
    EXPECT_EQ(shown(), "page a again");
    view->GoForward();
    EXPECT_EQ(shown(), "page b");

    // A new address drops the ones ahead of the current one.
    view->Navigate2(a);
    view->GoForward();
    EXPECT_EQ(view->GetLocationURL(), a);

    std::vector<CString> urls;
    for (const afxtest::NavigationRecord &r : afxtest::Navigations()) {
        EXPECT_EQ(r.window, hView);
        urls.push_back(r.url);
    }
    EXPECT_EQ(urls, (std::vector<CString>{b, a, a, b, a}));
    host.DestroyWindow();
}

} // namespace
