/*
 * Declares dialogs built from the program's dialog templates, the CDataExchange record that
 * DoDataExchange fills, and the message-box functions. CDialog keeps whether it is modal, whether
 * it has ended, the result and the running loop, so EndDialog can finish a DoModal that is in
 * progress.
 */
#pragma once
// Dialogs built from the program's dialog templates, modeless (Create) or modal (DoModal), with
// data exchange between members and controls.

#include "platform/win/controls.h"

// One exchange pass: the dialog whose controls are read or written and the direction.
class CDataExchange
{
public:
    CDataExchange(CWnd *pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
    {}
    // TRUE copies from the controls into the members, FALSE copies from the members into the
    // controls.
    BOOL m_bSaveAndValidate;
    CWnd *m_pDlgWnd;
};

// Binds a member control object to the dialog's control with that id.
void DDX_Control(CDataExchange *pDX, int nIDC, CWnd &rControl);
// A CString member is copied as text; an int member is parsed when read from the control and
// formatted with %d when written to it.
void DDX_Text(CDataExchange *pDX, int nIDC, CString &value);
void DDX_Text(CDataExchange *pDX, int nIDC, int &value);
// A missing control leaves the value unchanged in either direction.
void DDX_Check(CDataExchange *pDX, int nIDC, int &value);

class CDialog : public CWnd
{
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog() = default;
    explicit CDialog(UINT nIDTemplate, CWnd *pParentWnd = nullptr);
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd *pParentWnd = nullptr);

    BOOL Create(UINT nIDTemplate, CWnd *pParentWnd = nullptr);
    BOOL Create(LPCTSTR lpszTemplateName, CWnd *pParentWnd = nullptr);
    // Returns the result passed to EndDialog, IDCANCEL when the dialog is closed or cancelled, or
    // -1 when it cannot be created.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);
    // Always returns TRUE.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    // Converts each of the rectangle's edges from dialog units to pixels, in place.
    void MapDialogRect(LPRECT lpRect) const;

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange *pDX);
    BOOL PreTranslateMessage(MSG *pMsg) override;

    UINT m_nIDHelp = 0;
    UINT GetTemplateID() const { return m_nIDTemplate; }
    // The template the constructor named; Create may name another.
    BOOL IsModal() const { return m_bModal; }

    DECLARE_MESSAGE_MAP()

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    HWND CreateNativeWindow(CREATESTRUCT &cs, UINT nID) override;

    // DoModal uses m_lpszTemplateName when it is set, and m_nIDTemplate only otherwise.
    UINT m_nIDTemplate = 0;
    const char *m_lpszTemplateName = nullptr;
    CWnd *m_pParentWnd = nullptr;

private:
    BOOL CreateFromTemplate(const struct AfxDialogTemplate *tmpl, CWnd *pParentWnd, bool modal);
    const struct AfxDialogTemplate *m_pCreateTemplate = nullptr;
    bool m_bModal = false;
    // Set by EndDialog and reset on each creation. DoModal checks it before and after entering its
    // loop.
    bool m_bEnded = false;
    int m_nModalResult = IDCANCEL;
    // Holds the QEventLoop only while DoModal runs one; it is null the rest of the time.
    void *m_pLoop = nullptr;
};

class CDialogEx : public CDialog
{
    DECLARE_DYNAMIC(CDialogEx)
public:
    using CDialog::CDialog;
    CDialogEx() = default;
    void SetBackgroundColor(COLORREF color, BOOL bRepaint = TRUE);
    COLORREF GetBackgroundColor() const { return m_crBackground; }

private:
    // The value GetBackgroundColor returns until SetBackgroundColor is called.
    COLORREF m_crBackground = 0xFFFFFFFF;
};

int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// nIDPrompt is a string-resource id whose text becomes the box's message.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = UINT(-1));
int MessageBox(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType);
