/*
 * Binds the strip's rich-edit control, gives it bold blue text on orange in the program's font
 * face, charset and size as its default format, and stretches it over the whole dialog on each
 * resize. ApplyTextFormat returns without effect until the control's window exists, so it belongs
 * after the dialog is created.
 */
#include "playback/showchndlg.h"

#include "app/quillmerereader.h"
#include "playback/textformat.h"
#include "resources/resource.h"

IMPLEMENT_DYNAMIC(CShowChnDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CShowChnDlg, CDialogEx)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kTipText = 0xFF0000; // blue
constexpr COLORREF kTipBack = 0x1299FF; // orange: red 255, green 153, blue 18

} // namespace

CShowChnDlg::CShowChnDlg(CWnd *pParent) : CDialogEx(IDD, pParent)
{}

void CShowChnDlg::DoDataExchange(CDataExchange *pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RICHEDIT_CHNTIP, m_richChn);
}

void CShowChnDlg::SetTipText(const CString &)
{}

void CShowChnDlg::ApplyTextFormat()
{
    if (!m_richChn.GetSafeHwnd())
        return;
    m_cf = CHARFORMAT2{};
    m_cf.cbSize = sizeof(CHARFORMAT2);
    m_cf.dwMask = CFM_BOLD | CFM_COLOR | CFM_FACE | CFM_SIZE | CFM_CHARSET;
    m_cf.dwEffects = CFE_BOLD; // automatic colour off
    SetFormatFaceName(m_cf, theApp.m_strFontName);
    m_cf.bCharSet = theApp.m_nFontCharset;
    // The point size becomes twips, which CHARFORMAT2 heights use: 12 points gives 240.
    m_cf.yHeight = theApp.m_nFontSize * 20;
    m_cf.crTextColor = kTipText;
    m_richChn.SetDefaultCharFormat(m_cf);
    m_richChn.SetBackgroundColor(FALSE, kTipBack);
    m_richChn.SetReadOnly(TRUE);
}

void CShowChnDlg::OnSize(UINT nType, int cx, int cy)
{
    // Sizes can arrive before the control is bound, when it has no window yet.
    if (m_richChn.GetSafeHwnd())
        m_richChn.MoveWindow(0, 0, cx, cy, TRUE);
    CDialogEx::OnSize(nType, cx, cy);
}
