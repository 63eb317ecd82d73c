#pragma once
// The colour dialog: CColorDialog asks for one colour with the toolkit's colour chooser, starting
// from the colour it is made with. In a test session the answer queued with
// afxtest::QueueColorDialogAnswer chooses (platform/testing/colordialog_hooks.h).

#include "platform/core/types.h"
#include "platform/win/object.h"

class CWnd;

#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_ANYCOLOR 0x00000100

class CColorDialog : public CObject
{
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd *pParentWnd = nullptr);

    // IDOK when the user chose a colour, IDCANCEL otherwise.
    virtual INT_PTR DoModal();
    // The chosen colour; the initial one until a colour was chosen.
    COLORREF GetColor() const { return m_color; }

private:
    COLORREF m_color;
    HWND m_hOwner;
};
