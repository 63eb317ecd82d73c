// Form views: a view whose controls come from a dialog template, bound by its first update.

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/testing/hooks.h"

namespace {

constexpr UINT kForm = 9417, kMissingForm = 9418;

class NoteForm : public CFormView
{
    DECLARE_DYNCREATE(NoteForm)
public:
    NoteForm() : CFormView(kForm) {}
    explicit NoteForm(UINT nTemplate) : CFormView(nTemplate) {}
    CEdit m_editNote;
    CString m_strTitle;

protected:
    void DoDataExchange(CDataExchange *pDX) override
    {
        DDX_Control(pDX, 1014, m_editNote);
        DDX_Text(pDX, 1018, m_strTitle);
    }
};
IMPLEMENT_DYNCREATE(NoteForm, CFormView)

class MissingForm : public NoteForm
{
    DECLARE_DYNCREATE(MissingForm)
public:
    MissingForm() : NoteForm(kMissingForm) {}
};
IMPLEMENT_DYNCREATE(MissingForm, NoteForm)

// The form's template: a note edit (1014) saying "first" and a title edit (1018).
void RegisterNoteForm()
{
    AfxRegisterDialogTemplate({kForm,
                               nullptr,
                               WS_CHILD,
                               0,
                               0,
                               0,
                               200,
                               100,
                               nullptr,
                               "MS Shell Dlg",
                               8,
                               {{1014, "Edit", "first", 0, 0, 100, 50, WS_CHILD | ES_MULTILINE, 0},
                                {1018, "Edit", "", 0, 60, 100, 14, WS_CHILD, 0}}});
}

TEST(FormView, ControlsComeFromTheTemplateAndTheFirstUpdateBindsThem)
{
    RegisterNoteForm();
    auto *frame = new CFrameWnd;
    ASSERT_TRUE(frame->CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480),
                                nullptr, 0));
    CDocument doc;
    doc.m_bAutoDelete = FALSE; // on the stack
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(NoteForm);
    context.m_pCurrentDoc = &doc;
    auto *form = dynamic_cast<NoteForm *>(frame->CreateView(&context, 417));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetTemplateID(), kForm);
    EXPECT_EQ(form->GetDocument(), &doc);
    ASSERT_NE(form->GetDlgItem(1014), nullptr);
    ASSERT_NE(form->GetDlgItem(1018), nullptr);
    EXPECT_EQ(form->m_editNote.m_hWnd, nullptr) << "bound only by the first update";

    form->m_strTitle = "title";
    form->OnInitialUpdate();
    ASSERT_NE(form->m_editNote.m_hWnd, nullptr);
    CString text;
    form->m_editNote.GetWindowText(text);
    EXPECT_EQ(text, "first");
    form->GetDlgItem(1018)->GetWindowText(text);
    EXPECT_EQ(text, "title");
    form->GetDlgItem(1018)->SetWindowText("typed");
    EXPECT_TRUE(form->UpdateData(TRUE));
    EXPECT_EQ(form->m_strTitle, "typed");

    // A form whose template is not registered makes no view.
    context.m_pNewViewClass = RUNTIME_CLASS(MissingForm);
    EXPECT_EQ(frame->CreateView(&context, 418), nullptr);
    EXPECT_EQ(frame->GetDlgItem(418), nullptr);
    frame->DestroyWindow();
}

// A form that lays out its bound control at each size it gets, as the program's views do.
class PlacingForm : public NoteForm
{
    DECLARE_DYNCREATE(PlacingForm)
public:
    void OnSize(UINT, int cx, int cy)
    {
        if (m_editNote.GetSafeHwnd())
            m_editNote.MoveWindow(0, 0, cx, cy / 2);
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(PlacingForm, NoteForm)
BEGIN_MESSAGE_MAP(PlacingForm, CFormView)
    ON_WM_SIZE()
END_MESSAGE_MAP()

// A view made by the frame, its controls bound by its first update, takes its size from the
// frame's layout after that: its controls are laid out at the frame's client size, also when the
// frame's client area is exactly where the view is shown.
TEST(FormView, AViewMadeByTheFrameGetsItsSizeAfterItsFirstUpdate)
{
    RegisterNoteForm();
    auto *frame = new CFrameWnd;
    ASSERT_TRUE(frame->CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                CRect(0, 0, 640, 480), nullptr, 0));
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(PlacingForm);
    auto *form = dynamic_cast<PlacingForm *>(frame->CreateView(&context, AFX_IDW_PANE_FIRST));
    ASSERT_NE(form, nullptr);
    form->OnInitialUpdate();
    frame->RecalcLayout();
    afxtest::ProcessEvents();
    CRect client, placed;
    frame->GetClientRect(client);
    form->m_editNote.GetWindowRect(placed);
    EXPECT_EQ(placed.Width(), client.Width());
    EXPECT_EQ(placed.Height(), client.Height() / 2);
    frame->DestroyWindow();
}

} // namespace
