// The frame's routines that nothing calls: the talk tree's local part made anew, the tree's next
// media file played, the browse panel and the document colours, on a started program.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "tests/app/startedprogram.h"
#include "tests/support/playerstates.h"
#include "tests/support/wait.h"
#include "tools/fixtures.h"

namespace {

class FrameTreeRoutines : public StartedProgram
{
protected:
    // Writes the small program folder at the folder's root before the program starts.
    void SetUp() override
    {
        PrepareStart();
        sampledata::WriteSmallProgramFolder(folder.file(""));
        ASSERT_NO_FATAL_FAILURE(StartProgram());
    }
    CLocalViewTree &tree() { return frame->m_wndPlaylistPane.m_wndTalkTree; }
    // Collects item texts in tree order: the children of hParent, or the top level when hParent is
    // null.
    std::vector<std::string> Children(HTREEITEM hParent)
    {
        std::vector<std::string> texts;
        for (HTREEITEM h = hParent ? tree().GetChildItem(hParent) : tree().GetRootItem(); h;
             h = tree().GetNextSiblingItem(h))
            texts.push_back(tree().GetItemText(h).GetString());
        return texts;
    }
    // Returns the first top-level item with exactly this text, or nullptr when none matches.
    HTREEITEM TopLevel(const char *text)
    {
        for (HTREEITEM h = tree().GetRootItem(); h; h = tree().GetNextSiblingItem(h))
            if (tree().GetItemText(h) == text)
                return h;
        return nullptr;
    }
};

TEST_F(FrameTreeRoutines, RebuiltTreeListsExistingHistoryNewestFirstAndEveryFolder)
{
    // gone.mp3 is written and then removed, so its history entry points at a missing file.
    for (const char *name : {"Music/a.mp3", "Music/gone.mp3", "Talks/b.mp4", "Talks/c.mp3",
                             "Talks/note.txt", "Shows/ep1.mp4"})
        sampledata::WriteFile(folder.file(name), "x");
    std::filesystem::remove(folder.file("Music/gone.mp3"));
    // History is stored as c, gone, a; the rebuilt branch lists a then c, newest first and without
    // the missing file.
    theApp.KeyValuePut(theApp.m_strPlayHistoryTable, "c.mp3", ProgramPath("Talks\\c.mp3"), "", "",
                       "", "");
    theApp.KeyValuePut(theApp.m_strPlayHistoryTable, "gone.mp3", ProgramPath("Music\\gone.mp3"), "",
                       "", "", "");
    theApp.KeyValuePut(theApp.m_strPlayHistoryTable, "a.mp3", ProgramPath("Music\\a.mp3"), "", "",
                       "", "");
    theApp.KeyValuePut(theApp.m_strLocalFolderTable, "Talks", ProgramPath("Talks"), "", "", "", "");
    theApp.KeyValuePut(theApp.m_strLocalFolderTable, "Shows", ProgramPath("Shows"), "", "", "", "");
    // d.mp3 in the download folder must appear under the "Playlist" top-level item.
    sampledata::WriteFile(folder.file("Playlist/d.mp3"), "x");
    // A stale item shows that the rebuild clears the tree before filling it.
    tree().InsertItem("stale", 0, 0);

    frame->RebuildLocalTree();
    EXPECT_EQ(Children(nullptr),
              (std::vector<std::string>{"当前播放列表", "播放历史", "Playlist", "Talks", "Shows"}));
    const HTREEITEM history = TopLevel("播放历史");
    EXPECT_EQ(Children(history), (std::vector<std::string>{"a.mp3", "c.mp3"}));
    int nImage = -1, nSelected = -1;
    tree().GetItemImage(tree().GetChildItem(history), nImage, nSelected);
    // Image index 4 marks an audio file in the history branch.
    EXPECT_EQ(nImage, 2 + 2) << "an audio file";
    const std::vector<std::string> talks = Children(TopLevel("Talks"));
    EXPECT_EQ(std::count(talks.begin(), talks.end(), "b.mp4"), 1);
    // Only media files are listed under a folder; note.txt is left out.
    EXPECT_EQ(std::count(talks.begin(), talks.end(), "note.txt"), 0);
    const std::vector<std::string> downloads = Children(TopLevel("Playlist"));
    EXPECT_EQ(std::count(downloads.begin(), downloads.end(), "d.mp3"), 1);
    EXPECT_EQ(theApp.GetLocalFolderPath("Playlist"), theApp.m_strDownloadDir)
        << "the download folder is stored as a local folder";

    // A second rebuild still gives five top-level items, so the download folder is not added
    // twice.
    frame->RebuildLocalTree();
    EXPECT_EQ(Children(nullptr).size(), 5u) << "the download folder is listed once";
}

TEST_F(FrameTreeRoutines, NextTreeItemPlaysTheNextMediaFileAndStopsAfterTheLast)
{
    sampledata::WriteToneWav(folder.file("Music/one.mp3"), 20000, 8000);
    sampledata::WriteToneWav(folder.file("Music/two.mp3"), 20000, 8000);
    // The tree is replaced by a hand-made list: two media items with image 4 and a text file after
    // them.
    tree().DeleteAllItems();
    const HTREEITEM list = tree().InsertItem("当前播放列表", 0, 0);
    tree().InsertItem("one.mp3", 4, 4, list);
    tree().InsertItem("two.mp3", 4, 4, list);
    tree().InsertItem("notes.txt", 0, 0, list);
    // The current path and the playing mark make one.mp3 the item the next one is counted from.
    theApp.m_strCurMediaPath = ProgramPath("Music\\one.mp3");
    frame->MarkPlayingItem("one.mp3");

    frame->PlayNextTreeItem();
    EXPECT_EQ(theApp.m_strCurMediaPath, ProgramPath("Music\\two.mp3"));
    EXPECT_EQ(theApp.m_strCurMediaName, "two.mp3");
    EXPECT_EQ(theApp.m_strPlayerState, "OnPlay");
    // Timer 200 is running after the switch.
    EXPECT_TRUE(Running(200));
    EXPECT_EQ(frame->GetActiveView()->GetDocument()->GetTitle(), "two.mp3");
    EXPECT_TRUE(WaitFor([&] { return frame->MainPlayer().GetState() == kPlaying; }));
    EXPECT_EQ(tree().GetItemText(frame->m_hPlayingItem), "two.mp3");

    // After the last media file comes a file that is no media: nothing changes.
    frame->PlayNextTreeItem();
    EXPECT_EQ(theApp.m_strCurMediaPath, ProgramPath("Music\\two.mp3"));
    // With the text file removed, two.mp3 is the last item and a further call again leaves
    // everything as it was.
    tree().DeleteItem(tree().GetNextSiblingItem(frame->m_hPlayingItem));
    frame->PlayNextTreeItem();
    EXPECT_EQ(theApp.m_strCurMediaName, "two.mp3") << "nothing after the last item";
}

TEST_F(FrameTreeRoutines, BrowsePanelHoldsTheAddressHistoryAndTheSitesAndColoursAreNamed)
{
    // The address history file holds two addresses separated by CRLF, and the combo box lists them
    // in that order.
    sampledata::WriteFile(folder.file("AppData/IEAdressData/IEAdress.data"),
                          "http://a.example/\r\nhttp://b.example/\r\n");
    CMFCRibbonCategory *pCategory = frame->m_wndRibbonBar.GetCategory(0);
    // The panel count before the call is kept, since the new panel is appended after the existing
    // ones.
    const int nPanels = pCategory->GetPanelCount();
    frame->CreateBrowsePanel(pCategory);
    ASSERT_EQ(pCategory->GetPanelCount(), nPanels + 1);
    CMFCRibbonPanel *pPanel = pCategory->GetPanel(nPanels);
    EXPECT_EQ(pPanel->GetName(), "浏览控制");
    // Four elements: the address combo box and three site buttons.
    ASSERT_EQ(pPanel->GetCount(), 4);
    auto *pBox = DYNAMIC_DOWNCAST(CMFCRibbonComboBox, pPanel->GetElement(0));
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->GetID(), 32834u);
    ASSERT_EQ(pBox->GetCount(), 2);
    EXPECT_STREQ(pBox->GetItem(1), "http://b.example/");
    const std::pair<UINT, const char *> sites[] = {
        {32799, "Google"}, {32800, "Microsoft"}, {32801, "Baidu"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pPanel->GetElement(i + 1)->GetID(), sites[i].first);
        EXPECT_EQ(pPanel->GetElement(i + 1)->GetText(), sites[i].second);
    }

    // The main and standard lists hold 10 colours each, the additional list 50, and every document
    // colour has a name.
    EXPECT_EQ(frame->m_lstMainColors.GetCount(), 10);
    EXPECT_EQ(frame->m_lstAdditionalColors.GetCount(), 50);
    EXPECT_EQ(frame->m_lstStandardColors.GetCount(), 10);
    POSITION pos = frame->m_lstStandardColors.GetHeadPosition();
    EXPECT_EQ(CMFCRibbonColorButton::GetColorName(frame->m_lstStandardColors.GetNext(pos)), "深红");
    // Both colour buttons carry the same 50 document colours and the same labels.
    for (UINT nID : {32787u, 32788u}) {
        auto *pButton =
            DYNAMIC_DOWNCAST(CMFCRibbonColorButton, frame->m_wndRibbonBar.FindByID(nID, FALSE));
        ASSERT_NE(pButton, nullptr);
        EXPECT_EQ(pButton->GetDocumentColorsLabel(), "附加颜色");
        EXPECT_EQ(pButton->GetDocumentColors().size(), 50u);
        for (COLORREF color : pButton->GetDocumentColors())
            EXPECT_FALSE(CMFCRibbonColorButton::GetColorName(color).IsEmpty());
        EXPECT_EQ(pButton->GetOtherButtonLabel(), "&更多...");
        EXPECT_EQ(pButton->GetOtherButtonToolTip(), "更多颜色");
    }
}

} // namespace
