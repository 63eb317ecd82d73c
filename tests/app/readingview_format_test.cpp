// The reading view's text-format group inside the real main frame: the ribbon's colour, effect,
// margin, face and size controls, Ctrl+P printing, the file streams and the commands nothing in
// the program sends. The player is real libvlc on a WAV tone; keys and typed texts go through
// the window-system path, timers fire through the layer's hook.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "platform/testing/colordialog_hooks.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "platform/testing/printing.h"
#include "platform/testing/ribbon_hooks.h"
#include "playback/quillmerereaderview.h"
#include "playback/showchndlg.h"
#include "playback/vlcplayer.h"
#include "resources/resource.h"
#include "tests/app/playingtalk.h"
#include "tests/playback/media.h"
#include "tests/support/diskfaults.h"
#include "tests/support/killwrite.h"
#include "tests/support/pdfpages.h"
#include "tests/support/wait.h"
#include "tools/fixtures.h"

namespace {

class ReaderFormat : public PlayingTalk
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartWithTalk({"甲乙丙。", "丁戊己。", "庚辛壬。"}));
        frame->MoveWindow(0, 0, 1280, 800, TRUE); // maximised on the screen
        afxtest::ProcessEvents();
        view->CreateChnTipWindow();
        theApp.m_strChnTipCreated = "true";
        ASSERT_NO_FATAL_FAILURE(PlayAndFollow());
        afxtest::RunIdle();
        int nKind = 0;
        TakeStatus(nKind); // what the start left for the status bar
    }
    void BeforeTalkLoads() override
    {
        theApp.m_strChnTipPos.Empty();
        theApp.m_nFontSize = 16;
        // The default look: the application object still has the colours an earlier test chose.
        theApp.m_crText = 0xF0FBFF;
        theApp.m_crBack = 0x535353;
    }
    void TearDown() override
    {
        // The application object outlives the test: a chosen face would be the next start's.
        afxtest::SetPrintToFile("");
        theApp.m_strFontName.Empty();
        theApp.m_strRepeatOn.Empty();
        theApp.m_strChnTipPos.Empty();
        theApp.m_nReadMode = 0;
        PlayingTalk::TearDown();
    }

    CMFCRibbonBaseElement *Element(UINT nID) { return frame->m_wndRibbonBar.FindByID(nID); }
    CMFCRibbonComboBox *Combo(UINT nID)
    {
        return DYNAMIC_DOWNCAST(CMFCRibbonComboBox, Element(nID));
    }
    // The format shared by the whole text, and the mask of what is the same over all of it.
    DWORD WholeTextFormat(CHARFORMAT2 &cf)
    {
        long nStart = 0, nEnd = 0;
        edit().GetSel(nStart, nEnd);
        edit().SetSel(0, -1);
        cf = CHARFORMAT2{};
        cf.cbSize = sizeof(CHARFORMAT2);
        const DWORD dwMask = edit().GetSelectionCharFormat(cf);
        edit().SetSel(nStart, nEnd);
        return dwMask;
    }
    // Types into a combo of the ribbon as the user would, dropping its folded panel down first.
    bool Type(UINT nID, const char *pszText)
    {
        CMFCRibbonCategory *pCategory = frame->m_wndRibbonBar.GetActiveCategory();
        for (int i = 0; pCategory && i < pCategory->GetPanelCount(); ++i) {
            CMFCRibbonPanel *pPanel = pCategory->GetPanel(i);
            if (pPanel->FindByID(nID) && pPanel->IsCollapsed())
                afxtest::ClickFoldedPanel(pPanel);
        }
        return afxtest::EnterElementText(Element(nID), pszText);
    }
    // A click at the centre of a screen rectangle, through the window-system input path.
    static void ClickAt(const RECT &rc)
    {
        ASSERT_TRUE(
            afxtest::SimulateScreenClick({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}));
    }
    // A click on the element where it shows, its folded panel dropped down first.
    void ClickShown(UINT nID)
    {
        RECT rc{};
        CMFCRibbonCategory *pCategory = frame->m_wndRibbonBar.GetActiveCategory();
        for (int i = 0; pCategory && i < pCategory->GetPanelCount(); ++i) {
            CMFCRibbonPanel *pPanel = pCategory->GetPanel(i);
            if (pPanel->FindByID(nID) && afxtest::FoldedPanelScreenRect(pPanel, &rc)
                && !afxtest::ElementScreenRect(Element(nID), &rc)) {
                ASSERT_TRUE(afxtest::FoldedPanelScreenRect(pPanel, &rc));
                ASSERT_NO_FATAL_FAILURE(ClickAt(rc));
            }
        }
        ASSERT_TRUE(afxtest::ElementScreenRect(Element(nID), &rc)) << nID;
        ClickAt(rc);
    }
    // The learner clicks into a ribbon box, selects its text and types one key at a time with
    // the idle update and the view's following between the keys, then presses the last key.
    void TypeSlowly(UINT nID, const char *pszText, UINT vkLast = VK_RETURN)
    {
        ASSERT_NO_FATAL_FAILURE(ClickShown(nID));
        ASSERT_TRUE(Element(nID)->HasFocus()) << nID;
        afxtest::PressKey(nullptr, 'A', false, true);
        for (const char *p = pszText; *p; ++p) {
            const char key[2] = {*p, 0};
            afxtest::TypeText(nullptr, key);
            afxtest::RunIdle();
            afxtest::FireTimer(hWnd(), 100);
            afxtest::RunIdle();
        }
        afxtest::PressKey(nullptr, vkLast);
        afxtest::RunIdle();
    }
    CString TakeStatus(int &nKind)
    {
        CString strText;
        int nSeconds = 0;
        theApp.TakeStatusMessage(strText, nKind, nSeconds);
        return strText;
    }
    CString Text() const
    {
        CString strText;
        edit().GetTextRange(0, edit().GetTextLength(), strText);
        return strText;
    }
};

// Two decimals and more round to the nearest twip, halves up ("2.35" is 47).
TEST(PointSizeTexts, ConvertBetweenPointTextsAndTwips)
{
    const struct
    {
        const char *text;
        long twips;
    } toTwips[] = {{"10.5", 210},   {" \t12", 240},  {"12 \t", 240},    {"0.9", 18},
                   {"1638", 32760}, {"1639", 32780}, {"12 pt", -2},     {"", -1},
                   {"  ", -1},      {"-3", 0},       {"abc", -2},       {".5", 10},
                   {"7.", 140},     {"1e2", -2},     {"2.35", 47},      {"4.15", 83},
                   {"10.525", 211}, {"0.024", 0},    {"1638.99", 32780}};
    for (const auto &c : toTwips)
        EXPECT_EQ(CQuillmereReaderView::PointsTextToTwips(c.text), c.twips) << c.text;
    const struct
    {
        long twips;
        const char *text;
    } toText[] = {{210, "10.5"}, {200, "10"}, {204, "10"}, {205, "10.5"}, {215, "11"}, {-1, ""}};
    for (const auto &c : toText)
        EXPECT_EQ(CQuillmereReaderView::TwipsToPointsText(c.twips), c.text) << c.twips;
}

// The whole group is enabled once a talk's text is loaded; bold shows the selection's state.
TEST_F(ReaderFormat, TheTextFormatGroupIsEnabledWithATalkLoaded)
{
    for (UINT nID : {ID_FONT_COLOR, ID_BUTTON_BACKCOLOR, ID_FONT_BOLD, ID_FONT_ITALIC,
                     ID_FONT_UNDERLINE, ID_INCREASE, ID_DECREASE, ID_FONT_FONT, ID_FONT_FONTSIZE}) {
        ASSERT_NE(Element(nID), nullptr) << nID;
        EXPECT_FALSE(Element(nID)->IsDisabled()) << nID;
    }
    EXPECT_TRUE(Element(ID_FONT_BOLD)->IsChecked()); // the text format is bold
    EXPECT_FALSE(Element(ID_FONT_ITALIC)->IsChecked());
    theApp.m_strScriptLoaded.Empty();
    afxtest::RunIdle();
    EXPECT_TRUE(Element(ID_FONT_COLOR)->IsDisabled());
    EXPECT_TRUE(Element(ID_FONT_FONTSIZE)->IsDisabled());
}

// Sizes typed into the size combo: accepted sizes format the whole text, refused ones restore
// the combo and post the error, an empty text changes nothing.
TEST_F(ReaderFormat, TypedSizesFormatTheTextOrAreRefused)
{
    const struct
    {
        const char *typed;
        long twips; // of the whole text afterwards
        int fontSize;
        const char *shown;
        bool refused;
    } cases[] = {{"10.5", 210, 10, "10.5", false},     {"0.9", 210, 10, "10.5", true},
                 {"1639", 210, 10, "10.5", true},      {"1638", 32760, 1638, "1638", false},
                 {"12 pt", 32760, 1638, "1638", true}, {"", 32760, 1638, "1638", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const int nVersion = theApp.m_nColorVersion;
        ASSERT_TRUE(Type(ID_FONT_FONTSIZE, c.typed));
        CHARFORMAT2 cf;
        EXPECT_TRUE(WholeTextFormat(cf) & CFM_SIZE);
        EXPECT_EQ(cf.yHeight, c.twips);
        EXPECT_EQ(theApp.m_nFontSize, c.fontSize);
        EXPECT_EQ(Combo(ID_FONT_FONTSIZE)->GetEditText(), c.shown);
        int nKind = 0;
        const CString strStatus = TakeStatus(nKind);
        EXPECT_EQ(strStatus, c.refused ? "The number must be between 1 and 1638." : "");
        if (c.refused) {
            EXPECT_EQ(nKind, 1);
        }
        const bool bChanged = !c.refused && *c.typed;
        EXPECT_EQ(theApp.m_nColorVersion, nVersion + (bChanged ? 1 : 0));
    }
}

// With the view focused, a selection change shows the selection's size and face in the combos.
TEST_F(ReaderFormat, TheFontCombosFollowTheSelectionWhileTheViewHasTheFocus)
{
    view->SetFocus();
    edit().SetSel(2, 5);
    EXPECT_EQ(Combo(ID_FONT_FONTSIZE)->GetEditText(), "16");
    EXPECT_EQ(Combo(ID_FONT_FONT)->GetEditText(), theApp.m_strFontName);
    EXPECT_EQ(CWnd::GetFocus(), view);
}

// "粗体" pauses a playing talk, and a second later makes the whole text bold or not and resumes.
TEST_F(ReaderFormat, BoldTogglesTheWholeTextASecondLaterAndResumesPlayback)
{
    for (int nPress = 0; nPress < 2; ++nPress) {
        SCOPED_TRACE(nPress);
        ASSERT_EQ(theApp.m_strPlayerState, "OnPlay");
        CHARFORMAT2 before;
        WholeTextFormat(before);
        ASSERT_TRUE(afxtest::ClickElement(Element(ID_FONT_BOLD)));
        EXPECT_EQ(theApp.m_strPlayerState, "OnPause");
        ASSERT_TRUE(WaitFor([&] { return player().GetState() == kPaused; }));
        EXPECT_TRUE(TimerRunning(800));
        ASSERT_TRUE(afxtest::FireTimer(hWnd(), 800));
        EXPECT_FALSE(TimerRunning(800));
        CHARFORMAT2 after;
        ASSERT_TRUE(WholeTextFormat(after) & CFM_BOLD);
        EXPECT_NE(after.dwEffects & CFE_BOLD, before.dwEffects & CFE_BOLD);
        EXPECT_EQ(theApp.m_strPlayerState, "OnPlay");
        ASSERT_TRUE(WaitFor([&] { return player().GetState() == kPlaying; }));
        afxtest::RunIdle();
        EXPECT_EQ(Element(ID_FONT_BOLD)->IsChecked(), (after.dwEffects & CFE_BOLD) != 0);
    }

    // With the talk stopped the timer still acts, and starts nothing.
    frame->SendMessage(WM_COMMAND, ID_STOP);
    ASSERT_NE(theApp.m_strPlayerState, "OnPlay");
    const CString strState = theApp.m_strPlayerState;
    ASSERT_TRUE(afxtest::ClickElement(Element(ID_FONT_UNDERLINE)));
    ASSERT_TRUE(afxtest::FireTimer(hWnd(), 1000));
    CHARFORMAT2 cf;
    ASSERT_TRUE(WholeTextFormat(cf) & CFM_UNDERLINE);
    EXPECT_TRUE(cf.dwEffects & CFE_UNDERLINE);
    EXPECT_EQ(theApp.m_strPlayerState, strState);
}

// The colour buttons drop their palettes down; a colour picked there, the automatic entry or one
// from the colour dialog colours the whole text, the playlist tree and moves the version on; the
// automatic colours are the system's.
TEST_F(ReaderFormat, ColourButtonsColourTheTextTheTreeAndMoveTheVersionOn)
{
    auto *pText = DYNAMIC_DOWNCAST(CMFCRibbonColorButton, Element(ID_FONT_COLOR));
    auto *pBack = DYNAMIC_DOWNCAST(CMFCRibbonColorButton, Element(ID_BUTTON_BACKCOLOR));
    ASSERT_NE(pText, nullptr);
    ASSERT_NE(pBack, nullptr);
    // A choice in a colour button's palette, by real clicks: the button, then the entry.
    auto pick = [this](CMFCRibbonColorButton *pButton, COLORREF cr) {
        ASSERT_NO_FATAL_FAILURE(ClickShown(pButton->GetID()));
        RECT rc{};
        ASSERT_TRUE(afxtest::PaletteEntryScreenRect(pButton, cr, &rc)) << std::hex << cr;
        ASSERT_NO_FATAL_FAILURE(ClickAt(rc));
        EXPECT_FALSE(afxtest::PaletteEntryScreenRect(pButton, cr, &rc)) << "the palette closed";
    };
    const CTreeCtrl &tree = frame->m_wndPlaylistPane.m_wndTalkTree;
    for (COLORREF cr : {RGB(255, 0, 0), COLORREF(-1)}) {
        SCOPED_TRACE(cr);
        const COLORREF crExpected = cr == COLORREF(-1) ? GetSysColor(COLOR_WINDOWTEXT) : cr;
        int nVersion = theApp.m_nColorVersion;
        ASSERT_NO_FATAL_FAILURE(pick(pText, cr));
        EXPECT_EQ(pText->GetColor(), cr);
        CHARFORMAT2 cf;
        ASSERT_TRUE(WholeTextFormat(cf) & CFM_COLOR);
        EXPECT_FALSE(cf.dwEffects & CFE_AUTOCOLOR);
        EXPECT_EQ(cf.crTextColor, crExpected);
        EXPECT_EQ(theApp.m_crText, crExpected);
        EXPECT_EQ(tree.GetTextColor(), crExpected);
        EXPECT_EQ(theApp.m_nColorVersion, nVersion + 1);

        // The background: the other colours' dialog, or the automatic entry.
        const COLORREF crBack = cr == COLORREF(-1) ? GetSysColor(COLOR_WINDOW) : 0x00C0E0;
        nVersion = theApp.m_nColorVersion;
        if (cr == COLORREF(-1)) {
            ASSERT_NO_FATAL_FAILURE(pick(pBack, cr));
        } else {
            afxtest::QueueColorDialogAnswer(crBack);
            ASSERT_NO_FATAL_FAILURE(ClickShown(ID_BUTTON_BACKCOLOR));
            RECT rc{};
            ASSERT_TRUE(afxtest::PaletteOtherScreenRect(pBack, &rc));
            ASSERT_NO_FATAL_FAILURE(ClickAt(rc));
            ASSERT_EQ(afxtest::ColorDialogs().size(), 1u);
        }
        EXPECT_EQ(theApp.m_crBack, crBack);
        EXPECT_EQ(tree.GetBkColor(), crBack);
        EXPECT_EQ(theApp.m_nColorVersion, nVersion + 1);
        CRect rc;
        view->GetClientRect(&rc);
        EXPECT_EQ(afxtest::WindowPixel(hWnd(), CPoint(rc.right - 30, rc.bottom - 5)), crBack);
    }
}

// Pop-ups of the text-format group stay on the screen at 1024 × 700 (the group folded) and at
// 1280 × 800 (the colour buttons at the bar's right end): each colour palette and the size list
// open shifted or flipped inside it; the size list's items are as wide as its box beside the
// scroll bar and as high as the font list's, a line with room around it.
TEST_F(ReaderFormat, PalettesAndTheSizeListOpenInsideTheScreen)
{
    auto inside = [](const RECT &rc, int cx, int cy) {
        return rc.left >= 0 && rc.top >= 0 && rc.right <= cx && rc.bottom <= cy;
    };
    const struct
    {
        int cx, cy;
    } screens[] = {{1024, 700}, {1280, 800}};
    for (const auto &screen : screens) {
        SCOPED_TRACE(testing::Message() << screen.cx << " x " << screen.cy);
        afxtest::SetScreenSize(screen.cx, screen.cy);
        frame->MoveWindow(0, 0, screen.cx, screen.cy, TRUE);
        afxtest::ProcessEvents();
        for (UINT nID : {ID_FONT_COLOR, ID_BUTTON_BACKCOLOR}) {
            SCOPED_TRACE(nID);
            auto *pButton = DYNAMIC_DOWNCAST(CMFCRibbonColorButton, Element(nID));
            ASSERT_NE(pButton, nullptr);
            ASSERT_NO_FATAL_FAILURE(ClickShown(nID));
            RECT rc{};
            ASSERT_TRUE(afxtest::PaletteEntryScreenRect(pButton, COLORREF(-1), &rc));
            EXPECT_TRUE(inside(rc, screen.cx, screen.cy)) << "automatic";
            for (COLORREF cr : CMFCRibbonColorButton::GetStandardColors()) {
                ASSERT_TRUE(afxtest::PaletteEntryScreenRect(pButton, cr, &rc));
                EXPECT_TRUE(inside(rc, screen.cx, screen.cy)) << std::hex << cr;
            }
            ASSERT_TRUE(afxtest::PaletteOtherScreenRect(pButton, &rc));
            EXPECT_TRUE(inside(rc, screen.cx, screen.cy)) << "other colours";
            afxtest::PressKey(nullptr, VK_ESCAPE);
            EXPECT_FALSE(afxtest::PaletteOtherScreenRect(pButton, &rc)) << "closed";
        }

        // The lists: the font list's item height, then the size list.
        auto itemRect = [this](UINT nID, int nItem, RECT &rc) {
            ASSERT_NO_FATAL_FAILURE(ClickShown(nID));
            ASSERT_TRUE(afxtest::DropDownElement(Element(nID), true));
            ASSERT_TRUE(afxtest::ListItemScreenRect(Element(nID), nItem, &rc));
        };
        RECT rcFont{}, rcSize{}, rcBox{};
        ASSERT_NO_FATAL_FAILURE(itemRect(ID_FONT_FONT, 0, rcFont));
        afxtest::DropDownElement(Element(ID_FONT_FONT), false);
        ASSERT_NO_FATAL_FAILURE(itemRect(ID_FONT_FONTSIZE, 3, rcSize)); // "10.5"
        ASSERT_TRUE(afxtest::ElementScreenRect(Element(ID_FONT_FONTSIZE), &rcBox));
        EXPECT_TRUE(inside(rcSize, screen.cx, screen.cy));
        EXPECT_GE(rcSize.right - rcSize.left, rcBox.right - rcBox.left);
        EXPECT_EQ(rcSize.bottom - rcSize.top, rcFont.bottom - rcFont.top);
        EXPECT_GE(rcSize.bottom - rcSize.top, 18);
        for (int i = 0; i < Combo(ID_FONT_FONTSIZE)->GetCount(); ++i) {
            RECT rc{};
            if (afxtest::ListItemScreenRect(Element(ID_FONT_FONTSIZE), i, &rc)) {
                EXPECT_TRUE(inside(rc, screen.cx, screen.cy)) << i;
            }
        }
        afxtest::DropDownElement(Element(ID_FONT_FONTSIZE), false);
    }
    afxtest::SetScreenSize(1280, 800);
}

// A palette closed without a choice changes nothing; a cancelled colour dialog neither.
TEST_F(ReaderFormat, AClosedPaletteOrACancelledDialogChangesNoColour)
{
    auto *pText = DYNAMIC_DOWNCAST(CMFCRibbonColorButton, Element(ID_FONT_COLOR));
    ASSERT_NE(pText, nullptr);
    const COLORREF crBefore = theApp.m_crText;
    const int nVersion = theApp.m_nColorVersion;
    ASSERT_NO_FATAL_FAILURE(ClickShown(ID_FONT_COLOR));
    RECT rc{};
    ASSERT_TRUE(afxtest::PaletteEntryScreenRect(pText, RGB(0, 0, 255), &rc));
    // A click beside the palette closes it.
    CRect rcView;
    view->GetWindowRect(rcView);
    ASSERT_NO_FATAL_FAILURE(ClickAt(CRect(rcView.CenterPoint(), CSize(2, 2))));
    EXPECT_FALSE(afxtest::PaletteEntryScreenRect(pText, RGB(0, 0, 255), &rc));
    afxtest::QueueColorDialogAnswer(CLR_INVALID);
    ASSERT_NO_FATAL_FAILURE(ClickShown(ID_FONT_COLOR));
    ASSERT_TRUE(afxtest::PaletteOtherScreenRect(pText, &rc));
    ASSERT_NO_FATAL_FAILURE(ClickAt(rc));
    ASSERT_EQ(afxtest::ColorDialogs().size(), 1u);
    EXPECT_EQ(theApp.m_crText, crBefore);
    EXPECT_EQ(theApp.m_nColorVersion, nVersion);
}

// The size box lists the usual sizes; typed at the learner's pace with the idle update and the
// view's following between the keys, a size, a face and a refused text reach the view whole,
// and the box shows what was taken.
TEST_F(ReaderFormat, TextTypedIntoTheFontBoxesIsKeptUntilEnterAndThenTaken)
{
    CMFCRibbonComboBox *pSize = Combo(ID_FONT_FONTSIZE);
    ASSERT_NE(pSize, nullptr);
    std::vector<CString> sizes;
    for (int i = 0; i < pSize->GetCount(); ++i)
        sizes.push_back(pSize->GetItem(i));
    EXPECT_EQ(sizes, (std::vector<CString>{"8", "9", "10", "10.5", "11", "12", "14", "16", "18",
                                           "20", "22", "24", "26", "28", "36", "48", "72"}));
    const struct
    {
        const char *typed;
        long twips;
        const char *shown;
        const char *status;
    } cases[] = {{"24", 480, "24", ""},
                 {"10.5", 210, "10.5", ""},
                 {"abc", 210, "10.5", "The number must be between 1 and 1638."}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_NO_FATAL_FAILURE(TypeSlowly(ID_FONT_FONTSIZE, c.typed));
        CHARFORMAT2 cf;
        EXPECT_TRUE(WholeTextFormat(cf) & CFM_SIZE);
        EXPECT_EQ(cf.yHeight, c.twips);
        EXPECT_EQ(pSize->GetEditText(), c.shown);
        EXPECT_STREQ(afxtest::ShownText(pSize), c.shown);
        int nKind = 0;
        EXPECT_EQ(TakeStatus(nKind), c.status);
        EXPECT_FALSE(pSize->HasFocus()) << "Enter gives the focus back to the view";
    }
    // Picked from the list: the item's size.
    auto pickItem = [this](CMFCRibbonComboBox *pCombo, int nItem) {
        ASSERT_NO_FATAL_FAILURE(ClickShown(pCombo->GetID()));
        ASSERT_TRUE(afxtest::DropDownElement(pCombo, true));
        RECT rc{};
        ASSERT_TRUE(afxtest::ListItemScreenRect(pCombo, nItem, &rc));
        ASSERT_NO_FATAL_FAILURE(ClickAt(rc));
        EXPECT_FALSE(pCombo->IsDroppedDown());
    };
    ASSERT_NO_FATAL_FAILURE(pickItem(pSize, 5));
    CHARFORMAT2 cf;
    WholeTextFormat(cf);
    EXPECT_EQ(cf.yHeight, 240);
    EXPECT_EQ(pSize->GetEditText(), "12");

    auto *pFont = DYNAMIC_DOWNCAST(CMFCRibbonFontComboBox, Element(ID_FONT_FONT));
    ASSERT_NE(pFont, nullptr);
    ASSERT_GT(pFont->GetCount(), 1);
    const CString strTyped = pFont->GetItem(pFont->GetCount() - 1);
    ASSERT_NO_FATAL_FAILURE(TypeSlowly(ID_FONT_FONT, strTyped));
    EXPECT_EQ(theApp.m_strFontName, strTyped);
    ASSERT_TRUE(WholeTextFormat(cf) & CFM_FACE);
    EXPECT_STREQ(cf.szFaceName, strTyped);
    // The list opens at the face in use; the one above it is picked.
    ASSERT_NO_FATAL_FAILURE(pickItem(pFont, pFont->GetCount() - 2));
    EXPECT_EQ(theApp.m_strFontName, pFont->GetItem(pFont->GetCount() - 2));

    // Esc gives the stored text back and takes nothing.
    const CString strFace = theApp.m_strFontName;
    ASSERT_NO_FATAL_FAILURE(TypeSlowly(ID_FONT_FONT, "Half typed", VK_ESCAPE));
    EXPECT_EQ(theApp.m_strFontName, strFace);
    EXPECT_EQ(pFont->GetEditText(), strFace);
    EXPECT_STREQ(afxtest::ShownText(pFont), strFace);
}

// Keys typed into a ribbon box are its own: Space neither pauses nor resumes the talk, the
// frame's Ctrl+P prints nothing, Enter reaches no view.
TEST_F(ReaderFormat, KeysTypedIntoARibbonBoxReachNeitherTheFrameNorTheView)
{
    const std::string pdf = folder.file("print.pdf").string();
    afxtest::SetPrintToFile(pdf.c_str());
    for (UINT nID : {ID_FONT_FONT, ID_FONT_FONTSIZE}) {
        SCOPED_TRACE(nID);
        ASSERT_NO_FATAL_FAILURE(ClickShown(nID));
        ASSERT_TRUE(Element(nID)->HasFocus());
        afxtest::PressKey(nullptr, 'A', false, true);
        afxtest::TypeText(nullptr, "a b");
        afxtest::PressKey(nullptr, VK_SPACE);
        afxtest::PressKey(nullptr, 'P', false, true);
        afxtest::RunIdle();
        EXPECT_EQ(theApp.m_strPlayerState, "OnPlay");
        EXPECT_EQ(player().GetState(), kPlaying);
        EXPECT_FALSE(std::filesystem::exists(pdf)) << "Ctrl+P printed";
        EXPECT_STREQ(afxtest::ShownText(Element(nID)), "a b ") << "typed into the box";
        afxtest::PressKey(nullptr, VK_ESCAPE);
    }
    // Outside the boxes Space still steers playback.
    afxtest::PressKey(hWnd(), VK_SPACE);
    EXPECT_EQ(theApp.m_strPlayerState, "OnPause");
}

// "增加" and "减少" move both formatting rectangles by 20 pixels a side and recount the visible
// lines; a rectangle of 20 pixels or less stays.
TEST_F(ReaderFormat, MarginButtonsMoveBothTextRectanglesUnlessTooSmall)
{
    CRichEditCtrl &chn = view->m_pChnTip->m_richChn;
    chn.MoveWindow(0, 0, 400, 60);
    CRect rcView, rcChn, rcAfter;
    edit().GetRect(&rcView);
    chn.GetRect(&rcChn);
    theApp.m_nVisibleLines = -1;
    ASSERT_TRUE(afxtest::ClickElement(Element(ID_INCREASE)));
    edit().GetRect(&rcAfter);
    EXPECT_EQ(rcAfter,
              CRect(rcView.left + 20, rcView.top + 20, rcView.right - 20, rcView.bottom - 20));
    CRect rcChnAfter;
    chn.GetRect(&rcChnAfter);
    EXPECT_EQ(rcChnAfter,
              CRect(rcChn.left + 20, rcChn.top + 20, rcChn.right - 20, rcChn.bottom - 20));
    CRect rcClient;
    view->GetClientRect(&rcClient);
    EXPECT_EQ(theApp.m_nVisibleLines, rcClient.Height() / theApp.m_nLineHeight);
    ASSERT_TRUE(afxtest::ClickElement(Element(ID_DECREASE)));
    edit().GetRect(&rcAfter);
    EXPECT_EQ(rcAfter, rcView);

    const CRect rcNarrow(rcView.left, rcView.top, rcView.left + 20, rcView.bottom);
    edit().SetRect(&rcNarrow);
    CRect rcSet;
    edit().GetRect(&rcSet);
    ASSERT_EQ(rcSet.Width(), 20);
    ASSERT_TRUE(afxtest::ClickElement(Element(ID_INCREASE)));
    edit().GetRect(&rcAfter);
    EXPECT_EQ(rcAfter, rcSet);
}

// A face the combo lists becomes the program's font; any other restores the combo and warns.
TEST_F(ReaderFormat, TypedFaceIsTakenWhenListedAndRefusedOtherwise)
{
    auto *pFont = DYNAMIC_DOWNCAST(CMFCRibbonFontComboBox, Element(ID_FONT_FONT));
    ASSERT_NE(pFont, nullptr);
    ASSERT_GT(pFont->GetCount(), 0);
    const CString strFace = pFont->GetItem(0);
    const int nVersion = theApp.m_nColorVersion;
    ASSERT_TRUE(Type(ID_FONT_FONT, strFace));
    EXPECT_EQ(theApp.m_strFontName, strFace);
    EXPECT_EQ(theApp.m_nColorVersion, nVersion + 1);
    CHARFORMAT2 cf;
    ASSERT_TRUE(WholeTextFormat(cf) & CFM_FACE);
    EXPECT_STREQ(cf.szFaceName, strFace);

    ASSERT_TRUE(Type(ID_FONT_FONT, "No Such Face"));
    EXPECT_EQ(theApp.m_strFontName, strFace);
    EXPECT_EQ(pFont->GetEditText(), strFace);
    int nKind = 0;
    const CString strStatus = TakeStatus(nKind);
    EXPECT_EQ(nKind, 2);
    EXPECT_NE(strStatus.Find("No Such Face"), -1) << strStatus;
}

// Ctrl+P, typed in the reading view, prints its text through the frame's accelerator; the RTF
// stream gives the text back.
TEST_F(ReaderFormat, CtrlPPrintsTheTalkAndTheRtfStreamKeepsTheText)
{
    const std::string pdf = folder.file("print.pdf").string();
    afxtest::SetPrintToFile(pdf.c_str());
    afxtest::PressKey(hWnd(), 'P', false, true);
    const std::string command = "pdftotext '" + pdf + "' -";
    FILE *pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string printed;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        printed.append(buffer, n);
    ASSERT_EQ(pclose(pipe), 0) << "pdftotext (poppler-utils) must be installed";
    EXPECT_NE(printed.find("Alpha one two."), std::string::npos) << printed;

    const CString strText = Text();
    const CString strRtf = FromOsPath(folder.file("talk.rtf").string());
    ASSERT_TRUE(view->StreamOutRtfFile(strRtf));
    edit().SetWindowText("");
    ASSERT_TRUE(view->StreamInRtfFile(strRtf));
    EXPECT_EQ(Text(), strText);
    EXPECT_FALSE(view->StreamInTextFile(FromOsPath(folder.file("missing.txt").string())));
}

// The printed page reads on white paper whatever the look: the default light text on its dark
// background and a light colour from the palette print black, a dark one prints as chosen, the
// view's background is not printed (no other ink) and the view keeps the colours it shows.
TEST_F(ReaderFormat, APrintedPageReadsOnWhitePaperInTheDefaultLookAndAChosenColour)
{
    const COLORREF crBack = theApp.m_crBack;
    ASSERT_LT(ContrastRatio(theApp.m_crText, RGB(255, 255, 255)), 4.5) << "the default look";
    auto *pText = DYNAMIC_DOWNCAST(CMFCRibbonColorButton, Element(ID_FONT_COLOR));
    ASSERT_NE(pText, nullptr);
    const struct
    {
        const char *name;
        COLORREF chosen; // CLR_INVALID: the default look as it is
        COLORREF printed;
    } cases[] = {
        {"default look", CLR_INVALID, RGB(0, 0, 0)},
        {"light yellow from the palette", RGB(255, 255, 153), RGB(0, 0, 0)},
        {"dark brown from the palette", RGB(153, 51, 0), RGB(153, 51, 0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.chosen != CLR_INVALID) {
            ASSERT_NO_FATAL_FAILURE(ClickShown(ID_FONT_COLOR));
            RECT rc{};
            ASSERT_TRUE(afxtest::PaletteEntryScreenRect(pText, c.chosen, &rc));
            ASSERT_NO_FATAL_FAILURE(ClickAt(rc));
        }
        const COLORREF crShown = theApp.m_crText;
        const std::string pdf = folder.file("print.pdf").string();
        afxtest::SetPrintToFile(pdf.c_str());
        afxtest::PressKey(hWnd(), 'P', false, true);
        const std::string printed = PdfText(pdf);
        EXPECT_NE(printed.find("Alpha one two."), std::string::npos) << printed;
        EXPECT_NE(printed.find("Bravo three four."), std::string::npos) << printed;

        PdfPage page;
        ASSERT_TRUE(RenderPdfPage(pdf, 1, 100, page));
        std::set<COLORREF> inks;
        for (COLORREF px : page.pixels)
            if (px != RGB(255, 255, 255))
                inks.insert(px);
        // The text in its ink; the page number the toolkit adds is black.
        EXPECT_EQ(inks.count(c.printed), 1u);
        for (COLORREF ink : inks) {
            EXPECT_GE(ContrastRatio(ink, RGB(255, 255, 255)), 4.5) << std::hex << ink;
            EXPECT_TRUE(ink == c.printed || ink == RGB(0, 0, 0)) << std::hex << ink;
        }

        CHARFORMAT2 cf;
        ASSERT_TRUE(WholeTextFormat(cf) & CFM_COLOR);
        EXPECT_EQ(cf.crTextColor, crShown) << "the view keeps its colour";
        CRect rc;
        view->GetClientRect(&rc);
        EXPECT_EQ(afxtest::WindowPixel(hWnd(), CPoint(rc.right - 30, rc.bottom - 5)), crBack);
    }
}

// A print file that cannot be written is told, and no part of it is left: a read-only folder,
// a missing folder, a folder in the file's place. A file that can be written replaces the old one.
TEST_F(ReaderFormat, APrintThatCannotWriteItsFileIsToldAndLeavesNothing)
{
    namespace fs = std::filesystem;
    const fs::path readOnly = folder.file("readonly"), taken = folder.file("taken.pdf");
    fs::create_directories(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    fs::create_directories(taken);
    const struct
    {
        const char *name;
        fs::path file;
    } cases[] = {{"read-only folder", readOnly / "print.pdf"},
                 {"missing folder", folder.file("missing/print.pdf")},
                 {"a folder as the target", taken}};
    WithoutFileOverride noOverride;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        afxtest::SetPrintToFile(c.file.c_str());
        afxtest::PressKey(hWnd(), 'P', false, true);
        int nKind = 0;
        EXPECT_EQ(TakeStatus(nKind),
                  "打印失败，无法写入文件[" + FromOsPath(c.file.string()) + "]！");
        EXPECT_EQ(nKind, 1);
    }
    EXPECT_TRUE(fs::is_empty(readOnly));
    EXPECT_FALSE(fs::exists(folder.file("missing")));
    EXPECT_TRUE(fs::is_empty(taken));

    const fs::path pdf = folder.file("print.pdf");
    std::ofstream(pdf, std::ios::binary) << "old";
    afxtest::SetPrintToFile(pdf.c_str());
    afxtest::PressKey(hWnd(), 'P', false, true);
    int nKind = 0;
    EXPECT_EQ(TakeStatus(nKind), "");
    EXPECT_EQ(FileBytes(pdf.string()).rfind("%PDF", 0), 0u);
}

// Commands nothing in the program sends, through a combo added to the ribbon: the repeat count
// starts on the current sentence; the caption position toggles and places the strip.
TEST_F(ReaderFormat, RepeatCountAndCaptionPositionCommands)
{
    CMFCRibbonPanel *pPanel = frame->m_wndRibbonBar.GetCategory(0)->GetPanel(0);
    auto *pRepeat = new CMFCRibbonComboBox(ID_REPEAT_COUNT, 60);
    pPanel->Add(pRepeat);
    theApp.m_nCurSentence = 1;
    pRepeat->SetEditText("3");
    frame->SendMessage(WM_COMMAND, ID_REPEAT_COUNT);
    EXPECT_EQ(theApp.m_nRepeatCount, 3);
    EXPECT_EQ(theApp.m_strRepeatOn, "true");
    EXPECT_TRUE(TimerRunning(400));
    EXPECT_EQ(edit().GetSelText(), "Bravo three four.\r");
    ASSERT_TRUE(WaitFor([&] { return player().GetTime() >= 3500; }));
    EXPECT_LT(player().GetTime(), 4000 + 1500);

    frame->SendMessage(WM_COMMAND, ID_CHN_UP);
    EXPECT_EQ(theApp.m_strChnTipPos, "Up");
    view->LayoutChnTip();
    CRect rcTip;
    view->m_pChnTip->GetWindowRect(&rcTip);
    CPoint ptLine =
        edit().PosFromChar(UINT(edit().LineIndex(edit().LineFromChar(view->m_nSelStart))));
    view->ClientToScreen(&ptLine);
    EXPECT_LE(rcTip.bottom, ptLine.y);
    EXPECT_GT(rcTip.Height(), 0);
    theApp.m_strChnTipPos = "Down";
    view->LayoutChnTip();
    view->m_pChnTip->GetWindowRect(&rcTip);
    EXPECT_GE(rcTip.top, ptLine.y + theApp.m_nLineHeight);
    frame->SendMessage(WM_COMMAND, ID_CHN_DOWN);
    EXPECT_EQ(theApp.m_strChnTipPos, "");
    EXPECT_FALSE(view->m_pChnTip->IsWindowVisible());
    frame->SendMessage(WM_COMMAND, ID_CHN_UP);
    frame->SendMessage(WM_COMMAND, ID_CHN_UP);
    EXPECT_EQ(theApp.m_strChnTipPos, "");

    // 0 ends the repeat, plays on and resets the pause factor.
    auto *pFactor = new CMFCRibbonComboBox(ID_PAUSE_FACTOR, 60);
    pPanel->Add(pFactor);
    theApp.m_dPauseFactor = 2.0;
    pRepeat->SetEditText("0");
    frame->SendMessage(WM_COMMAND, ID_REPEAT_COUNT);
    EXPECT_EQ(theApp.m_nRepeatCount, 0);
    EXPECT_EQ(theApp.m_strRepeatOn, "");
    EXPECT_EQ(theApp.m_strPlayerState, "OnPlay");
    EXPECT_EQ(pFactor->GetEditText(), "0.0倍句长");
    EXPECT_EQ(theApp.m_dPauseFactor, 0.0);
}

// The read modes tick their commands; the level and pause factor read their combos only in
// their mode; the double-language command is always disabled.
TEST_F(ReaderFormat, ReadModeLevelAndPauseFactorCommands)
{
    CMFCRibbonPanel *pPanel = frame->m_wndRibbonBar.GetCategory(0)->GetPanel(0);
    auto *pLevel = new CMFCRibbonComboBox(ID_LISTEN_LEVEL, 60);
    auto *pFactor = new CMFCRibbonComboBox(ID_PAUSE_FACTOR, 60);
    auto *pMode = new CMFCRibbonButton(ID_FOLLOW_READ, "跟读");
    auto *pDouble = new CMFCRibbonButton(ID_DOUBLE_LANG, "双语");
    for (CMFCRibbonBaseElement *p :
         std::initializer_list<CMFCRibbonBaseElement *>{pLevel, pFactor, pMode, pDouble})
        pPanel->Add(p);

    theApp.m_nListenLevel = 0;
    pLevel->SetEditText("等级7");
    frame->SendMessage(WM_COMMAND, ID_LISTEN_LEVEL);
    EXPECT_EQ(theApp.m_nListenLevel, 0); // not in the listening test
    frame->SendMessage(WM_COMMAND, ID_LISTEN_TEST);
    EXPECT_EQ(theApp.m_nReadMode, 3);
    frame->SendMessage(WM_COMMAND, ID_LISTEN_LEVEL);
    EXPECT_EQ(theApp.m_nListenLevel, 7);
    pLevel->SetEditText("无");
    frame->SendMessage(WM_COMMAND, ID_LISTEN_LEVEL);
    EXPECT_EQ(theApp.m_nListenLevel, 1);

    pFactor->SetEditText("1.5倍句长");
    theApp.m_dPauseFactor = 0;
    frame->SendMessage(WM_COMMAND, ID_PAUSE_FACTOR);
    EXPECT_EQ(theApp.m_dPauseFactor, 0.0); // not in follow reading
    frame->SendMessage(WM_COMMAND, ID_FOLLOW_READ);
    EXPECT_EQ(theApp.m_nReadMode, 1);
    frame->SendMessage(WM_COMMAND, ID_PAUSE_FACTOR);
    EXPECT_EQ(theApp.m_dPauseFactor, 1.5);

    afxtest::RunIdle();
    EXPECT_TRUE(pMode->IsChecked());
    EXPECT_TRUE(pDouble->IsDisabled());
    frame->SendMessage(WM_COMMAND, ID_REPEAT_READ);
    afxtest::RunIdle();
    EXPECT_FALSE(pMode->IsChecked());
    EXPECT_EQ(theApp.m_nReadMode, 2);
}

} // namespace
