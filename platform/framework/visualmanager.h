#pragma once
// Visual managers: the look of the frame, its bars and panes. The layer keeps the chosen
// manager and style, and gives every window of the program the colours of that look (the face
// of the ribbon, the panes and the status bar, their text and the highlight).

#include "platform/gdi/gdi.h"
#include "platform/win/object.h"

// Program-wide drawing data of the framework.
struct AFX_GLOBAL_DATA
{
    // The regular interface font (the one bars and panes write with).
    CFont fontRegular;
};
AFX_GLOBAL_DATA *GetGlobalData();

class CMFCVisualManager : public CObject
{
    DECLARE_DYNCREATE(CMFCVisualManager)
public:
    CMFCVisualManager() = default;
    // Makes the class the program-wide look; nullptr restores the default manager.
    static void SetDefaultManager(CRuntimeClass *pRTI);
    static CRuntimeClass *GetDefaultManagerClass();
    // The colours of the current look: the face of bars and panes, their text, the highlight.
    static COLORREF GetFaceColor();
    static COLORREF GetFaceTextColor();
    static COLORREF GetHighlightColor();
    // Gives the program's windows the colours of the current manager (and its style).
    static void ApplyLook();
};

class CMFCVisualManagerOfficeXP : public CMFCVisualManager
{
    DECLARE_DYNCREATE(CMFCVisualManagerOfficeXP)
};

class CMFCVisualManagerWindows : public CMFCVisualManager
{
    DECLARE_DYNCREATE(CMFCVisualManagerWindows)
public:
    static BOOL m_b3DTabsXPTheme;
};

class CMFCVisualManagerOffice2003 : public CMFCVisualManagerOfficeXP
{
    DECLARE_DYNCREATE(CMFCVisualManagerOffice2003)
};

class CMFCVisualManagerVS2005 : public CMFCVisualManagerOffice2003
{
    DECLARE_DYNCREATE(CMFCVisualManagerVS2005)
};

class CMFCVisualManagerVS2008 : public CMFCVisualManagerVS2005
{
    DECLARE_DYNCREATE(CMFCVisualManagerVS2008)
};

class CMFCVisualManagerOffice2007 : public CMFCVisualManagerOffice2003
{
    DECLARE_DYNCREATE(CMFCVisualManagerOffice2007)
public:
    enum Style {
        Office2007_LunaBlue,
        Office2007_ObsidianBlack,
        Office2007_Aqua,
        Office2007_Silver
    };
    // Changes the colours at once when this manager is the current one.
    static void SetStyle(Style style);
    static Style GetStyle() { return m_curStyle; }

private:
    static Style m_curStyle;
};

class CMFCVisualManagerWindows7 : public CMFCVisualManagerWindows
{
    DECLARE_DYNCREATE(CMFCVisualManagerWindows7)
};
