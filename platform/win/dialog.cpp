/*
 * Runs dialogs, data exchange and message boxes on top of the Qt toolkit through the program's
 * window layer. CreateFromTemplate is the path shared by Create and DoModal: it builds the dialog
 * window hidden through CreateNativeWindow, adds the template's controls, calls OnInitDialog and
 * only then shows the dialog. A modal dialog runs a local event loop that EndDialog quits, and in
 * test mode it takes a queued answer instead of waiting for input. MessageBox maps the box type to
 * Qt icons and standard buttons and maps the clicked button back to its id. The owner's top-level
 * window is disabled for as long as the box is up.
 */
#include "platform/win/dialog.h"

#include <cstdlib>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "platform/core/trace.h"
#include "platform/testing/hooks.h"
#include "platform/testing/toolkit_hooks.h"
#include "platform/testing/toolkitwindows_p.h"
#include "platform/win/keys.h"
#include "platform/win/resources.h"
#include "platform/win/winapp.h"
#include "platform/win/wnd_p.h"

using namespace afx;

IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CDialogEx, CDialog)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd *pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd)
{}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd *pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd)
{}

BOOL CDialog::Create(UINT nIDTemplate, CWnd *pParentWnd)
{
    // The numeric and named overloads differ only in how the template is looked up; a missing
    // template is traced and nothing is created.
    const AfxDialogTemplate *tmpl = AfxFindDialogTemplate(nIDTemplate);
    if (!tmpl) {
        AfxTrace(TraceLevel::Error, "dialog template %u not found", nIDTemplate);
        return FALSE;
    }
    return CreateFromTemplate(tmpl, pParentWnd, false);
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd *pParentWnd)
{
    const AfxDialogTemplate *tmpl = AfxFindDialogTemplate(lpszTemplateName);
    if (!tmpl) {
        AfxTrace(TraceLevel::Error, "dialog template %s not found",
                 lpszTemplateName ? lpszTemplateName : "(null)");
        return FALSE;
    }
    return CreateFromTemplate(tmpl, pParentWnd, false);
}

// A WS_CHILD dialog becomes a plain child of the parent's client widget. Any other dialog is
// top-level: a Qt dialog window, or a frameless tool window when there is no caption. With a
// parent, it is reparented to the parent's top-level window with the same flags, so it stays with
// that window.
HWND CDialog::CreateNativeWindow(CREATESTRUCT &cs, UINT nID)
{
    InstallEventPlumbing();
    QWidget *parent = cs.hwndParent ? ClientWidget(cs.hwndParent) : nullptr;
    QWidget *w = new QWidget((cs.style & WS_CHILD) ? parent : nullptr);
    if (!(cs.style & WS_CHILD)) {
        Qt::WindowFlags flags = Qt::Dialog;
        if (!(cs.style & WS_CAPTION))
            flags = Qt::Tool | Qt::FramelessWindowHint;
        w->setWindowFlags(flags);
        if (parent)
            w->setParent(parent->window(), flags);
    }
    // The CREATESTRUCT coordinates are already in pixels, because CreateFromTemplate converted
    // them from dialog units.
    w->setGeometry(cs.x, cs.y, cs.cx, cs.cy);
    if (cs.lpszName)
        w->setWindowTitle(ToQString(cs.lpszName));
    return RegisterWindow(this, w, nullptr, cs.hwndParent, nID, DWORD(cs.style), cs.dwExStyle);
}

// Each template control becomes a generic CWnd child with the template's class, text and id. A
// control that fails to create is deleted and skipped, and the loop goes on with the rest.
void afx::CreateTemplateControls(CWnd *pParent, const AfxDialogTemplate &tmpl)
{
    for (const AfxDialogControl &c : tmpl.controls) {
        auto *control = new CWnd;
        // Each corner is converted on its own, so the right edge is the converted x+cx and not the
        // converted x plus the converted cx.
        CRect rc(AfxDialogUnitsToPixelsX(c.x), AfxDialogUnitsToPixelsY(c.y),
                 AfxDialogUnitsToPixelsX(c.x + c.cx), AfxDialogUnitsToPixelsY(c.y + c.cy));
        // Creation always adds WS_VISIBLE; the template's own visibility is applied afterwards
        // from its style.
        if (!control->CreateEx(c.dwExStyle, c.lpszClass, c.lpszText,
                               c.dwStyle | WS_CHILD | WS_VISIBLE, rc, pParent, c.nID)) {
            delete control;
            continue;
        }
        if (WndRecord *rec = Record(control->m_hWnd)) {
            rec->ownerIsGeneric = true;
            // The record keeps the template's style plus WS_CHILD, without the WS_VISIBLE that was
            // forced for creation, and the widget is hidden when the template did not ask for it
            // to be visible.
            rec->style = c.dwStyle | WS_CHILD;
            if (!(c.dwStyle & WS_VISIBLE))
                rec->widget->hide();
        }
    }
}

BOOL CDialog::CreateFromTemplate(const AfxDialogTemplate *tmpl, CWnd *pParentWnd, bool modal)
{
    // A dialog that already has a window cannot be created a second time.
    if (m_hWnd)
        return FALSE;
    m_pCreateTemplate = tmpl;
    m_bModal = modal;
    m_bEnded = false;
    // WS_VISIBLE is taken out of the creation style, so the dialog stays hidden while its controls
    // are added and OnInitDialog runs. It is shown at the end only if the template asked for it,
    // the window still exists and OnInitDialog did not already end the dialog.
    const DWORD visible = tmpl->dwStyle & WS_VISIBLE;
    // The fields follow CREATESTRUCT's order: create params, instance, menu, parent, then cy, cx,
    // y, x, style, name, class and extended style.
    CREATESTRUCT cs{nullptr,
                    nullptr,
                    nullptr,
                    pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    AfxDialogUnitsToPixelsY(tmpl->cy),
                    AfxDialogUnitsToPixelsX(tmpl->cx),
                    AfxDialogUnitsToPixelsY(tmpl->y),
                    AfxDialogUnitsToPixelsX(tmpl->x),
                    LONG(tmpl->dwStyle & ~DWORD(WS_VISIBLE)),
                    tmpl->lpszCaption,
                    "#32770",
                    tmpl->dwExStyle};
    if (!CreateFromStruct(cs, 0))
        return FALSE;
    CreateTemplateControls(this, *tmpl);
    if (!OnInitDialog()) {
        // The dialog set the focus itself.
    }
    if (visible && m_hWnd && !m_bEnded)
        ShowWindow(SW_SHOW);
    // OnInitDialog may destroy the window, so success is judged by whether a window is still
    // there.
    return m_hWnd != nullptr;
}

INT_PTR CDialog::DoModal()
{
    // A template name given to the constructor takes precedence over the numeric id. Without a
    // parent, the main window owns the dialog. -1 means the template was not found or the window
    // could not be made.
    const AfxDialogTemplate *tmpl = m_lpszTemplateName ? AfxFindDialogTemplate(m_lpszTemplateName)
                                                       : AfxFindDialogTemplate(m_nIDTemplate);
    if (!tmpl)
        return -1;
    CWnd *parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    // IDCANCEL stays the result unless something calls EndDialog with another value.
    m_nModalResult = IDCANCEL;
    if (!CreateFromTemplate(tmpl, parent, true))
        return -1;
    if (!m_bEnded) {
        // In test mode the queued answer, if there is one, acts on the dialog directly; a dialog
        // the answer leaves open is cancelled, so tests never block.
        if (afxtest::IsTestMode()) {
            std::function<void(CDialog &)> answer;
            if (afxtest::TakeDialogAnswer(answer))
                answer(*this);
            if (!m_bEnded)
                EndDialog(IDCANCEL);
        } else {
            QWidget *w = Widget(m_hWnd);
            w->setWindowModality(Qt::ApplicationModal);
            ShowWindow(SW_SHOW);
            QEventLoop loop;
            // EndDialog reaches the loop through m_pLoop to quit it. The loop is only entered if
            // showing the dialog did not already end it, because a quit before exec would be lost
            // and the loop would then never return.
            m_pLoop = &loop;
            if (!m_bEnded)
                loop.exec();
            m_pLoop = nullptr;
        }
    }
    // The window is destroyed on every path after a successful creation, so DoModal can be called
    // again on the same object.
    DestroyWindow();
    m_bModal = false;
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult)
{
    // EndDialog only records the result and hides the window; a modeless dialog keeps its window
    // until it is destroyed.
    m_nModalResult = nResult;
    m_bEnded = true;
    ShowWindow(SW_HIDE);
    if (m_pLoop)
        static_cast<QEventLoop *>(m_pLoop)->quit();
}

// The exchange always reports success, so OnOK always goes on to EndDialog.
BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::MapDialogRect(LPRECT r) const
{
    *r = RECT{AfxDialogUnitsToPixelsX(r->left), AfxDialogUnitsToPixelsY(r->top),
              AfxDialogUnitsToPixelsX(r->right), AfxDialogUnitsToPixelsY(r->bottom)};
}

BOOL CDialog::OnInitDialog()
{
    // Members are copied into the controls before the dialog is first shown.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange *)
{}

// The dialog keeps the keys that the dialog manager handles: Enter is OK, Escape is Cancel.
BOOL CDialog::PreTranslateMessage(MSG *pMsg)
{
    // Enter sends IDOK and Escape sends IDCANCEL as WM_COMMAND messages, so overrides of OnOK and
    // OnCancel run. Enter is left to a multiline edit that has the focus, so it can insert a new
    // line.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        CWnd *focus = CWnd::GetFocus();
        if (focus && focus != this && (focus->GetStyle() & ES_MULTILINE)
            && pMsg->wParam == VK_RETURN)
            return FALSE;
        if (pMsg->wParam == VK_RETURN)
            SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        else
            SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Closing the window goes through the same IDCANCEL command as the Escape key, instead of
    // destroying the window directly.
    if (message == WM_CLOSE) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

void CDialogEx::SetBackgroundColor(COLORREF color, BOOL bRepaint)
{
    // The colour is kept even before the window exists, but the palette is only set when there is
    // a widget. Without autofill the palette's window colour would not be painted.
    m_crBackground = color;
    QWidget *w = Widget(m_hWnd);
    if (!w)
        return;
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    if (bRepaint)
        w->update();
}

// ---- data exchange --------------------------------------------------------------------------

void DDX_Control(CDataExchange *pDX, int nIDC, CWnd &rControl)
{
    // A control object that already has a window is left as it is, so repeated UpdateData calls do
    // not subclass it again.
    if (rControl.m_hWnd)
        return;
    if (!rControl.SubclassDlgItem(UINT(nIDC), pDX->m_pDlgWnd))
        AfxTrace(TraceLevel::Error, "control %d not found in dialog", nIDC);
}

void DDX_Text(CDataExchange *pDX, int nIDC, CString &value)
{
    if (pDX->m_bSaveAndValidate)
        pDX->m_pDlgWnd->GetDlgItemText(nIDC, value);
    else
        pDX->m_pDlgWnd->SetDlgItemText(nIDC, value);
}

void DDX_Text(CDataExchange *pDX, int nIDC, int &value)
{
    if (pDX->m_bSaveAndValidate) {
        CString text;
        pDX->m_pDlgWnd->GetDlgItemText(nIDC, text);
        // atoi reads the leading number and ignores the rest: "12abc" gives 12, and text with no
        // number gives 0.
        value = std::atoi(text);
    } else {
        CString text;
        text.Format("%d", value);
        pDX->m_pDlgWnd->SetDlgItemText(nIDC, text);
    }
}

void DDX_Check(CDataExchange *pDX, int nIDC, int &value)
{
    // A missing control leaves the value unchanged in both directions.
    auto *button = static_cast<CButton *>(pDX->m_pDlgWnd->GetDlgItem(nIDC));
    if (!button)
        return;
    if (pDX->m_bSaveAndValidate)
        value = button->GetCheck();
    else
        button->SetCheck(value);
}

// ---- message boxes --------------------------------------------------------------------------

namespace {

// The owner's top-level window is disabled while its box is up, so it takes no input and cannot
// ask for a second box; afterwards it is enabled (unless it was disabled before) and active
// again, and the focus goes back to where it was in it.
class DisabledOwner
{
public:
    // Nothing is disabled when the window is missing or already disabled, and the destructor then
    // does nothing, so a window that was disabled before stays disabled.
    explicit DisabledOwner(HWND hWnd)
    {
        QWidget *w = Widget(hWnd);
        m_owner = w ? w->window() : nullptr;
        if (!m_owner || !m_owner->isEnabled()) {
            m_owner = nullptr;
            return;
        }
        m_focus = QApplication::focusWidget();
        m_owner->setEnabled(false);
    }
    ~DisabledOwner()
    {
        if (!m_owner)
            return;
        m_owner->setEnabled(true);
        m_owner->activateWindow();
        if (m_focus && m_focus->window() == m_owner)
            m_focus->setFocus(Qt::OtherFocusReason);
    }
    DisabledOwner(const DisabledOwner &) = delete;
    DisabledOwner &operator=(const DisabledOwner &) = delete;

private:
    // QPointer fields become null if the widgets are destroyed while the box is up, so the
    // destructor never touches a deleted widget.
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_focus;
};

struct Choice
{
    QMessageBox::StandardButton button;
    int id;
};

// The box as the learner sees it: the text, the icon and the buttons of the type (the toolkit's
// standard buttons, in the program's language), wide enough that a title bar shows the whole
// title. Answers the buttons with the ids they return.
std::vector<Choice> prepareMessageBox(QMessageBox &box, const CString &text, const CString &caption,
                                      UINT uType)
{
    box.setWindowTitle(ToQString(caption));
    box.setText(ToQString(text));
    // The icon bits select the Qt icon; an unknown value or no icon leaves the box without an
    // icon.
    switch (uType & 0xF0) {
    case MB_ICONHAND:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONEXCLAMATION:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONASTERISK:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    std::vector<Choice> choices;
    // Any type not listed, MB_OK included, gets a single OK button.
    switch (uType & MB_TYPEMASK) {
    case MB_OKCANCEL:
        choices = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_ABORTRETRYIGNORE:
        choices = {{QMessageBox::Abort, IDABORT},
                   {QMessageBox::Retry, IDRETRY},
                   {QMessageBox::Ignore, IDIGNORE}};
        break;
    case MB_YESNOCANCEL:
        choices = {
            {QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO:
        choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
        break;
    case MB_RETRYCANCEL:
        choices = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    default:
        choices = {{QMessageBox::Ok, IDOK}};
        break;
    }
    QMessageBox::StandardButtons buttons;
    for (const Choice &c : choices)
        buttons |= c.button;
    box.setStandardButtons(buttons);
    // The box sizes itself to its text; a short text would leave the title bar too narrow for
    // the title beside its icon and buttons. A spacer across the box's grid sets the least width.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(TitleBarTextWidth(&box) + kTitleBarControlsWidth, 0,
                                      QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    // The choices are returned so the caller can map the clicked standard button back to its id.
    return choices;
}

} // namespace

// Measures the window's title with a bold version of the window's font.
int afx::TitleBarTextWidth(const QWidget *window)
{
    QFont font = window->font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(window->windowTitle());
}

int MessageBox(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType)
{
    // A null text shows as empty, and a null caption falls back to the application's name.
    CString text = lpText ? lpText : "";
    CString caption = lpCaption ? lpCaption : AfxGetAppName();
    // The owner is disabled in both the test and the interactive paths and enabled again when
    // MessageBox returns.
    DisabledOwner disabled(hWnd);
    if (afxtest::IsTestMode()) {
        // When a test asks for toolkit windows, a real box is built, shown just long enough to be
        // recorded, and hidden. The answer still comes from the test queue, and every box is
        // logged with that answer.
        if (afxtest::ToolkitWindowsShown()) {
            QMessageBox box(Widget(hWnd));
            prepareMessageBox(box, text, caption, uType);
            box.show();
            RecordToolkitWindow("message box", &box);
            box.hide();
        }
        int answer = afxtest::TakeMessageBoxAnswer(uType);
        afxtest::RecordMessageBox({text, caption, uType, answer});
        return answer;
    }
    QWidget *parent = Widget(hWnd);
    QMessageBox box(parent);
    // The box is modal, takes the activation and the focus when it shows, and stands above an
    // owner that stays on top (the network-address bar).
    box.setWindowModality(Qt::ApplicationModal);
    // An owner window that stays on top would otherwise cover the box.
    if (parent && (parent->window()->windowFlags() & Qt::WindowStaysOnTopHint))
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The zero-delay timer fires once exec's event loop is running, after the box has been shown,
    // so raising and activating act on the visible box.
    QTimer::singleShot(0, &box, [&box]() {
        box.raise();
        box.activateWindow();
    });
    const std::vector<Choice> choices = prepareMessageBox(box, text, caption, uType);
    const int clicked = box.exec();
    for (const Choice &c : choices)
        if (clicked == c.button)
            return c.id;
    // A box closed without one of its buttons counts as No for a Yes/No box and as Cancel for
    // every other type, MB_OK included.
    return (uType & MB_TYPEMASK) == MB_YESNO ? IDNO : IDCANCEL;
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT)
{
    // The main window, when there is one, owns the box. The help id is not used.
    CWnd *main = AfxGetMainWnd();
    return MessageBox(main ? main->m_hWnd : nullptr, lpszText, nullptr, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString text;
    // The prompt is a string resource, loaded by its id.
    text.LoadString(nIDPrompt);
    return AfxMessageBox(text, nType, nIDHelp);
}
