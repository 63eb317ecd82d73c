#pragma once
// Visual managers: the look of the frame, its bars and panes. The layer keeps the chosen
// manager and style as plain state; the toolkit's own style draws the windows.

#include "platform/win/object.h"

class CMFCVisualManager : public CObject
{
    DECLARE_DYNCREATE(CMFCVisualManager)
public:
    CMFCVisualManager() = default;
    // Makes the class the program-wide look; nullptr restores the default manager.
    static void SetDefaultManager(CRuntimeClass *pRTI);
    static CRuntimeClass *GetDefaultManagerClass();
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
    static void SetStyle(Style style) { m_curStyle = style; }
    static Style GetStyle() { return m_curStyle; }

private:
    static Style m_curStyle;
};

class CMFCVisualManagerWindows7 : public CMFCVisualManagerWindows
{
    DECLARE_DYNCREATE(CMFCVisualManagerWindows7)
};
