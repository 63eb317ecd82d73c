// The two window classes nothing creates: the media-player control wrapper, which this platform
// cannot host, and the empty translation form on its template.

#include <memory>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "playback/ocx1.h"
#include "playback/translationview.h"
#include "resources/resources.h"

namespace {

// The control is made from its runtime class, as a dynamic-creation caller would make it. Its
// Create must return false and leave neither a window handle of its own nor a child with id 1000
// under the host. The class id is then compared field by field with fixed values.
TEST(Ocx1, CreationFailsCleanlyAndTheClassIdIsTheMediaPlayers)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    std::unique_ptr<CObject> object(RUNTIME_CLASS(COcx1)->CreateObject());
    auto *control = dynamic_cast<COcx1 *>(object.get());
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(control->Create(nullptr, "player", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100),
                                 &host, 1000));
    EXPECT_EQ(control->GetSafeHwnd(), nullptr);
    EXPECT_EQ(host.GetDlgItem(1000), nullptr) << "no child window is left behind";
    const CLSID &clsid = COcx1::GetClsid();
    EXPECT_EQ(clsid.Data1, 0x6BF52A52u);
    EXPECT_EQ(clsid.Data2, 0x394A);
    EXPECT_EQ(clsid.Data3, 0x11D3);
    const unsigned char tail[] = {0xB1, 0x53, 0x00, 0xC0, 0x4F, 0x79, 0xFA, 0xA6};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(clsid.Data4[i], tail[i]);
    host.DestroyWindow();
}

// The frame builds the view from a creation context that names CTranslationView and a stack
// document, using child id 315. The check then reads the text of the one static control on the
// view's template.
TEST(TranslationView, MadeFromItsRuntimeClassItShowsItsOneStatic)
{
    RegisterProgramResources();
    auto *frame = new CFrameWnd;
    ASSERT_TRUE(frame->CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600),
                                nullptr, 0));
    CDocument doc;
    doc.m_bAutoDelete = FALSE; // on the stack
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CTranslationView);
    context.m_pCurrentDoc = &doc;
    auto *view = dynamic_cast<CTranslationView *>(frame->CreateView(&context, 315));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTemplateID(), 315u);
    CWnd *pStatic = view->GetDlgItem(0xFFFF);
    ASSERT_NE(pStatic, nullptr);
    CString text;
    pStatic->GetWindowText(text);
    EXPECT_EQ(text, "translation");
    // Only the window is destroyed here; an MFC frame deletes its own object when its window is
    // destroyed, and the view goes with it as a child.
    frame->DestroyWindow();
}

} // namespace
