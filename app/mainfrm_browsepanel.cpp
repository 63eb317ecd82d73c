// The palettes of the two colour buttons; the browse panel of the ribbon and the buttons'
// document colours, which nothing in the program calls.

#include <utility>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "resources/resource.h"

namespace {

struct NamedColor
{
    COLORREF color;
    const char *pszName;
};

// The palette's first row; the additional colours are its tints and shades.
constexpr NamedColor kMainColors[] = {{RGB(255, 255, 255), "白色"},  {RGB(0, 0, 0), "黑色"},
                                      {RGB(238, 236, 225), "茶色"},  {RGB(31, 73, 125), "深蓝"},
                                      {RGB(79, 129, 189), "蓝色"},   {RGB(192, 80, 77), "红色"},
                                      {RGB(155, 187, 89), "橄榄绿"}, {RGB(128, 100, 162), "紫色"},
                                      {RGB(75, 172, 198), "水绿色"}, {RGB(247, 150, 70), "橙色"}};

constexpr NamedColor kStandardColors[] = {{RGB(192, 0, 0), "深红"},    {RGB(255, 0, 0), "红色"},
                                          {RGB(255, 192, 0), "橙色"},  {RGB(255, 255, 0), "黄色"},
                                          {RGB(146, 208, 80), "浅绿"}, {RGB(0, 176, 80), "绿色"},
                                          {RGB(0, 176, 240), "浅蓝"},  {RGB(0, 112, 192), "蓝色"},
                                          {RGB(0, 32, 96), "深蓝"},    {RGB(112, 48, 160), "紫色"}};

// Five variants of each main colour, a row each: a percentage of the way towards white
// (positive) or black (negative). White only darkens and black only lightens.
constexpr int kVariantRows = 5;
constexpr int kColourVariants[kVariantRows] = {80, 60, 40, -25, -50};
constexpr int kWhiteVariants[kVariantRows] = {-5, -15, -25, -35, -50};
constexpr int kBlackVariants[kVariantRows] = {50, 35, 25, 15, 5};

const int *VariantsOf(COLORREF color)
{
    return color == RGB(255, 255, 255) ? kWhiteVariants
           : color == RGB(0, 0, 0)     ? kBlackVariants
                                       : kColourVariants;
}

COLORREF Variant(COLORREF color, int nPercent)
{
    auto channel = [nPercent](int c) {
        return nPercent > 0 ? c + (255 - c) * nPercent / 100 : c * (100 + nPercent) / 100;
    };
    return RGB(channel(GetRValue(color)), channel(GetGValue(color)), channel(GetBValue(color)));
}

void AddNamed(CList<COLORREF, COLORREF> &list, COLORREF color, const CString &strName)
{
    list.AddTail(color);
    CMFCRibbonColorButton::SetColorName(color, strName);
}

} // namespace

// Each palette offers the automatic colour, which the reading view resolves to the system's
// colour (shown here), and the colour dialog.
void CMainFrame::SetUpColorButtons()
{
    const std::pair<UINT, int> buttons[] = {{ID_FONT_COLOR, COLOR_WINDOWTEXT},
                                            {ID_BUTTON_BACKCOLOR, COLOR_WINDOW}};
    for (const auto &[nID, nSysColor] : buttons) {
        if (auto *pButton =
                DYNAMIC_DOWNCAST(CMFCRibbonColorButton, m_wndRibbonBar.FindByID(nID, FALSE))) {
            pButton->EnableAutomaticButton("自动", GetSysColor(nSysColor));
            pButton->EnableOtherButton("&更多...", "更多颜色");
        }
    }
}

void CMainFrame::CreateDocumentColors()
{
    m_lstMainColors.RemoveAll();
    m_lstAdditionalColors.RemoveAll();
    m_lstStandardColors.RemoveAll();
    for (const NamedColor &main : kMainColors)
        AddNamed(m_lstMainColors, main.color, main.pszName);
    for (int nRow = 0; nRow < kVariantRows; ++nRow) {
        for (const NamedColor &main : kMainColors) {
            const int nPercent = VariantsOf(main.color)[nRow];
            CString strName;
            strName.Format("%s，%s %d%%", main.pszName, nPercent > 0 ? "淡色" : "深色",
                           nPercent > 0 ? nPercent : -nPercent);
            AddNamed(m_lstAdditionalColors, Variant(main.color, nPercent), strName);
        }
    }
    for (const NamedColor &standard : kStandardColors)
        AddNamed(m_lstStandardColors, standard.color, standard.pszName);
}

void CMainFrame::CreateBrowsePanel(CMFCRibbonCategory *pCategory)
{
    if (!pCategory)
        return;
    CMFCRibbonPanel *pPanel = pCategory->AddPanel("浏览控制");
    auto *pAddressBox = new CMFCRibbonComboBox(ID_ADDRESS_GO, 170);
    // The web views' address history, one address a line.
    CStdioFile history;
    if (history.Open(theApp.m_strAppDir + "AppData\\IEAdressData\\IEAdress.data",
                     CFile::modeRead | CFile::typeText)) {
        CString strLine;
        while (history.ReadString(strLine))
            pAddressBox->AddItem(strLine);
        history.Close();
    }
    pPanel->Add(pAddressBox);
    pPanel->Add(new CMFCRibbonButton(ID_SITE_FIRST, "Google"));
    pPanel->Add(new CMFCRibbonButton(ID_SITE_SECOND, "Microsoft"));
    pPanel->Add(new CMFCRibbonButton(ID_SITE_THIRD, "Baidu"));

    CreateDocumentColors();
    for (UINT nID : {ID_FONT_COLOR, ID_BUTTON_BACKCOLOR}) {
        if (auto *pButton =
                DYNAMIC_DOWNCAST(CMFCRibbonColorButton, m_wndRibbonBar.FindByID(nID, FALSE))) {
            pButton->SetDocumentColors("附加颜色", m_lstAdditionalColors);
            pButton->EnableOtherButton("&更多...", "更多颜色");
        }
    }
    m_wndRibbonBar.RecalcLayout();
}
