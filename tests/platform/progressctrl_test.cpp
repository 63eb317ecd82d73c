// The progress common control: a template's "msctls_progress32" control is a real progress bar.

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "resources/resource.h"

namespace {

TEST(ProgressCtrl, TemplateControlKeepsRangeAndPosition)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP, CRect(0, 0, 640, 400), nullptr, 0));
    CDialog form;
    ASSERT_TRUE(form.Create(IDD_UPDATE_FORM, &host));
    CProgressCtrl bar;
    ASSERT_TRUE(bar.SubclassDlgItem(IDC_PROGRESS_UPDATE1, &form));
    bar.SetRange32(0, 10);
    struct Case
    {
        int pos;
        int previous;
        int now; // kept inside the range
    };
    const Case cases[] = {{4, 0, 4}, {20, 4, 10}, {-3, 10, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pos);
        EXPECT_EQ(bar.SetPos(c.pos), c.previous);
        EXPECT_EQ(bar.GetPos(), c.now);
    }
    host.DestroyWindow();
}

} // namespace
