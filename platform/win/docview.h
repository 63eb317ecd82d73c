/*
 * Declares the pieces a single-document program is built from. A template holds the runtime
 * classes of its document, frame and view under one resource id, and the single-document variant
 * keeps one document pointer. A document lists its views, and each view points back at its
 * document through m_pDocument. A frame keeps its active view, and CCreateContext carries the
 * classes and objects a frame needs while it builds its view. CArchive only pairs a file with a
 * load or store mode for Serialize.
 */
#pragma once
// Single-document framework: document, view, frame window and the template that makes them.

#include <vector>

#include "platform/core/file.h"
#include "platform/win/resources.h"
#include "platform/win/wnd.h"

class CDocument;
class CView;
class CFrameWnd;
class CDocTemplate;

// Handed to LoadFrame, OnCreateClient and CreateView: the view class to make, the document it
// joins, the template in use, and the last view and current frame; every member starts null.
struct CCreateContext
{
    CRuntimeClass *m_pNewViewClass = nullptr;
    CDocument *m_pCurrentDoc = nullptr;
    CDocTemplate *m_pNewDocTemplate = nullptr;
    CView *m_pLastView = nullptr;
    CFrameWnd *m_pCurrentFrame = nullptr;
};

// What a document's Serialize is handed; the program's documents read and write nothing.
class CArchive
{
public:
    // Only the load bit counts: IsLoading tests it, so any mode with bit 1 set loads, and store
    // (0) is the only mode without it.
    enum Mode { store = 0, load = 1 };
    CArchive(CFile *pFile, UINT nMode) : m_pFile(pFile), m_nMode(nMode) {}
    BOOL IsLoading() const { return m_nMode & load; }
    // Always the exact opposite of IsLoading, so a mode is never both or neither.
    BOOL IsStoring() const { return !(m_nMode & load); }
    CFile *GetFile() const { return m_pFile; }

private:
    CFile *m_pFile;
    UINT m_nMode;
};

class CDocument : public CCmdTarget
{
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    ~CDocument() override;

    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    virtual void DeleteContents() {}
    virtual void Serialize(CArchive &) {}
    virtual void SetTitle(LPCTSTR lpszTitle);
    const CString &GetTitle() const { return m_strTitle; }
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
    const CString &GetPathName() const { return m_strPathName; }
    // Only stores the flag: nothing here marks the document dirty by itself, and calling it with
    // no argument sets it.
    void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }
    BOOL IsModified() const { return m_bModified; }
    CDocTemplate *GetDocTemplate() const { return m_pDocTemplate; }
    void AddView(CView *pView);
    void RemoveView(CView *pView);
    // A reference to the document's own list, so it sees every later AddView or RemoveView;
    // callers must not keep iterating across such calls.
    const std::vector<CView *> &GetViews() const { return m_views; }
    void UpdateFrameCounts();

    // Public and null until a template sets it; GetDocTemplate returns the same pointer.
    CDocTemplate *m_pDocTemplate = nullptr;
    // TRUE unless the program clears it.
    BOOL m_bAutoDelete = TRUE;

protected:
    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;
    std::vector<CView *> m_views;
};

class CView : public CWnd
{
    DECLARE_DYNAMIC(CView)
public:
    CView() = default;
    ~CView() override;
    CDocument *GetDocument() const { return m_pDocument; }
    virtual void OnInitialUpdate() {}
    // The view made active takes the keyboard focus while its frame is the active window.
    virtual void OnActivateView(BOOL bActivate, CView *pActivateView, CView *pDeactiveView);
    BOOL OnCmdMsg(UINT nID, int nCode, void *pExtra, void *pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT &cs) override;
    void PostNcDestroy() override;
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    CFrameWnd *GetParentFrame() const;

    // Public and null until the view is joined to a document; GetDocument returns it unchanged.
    CDocument *m_pDocument = nullptr;

    DECLARE_MESSAGE_MAP()
};

// Part of LoadFrame's default style, alongside WS_OVERLAPPEDWINDOW.
#define FWS_ADDTOTITLE 0x00008000L

class CFrameWnd : public CWnd
{
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd() = default;

    // With no arguments, LoadFrame makes an overlapped top-level window carrying FWS_ADDTOTITLE,
    // with no parent and no create context.
    virtual BOOL LoadFrame(UINT nIDResource,
                           DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd *pParentWnd = nullptr, CCreateContext *pContext = nullptr);
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext *pContext);
    CWnd *CreateView(CCreateContext *pContext, UINT nID = AFX_IDW_PANE_FIRST);
    CView *GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView *pViewNew, BOOL bNotify = TRUE);
    CDocument *GetActiveDocument();
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    void InitialUpdateFrame(CDocument *pDoc, BOOL bMakeVisible);
    virtual void ActivateFrame(int nCmdShow = -1);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    BOOL OnCmdMsg(UINT nID, int nCode, void *pExtra, void *pHandlerInfo) override;
    void PostNcDestroy() override;
    // A key of the frame's accelerator table, pressed with exactly its modifiers, becomes its
    // command (WM_COMMAND with 1 in the high word) sent to the frame; the key goes no further.
    BOOL PreTranslateMessage(MSG *pMsg) override;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnClose();
    void OnSize(UINT nType, int cx, int cy);

    UINT m_nIDHelp = 0;

    DECLARE_MESSAGE_MAP()

protected:
    HWND CreateNativeWindow(CREATESTRUCT &cs, UINT nID) override;

    // Null until a view is made active; GetActiveView returns it as it stands.
    CView *m_pViewActive = nullptr;
    CString m_strTitle;
    // The accelerator table registered under LoadFrame's id; null when there is none.
    const std::vector<ACCEL> *m_pAccelTable = nullptr;

private:
    static const CFrameWnd *s_pFrameWithWindow;
};

class CDocTemplate : public CCmdTarget
{
    DECLARE_DYNAMIC(CDocTemplate)
public:
    // Indexes for GetDocString, numbered from windowTitle (0) to regFileTypeName (6).
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };
    CDocTemplate(UINT nIDResource, CRuntimeClass *pDocClass, CRuntimeClass *pFrameClass,
                 CRuntimeClass *pViewClass);
    virtual BOOL GetDocString(CString &rString, DocStringIndex index) const;
    // Pure virtual, so only a subclass such as CSingleDocTemplate can be created.
    virtual CDocument *OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    virtual CDocument *CreateNewDocument();
    virtual CFrameWnd *CreateNewFrame(CDocument *pDoc, CFrameWnd *pOther);
    virtual void InitialUpdateFrame(CFrameWnd *pFrame, CDocument *pDoc, BOOL bMakeVisible = TRUE);
    virtual void RemoveDocument(CDocument *pDoc);
    UINT GetResourceID() const { return m_nIDResource; }

protected:
    UINT m_nIDResource;
    CRuntimeClass *m_pDocClass;
    CRuntimeClass *m_pFrameClass;
    CRuntimeClass *m_pViewClass;
};

class CSingleDocTemplate : public CDocTemplate
{
    DECLARE_DYNAMIC(CSingleDocTemplate)
public:
    using CDocTemplate::CDocTemplate;
    ~CSingleDocTemplate() override;
    CDocument *OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    void RemoveDocument(CDocument *pDoc) override;
    CDocument *GetOnlyDocument() const { return m_pOnlyDoc; }

private:
    // The one document this template holds; null when it has none, and GetOnlyDocument hands it
    // out as it is.
    CDocument *m_pOnlyDoc = nullptr;
};
