#pragma once
// The help view: the help page in a browser that fills the view. Its form also carries the
// controls of a file-update page (two text boxes and five progress bars), hidden once the help
// page shows, and that page's file routines, which nothing in the program calls.

#include "controls/explorer1.h"
#include "controls/textprogressctrl.h"
#include "platform/platform.h"
#include "resources/resource.h"

class CUpdateFormView : public CFormView
{
    DECLARE_DYNCREATE(CUpdateFormView)
public:
    enum { IDD = IDD_UPDATE_FORM };
    CUpdateFormView();

    static constexpr UINT_PTR TIMER_RELOAD_HELP = 100;

    // Command ID_SHOW_HELP: sizes the browser to the view, loads theApp.m_strHelpHtmlPath,
    // loads it again a second later (timer 100), and hides the update page's controls.
    void OnShowHelp();
    void OnUpdateShowHelp(CCmdUI *pCmdUI);
    void OnTimer(UINT_PTR nIDEvent);

    // The update page's file routines. Paths are program paths; a folder path ends in "\".
    // Deletes every part file ("…_0" to "…_4") below the folder.
    void ListFilesRecursive(CString strFolder);
    void DeletePartFile(CString strPath);
    void AppendToFirstBox(CString strText);
    void AppendToSecondBox(CString strText);
    // 0 for a file that cannot be found.
    ULONGLONG GetFileSizeByStatus(CString strPath);
    int IsFolder(CString strPath);
    BOOL MakeFolder(CString strPath);
    // The low 32 bits of the size; 0 for a file that cannot be found.
    DWORD GetFileSizeByFind(CString strPath);
    BOOL FileExists(CString strPath);
    // 1 when every file of m_arrFilePaths has the size text of m_arrExpectedSizes at its index,
    // for as many entries as m_arrEntries holds; an entry missing from either list differs.
    int CompareFileSizes();

    CExplorer1 m_browser;            // 1001
    CRichEditCtrl m_editFirst;       // 1014
    CRichEditCtrl m_editSecond;      // 1018
    CTextProgressCtrl m_progress[5]; // 1017, 1097, 1098, 1099, 1100
    CRect m_rectClient;

    CFileFind m_finder;
    CString m_strCurFilePath;
    CString m_strSuffix;
    ULONGLONG m_nFileSize = 0;
    CString m_strSizeText;
    int m_nMismatch = 0;
    int m_nIndex = 0;
    CStringArray m_arrFilePaths;
    CStringArray m_arrEntries;
    CStringArray m_arrExpectedSizes;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    DECLARE_MESSAGE_MAP()

private:
    void showHelpPage();
    void appendTo(CRichEditCtrl &box, const CString &strText);
};
