// The owner-drawn menu's items: loading from a menu resource, inserting, changing and removing
// items with their records, the searches, accelerator alignment and mnemonics.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/bcmenu.h"

namespace {

// Ids of the two menu templates registered in SetUpTestSuite.
constexpr UINT kTwoPopups = 9441, kAccelerators = 9442;

BCMenu *AsBCMenu(CMenu *menu)
{
    // Null comes back both for a null pointer and for a CMenu that is not a BCMenu, so callers can
    // ASSERT_NE on the result.
    return menu && menu->IsKindOf(RUNTIME_CLASS(BCMenu)) ? static_cast<BCMenu *>(menu) : nullptr;
}

// Owner-drawn items carry a pointer to their record in the item data, which the tests compare with
// m_ItemRecords entry by entry.
UINT_PTR ItemData(CMenu &menu, UINT position)
{
    MENUITEMINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA;
    menu.GetMenuItemInfo(position, &info, TRUE);
    return info.dwItemData;
}

std::vector<CString> RecordTexts(const BCMenu &menu)
{
    std::vector<CString> texts;
    for (INT_PTR i = 0; i < menu.m_ItemRecords.GetSize(); ++i)
        texts.push_back(menu.m_ItemRecords[i]->GetText());
    return texts;
}

// The text passes through a BCMenuData so it is measured after the same wide-to-ANSI round trip
// the records use, in the system menu font on a screen context.
int TextWidth(const std::wstring &text)
{
    NONCLIENTMETRICS metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    CFont font;
    font.CreateFontIndirect(&metrics.lfMenuFont);
    CClientDC dc(nullptr);
    CFont *old = dc.SelectObject(&font);
    BCMenuData record;
    record.SetText(text.c_str());
    const int width = dc.GetTextExtent(record.GetText()).cx;
    dc.SelectObject(old);
    return width;
}

// A popup of five plain items "A" to "E", commands 1 to 5.
void FillFive(BCMenu &menu)
{
    // An ASSERT in a void helper only returns from the helper, not from the test that called it.
    ASSERT_TRUE(menu.CreatePopupMenu());
    const char *texts[] = {"A", "B", "C", "D", "E"};
    for (UINT i = 0; i < 5; ++i)
        ASSERT_TRUE(menu.AppendMenu(MF_STRING, i + 1, texts[i]));
}

class BCMenuItemsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Two popups of three items each; { 0, nullptr } is a separator, and the Chinese captions
        // exercise the conversion between wide and ANSI text.
        AfxRegisterMenuTemplate(
            {kTwoPopups,
             {{0, "文件(&F)", {{101, "打开(&O)", {}}, {0, nullptr, {}}, {102, "E&xit", {}}}},
              {0, "Edit", {{201, "&Cut", {}}, {202, "&Copy", {}}, {0, nullptr, {}}}}}});
        // Labels of different widths, each followed by a tab and an accelerator, for the alignment
        // test.
        AfxRegisterMenuTemplate({kAccelerators,
                                 {{0,
                                   "Popup",
                                   {{301, "&Open\tCtrl+O", {}},
                                    {302, "Save the whole &library\tCtrl+Shift+S", {}},
                                    {303, "&Quit", {}}}}}});
    }
};

TEST_F(BCMenuItemsTest, LoadMenuMakesPlainTopItemsOverOwnerDrawnPopups)
{
    BCMenu menu;
    ASSERT_TRUE(menu.LoadMenu(kTwoPopups));
    // Top-level items stay plain, while each popup becomes a registered BCMenu whose handle is
    // kept in m_OwnSubMenus in order and whose items are owner-drawn with their records as item
    // data.
    EXPECT_TRUE(menu.m_bFromResource);
    ASSERT_EQ(menu.GetMenuItemCount(), 2u);
    ASSERT_EQ(menu.m_OwnSubMenus.GetSize(), 2);
    for (UINT top = 0; top < 2; ++top) {
        SCOPED_TRACE(top);
        EXPECT_EQ(menu.GetMenuState(top, MF_BYPOSITION) & MF_OWNERDRAW, 0u);
        BCMenu *popup = AsBCMenu(menu.GetSubMenu(int(top)));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(menu.m_OwnSubMenus[top], popup->m_hMenu);
        EXPECT_TRUE(BCMenu::IsBCSubMenu(popup));
        ASSERT_EQ(popup->m_ItemRecords.GetSize(), 3);
        for (UINT i = 0; i < 3; ++i) {
            EXPECT_NE(popup->GetMenuState(i, MF_BYPOSITION) & MF_OWNERDRAW, 0u);
            EXPECT_EQ(ItemData(*popup, i), UINT_PTR(popup->m_ItemRecords[i]));
        }
    }
    CString text;
    menu.GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, CString("文件(&F)"));
    BCMenu *file = AsBCMenu(menu.GetSubMenu(0));
    EXPECT_EQ(RecordTexts(*file), (std::vector<CString>{"打开(&O)", "", "E&xit"}));
    const BCMenuData *separator = file->m_ItemRecords[1];
    EXPECT_EQ(separator->m_nItemCommand, 0u);
    EXPECT_EQ(separator->m_nItemFlags, UINT(MF_SEPARATOR | MF_OWNERDRAW));
    // FindSubBCMenu matches only popups, so an ordinary item with that caption is not found.
    EXPECT_EQ(menu.FindSubBCMenu("E&xit"), nullptr); // an item, not a popup

    // Removing a popup by position takes its object, records and handles with it.
    const HMENU hFile = file->m_hMenu;
    // Removing a popup by position deletes its BCMenu object, its record, its m_OwnSubMenus entry
    // and the menu handle, as the four checks below show.
    menu.RemoveMenu(UINT(0), MF_BYPOSITION);
    EXPECT_EQ(menu.GetMenuItemCount(), 1u);
    EXPECT_EQ(menu.m_ItemRecords.GetSize(), 1);
    EXPECT_EQ(menu.m_OwnSubMenus.GetSize(), 1);
    EXPECT_FALSE(BCMenu::IsBCSubMenu(hFile));
    EXPECT_EQ(CMenu::FromHandlePermanent(hFile), nullptr);
    EXPECT_FALSE(IsMenu(hFile));

    // Loading again starts from an empty menu.
    ASSERT_TRUE(menu.LoadMenu(kTwoPopups));
    // Two items and two records again, not three, so the leftover contents were cleared before
    // loading.
    EXPECT_EQ(menu.GetMenuItemCount(), 2u);
    EXPECT_EQ(menu.m_ItemRecords.GetSize(), 2);
    EXPECT_EQ(menu.GetMenuState(1, MF_BYPOSITION) & MF_OWNERDRAW, 0u);
    // An unregistered template id fails.
    EXPECT_FALSE(menu.LoadMenu(9449));
}

TEST_F(BCMenuItemsTest, PopupsInsertedIntoALoadedBarSkipForeignItemsAndStayPlain)
{
    BCMenu menu;
    ASSERT_TRUE(menu.LoadMenu(kTwoPopups));
    // Another window put an item of its own in front.
    menu.CMenu::InsertMenu(0, MF_BYPOSITION | MF_STRING, 77, "Foreign");
    auto *extra = new BCMenu; // owned by the bar once inserted
    ASSERT_TRUE(extra->CreatePopupMenu());
    extra->AppendMenu(MF_STRING, 401, "x");
    // Position 1 puts "Extra" after the foreign item, yet its record comes first, because records
    // follow only the BCMenu's own items; the loop compares item i with record i - 1.
    EXPECT_TRUE(menu.InsertItem(1, "Extra", MF_BYPOSITION | MF_POPUP, UINT_PTR(extra->m_hMenu)));
    EXPECT_EQ(RecordTexts(menu), (std::vector<CString>{"Extra", "文件(&F)", "Edit"}));
    // On the bar the flags are stored as passed, without MF_OWNERDRAW.
    EXPECT_EQ(menu.m_ItemRecords[0]->m_nItemFlags, UINT(MF_BYPOSITION | MF_POPUP));
    for (UINT i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(menu.GetMenuState(i, MF_BYPOSITION) & MF_OWNERDRAW, 0u);
        CString text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        EXPECT_EQ(text, menu.m_ItemRecords[i - 1]->GetText());
    }
    EXPECT_EQ(menu.FindSubBCMenu("Extra"), extra);
    int position = -1;
    // The command search descends into a popup inserted by handle.
    EXPECT_EQ(menu.FindCommand(401, position), extra);
}

TEST_F(BCMenuItemsTest, RemoveByTextFollowsTheSeparatorRules)
{
    struct Case
    {
        const char *name;
        int rule;
        std::vector<CString> left;
    } cases[] = {
        {"C", 3, {"A", "E"}},           // the items before and after go too
        {"A", 1, {"B", "C", "D", "E"}}, // nothing before the first item
        {"A", 2, {"B", "C", "D", "E"}}, {"C", 2, {"A", "D", "E"}}, {"C", 7, {"A", "B", "D", "E"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " rule " << c.rule);
        BCMenu menu;
        FillFive(menu);
        // The return value is the removed item's position, for example 'C' - 'A' = 2.
        EXPECT_EQ(menu.RemoveMenu(c.name, c.rule), int(c.name[0] - 'A'));
        EXPECT_EQ(RecordTexts(menu), c.left);
        ASSERT_EQ(menu.GetMenuItemCount(), UINT(c.left.size()));
        // After any removal each remaining item still carries the record at its own index.
        for (UINT i = 0; i < c.left.size(); ++i)
            EXPECT_EQ(ItemData(menu, i), UINT_PTR(menu.m_ItemRecords[i]));
    }
    BCMenu menu;
    FillFive(menu);
    // An unknown text returns -1 and removes nothing.
    EXPECT_EQ(menu.DeleteMenu("Z", 3), -1);
    EXPECT_EQ(menu.GetMenuItemCount(), 5u);
}

TEST_F(BCMenuItemsTest, InsertItemAppendsAtTheLastPositionAndInsertsBeforeACommand)
{
    BCMenu menu;
    ASSERT_TRUE(menu.CreateMenu());
    BCMenu *popup = menu.AppendSubMenu("Popup");
    ASSERT_NE(popup, nullptr);
    popup->AppendMenu(MF_STRING, 11, "one");
    popup->AppendMenu(MF_STRING, 12, "two");

    // 0xFFFFFFFF as a position appends, so command 13 ends up at position 2 with its record at
    // index 2.
    EXPECT_TRUE(popup->InsertItem(0xFFFFFFFF, "last", MF_BYPOSITION, 13));
    EXPECT_EQ(popup->GetMenuItemID(2), 13u);
    EXPECT_EQ(ItemData(*popup, 2), UINT_PTR(popup->m_ItemRecords[2]));

    // By command: into the popup that holds the command, in front of it.
    EXPECT_TRUE(menu.InsertItem(12, L"between", MF_STRING, 14));
    EXPECT_EQ(popup->GetMenuItemID(1), 14u);
    EXPECT_EQ(RecordTexts(*popup), (std::vector<CString>{"one", "between", "two", "last"}));
    EXPECT_FALSE(menu.InsertItem(99, "nowhere", MF_STRING, 15));

    // A separator by position.
    EXPECT_TRUE(popup->InsertMenu(1, MF_BYPOSITION | MF_SEPARATOR));
    EXPECT_EQ(popup->m_ItemRecords[1]->m_nItemFlags,
              UINT(MF_SEPARATOR | MF_OWNERDRAW | MF_BYPOSITION));

    int position = -1;
    EXPECT_EQ(menu.FindCommand(13, position), popup);
    // After the insertions the order is one, separator, between, two, last, so command 13 is at
    // position 4.
    EXPECT_EQ(position, 4);
    EXPECT_EQ(menu.FindRecord(14), popup->m_ItemRecords[2]);
    EXPECT_EQ(menu.FindRecordByText("last"), popup->m_ItemRecords[4]);
    EXPECT_EQ(menu.FindSubBCMenu(L"Popup"), popup); // also on a bar of popups only
    EXPECT_EQ(menu.FindCommand(99, position), nullptr);
    // A failed search sets the position to -1 and returns null.
    EXPECT_EQ(position, -1);

    CString text;
    // SetItemText by command reaches the item inside the popup, which now sits at position 2.
    EXPECT_TRUE(menu.SetItemText(14, "改名", MF_BYCOMMAND));
    EXPECT_TRUE(popup->GetItemText(2, text, MF_BYPOSITION));
    EXPECT_EQ(text, CString("改名"));
    EXPECT_FALSE(popup->GetItemText(9, text, MF_BYPOSITION));
    EXPECT_FALSE(menu.SetItemText(99, "x", MF_BYCOMMAND));
}

TEST_F(BCMenuItemsTest, ModifyItemUpdatesEveryItemWithTheCommand)
{
    BCMenu menu;
    ASSERT_TRUE(menu.CreateMenu());
    BCMenu *one = menu.AppendSubMenu("One");
    BCMenu *two = menu.AppendSubMenu("Two");
    one->AppendMenu(MF_STRING, 301, "Save");
    two->AppendMenu(MF_STRING, 302, "Other");
    two->AppendMenu(MF_STRING, 301, "Save too");

    // Both items with command 301 are changed, even though they sit in different popups.
    EXPECT_TRUE(menu.ModifyItem("保存", 301));
    EXPECT_EQ(one->m_ItemRecords[0]->GetText(), CString("保存"));
    EXPECT_EQ(two->m_ItemRecords[1]->GetText(), CString("保存"));
    // The item modified by command is the first one, and it carries the last record.
    EXPECT_EQ(ItemData(*one, 0), UINT_PTR(two->m_ItemRecords[1]));
    // The same record pointer is stored as item data in both popups.
    EXPECT_EQ(ItemData(*two, 1), UINT_PTR(two->m_ItemRecords[1]));

    // A command nothing carries: a record is kept, the menu says no.
    const INT_PTR records = menu.m_ItemRecords.GetSize();
    // A command that no item carries still adds a record to the menu, but the call returns false.
    EXPECT_FALSE(menu.ModifyItem(static_cast<const char *>(nullptr), 399));
    EXPECT_EQ(menu.m_ItemRecords.GetSize(), records + 1);

    EXPECT_TRUE(menu.ModifyItemByText("Other", "另一个", -1));
    EXPECT_EQ(two->m_ItemRecords[0]->GetText(), CString("另一个"));
    EXPECT_FALSE(menu.ModifyItemByText("missing", "x", -1));
}

TEST_F(BCMenuItemsTest, LoadedLabelsArePaddedToOneWidthBeforeTheirAccelerators)
{
    BCMenu menu;
    ASSERT_TRUE(menu.LoadMenu(kAccelerators));
    BCMenu *popup = AsBCMenu(menu.GetSubMenu(0));
    ASSERT_NE(popup, nullptr);
    const std::wstring open = popup->m_ItemRecords[0]->GetWideText();
    const std::wstring save = popup->m_ItemRecords[1]->GetWideText();
    // Accelerators after the tab are kept unchanged; only the label before them is padded.
    EXPECT_EQ(open.substr(open.find(L'\t')), L"\tCtrl+O");
    EXPECT_EQ(save.substr(save.find(L'\t')), L"\tCtrl+Shift+S");
    const std::wstring openLabel = open.substr(0, open.find(L'\t'));
    const std::wstring saveLabel = save.substr(0, save.find(L'\t'));
    EXPECT_EQ(openLabel.substr(0, 5), L"&Open");
    EXPECT_EQ(saveLabel.substr(0, 23), L"Save the whole &library");
    // The target is the widest label plus one space. Each label is padded until it reaches that
    // width: the longest one ends in a space, and dropping the last character of the padded
    // "&Open" falls short of the target.
    const int target = TextWidth(L"Save the whole &library ");
    EXPECT_GE(TextWidth(openLabel), target);
    EXPECT_GE(TextWidth(saveLabel), target);
    EXPECT_LT(TextWidth(openLabel.substr(0, openLabel.size() - 1)), target);
    EXPECT_EQ(saveLabel.back(), L' ');
    // Without a tab there is nothing to align, so the text is left as it is.
    EXPECT_EQ(std::wstring(popup->m_ItemRecords[2]->GetWideText()), L"&Quit"); // no accelerator
}

TEST_F(BCMenuItemsTest, HandleMenuCharFindsTheMnemonic)
{
    struct Case
    {
        std::vector<const char *> items;
        UINT ch;
        LRESULT result;
    } cases[] = {
        {{"E&Xit", "&Open"}, 'x', 0 | 0x20000},
        {{"E&Xit", "&Open"}, 'O', 1 | 0x20000},
        {{"E&Xit", "&Open"}, 'q', 0},
        {{"Rock &&xylo", "E&xit"}, 'x', 0 | 0x20000}, // found inside the doubled ampersand
        {{"打开(&O)", "关闭(&C)"}, 'c', 1 | 0x20000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.items[0] << " " << char(c.ch));
        BCMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        UINT id = 1;
        for (const char *text : c.items)
            menu.AppendMenu(MF_STRING, id++, text);
        EXPECT_EQ(BCMenu::HandleMenuChar(c.ch, MF_POPUP, &menu), c.result);
        // Without MF_POPUP in the flags, no search is made.
        EXPECT_EQ(BCMenu::HandleMenuChar(c.ch, 0, &menu), 0);
    }

    // An item added past the records is picked up by resynchronising first.
    BCMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 1, "&Open");
    // CMenu::AppendMenu adds an item with no record; HandleMenuChar resynchronises first, so
    // "&Zoom" is found at position 1 and now has a record of its own as its item data.
    menu.CMenu::AppendMenu(MF_STRING, 2, "&Zoom");
    EXPECT_EQ(BCMenu::HandleMenuChar('z', MF_POPUP, &menu), 1 | 0x20000);
    EXPECT_EQ(menu.m_ItemRecords.GetSize(), 2);
    EXPECT_EQ(ItemData(menu, 1), UINT_PTR(menu.m_ItemRecords[1]));
    CMenu plain;
    ASSERT_TRUE(plain.CreatePopupMenu());
    plain.AppendMenu(MF_STRING, 1, "&Zoom");
    // A plain CMenu is not a BCMenu, so nothing is found.
    EXPECT_EQ(BCMenu::HandleMenuChar('z', MF_POPUP, &plain), 0);
}

TEST_F(BCMenuItemsTest, ResyncRecordsKeepsMatchingRecordsAndDropsTheRest)
{
    BCMenu menu;
    FillFive(menu);
    BCMenuData *b = menu.m_ItemRecords[1];
    // Going through CMenu leaves A's record in place while its item is gone.
    menu.CMenu::RemoveMenu(0, MF_BYPOSITION);         // "A" leaves behind the records' back
    menu.CMenu::AppendMenu(MF_SEPARATOR, 0, nullptr); // a separator arrives
    menu.CMenu::AppendMenu(MF_STRING, 9, "New");
    // Records are matched against the current items: A's record is dropped, B's is kept as the
    // same object, new ones are made for the separator and "New", and every item becomes
    // owner-drawn with its record as item data.
    menu.ResyncRecords();
    ASSERT_EQ(menu.m_ItemRecords.GetSize(), 6);
    EXPECT_EQ(menu.m_ItemRecords[0], b);
    EXPECT_EQ(RecordTexts(menu), (std::vector<CString>{"B", "C", "D", "E", "", "New"}));
    EXPECT_EQ(menu.m_ItemRecords[4]->m_nItemCommand, 0u);
    for (UINT i = 0; i < 6; ++i) {
        EXPECT_NE(menu.GetMenuState(i, MF_BYPOSITION) & MF_OWNERDRAW, 0u);
        EXPECT_EQ(ItemData(menu, i), UINT_PTR(menu.m_ItemRecords[i]));
    }
}

} // namespace
