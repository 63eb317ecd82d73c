#include "platform/win/combobox.h"

#include <QComboBox>

#include "platform/win/wnd_p.h"

using namespace afx;

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

namespace {
QComboBox *comboOf(HWND h)
{
    return qobject_cast<QComboBox *>(Widget(h));
}
} // namespace

BOOL CComboBox::Create(DWORD dwStyle, const RECT &rect, CWnd *pParentWnd, UINT nID)
{
    return CWnd::Create("ComboBox", nullptr, dwStyle, rect, pParentWnd, nID);
}

int CComboBox::AddString(LPCTSTR lpszString)
{
    QComboBox *combo = comboOf(m_hWnd);
    if (!combo)
        return CB_ERR;
    combo->addItem(ToQString(lpszString));
    return combo->count() - 1;
}

int CComboBox::GetCount() const
{
    QComboBox *combo = comboOf(m_hWnd);
    return combo ? combo->count() : CB_ERR;
}

CString CComboBox::GetLBText(int nIndex) const
{
    QComboBox *combo = comboOf(m_hWnd);
    return combo && nIndex >= 0 && nIndex < combo->count() ? FromQString(combo->itemText(nIndex))
                                                           : CString();
}

void CComboBox::ResetContent()
{
    if (QComboBox *combo = comboOf(m_hWnd))
        combo->clear();
}
