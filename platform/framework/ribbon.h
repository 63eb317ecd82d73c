#pragma once
// The ribbon and the ribbon status bar. The ribbon is built from a ribbon resource: one table of
// rows (categories, panels, elements with ids, kinds and texts) registered by the program. A
// pressed element sends WM_COMMAND with its id to the frame that owns the bar.

#include <memory>
#include <vector>

#include "platform/core/collections.h"
#include "platform/core/cstring.h"
#include "platform/win/wnd.h"

#define AFX_IDW_STATUS_BAR 0xE801
#define AFX_IDW_RIBBON_BAR 0xE806
#define RT_RIBBON 28

// Control-bar alignment and position bits of a bar's window style.
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)

class CMFCRibbonBar;
class CMFCRibbonPanel;
class CMFCRibbonCategory;
class CMFCRibbonStatusBar;
class CMFCRibbonCmdUI;

// ---- the ribbon resource ------------------------------------------------------------------

enum class AfxRibbonRow {
    Category, // a tab; the panels that follow belong to it
    Panel,    // a group in the last category; the elements that follow belong to it
    Button,   // a push button of the last panel
    SubItem,  // a menu item of the last button, or an item of the last combo box's list
    CheckBox, // a check box of the last panel
    Edit,     // an edit box of the last panel
    ComboBox, // a drop-down list of the last panel
    FontComboBox,
    ColorButton,
    Label,
    MainButton, // the application button (its text is its tooltip)
    TabElement, // a menu button beside the category tabs; SubItems that follow are its items
    Separator,  // a line in the last panel between the elements before and after it
};

struct AfxRibbonResourceRow
{
    AfxRibbonRow kind;
    UINT nID;
    const char *lpszText;
    UINT nImage = 0;     // the element's icon (AfxLoadIcon); 0: no image
    BOOL bLarge = FALSE; // a large image above the text; otherwise a small one beside it
};

// Image sizes of the bars: a panel's main commands show large images, the rest small ones.
constexpr int AFX_RIBBON_LARGE_IMAGE = 32;
constexpr int AFX_RIBBON_SMALL_IMAGE = 16;

void AfxRegisterRibbonResource(UINT nID, std::vector<AfxRibbonResourceRow> rows);
const std::vector<AfxRibbonResourceRow> *AfxFindRibbonResource(UINT nID);

// ---- elements -----------------------------------------------------------------------------

class CMFCRibbonBaseElement : public CObject
{
    DECLARE_DYNAMIC(CMFCRibbonBaseElement)
public:
    CMFCRibbonBaseElement() = default;
    ~CMFCRibbonBaseElement() override;
    CMFCRibbonBaseElement(const CMFCRibbonBaseElement &) = delete;
    CMFCRibbonBaseElement &operator=(const CMFCRibbonBaseElement &) = delete;

    UINT GetID() const { return m_nID; }
    void SetID(UINT nID) { m_nID = nID; }
    const CString &GetText() const { return m_strText; }
    virtual void SetText(LPCTSTR lpszText);
    const CString &GetDescription() const { return m_strDescription; }
    void SetDescription(LPCTSTR lpszDescription) { m_strDescription = lpszDescription; }
    const CString &GetToolTip() const { return m_strToolTip; }
    void SetToolTipText(LPCTSTR lpszText) { m_strToolTip = lpszText; }
    BOOL IsVisible() const { return m_bIsVisible; }
    virtual void SetVisible(BOOL bIsVisible);
    BOOL IsDisabled() const { return m_bIsDisabled; }
    BOOL IsChecked() const { return m_bIsChecked; }
    // The element's widget has the keyboard focus / its list is dropped down.
    BOOL HasFocus() const;
    BOOL IsDroppedDown() const;
    void Redraw();

    // The element or one of its sub-items with the id; nullptr when none.
    virtual CMFCRibbonBaseElement *FindByID(UINT nID);
    // Runs the element's update handler through pTarget's command routing and shows the
    // resulting state: disabled (ignores clicks), checked. Elements without an id and static
    // status-bar panes are no commands and stay as they are.
    void OnUpdateCmdUI(CCmdTarget *pTarget, BOOL bDisableIfNoHndler);
    // The toolkit widget that shows the element (the layer's business).
    void *m_pWidget = nullptr;
    // The window that receives the element's commands.
    HWND m_hOwner = nullptr;

protected:
    friend class CMFCRibbonCmdUI;
    virtual void UpdateWidget();
    UINT m_nID = 0;
    CString m_strText;
    CString m_strDescription;
    CString m_strToolTip;
    BOOL m_bIsVisible = TRUE;
    BOOL m_bIsDisabled = FALSE;
    BOOL m_bIsChecked = FALSE;
};

class CMFCRibbonButton : public CMFCRibbonBaseElement
{
    DECLARE_DYNAMIC(CMFCRibbonButton)
public:
    CMFCRibbonButton() = default;
    CMFCRibbonButton(UINT nID, LPCTSTR lpszText, HICON hIcon = nullptr);
    HICON GetIcon() const { return m_hIcon; }
    void SetIcon(HICON hIcon) { m_hIcon = hIcon; }
    // A large image shows above the text; a small one beside it.
    BOOL IsLargeImage() const { return m_bLargeImage; }
    void SetAlwaysLargeImage(BOOL bSet = TRUE) { m_bLargeImage = bSet; }
    void AddSubItem(CMFCRibbonBaseElement *pSubItem); // takes ownership
    int GetSubItemCount() const { return int(m_subItems.size()); }
    CMFCRibbonBaseElement *GetSubItem(int i) const { return m_subItems[size_t(i)].get(); }
    CMFCRibbonBaseElement *FindByID(UINT nID) override;

protected:
    HICON m_hIcon = nullptr;
    BOOL m_bLargeImage = FALSE;
    std::vector<std::unique_ptr<CMFCRibbonBaseElement>> m_subItems;
};

class CMFCRibbonCheckBox : public CMFCRibbonButton
{
    DECLARE_DYNAMIC(CMFCRibbonCheckBox)
public:
    using CMFCRibbonButton::CMFCRibbonButton;
};

class CMFCRibbonLabel : public CMFCRibbonButton
{
    DECLARE_DYNAMIC(CMFCRibbonLabel)
public:
    using CMFCRibbonButton::CMFCRibbonButton;
};

// A click drops its palette down; choosing a colour makes it the button's colour and sends the
// button's command.
class CMFCRibbonColorButton : public CMFCRibbonButton
{
    DECLARE_DYNAMIC(CMFCRibbonColorButton)
public:
    using CMFCRibbonButton::CMFCRibbonButton;
    // The chosen colour; (COLORREF)-1 stands for automatic.
    COLORREF GetColor() const { return m_color; }
    void SetColor(COLORREF color) { m_color = color; }

    // The name a colour shows under in every colour button's palette; empty when unnamed.
    static void SetColorName(COLORREF color, const CString &strName);
    static CString GetColorName(COLORREF color);
    // The palette's row of document colours under its label (the list is copied).
    void SetDocumentColors(LPCTSTR lpszLabel, CList<COLORREF, COLORREF> &lstColors);
    const CString &GetDocumentColorsLabel() const { return m_strDocColorsLabel; }
    const std::vector<COLORREF> &GetDocumentColors() const { return m_docColors; }
    // The button below the palette that offers every other colour (the colour dialog).
    void EnableOtherButton(LPCTSTR lpszLabel, LPCTSTR lpszToolTip = nullptr);
    const CString &GetOtherButtonLabel() const { return m_strOtherLabel; }
    const CString &GetOtherButtonToolTip() const { return m_strOtherToolTip; }
    // The entry above the palette that chooses the automatic colour ((COLORREF)-1);
    // colorAutomatic is the colour it shows.
    void EnableAutomaticButton(LPCTSTR lpszLabel, COLORREF colorAutomatic, BOOL bEnable = TRUE);
    const CString &GetAutomaticButtonLabel() const { return m_strAutomaticLabel; }
    COLORREF GetAutomaticColor() const { return m_colorAutomatic; }
    // The palette's standard colours, in rows of eight.
    static const std::vector<COLORREF> &GetStandardColors();

private:
    COLORREF m_color = COLORREF(-1);
    CString m_strAutomaticLabel;
    COLORREF m_colorAutomatic = 0;
    CString m_strDocColorsLabel;
    std::vector<COLORREF> m_docColors;
    CString m_strOtherLabel;
    CString m_strOtherToolTip;
};

class CMFCRibbonEdit : public CMFCRibbonButton
{
    DECLARE_DYNAMIC(CMFCRibbonEdit)
public:
    CMFCRibbonEdit() = default;
    CMFCRibbonEdit(UINT nID, int nWidth, LPCTSTR lpszLabel = nullptr);
    const CString &GetEditText() const { return m_strEdit; }
    void SetEditText(CString strText);

protected:
    void UpdateWidget() override;
    int m_nWidth = 0;
    CString m_strEdit;
};

class CMFCRibbonComboBox : public CMFCRibbonEdit
{
    DECLARE_DYNAMIC(CMFCRibbonComboBox)
public:
    using CMFCRibbonEdit::CMFCRibbonEdit;
    int AddItem(LPCTSTR lpszItem);
    int GetCount() const { return int(m_items.GetSize()); }
    // The index of the item with this text (letter case aside); -1 when none.
    int FindItem(LPCTSTR lpszText) const;
    LPCTSTR GetItem(int i) const { return m_items[i]; }
    BOOL SelectItem(int i);
    int GetCurSel() const { return m_nCurSel; }

protected:
    CStringArray m_items;
    int m_nCurSel = -1;
};

// Lists the font families installed on the machine by name.
class CMFCRibbonFontComboBox : public CMFCRibbonComboBox
{
    DECLARE_DYNAMIC(CMFCRibbonFontComboBox)
public:
    CMFCRibbonFontComboBox(UINT nID, int nWidth, LPCTSTR lpszLabel = nullptr);
    // Selects the listed font of the name; FALSE (the selection unchanged) when none is. The
    // character set does not matter here: every family covers the sets it has.
    BOOL SetFont(LPCTSTR lpszName, BYTE nCharSet = DEFAULT_CHARSET, BOOL bExact = FALSE);
    // Font names are drawn in their own font.
    static BOOL m_bDrawUsingFont;
};

class CMFCRibbonSlider : public CMFCRibbonBaseElement
{
    DECLARE_DYNAMIC(CMFCRibbonSlider)
public:
    explicit CMFCRibbonSlider(UINT nID, int nWidth = 100);
    void SetRange(int nMin, int nMax);
    int GetRangeMin() const { return m_nMin; }
    int GetRangeMax() const { return m_nMax; }
    void SetPos(int nPos, BOOL bRedraw = TRUE);
    int GetPos() const { return m_nPos; }
    int GetWidth() const { return m_nWidth; }
    void SetZoomButtons(BOOL bSet = TRUE) { m_bZoomButtons = bSet; }
    BOOL HasZoomButtons() const { return m_bZoomButtons; }
    // The user moved the slider: the position is kept and the command goes to the owner.
    void OnUserPos(int nPos);

protected:
    void UpdateWidget() override;
    int m_nWidth;
    int m_nMin = 0;
    int m_nMax = 100;
    int m_nPos = 0;
    BOOL m_bZoomButtons = FALSE;
};

// A pane of the status bar: text, small icon, tooltip; a static pane shows text only.
class CMFCRibbonStatusBarPane : public CMFCRibbonButton
{
    DECLARE_DYNAMIC(CMFCRibbonStatusBarPane)
public:
    CMFCRibbonStatusBarPane(UINT nCmdID, LPCTSTR lpszText, BOOL bIsStatic = FALSE,
                            HICON hIcon = nullptr, LPCTSTR lpszAlmostLargeText = nullptr);
    CMFCRibbonStatusBarPane(UINT nCmdID, LPCTSTR lpszText, UINT uiAnimationListResID,
                            int cxAnimation = 16, COLORREF clrTransp = 0xC0C0C0,
                            HICON hIcon = nullptr, BOOL bIsStatic = FALSE);
    BOOL IsStatic() const { return m_bIsStatic; }
    // The pane is laid out at least as wide as it would be showing this text, so the longer
    // texts it shows later are not cut.
    void SetAlmostLargeText(LPCTSTR lpszText);
    CString GetAlmostLargeText() const { return m_strAlmostLargeText; }
    UINT GetAnimationListID() const { return m_nAnimationList; }
    int GetAnimationWidth() const { return m_cxAnimation; }
    COLORREF GetTransparentColor() const { return m_clrTransparent; }

private:
    BOOL m_bIsStatic = FALSE;
    CString m_strAlmostLargeText;
    UINT m_nAnimationList = 0;
    int m_cxAnimation = 0;
    COLORREF m_clrTransparent = 0;
};

// A line between two groups of a panel's elements; no command.
class CMFCRibbonSeparator : public CMFCRibbonBaseElement
{
    DECLARE_DYNAMIC(CMFCRibbonSeparator)
public:
    CMFCRibbonSeparator() = default;
};

class CMFCRibbonApplicationButton : public CMFCRibbonButton
{
    DECLARE_DYNAMIC(CMFCRibbonApplicationButton)
public:
    CMFCRibbonApplicationButton() = default;
    void SetVisible(BOOL bIsVisible) override;
};

// ---- panels, categories and the bar -------------------------------------------------------

class CMFCRibbonPanel : public CObject
{
    DECLARE_DYNAMIC(CMFCRibbonPanel)
public:
    explicit CMFCRibbonPanel(LPCTSTR lpszName) : m_strName(lpszName) {}
    ~CMFCRibbonPanel() override;
    CMFCRibbonPanel(const CMFCRibbonPanel &) = delete;
    CMFCRibbonPanel &operator=(const CMFCRibbonPanel &) = delete;
    const CString &GetName() const { return m_strName; }
    void Add(CMFCRibbonBaseElement *pElem); // takes ownership
    // The elements added next start a new group after a line.
    void AddSeparator() { Add(new CMFCRibbonSeparator); }
    int GetCount() const { return int(m_elements.size()); }
    CMFCRibbonBaseElement *GetElement(int i) const { return m_elements[size_t(i)].get(); }
    CMFCRibbonBaseElement *FindByID(UINT nID) const;
    // Folded into one button (the ribbon is too narrow for it); a click on the button drops
    // the whole panel down.
    BOOL IsCollapsed() const;
    // The toolkit widgets that show the panel (the layer's business).
    void *m_pWidget = nullptr;

private:
    CString m_strName;
    std::vector<std::unique_ptr<CMFCRibbonBaseElement>> m_elements;
};

class CMFCRibbonCategory : public CObject
{
    DECLARE_DYNAMIC(CMFCRibbonCategory)
public:
    explicit CMFCRibbonCategory(LPCTSTR lpszName) : m_strName(lpszName) {}
    const CString &GetName() const { return m_strName; }
    CMFCRibbonPanel *AddPanel(LPCTSTR lpszName);
    int GetPanelCount() const { return int(m_panels.size()); }
    CMFCRibbonPanel *GetPanel(int i) const { return m_panels[size_t(i)].get(); }
    CMFCRibbonBaseElement *FindByID(UINT nID) const;
    // Every element of every panel, sub-items left out.
    void GetElements(std::vector<CMFCRibbonBaseElement *> &elements) const;
    // Folds the bar to its tabs (FALSE) or shows the category's panels again (TRUE) while the
    // category is active; the bar's height follows.
    void ShowElements(BOOL bShow = TRUE);
    BOOL IsElementsShown() const { return m_bShowElements; }
    CMFCRibbonBar *GetParentRibbonBar() const { return m_pParentRibbonBar; }

private:
    friend class CMFCRibbonBar;
    CString m_strName;
    std::vector<std::unique_ptr<CMFCRibbonPanel>> m_panels;
    CMFCRibbonBar *m_pParentRibbonBar = nullptr;
    BOOL m_bShowElements = TRUE;
};

class CMFCRibbonBar : public CWnd
{
    DECLARE_DYNAMIC(CMFCRibbonBar)
public:
    explicit CMFCRibbonBar(BOOL bReplaceFrameCaption = TRUE);
    ~CMFCRibbonBar() override;

    BOOL Create(CWnd *pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                UINT nID = AFX_IDW_RIBBON_BAR);
    // Replaces the content with the ribbon resource; FALSE when there is no such resource.
    BOOL LoadFromResource(UINT uiXMLResID, LPCTSTR lpszResType = nullptr);

    int GetCategoryCount() const { return int(m_categories.size()); }
    CMFCRibbonCategory *GetCategory(int nIndex) const;
    CMFCRibbonCategory *GetActiveCategory() const { return GetCategory(m_nActive); }
    // Makes the category active; when it was not active already, sends
    // AFX_WM_ON_CHANGE_RIBBON_CATEGORY to the owner once, before returning.
    BOOL SetActiveCategory(CMFCRibbonCategory *pCategory, BOOL bForceRestore = FALSE);
    CMFCRibbonApplicationButton *GetApplicationButton() const { return m_pMainButton; }
    void SetApplicationButton(CMFCRibbonApplicationButton *pButton);
    // Searches the categories, the application button and the tab elements.
    CMFCRibbonBaseElement *FindByID(UINT uiCmdID, BOOL bVisibleOnly = TRUE) const;
    int GetTabElementCount() const { return int(m_tabElements.size()); }
    CMFCRibbonBaseElement *GetTabElement(int i) const { return m_tabElements[size_t(i)].get(); }
    // Updates every element of every category and the tab elements (menu items are updated
    // when their menu shows).
    void OnUpdateCmdUI(CCmdTarget *pTarget, BOOL bDisableIfNoHndler);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetWindows7Look(BOOL bWindows7Look, BOOL bRecalc = TRUE);
    BOOL IsWindows7Look() const { return m_bWindows7Look; }
    BOOL IsReplaceFrameCaption() const { return m_bReplaceFrameCaption; }
    void RecalcLayout();

protected:
    HWND CreateNativeWindow(CREATESTRUCT &cs, UINT nID) override;

private:
    friend class CMFCRibbonCategory;
    void Rebuild();
    // Shows the panels unless the active category has its elements hidden.
    void ApplyElementsShown();
    BOOL m_bReplaceFrameCaption;
    BOOL m_bWindows7Look = FALSE;
    int m_nActive = 0;
    std::vector<std::unique_ptr<CMFCRibbonCategory>> m_categories;
    std::vector<std::unique_ptr<CMFCRibbonBaseElement>> m_tabElements;
    std::unique_ptr<CMFCRibbonApplicationButton> m_ownMainButton;
    CMFCRibbonApplicationButton *m_pMainButton = nullptr;
};

// Sent by the ribbon to its owner when the active category changes (a registered message on
// the original platform; a fixed number in the registered range here).
constexpr UINT AFX_WM_ON_CHANGE_RIBBON_CATEGORY = 0xC101;

class CMFCRibbonStatusBar : public CWnd
{
    DECLARE_DYNAMIC(CMFCRibbonStatusBar)
public:
    CMFCRibbonStatusBar() = default;
    ~CMFCRibbonStatusBar() override;

    BOOL Create(CWnd *pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);
    // The bar takes ownership of the element. lpszLabel is its name in the customisation list.
    void AddElement(CMFCRibbonBaseElement *pElement, LPCTSTR lpszLabel, BOOL bIsVisible = TRUE);
    void AddExtendedElement(CMFCRibbonBaseElement *pElement, LPCTSTR lpszLabel,
                            BOOL bIsVisible = TRUE);
    // A dynamic element is one the program adds and removes itself; shown like the others.
    void AddDynamicElement(CMFCRibbonBaseElement *pElement);
    // A separator after the last element added.
    void AddSeparator();

    int GetCount() const { return int(m_elements.size()); }
    CMFCRibbonBaseElement *GetElement(int nIndex) const;
    const CString &GetLabel(int nIndex) const { return m_elements[size_t(nIndex)].label; }
    BOOL HasSeparatorAfter(int nIndex) const { return m_elements[size_t(nIndex)].separatorAfter; }
    BOOL IsDynamic(int nIndex) const { return m_elements[size_t(nIndex)].dynamic; }
    CMFCRibbonBaseElement *FindElement(UINT uiID) const;
    CMFCRibbonBaseElement *FindByID(UINT uiCmdID) const { return FindElement(uiCmdID); }
    void RemoveAll();
    void OnUpdateCmdUI(CCmdTarget *pTarget, BOOL bDisableIfNoHndler);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    HWND CreateNativeWindow(CREATESTRUCT &cs, UINT nID) override;

private:
    struct Entry
    {
        std::unique_ptr<CMFCRibbonBaseElement> element;
        CString label;
        BOOL separatorAfter = FALSE;
        BOOL dynamic = FALSE;
        BOOL extended = FALSE;
    };
    void Add(CMFCRibbonBaseElement *pElement, LPCTSTR lpszLabel, BOOL bVisible, BOOL bDynamic,
             BOOL bExtended);
    std::vector<Entry> m_elements;
};
