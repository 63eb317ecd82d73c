// The dialogs nothing in the program opens: the message dialog's rich edit and the desktop-alert
// dialogs made from their runtime classes.

#include <memory>

#include <gtest/gtest.h>

#include "controls/messagedlg.h"
#include "controls/mypopupdlg.h"
#include "controls/mysucessalertdlg.h"
#include "platform/testing/hooks.h"
#include "resources/resource.h"

namespace {

// Dialog template ID shared by both alert dialogs below, registered at run time rather than taken
// from the resources.
constexpr UINT kIdAlertTemplate = 9801;

void RegisterAlertTemplate()
{
    AfxRegisterDialogTemplate(
        {kIdAlertTemplate, nullptr, WS_POPUP, 0, 0, 0, 120, 40, nullptr, "MS Shell Dlg", 8, {}});
}

// Writing through the member and reading back by the template's control ID passes only if both
// wrap the same window.
TEST(MessageDlg, MemberTextReadsBackThroughTheTemplateControl)
{
    CMessageDlg dlg;
    ASSERT_TRUE(dlg.Create(CMessageDlg::IDD));
    ASSERT_NE(dlg.GetDlgItem(IDC_RICHEDIT_MESSAGE), nullptr);
    dlg.m_richEdit.SetWindowText("已保存到生词本");
    CString text;
    dlg.GetDlgItem(IDC_RICHEDIT_MESSAGE)->GetWindowText(text);
    EXPECT_EQ(text, CString("已保存到生词本"));
    dlg.DestroyWindow();
}

TEST(DesktopAlerts, PopupTimerTicksFiveTimesAndStops)
{
    RegisterAlertTemplate();
    // The unique_ptr owns the C++ object; DestroyWindow below destroys only the window, and the
    // object is freed at scope end.
    std::unique_ptr<CObject> object(RUNTIME_CLASS(CMyPopupDlg)->CreateObject());
    auto *popup = dynamic_cast<CMyPopupDlg *>(object.get());
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->Create(kIdAlertTemplate));
    // Create must have started timer ID 100 with a period of 100.
    EXPECT_EQ(afxtest::TimerPeriod(*popup, 100), 100u);
    // Each fired tick must add exactly one to m_nTicks, and the fifth tick also stops the timer.
    for (int tick = 1; tick <= 5; ++tick) {
        SCOPED_TRACE(tick);
        ASSERT_TRUE(afxtest::FireTimer(*popup, 100));
        EXPECT_EQ(popup->m_nTicks, tick);
    }
    EXPECT_TRUE(afxtest::RunningTimers(*popup).empty());
    // With the timer gone, firing it reports false and the count stays at 5.
    EXPECT_FALSE(afxtest::FireTimer(*popup, 100));
    EXPECT_EQ(popup->m_nTicks, 5);
    popup->DestroyWindow();

    std::unique_ptr<CObject> success(RUNTIME_CLASS(CMySucessAlertDlg)->CreateObject());
    auto *alert = dynamic_cast<CMySucessAlertDlg *>(success.get());
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(alert->Create(kIdAlertTemplate));
    // The success alert, built on the same template, starts no timer.
    EXPECT_TRUE(afxtest::RunningTimers(*alert).empty());
    alert->DestroyWindow();
}

} // namespace
