// The owner-drawn menu's data model: look selection, colour blending, records and ownership.

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "controls/bcmenu.h"

namespace {

// Restores the class-wide look settings after each test.
class BCMenuTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Shell type, draw styles and the cached theme answer are globals; the shell type is
        // detected again so the next test starts from the machine's real state.
        g_BCMenuShellType = BCMenu::DetectShellType();
        g_BCMenuClassicDrawStyle = STYLE_CLASSIC;
        g_BCMenuThemedDrawStyle = STYLE_XP;
        g_BCMenuClassicThemeKnown = FALSE;
        g_BCMenuClassicTheme = FALSE;
    }

    // Writes the theme path as the key's default value, with the length including the terminator;
    // unless forgetCache is false, the cached answer is cleared so the next query reads the
    // registry again.
    static void SetTheme(const char *value, bool forgetCache = true)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Microsoft\\Plus!\\Themes\\Current",
                                 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE *>(value),
                      DWORD(std::strlen(value) + 1));
        RegCloseKey(key);
        if (!forgetCache)
            return;
        g_BCMenuClassicThemeKnown = FALSE;
        g_BCMenuClassicTheme = FALSE;
    }
};

TEST_F(BCMenuTest, TheLayersNtTenIsAnOtherNtShellWithTheClassicLook)
{
    // On this platform the shell is SHELL_NT_OTHER, which gives the classic look with disabled
    // items highlighted.
    EXPECT_EQ(BCMenu::DetectShellType(), SHELL_NT_OTHER);
    EXPECT_EQ(g_BCMenuShellType, SHELL_NT_OTHER);
    EXPECT_FALSE(BCMenu::HasModernShell());
    EXPECT_EQ(BCMenu::CurrentDrawStyle(), STYLE_CLASSIC);
    EXPECT_TRUE(BCMenu::CurrentHiliteDisabled());
}

TEST_F(BCMenuTest, XpShellFollowsTheThemeAndSetDrawStyleForcesOneLook)
{
    g_BCMenuShellType = SHELL_WINXP;
    // On an XP shell a Luna theme means the XP look, and the classic theme's name is recognised in
    // capitals as well.
    SetTheme("C:\\WINDOWS\\Resources\\Themes\\Luna.theme");
    EXPECT_TRUE(BCMenu::UsesXPStyle());
    EXPECT_FALSE(BCMenu::CurrentHiliteDisabled());
    SetTheme("C:\\WINDOWS\\Resources\\Themes\\WINDOWS CLASSIC.THEME");
    EXPECT_FALSE(BCMenu::UsesXPStyle());
    SetTheme("C:\\Luna.theme");
    EXPECT_TRUE(BCMenu::IsThemedXP());
    // The cache is kept here, so the earlier Luna answer still stands after the classic theme is
    // written.
    SetTheme("Windows Classic.theme", false);
    EXPECT_TRUE(BCMenu::IsThemedXP()); // the answer is cached for the run

    // A Windows 2000 shell counts as modern but takes the XP look only when forced; any other
    // value, such as 7, turns it off again.
    g_BCMenuShellType = SHELL_WIN2000;
    EXPECT_TRUE(BCMenu::HasModernShell());
    EXPECT_FALSE(BCMenu::UsesXPStyle());
    BCMenu::SetDrawStyle(STYLE_XP);
    EXPECT_TRUE(BCMenu::UsesXPStyle());
    BCMenu::SetDrawStyle(7);
    EXPECT_FALSE(BCMenu::UsesXPStyle());
}

TEST_F(BCMenuTest, BlendToWhite)
{
    struct Case
    {
        COLORREF in;
        double factor;
        COLORREF out;
    } cases[] = {
        {RGB(10, 20, 30), 0.0, RGB(10, 20, 30)}, {RGB(10, 20, 30), -0.5, RGB(10, 20, 30)},
        {RGB(10, 20, 30), 1.5, RGB(10, 20, 30)}, {RGB(10, 20, 30), 1.0, RGB(255, 255, 255)},
        {RGB(0, 0, 0), 0.5, RGB(127, 127, 127)}, {RGB(100, 200, 0), 0.1, RGB(115, 205, 25)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BCMenu::BlendToWhite(c.in, c.factor), c.out) << c.factor;
    EXPECT_EQ(BCMenu::BlendToBlack(RGB(100, 200, 50), 0.5), RGB(50, 100, 25));
}

TEST_F(BCMenuTest, RecordsKeepWideTextAndConvertWithTheAnsiCodePage)
{
    BCMenuData record;
    // ANSI text is stored wide, so the two Chinese characters become two wide characters and come
    // back unchanged through the ANSI code page.
    record.SetText("打开\t Ctrl+O");
    EXPECT_EQ(std::wstring(record.GetWideText()), std::wstring(L"\u6253\u5f00\t Ctrl+O"));
    EXPECT_EQ(record.GetText(), CString("打开\t Ctrl+O"));
    // A null text clears the record: the wide text is null and the ANSI text is empty.
    record.SetText(static_cast<const char *>(nullptr));
    EXPECT_EQ(record.GetWideText(), nullptr);
    EXPECT_TRUE(record.GetText().IsEmpty());
}

TEST_F(BCMenuTest, DestroyMenuReleasesTheSubmenuTreeButNotBorrowedCheckImages)
{
    // A tree built by hand: parent owns child, child owns grandchild, both are registered in
    // g_BCMenuSubMenus, and the child shares the parent's check image list, marked as borrowed.
    auto *parent = new BCMenu;
    ASSERT_TRUE(parent->CreatePopupMenu());
    auto *child = new BCMenu;
    ASSERT_TRUE(child->CreatePopupMenu());
    auto *grandchild = new BCMenu;
    ASSERT_TRUE(grandchild->CreatePopupMenu());
    const HMENU hChild = child->m_hMenu, hGrand = grandchild->m_hMenu;
    parent->AppendMenu(MF_POPUP, UINT_PTR(hChild), "child");
    child->AppendMenu(MF_POPUP, UINT_PTR(hGrand), "grandchild");
    parent->m_OwnSubMenus.Add(hChild);
    child->m_OwnSubMenus.Add(hGrand);
    g_BCMenuSubMenus.Add(hChild);
    g_BCMenuSubMenus.Add(hGrand);
    auto *record = new BCMenuData;
    record->SetText("child");
    parent->m_ItemRecords.Add(record);
    parent->m_pCheckImages = new CImageList;
    parent->m_pCheckImages->Create(16, 15, ILC_MASK, 2, 0);
    child->m_pCheckImages = parent->m_pCheckImages;
    child->m_bCheckImagesBorrowed = TRUE;

    EXPECT_TRUE(BCMenu::IsBCSubMenu(hChild));
    EXPECT_TRUE(BCMenu::IsBCSubMenu(child));
    // Destroying the parent unregisters and destroys both submenu levels, deletes their objects,
    // clears the records and frees the parent's check image list.
    EXPECT_TRUE(parent->DestroyMenu());
    EXPECT_FALSE(BCMenu::IsBCSubMenu(hChild));
    EXPECT_FALSE(BCMenu::IsBCSubMenu(hGrand));
    EXPECT_EQ(CMenu::FromHandlePermanent(hChild), nullptr); // the submenu objects are gone
    EXPECT_FALSE(IsMenu(hChild));
    EXPECT_FALSE(IsMenu(hGrand));
    EXPECT_EQ(parent->m_ItemRecords.GetSize(), 0);
    EXPECT_EQ(parent->m_pCheckImages, nullptr);
    // With the menu already destroyed the second call returns false, and the object itself is then
    // deleted.
    EXPECT_FALSE(parent->DestroyMenu()); // nothing further
    delete parent;
}

} // namespace
