/*
 * Documents, views, frames and single-document templates built on the window layer.
 * OpenDocumentFile creates the document, then a frame through CreateNewFrame and LoadFrame. The
 * frame's OnCreate creates the view from the CCreateContext, and the view's OnCreate attaches it
 * to the document; the document is then opened or made new, and InitialUpdateFrame updates the
 * views, sets the title and shows the frame. Commands go to the active view, then its document,
 * then the frame, then the application. Views and frames delete themselves when their windows go,
 * and an auto-delete document is deleted with its last view.
 */
#include "platform/win/docview.h"

#include <algorithm>

#include <QMainWindow>
#include <QWidget>

#include "platform/core/trace.h"
#include "platform/win/dialog.h"
#include "platform/win/keys.h"
#include "platform/win/winapp.h"
#include "platform/win/wnd_p.h"

using namespace afx;

// ---- CDocument -----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::~CDocument()
{
    // The views' back pointers are cleared, so a view destroyed later does not call RemoveView on
    // a deleted document.
    for (CView *view : m_views)
        view->m_pDocument = nullptr;
}

BOOL CDocument::OnNewDocument()
{
    // The path is cleared and the contents deleted, so a reused document starts out untitled and
    // unmodified.
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    CFile file;
    CFileException error;
    // When the file cannot be opened, an error box names the path and the current contents are
    // kept, because DeleteContents only runs after a successful open.
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        CString text;
        text.Format("无法打开文件 %s。", lpszPathName);
        AfxMessageBox(text, MB_ICONEXCLAMATION);
        return FALSE;
    }
    DeleteContents();
    CArchive archive(&file, CArchive::load);
    Serialize(archive);
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle;
    UpdateFrameCounts();
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU)
{
    m_strPathName = lpszPathName;
    // The title is the part after the last backslash: "C:\a\b.txt" gives ReverseFind 4 and Mid(5)
    // = "b.txt". A path without a backslash gives -1 + 1 = 0, so the whole path is the title.
    CString title = m_strPathName.Mid(m_strPathName.ReverseFind('\\') + 1);
    SetTitle(title);
    if (bAddToMRU)
        AfxGetApp()->AddToRecentFileList(lpszPathName);
}

void CDocument::AddView(CView *pView)
{
    // A view is listed once even if it is added twice, and its back pointer is set either way.
    if (std::find(m_views.begin(), m_views.end(), pView) == m_views.end())
        m_views.push_back(pView);
    pView->m_pDocument = this;
}

// A document whose last view goes is closed with it.
void CDocument::RemoveView(CView *pView)
{
    // This may delete the document, so the caller must not use it after removing its last view.
    // The template drops its pointer to the document first.
    m_views.erase(std::remove(m_views.begin(), m_views.end(), pView), m_views.end());
    pView->m_pDocument = nullptr;
    if (m_views.empty() && m_bAutoDelete) {
        if (m_pDocTemplate)
            m_pDocTemplate->RemoveDocument(this);
        delete this;
    }
}

void CDocument::UpdateFrameCounts()
{
    // Each view's frame recomputes its title, so a new document title shows in every frame.
    for (CView *view : m_views)
        if (CFrameWnd *frame = view->GetParentFrame())
            frame->OnUpdateFrameTitle(TRUE);
}

// ---- CView ---------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CView::~CView()
{
    // Detaching here may delete an auto-delete document whose last view this was.
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT &)
{
    return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT lpcs)
{
    // lpCreateParams carries the CCreateContext that CreateView passed to Create; when there is a
    // current document, the view joins it.
    auto *context = static_cast<CCreateContext *>(lpcs ? lpcs->lpCreateParams : nullptr);
    if (context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    // The frame forgets the view without notifying it, because the view is being destroyed.
    if (CFrameWnd *frame = GetParentFrame(); frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr, FALSE);
}

void CView::OnActivateView(BOOL bActivate, CView *pActivateView, CView *)
{
    QWidget *w = Widget(m_hWnd);
    // Focus is only taken when the view's top-level window is active, so activating a view does
    // not pull focus from another window.
    if (bActivate && pActivateView == this && w && w->window()->isActiveWindow())
        SetFocus();
}

void CView::PostNcDestroy()
{
    // Views must be allocated on the heap, because destroying the window deletes the object.
    delete this;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void *pExtra, void *pHandlerInfo)
{
    // The view's own handlers come first, then its document's.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

CFrameWnd *CView::GetParentFrame() const
{
    // Returns the nearest ancestor that is a CFrameWnd, which is not always the direct parent.
    for (CWnd *w = GetParent(); w; w = w->GetParent())
        if (w->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd *>(w);
    return nullptr;
}

// ---- CFrameWnd -----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

// The last frame that got a window of the toolkit (compared, never dereferenced).
const CFrameWnd *CFrameWnd::s_pFrameWithWindow = nullptr;

HWND CFrameWnd::CreateNativeWindow(CREATESTRUCT &cs, UINT nID)
{
    InstallEventPlumbing();
    // LoadFrame compares this static with the frame to tell whether creation got as far as making
    // a window.
    s_pFrameWithWindow = this;
    auto *window = new QMainWindow;
    auto *client = new QWidget;
    window->setCentralWidget(client);
    window->setDockNestingEnabled(true);
    // The frame is at least 200 by 150 pixels; LoadFrame asks for 800 by 600.
    window->setGeometry(cs.x, cs.y, std::max(cs.cx, 200), std::max(cs.cy, 150));
    return RegisterWindow(this, window, client, cs.hwndParent, nID, DWORD(cs.style), cs.dwExStyle);
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd *pParentWnd,
                          CCreateContext *pContext)
{
    // The same resource id names the help, the accelerator table and the title string. Only the
    // text before the first newline becomes the title: "App\nDoc" gives "App".
    m_nIDHelp = nIDResource;
    m_pAccelTable = AfxFindAcceleratorTable(nIDResource);
    CString title;
    title.LoadString(nIDResource);
    int end = title.Find('\n');
    m_strTitle = end >= 0 ? title.Left(end) : title;
    // The context rides in lpCreateParams so OnCreate can build the view, and WS_VISIBLE is
    // removed so the frame appears only through ActivateFrame.
    CREATESTRUCT cs{pContext,
                    nullptr,
                    nullptr,
                    pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    600,
                    800,
                    0,
                    0,
                    LONG(dwDefaultStyle & ~DWORD(WS_VISIBLE)),
                    m_strTitle,
                    "AfxFrameOrView",
                    0};
    // A frame whose creation fails is gone afterwards: one whose window was made deletes itself
    // when the window is destroyed, any other is deleted here.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // When creation fails and the static does not point at this frame, no window was made that
    // could delete it, so it is deleted here.
    s_pFrameWithWindow = nullptr;
    const BOOL bCreated = CreateFromStruct(cs, 0);
    if (!bCreated && s_pFrameWithWindow != this)
        PostNcDestroy();
    return bCreated;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    auto *context = static_cast<CCreateContext *>(lpcs ? lpcs->lpCreateParams : nullptr);
    // Returning -1 from OnCreate makes the frame's creation fail.
    if (!OnCreateClient(lpcs, context)) {
        AfxTrace(TraceLevel::Error, "Failed to create client pane/view for frame");
        return -1;
    }
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext *pContext)
{
    // Without a view class the frame has an empty client area, which counts as success.
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd *CFrameWnd::CreateView(CCreateContext *pContext, UINT nID)
{
    // A created object that is not a window is deleted and no view is made.
    CObject *object = pContext->m_pNewViewClass->CreateObject();
    auto *view = dynamic_cast<CWnd *>(object);
    if (!view) {
        delete object;
        AfxTrace(TraceLevel::Error, "Failed to create view of class %s",
                 pContext->m_pNewViewClass->m_lpszClassName);
        return nullptr;
    }
    // Made empty, as the framework makes views: the frame's layout gives the view its size, so
    // its first size with a real extent comes after its initial update has bound its controls.
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, nID,
                      pContext)) {
        AfxTrace(TraceLevel::Error, "Failed to create view window");
        return nullptr; // a view deletes itself when its window goes
    }
    return view;
}

void CFrameWnd::SetActiveView(CView *pViewNew, BOOL bNotify)
{
    // Setting the same view again does nothing. With notification, the old view is told first and
    // then the new one.
    CView *old = m_pViewActive;
    if (old == pViewNew)
        return;
    m_pViewActive = pViewNew;
    if (bNotify && old)
        old->OnActivateView(FALSE, pViewNew, old);
    if (bNotify && pViewNew)
        pViewNew->OnActivateView(TRUE, pViewNew, old);
}

CDocument *CFrameWnd::GetActiveDocument()
{
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::RecalcLayout(BOOL)
{
    CRect client;
    GetClientRect(client);
    // The first pane is stretched over the whole client area.
    if (CWnd *pane = GetDlgItem(AFX_IDW_PANE_FIRST))
        pane->MoveWindow(client);
}

void CFrameWnd::InitialUpdateFrame(CDocument *pDoc, BOOL bMakeVisible)
{
    CView *view = nullptr;
    // The first pane becomes the active view, without notification, only when it is a view and no
    // view is active yet. Every view of the document gets its initial update before the title is
    // set and the layout computed.
    if (CWnd *pane = GetDlgItem(AFX_IDW_PANE_FIRST); pane && pane->IsKindOf(RUNTIME_CLASS(CView)))
        view = static_cast<CView *>(pane);
    if (view && !m_pViewActive)
        SetActiveView(view, FALSE);
    if (pDoc)
        for (CView *v : pDoc->GetViews())
            v->OnInitialUpdate();
    OnUpdateFrameTitle(TRUE);
    RecalcLayout();
    if (bMakeVisible)
        ActivateFrame();
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // -1 picks SW_SHOWNA when the frame is already visible, which keeps it from being activated
    // again, and SW_SHOW when it is hidden.
    if (nCmdShow == -1)
        nCmdShow = IsWindowVisible() ? SW_SHOWNA : SW_SHOW;
    ShowWindow(nCmdShow);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CDocument *doc = GetActiveDocument();
    CString title = m_strTitle;
    // With FWS_ADDTOTITLE and an active document titled "b.txt", a frame titled "App" shows "b.txt
    // - App".
    if (bAddToTitle && (GetStyle() & FWS_ADDTOTITLE) && doc)
        title = doc->GetTitle() + " - " + m_strTitle;
    SetWindowText(title);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void *pExtra, void *pHandlerInfo)
{
    // Active view (and its document), then the frame, then the application.
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp *app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG *pMsg)
{
    // Only key-down messages are checked against the table. The Shift, Ctrl and Alt state must
    // match an entry exactly: an entry for Ctrl+S does not fire on Ctrl+Shift+S. The first
    // matching entry wins and sends its command with 1 in the high word.
    if (!m_pAccelTable || (pMsg->message != WM_KEYDOWN && pMsg->message != WM_SYSKEYDOWN))
        return CWnd::PreTranslateMessage(pMsg);
    auto held = [](int nVirtKey) { return (GetKeyState(nVirtKey) & 0x8000) != 0; };
    const BYTE fModifiers = BYTE((held(VK_SHIFT) ? FSHIFT : 0) | (held(VK_CONTROL) ? FCONTROL : 0)
                                 | (held(VK_MENU) ? FALT : 0));
    for (const ACCEL &accel : *m_pAccelTable) {
        if ((accel.fVirt & FVIRTKEY) && accel.key == pMsg->wParam
            && (accel.fVirt & (FSHIFT | FCONTROL | FALT)) == fModifiers) {
            SendMessage(WM_COMMAND, MAKEWPARAM(accel.cmd, 1), 0);
            return TRUE;
        }
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CFrameWnd::OnClose()
{
    // Closing destroys the frame directly, without asking the document.
    DestroyWindow();
}

void CFrameWnd::OnDestroy()
{
    // Destroying the main frame posts the quit message that ends the application's loop.
    m_pViewActive = nullptr;
    CWinApp *app = AfxGetApp();
    if (app && app->m_pMainWnd == this)
        AfxPostQuitMessage(0);
}

void CFrameWnd::PostNcDestroy()
{
    // The application no longer points at a frame that is about to be deleted.
    CWinApp *app = AfxGetApp();
    if (app && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
    delete this;
}

void CFrameWnd::OnSize(UINT, int, int)
{
    RecalcLayout();
}

// ---- templates -----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass *pDocClass, CRuntimeClass *pFrameClass,
                           CRuntimeClass *pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass)
{}

// Returns the index-th newline-separated field. For "App\nDoc\nExt" and index 1, start becomes 4
// and end becomes 7, which gives "Doc". FALSE when the string is missing, has too few fields, or
// the field is empty.
BOOL CDocTemplate::GetDocString(CString &rString, DocStringIndex index) const
{
    CString all;
    rString.Empty();
    if (!all.LoadString(m_nIDResource))
        return FALSE;
    int start = 0;
    for (int i = 0; i < int(index); ++i) {
        start = all.Find('\n', start);
        if (start < 0)
            return FALSE;
        ++start;
    }
    int end = all.Find('\n', start);
    rString = end < 0 ? all.Mid(start) : all.Mid(start, end - start);
    return !rString.IsEmpty();
}

CDocument *CDocTemplate::CreateNewDocument()
{
    // A missing class, or an object that is not a document, gives null, and the object is deleted.
    CObject *object = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    auto *doc = dynamic_cast<CDocument *>(object);
    if (!doc) {
        delete object;
        return nullptr;
    }
    doc->m_pDocTemplate = this;
    return doc;
}

CFrameWnd *CDocTemplate::CreateNewFrame(CDocument *pDoc, CFrameWnd *)
{
    // The context carries the document, the view class and this template through LoadFrame to the
    // frame's and the view's OnCreate.
    CCreateContext context;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject *object = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    auto *frame = dynamic_cast<CFrameWnd *>(object);
    if (!frame) {
        delete object;
        AfxTrace(TraceLevel::Error, "Failed to create frame object");
        return nullptr;
    }
    context.m_pCurrentFrame = frame;
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        AfxTrace(TraceLevel::Error, "Failed to create frame window");
        return nullptr; // the frame is gone (LoadFrame)
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd *pFrame, CDocument *pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

void CDocTemplate::RemoveDocument(CDocument *pDoc)
{
    // Clears the document's back pointer to its template.
    pDoc->m_pDocTemplate = nullptr;
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    // Deletes the single document, if there still is one.
    delete m_pOnlyDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument *pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    // The template forgets a document that is being deleted with its last view.
    if (m_pOnlyDoc == pDoc)
        m_pOnlyDoc = nullptr;
}

CDocument *CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument *doc = m_pOnlyDoc;
    CFrameWnd *frame = nullptr;
    bool created = false;
    // An existing document is reused together with the frame of its first view. A new one has
    // auto-delete turned off while its frame is built, so a failing view cannot delete it.
    if (doc) {
        if (!doc->GetViews().empty())
            frame = doc->GetViews().front()->GetParentFrame();
    } else {
        doc = CreateNewDocument();
        if (!doc)
            return nullptr;
        m_pOnlyDoc = doc;
        created = true;
        // Views of a frame whose creation fails must not take the document with them.
        doc->m_bAutoDelete = FALSE;
        frame = CreateNewFrame(doc, nullptr);
        doc->m_bAutoDelete = TRUE;
        if (!frame) {
            m_pOnlyDoc = nullptr;
            delete doc;
            return nullptr;
        }
    }
    CWinApp *app = AfxGetApp();
    // The first frame created becomes the main window when the application has none.
    if (created && app && !app->m_pMainWnd)
        app->m_pMainWnd = frame;
    BOOL ok;
    if (lpszPathName == nullptr || *lpszPathName == '\0') {
        CString untitled;
        GetDocString(untitled, docName);
        // An empty or null path makes a new document titled with the docName string, or "Untitled"
        // when that string is empty.
        doc->SetTitle(untitled.IsEmpty() ? "Untitled" : untitled.GetString());
        ok = doc->OnNewDocument();
    } else {
        ok = doc->OnOpenDocument(lpszPathName);
        if (ok)
            doc->SetPathName(lpszPathName);
    }
    if (!ok) {
        // A document and frame created by this call are torn down on failure. A document that
        // existed before is kept, and null is returned either way.
        if (created) {
            doc->m_bAutoDelete = FALSE; // deleted below, not with its last view
            // Destroying the frame removes its views, which leave the document alone because
            // auto-delete is off.
            if (frame)
                frame->DestroyWindow();
            m_pOnlyDoc = nullptr;
            delete doc;
        }
        return nullptr;
    }
    if (frame)
        InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}
