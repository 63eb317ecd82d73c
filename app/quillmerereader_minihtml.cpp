/*
 * Hands out the dialog, and its browser only once the browser's window exists.
 */
#include "app/quillmerereader.h"
#include "vocabulary/minihtmldlg.h"

CWnd &CQuillmereReaderApp::MiniHtmlWindow()
{
    return m_dlgMiniHtml;
}

CExplorer1 *CQuillmereReaderApp::MiniHtmlBrowser()
{
    return m_dlgMiniHtml.m_browser.GetSafeHwnd() ? &m_dlgMiniHtml.m_browser : nullptr;
}
