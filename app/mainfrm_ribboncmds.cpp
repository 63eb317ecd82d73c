// The ribbon's playlist commands, the home category's skip, offset and talk-information buttons,
// the status bar's sliders and panes, and the frame commands that no element sends.

#include "app/mainfrm.h"
#include "app/quillmerereader.h"
#include "resources/resource.h"

namespace {

// Each earlier or later click moves the stored offset by this many milliseconds: three later
// clicks from 0 give 600, and the ribbon edit then shows "-600".
constexpr int kOffsetStepMs = 200;
// These ids match the blocks of the frame's OnTimer. 6000 rewrites the subtitle files for the new
// offset, 700 polls the search box, and 2000 is the go-to-line delay.
constexpr UINT_PTR kOffsetTimer = 6000;
constexpr UINT_PTR kSearchTimer = 700;
constexpr UINT_PTR kGotoLineTimer = 2000;
// The progress slider is enabled only for media longer than this. A 8000 ms clip is not seekable,
// but a 12000 ms one is.
constexpr LONGLONG kSeekableLengthMs = 10000;

// A flag text is on when it holds two or more bytes; toggling turns it off or to "true".
void ToggleFlag(CString &strFlag)
{
    // "true" has four bytes. An empty or one-byte text counts as off, so toggling it sets "true".
    if (strFlag.GetLength() >= 2)
        strFlag.Empty();
    else
        strFlag = "true";
}

bool IsPlaying()
{
    return theApp.m_strPlayerState == "OnPlay";
}

struct ListChoice
{
    UINT nID;
    const char *pszValue;
};

constexpr ListChoice kCategories[] = {
    {ID_PLAYLIST_ALL, ""},     {ID_PLAYLIST_TECHNOLOGY, "1"}, {ID_PLAYLIST_ENTER, "2"},
    {ID_PLAYLIST_DESIGN, "3"}, {ID_PALYLIST_SCIENCE, "4"},    {ID_PLAYLIST_BUSINESS, "5"},
    {ID_PALYLIST_ISSUES, "6"}, {ID_PALYLIST_OTHER, "99"},
};
constexpr ListChoice kSortKeys[] = {
    {ID_PLAYLIST_SORTID, "id"},
    {ID_PLAYLIST_SORTSPEAKER, "speaker"},
    {ID_PLAYLIST_SORTTITLE, "title"},
    {ID_PLAYLIST_SORTVEDIONAME, "vedioname"},
    {ID_PLAYLIST_SORTDURATION, "duration"},
    {ID_PLAYLIST_SORTWORDFRQ, "wordfrq"},
};
constexpr ListChoice kMediaFilters[] = {
    {ID_PLAYLISTTH, "Both"}, {ID_PLAYLIST_SCRIPT, "Script"}, {ID_PLAYLIST_VEDIO, "Vedio"}};
constexpr ListChoice kLanguages[] = {{ID_PLAYLISTENG, "eng"}, {ID_PLAYLISTCHN, "chn"}};

// Returns the value of the first entry whose id matches, or nullptr when the id is in none of the
// entries.
template <size_t N> const char *ValueOf(const ListChoice (&choices)[N], UINT nID)
{
    for (const ListChoice &choice : choices)
        if (choice.nID == nID)
            return choice.pszValue;
    return nullptr;
}

} // namespace

void CMainFrame::ShowPlaylistCount()
{
    m_wndPlaylistPane.SetWindowText(theApp.m_strPlaylistCountText);
}

void CMainFrame::OnPlaylistCategory(UINT nID)
{
    // Only the category changes here and the current sort key is kept. The count text is refreshed
    // before the layout is recalculated.
    m_wndPlaylistPane.LoadPlaylist(ValueOf(kCategories, nID), theApp.m_strPlaylistSortKey);
    ShowPlaylistCount();
    Relayout();
}

void CMainFrame::OnUpdatePlaylistCategory(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(theApp.m_strPlaylistCategory == ValueOf(kCategories, pCmdUI->m_nID));
}

void CMainFrame::OnPlaylistSortKey(UINT nID)
{
    // The category is kept and only the sort key changes.
    m_wndPlaylistPane.LoadPlaylist(theApp.m_strPlaylistCategory, ValueOf(kSortKeys, nID));
    Relayout();
}

void CMainFrame::OnUpdatePlaylistSortKey(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(theApp.m_strPlaylistSortKey == ValueOf(kSortKeys, pCmdUI->m_nID));
}

// "Both" starts a new local play list; "Vedio" keeps the layout as it is.
void CMainFrame::OnPlaylistMediaFilter(UINT nID)
{
    // The local play list is emptied before the reload, so the list is rebuilt from nothing.
    if (nID == ID_PLAYLISTTH)
        theApp.m_arrLocalPlaylist.RemoveAll();
    // The filter is stored in the application object before the reload, which passes only category
    // and sort key.
    theApp.m_strMediaFilter = ValueOf(kMediaFilters, nID);
    m_wndPlaylistPane.LoadPlaylist(theApp.m_strPlaylistCategory, theApp.m_strPlaylistSortKey);
    ShowPlaylistCount();
    if (nID != ID_PLAYLIST_VEDIO)
        Relayout();
}

void CMainFrame::OnUpdatePlaylistMediaFilter(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(theApp.m_strMediaFilter == ValueOf(kMediaFilters, pCmdUI->m_nID));
}

void CMainFrame::OnPlaylistLanguage(UINT nID)
{
    theApp.m_strPlaylistLang = ValueOf(kLanguages, nID);
    m_wndPlaylistPane.LoadPlaylist(theApp.m_strPlaylistCategory, theApp.m_strPlaylistSortKey);
    Relayout();
}

void CMainFrame::OnUpdatePlaylistLanguage(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(theApp.m_strPlaylistLang == ValueOf(kLanguages, pCmdUI->m_nID));
}

void CMainFrame::OnFamousFilter()
{
    ToggleFlag(theApp.m_strFamousOnly);
    // The famous-talk ids are reloaded only when the flag has just turned on. Turning it off just
    // reloads the list.
    if (!theApp.m_strFamousOnly.IsEmpty())
        m_wndPlaylistPane.LoadFamousIds();
    m_wndPlaylistPane.LoadPlaylist(theApp.m_strPlaylistCategory, theApp.m_strPlaylistSortKey);
    Relayout();
}

void CMainFrame::OnRebuildWordFrequency()
{
    // The rebuild runs only when the user confirms with OK. Cancel leaves the word frequencies as
    // they are.
    if (AfxMessageBox("大约要耗时4个小时，\n您确定要重新生成吗？", MB_OKCANCEL) == IDOK)
        m_wndPlaylistPane.RebuildWordFrequency();
}

void CMainFrame::OnUpdateFamousFilter(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(theApp.m_strFamousOnly.GetLength() >= 2);
}

void CMainFrame::OnShowTalkInfo()
{
    ToggleFlag(theApp.m_strShowTalkInfo);
}

void CMainFrame::OnUpdateShowTalkInfo(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(!theApp.m_strShowTalkInfo.IsEmpty());
}

// The search box appears beside the pointer; timer 700 watches what is typed into it.
void CMainFrame::OnPlaylistSearch()
{
    // The box is shown and focused first, then moved next to the pointer. The timer ticks every
    // second, and PollSearchBox hides the box after ten ticks with no new text.
    m_dlgSearch.ShowWindow(SW_SHOWNORMAL);
    m_dlgSearch.m_editSearch.SetFocus();
    CPoint point;
    GetCursorPos(&point);
    m_dlgSearch.MoveWindow(point.x + 30, point.y - 20, 200, 30, TRUE);
    SetTimer(kSearchTimer, 1000, nullptr);
    Relayout();
}

void CMainFrame::OnSkipBlank()
{
    ToggleFlag(theApp.m_strSkipBlank);
}

void CMainFrame::OnUpdateSkipBlank(CCmdUI *pCmdUI)
{
    // Skipping blanks needs local media and a loaded subtitle database. With network media the
    // button stays disabled.
    pCmdUI->Enable(theApp.m_strNetMedia.IsEmpty() && theApp.m_bHasScript != 0);
    pCmdUI->SetCheck(theApp.m_strSkipBlank == "true");
}

// The ribbon edit shows by how much the subtitles run ahead.
void CMainFrame::SetSubtitleOffset(int nOffsetMs)
{
    theApp.m_nSubtitleOffset = nOffsetMs;
    // The stored offset and the shown text have opposite signs. A stored 400 shows "-400".
    theApp.m_strSubtitleOffsetText.Format("%d", -nOffsetMs);
    if (CMFCRibbonEdit *pEdit = SubtitleOffsetEdit())
        pEdit->SetEditText(theApp.m_strSubtitleOffsetText);
}

CMFCRibbonEdit *CMainFrame::SubtitleOffsetEdit() const
{
    // This is null when there is no ribbon bar or the element with that id is not an edit. Callers
    // test it before use.
    return m_pRibbonBar
               ? DYNAMIC_DOWNCAST(CMFCRibbonEdit, m_pRibbonBar->FindByID(ID_SCRIPT_DIFF_NEW, TRUE))
               : nullptr;
}

// Timer 6000 rewrites the subtitle files once, a second after the last of a run of steps.
void CMainFrame::StepSubtitleOffset(int nStepMs)
{
    SetSubtitleOffset(theApp.m_nSubtitleOffset + nStepMs);
    // Without the ribbon edit no timer is set, so the files are not rewritten. Otherwise each step
    // within a second restarts the timer, and one rewrite follows the last step.
    if (!SubtitleOffsetEdit())
        return;
    KillTimer(kOffsetTimer);
    SetTimer(kOffsetTimer, 1000, nullptr);
}

void CMainFrame::OnSubtitleEarlier()
{
    StepSubtitleOffset(-kOffsetStepMs);
}

void CMainFrame::OnSubtitleLater()
{
    StepSubtitleOffset(kOffsetStepMs);
}

void CMainFrame::OnSubtitleOffsetReset()
{
    // Only the stored value is cleared. The edit text and the subtitle files change at the next
    // SetSubtitleOffset or offset timer.
    theApp.m_nSubtitleOffset = 0;
}

void CMainFrame::OnUpdateWhilePlaying(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(IsPlaying());
}

void CMainFrame::OnProgressSlider()
{
    SeekFromProgressSlider();
}

void CMainFrame::OnUpdateProgressSlider(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(IsPlaying() && theApp.m_strActiveViewClass == "CQuillmereReaderView"
                   && theApp.m_nMediaLength > kSeekableLengthMs);
}

// The slider sets the volume of both players; moving it back to its own position is harmless.
void CMainFrame::OnVolumeSlider()
{
    if (!m_pVolumeSlider)
        return;
    // ApplyVolume sets both players and writes the same position back to this slider.
    theApp.m_nVolume = m_pVolumeSlider->GetPos();
    ApplyVolume();
}

// The downloader starts hidden when it is not running and shows its window on the command.
void CMainFrame::ShowDownloaderWindow()
{
    QueueDownloaderCommand("ShowDorvSoftDownloader: ");
}

void CMainFrame::OnUpdateAlwaysEnabled(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CMainFrame::OnGotoLine()
{
    CString strLine;
    // A missing ribbon or edit leaves the text empty, so the command does nothing.
    if (auto *pEdit = m_pRibbonBar ? DYNAMIC_DOWNCAST(CMFCRibbonEdit,
                                                      m_pRibbonBar->FindByID(ID_GOTO_LINE, TRUE))
                                   : nullptr)
        strLine = pEdit->GetEditText();
    strLine.Trim();
    if (strLine.IsEmpty())
        return;
    // atoi gives 0 for text that is not a number, which falls into the range error. With 120
    // lines, "150" reports the range with maxline replaced by 120.
    const int nLine = atoi(strLine);
    if (nLine < 1 || nLine > theApp.m_nLineCount || nLine > MAX_SENTENCE_COUNT) {
        CString strText = "行数范围[1,maxline]";
        CString strCount;
        strCount.Format("%d", theApp.m_nLineCount);
        strText.Replace("maxline", strCount);
        theApp.PostStatusMessage(strText, "error", 5000);
        return;
    }
    // The one-based line becomes a zero-based index into the sentence table.
    m_nGotoLineTime = theApp.m_SentenceTable[nLine - 1].starttime;
    SetTimer(kGotoLineTimer, 1000, nullptr);
}

void CMainFrame::OnUpdateGotoLine(CCmdUI *pCmdUI)
{
    // Going to a line needs at least two lines, a playback that has started (two or more bytes)
    // and an active reading view.
    pCmdUI->Enable(theApp.m_nLineCount >= 2 && theApp.m_strPlaybackStarted.GetLength() >= 2
                   && ActiveReaderView() != nullptr);
}

void CMainFrame::OnReplayFromCurrent()
{
    // The current player time is saved first, so playback restarts from where it is now.
    theApp.m_nSavedPlayTime = int(MainPlayer().GetTime());
    PlayFromSavedTime();
}

void CMainFrame::OnUpdateReplayFromCurrent(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(m_wndPlayerPane.IsVisible());
}

void CMainFrame::OnHideAllPanes()
{
    m_wndWordPane.ShowPane(FALSE, FALSE, FALSE);
    m_wndPlayerPane.ShowPane(FALSE, FALSE, FALSE);
    m_wndPlaylistPane.ShowPane(FALSE, FALSE, FALSE);
}

void CMainFrame::OnUpdateBilingualView(CCmdUI *pCmdUI)
{
    // The bilingual view command is always shown disabled.
    pCmdUI->Enable(FALSE);
}
