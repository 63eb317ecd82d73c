// The player window's context menu, its buttons and menu commands, and the states its menu
// items show.

#include <algorithm>

#include "app/quillmerereader.h"
#include "playback/playerdlg.h"
#include "playback/quillmerereaderview.h"

namespace {

// Positions in the context menu and its "字幕" popup.
constexpr int kSubtitlePopup = 2;
// kEmbeddedPopup and kGeneratedPopup index the subtitle popup, while kAudioPopup indexes the top
// popup, so sharing the value 3 is no clash.
constexpr int kEmbeddedPopup = 3;
constexpr int kGeneratedPopup = 4;
constexpr int kAudioPopup = 3;

// There is one command id per listed track; tracks beyond these counts are left out of the menu.
constexpr int kMaxSubtitleItems = ID_SUBTITLE_TRACK_LAST - ID_SUBTITLE_TRACK_FIRST + 1;
constexpr int kMaxAudioItems = ID_AUDIO_TRACK_LAST - ID_AUDIO_TRACK_FIRST + 1;
constexpr int kMaxVolume = 200;
constexpr int kVolumeStep = 10;

// One row of the style part of the generated popup: its menu text, and the value stored in theApp
// when chosen and compared when checking.
struct StyleItem
{
    const char *text;
    const char *value; // colour name or point size
};

// In id order from ID_SUBTITLE_COLOR_FIRST: ten colours, then five sizes.
constexpr StyleItem kStyleItems[] = {
    {"[字幕颜色]白色", "White"},        {"[字幕颜色]淡灰色", "WeakGray"},
    {"[字幕颜色]淡黄色", "WeakYellow"}, {"[字幕颜色]黄色", "Yellow"},
    {"[字幕颜色]金黄色", "GoldYellow"}, {"[字幕颜色]青色", "QingSe"},
    {"[字幕颜色]绿色", "Green"},        {"[字幕颜色]深绿色", "HighGreen"},
    {"[字幕颜色]淡紫色", "WeakZhiSe"},  {"[字幕颜色]粉红色", "Pink"},
    {"[字幕字体大小]12号", "12"},       {"[字幕字体大小]14号", "14"},
    {"[字幕字体大小]16号", "16"},       {"[字幕字体大小]18号", "18"},
    {"[字幕字体大小]20号", "20"},
};
// Keeps the table in step with the id range: an id added without a row, or a row without an id,
// stops the build.
static_assert(std::size(kStyleItems) == ID_SUBTITLE_SIZE_LAST - ID_SUBTITLE_COLOR_FIRST + 1);

// Replaces a popup's placeholder with one item per "name::id" entry (UTF-8), at most nMax.
void FillTrackItems(CMenu *pPopup, const CStringArray &arrTracks, UINT nFirstID, int nMax)
{
    // Position 0 holds the resource's placeholder item. It is removed even when no tracks are
    // listed, which leaves the popup empty.
    pPopup->DeleteMenu(0, MF_BYPOSITION);
    const int nCount = std::min(int(arrTracks.GetSize()), nMax);
    for (int i = 0; i < nCount; ++i) {
        // The text is converted before the split, so the search for "::" runs on the ANSI text.
        // "English::2" shows as "English", and text without "::" is shown whole.
        CString strName = theApp.Utf8ToAnsi(arrTracks[i]);
        const int nSep = strName.Find("::");
        if (nSep >= 0)
            strName = strName.Left(nSep);
        // Item i gets nFirstID + i, so the command and update handlers recover the track index by
        // subtracting nFirstID.
        pPopup->AppendMenu(MF_STRING, nFirstID + UINT(i), strName);
    }
}

void FillGeneratedItems(CMenu *pPopup)
{
    // Removes the placeholder as FillTrackItems does, then adds the three display choices, the two
    // orders and the style items.
    pPopup->DeleteMenu(0, MF_BYPOSITION);
    pPopup->AppendMenu(MF_STRING, ID_SUBTITLE_BOTH, "[字幕显示]中英双语字幕");
    pPopup->AppendMenu(MF_STRING, ID_SUBTITLE_ENG, "[字幕显示]英文字幕");
    pPopup->AppendMenu(MF_STRING, ID_SUBTITLE_CHN, "[字幕显示]中文字幕");
    pPopup->AppendMenu(MF_SEPARATOR);
    pPopup->AppendMenu(MF_STRING, ID_SUBTITLE_ORDER_CHNENG, "[字幕顺序]中上英下");
    pPopup->AppendMenu(MF_STRING, ID_SUBTITLE_ORDER_ENGCHN, "[字幕顺序]英上中下");
    pPopup->AppendMenu(MF_SEPARATOR);
    pPopup->AppendMenu(MF_SEPARATOR);
    for (UINT i = 0; i < std::size(kStyleItems); ++i) {
        const UINT nID = ID_SUBTITLE_COLOR_FIRST + i;
        // A separator, added just before the first size id, splits the ten colours from the five
        // sizes.
        if (nID == ID_SUBTITLE_SIZE_FIRST)
            pPopup->AppendMenu(MF_SEPARATOR);
        pPopup->AppendMenu(MF_STRING, nID, kStyleItems[i].text);
    }
}

bool HasMediaPath()
{
    // A path of fewer than two characters counts as no media; OnUpdateLoadSubtitle tests the same
    // length its own way.
    return theApp.m_strCurMediaPath.GetLength() >= 2;
}

// A network file counts once enough of it has arrived.
bool MediaReady()
{
    // An empty m_strNetMedia means local media, which always counts as ready.
    return theApp.m_bNetFileReady || theApp.m_strNetMedia.IsEmpty();
}

bool PlayerStateIs(const char *pszState)
{
    return theApp.m_strPlayerState == pszState;
}

// Maps the four mark ids to theApp's fields. Any other id gives null, which OnSetMark ignores and
// OnUpdateSetMark shows as unchecked.
LONGLONG *markOf(UINT nID)
{
    switch (nID) {
    case ID_PLAYER_MARK1_A:
        return &theApp.m_nMark1A;
    case ID_PLAYER_MARK1_B:
        return &theApp.m_nMark1B;
    case ID_PLAYER_MARK2_A:
        return &theApp.m_nMark2A;
    case ID_PLAYER_MARK2_B:
        return &theApp.m_nMark2B;
    default:
        return nullptr;
    }
}

} // namespace

// Menu ---------------------------------------------------------------------------------------

void CPlayerDlg::ShowContextMenu()
{
    CMenu menu;
    // If the resource fails to load, no menu is shown.
    if (!menu.LoadMenu(IDR_PLAYER_POPUP))
        return;
    CMenu *pPopup = menu.GetSubMenu(0);
    CMenu *pSubtitles = pPopup ? pPopup->GetSubMenu(kSubtitlePopup) : nullptr;
    CMenu *pEmbedded = pSubtitles ? pSubtitles->GetSubMenu(kEmbeddedPopup) : nullptr;
    CMenu *pGenerated = pSubtitles ? pSubtitles->GetSubMenu(kGeneratedPopup) : nullptr;
    CMenu *pAudio = pPopup ? pPopup->GetSubMenu(kAudioPopup) : nullptr;
    // If any of the three popups is missing at its expected position, no menu appears at all.
    if (!pEmbedded || !pGenerated || !pAudio)
        return;

    FillTrackItems(pEmbedded, theApp.m_arrSubtitleTracks, ID_SUBTITLE_TRACK_FIRST,
                   kMaxSubtitleItems);
    // Generated commands appear only when the current database is not the blank one and its file
    // exists; otherwise the popup keeps its placeholder. Close releases the search that FindFile
    // opened.
    if (theApp.m_strCurScriptPath != theApp.m_strBlankScriptPath
        && m_findFile.FindFile(theApp.m_strCurScriptPath)) {
        m_findFile.Close();
        FillGeneratedItems(pGenerated);
    }
    FillTrackItems(pAudio, theApp.m_arrAudioTracks, ID_AUDIO_TRACK_FIRST, kMaxAudioItems);
    // This dialog owns the menu, so the chosen commands and OnInitMenuPopup come to it. m_ptCursor
    // gives the position.
    pPopup->TrackPopupMenu(TPM_LEFTALIGN, m_ptCursor.x, m_ptCursor.y, this);
}

// A dialog gets no update pass from a frame: it runs the items' update handlers itself.
void CPlayerDlg::OnInitMenuPopup(CMenu *pPopupMenu, UINT, BOOL)
{
    AfxUpdateMenuCmdUI(this, pPopupMenu);
}

// Subtitles ----------------------------------------------------------------------------------

void CPlayerDlg::OnSubtitleTrack(UINT nID)
{
    // The track index is the item's offset from ID_SUBTITLE_TRACK_FIRST. It is stored as the
    // subtitle state, which OnUpdateSubtitleTrack compares with each item.
    const int nTrack = int(nID - ID_SUBTITLE_TRACK_FIRST);
    m_player.SetSubtitle(nTrack);
    theApp.m_nSubtitleState = nTrack;
}

void CPlayerDlg::OnSubtitleOrderChineseFirst()
{
    theApp.m_strSubtitleOrder = "chneng";
    RegenerateSubtitles();
}

void CPlayerDlg::OnSubtitleOrderEnglishFirst()
{
    theApp.m_strSubtitleOrder = "engchn";
    RegenerateSubtitles();
}

void CPlayerDlg::OnSubtitleStyle(UINT nID)
{
    // nIndex is unsigned, so an id below ID_SUBTITLE_COLOR_FIRST wraps to a large value and is
    // rejected along with ids past the end.
    const UINT nIndex = nID - ID_SUBTITLE_COLOR_FIRST;
    if (nIndex >= std::size(kStyleItems))
        return;
    // Ids before ID_SUBTITLE_SIZE_FIRST are colours and the rest are sizes. For example, the
    // fourth id sets the colour to "Yellow".
    if (nID < ID_SUBTITLE_SIZE_FIRST)
        theApp.m_strSubtitleColor = kStyleItems[nIndex].value;
    else
        theApp.m_strSubtitleFontSize = kStyleItems[nIndex].value;
    RegenerateSubtitles();
}

void CPlayerDlg::RegenerateSubtitles()
{
    // The files are rewritten from the current database whatever the state. The player is told
    // again only while a generated file is showing, so an embedded track or closed subtitles stay
    // as they are.
    theApp.WriteAssFiles(CString(theApp.m_strCurScriptPath));
    const int nState = theApp.m_nSubtitleState;
    if (nState == SUBTITLE_STATE_ASS_BOTH || nState == SUBTITLE_STATE_ASS_ENG
        || nState == SUBTITLE_STATE_ASS_CHN)
        m_player.SetSubtitleFile(theApp.FilePathToUtf8(theApp.GeneratedAssPath(nState)));
}

void CPlayerDlg::OnAudioTrack(UINT nID)
{
    const int nTrack = int(nID - ID_AUDIO_TRACK_FIRST);
    theApp.m_nAudioTrack = nTrack;
    m_player.SetAudioTrack(nTrack);
}

void CPlayerDlg::OnLoadSubtitle()
{
    CFileDialog dialog(TRUE, "字幕文件", nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                       "字幕( *.script;*.srt;*.ass;*.smi;*.ssa;*.idx; ) | "
                       "*.script;*.srt;*.ass;*.smi;*.ssa;*.idx; ) ||",
                       this);
    CString strFolder = theApp.m_strDownloadDir;
    // The dialog opens in the current media's folder when that file exists, and in the download
    // folder otherwise. For example, "C:\v\a.mp4" gives slash position 4 and folder "C:\v".
    if (m_findFile.FindFile(theApp.m_strCurMediaPath)) {
        m_findFile.Close();
        m_nSlashPos = theApp.m_strCurMediaPath.ReverseFind('\\');
        strFolder = theApp.m_strCurMediaPath.Left(m_nSlashPos);
    }
    dialog.m_ofn.lpstrInitialDir = strFolder;
    if (dialog.DoModal() != IDOK)
        return;

    const CString strPath = dialog.GetPathName();
    // Any path without ".script" (the search is case-sensitive) goes straight to the player. The
    // state then becomes the number of entries in theApp.m_arrSubtitleTracks after the listing.
    if (strPath.Find(".script") < 0) {
        m_player.SetSubtitleFile(theApp.FilePathToUtf8(strPath));
        m_player.ListSubtitleTracks();
        theApp.m_nSubtitleState = int(theApp.m_arrSubtitleTracks.GetSize());
        return;
    }
    // The generated files are written from the loaded model: the chosen talk is loaded first,
    // so that they, the reading view and the current database all belong to it.
    LoadScriptIntoReader(strPath);
    theApp.WriteAssFiles(CString(theApp.m_strCurScriptPath));
    m_player.SetSubtitleFile(theApp.FilePathToUtf8(theApp.m_strAssBothPath));
    theApp.m_nSubtitleState = SUBTITLE_STATE_ASS_BOTH;
}

void CPlayerDlg::LoadScriptIntoReader(const CString &strScriptPath)
{
    // The path is recorded even when no reading view is found; m_bHasScript is set only once the
    // view has loaded the subtitles and started tracking.
    theApp.m_strCurScriptPath = strScriptPath;
    // Either cast gives null when the main window is not a frame or its active view is another
    // kind, and the view steps are then skipped.
    auto *pFrame = dynamic_cast<CFrameWnd *>(AfxGetMainWnd());
    auto *pView = pFrame ? dynamic_cast<CQuillmereReaderView *>(pFrame->GetActiveView()) : nullptr;
    if (!pView)
        return;
    pView->LoadSubtitleForMedia();
    pView->StartSentenceTracking(strScriptPath);
    theApp.m_bHasScript = 1;
}

// Playback -----------------------------------------------------------------------------------

void CPlayerDlg::OnPlayPause()
{
    // The icons are swapped as soon as the command is posted, before the main window acts. In any
    // other state, such as "OnBuffering", nothing happens.
    if (PlayerStateIs("OnPlay")) {
        PostCommand("DorvSoftPlayerPause:");
        m_btnPlay.SetIcon(IDI_PLAYER_PLAY_AWAY, IDI_PLAYER_PLAY);
    } else if (PlayerStateIs("OnPause") || PlayerStateIs("OnStop")) {
        PostCommand("DorvSoftPlayerPlay:");
        m_btnPlay.SetIcon(IDI_PLAYER_PLAY, IDI_PLAYER_PLAY_AWAY);
    }
}

void CPlayerDlg::OnStop()
{
    // Nothing is posted when playback is already stopped.
    if (!PlayerStateIs("OnStop"))
        PostCommand("DorvSoftPlayerStop:");
}

void CPlayerDlg::OnReset()
{
    // Reset needs a current media path of at least two characters.
    if (HasMediaPath())
        PostCommand("DorvSoftPlayerReset:");
}

void CPlayerDlg::OnSound()
{
    // Muting acts on the player directly, setting volume 0; unmuting restores theApp.m_nVolume.
    theApp.m_bMuted = !theApp.m_bMuted;
    if (theApp.m_bMuted) {
        m_btnSound.SetIcon(IDI_PLAYER_SOUND_AWAY, IDI_PLAYER_SOUND);
        m_player.SetVolume(0);
    } else {
        m_btnSound.SetIcon(IDI_PLAYER_SOUND, IDI_PLAYER_SOUND_AWAY);
        m_player.SetVolume(theApp.m_nVolume);
    }
}

// A volume that is no multiple of the step (the status bar's slider sets any) stops at the
// bounds rather than passing them.
void CPlayerDlg::OnVolumeUp()
{
    if (theApp.m_nVolume < kMaxVolume) {
        // For example, 195 goes to 200; at 200 nothing is posted.
        theApp.m_nVolume = std::min(theApp.m_nVolume + kVolumeStep, kMaxVolume);
        PostCommand("DorvSoftPlayerSetVolume:");
    }
}

void CPlayerDlg::OnVolumeDown()
{
    if (theApp.m_nVolume > 0) {
        // For example, 5 goes to 0 rather than -5; at 0 nothing is posted.
        theApp.m_nVolume = std::max(theApp.m_nVolume - kVolumeStep, 0);
        PostCommand("DorvSoftPlayerSetVolume:");
    }
}

void CPlayerDlg::OnOpenLocalMedia()
{
    CFileDialog dialog(TRUE, "媒体文件", nullptr,
                       OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR, "(*.*)|*.*||",
                       this);
    dialog.m_ofn.lpstrInitialDir = theApp.m_strDownloadDir;
    // Emptied before asking: cancelling leaves no play list.
    theApp.m_arrLocalPlaylist.RemoveAll();
    if (dialog.DoModal() == IDOK) {
        for (POSITION pos = dialog.GetStartPosition(); pos;) {
            const CString strPath = dialog.GetNextPathName(pos);
            // Only kinds 1 and 2 from GetMediaKind join the list; other files are dropped without
            // notice. m_nMediaKind keeps the kind of the last file chosen.
            m_nMediaKind = theApp.GetMediaKind(strPath);
            if (m_nMediaKind == 1 || m_nMediaKind == 2)
                theApp.m_arrLocalPlaylist.Add(strPath);
        }
    }
    // This runs even after a cancel, and the empty list then makes it do nothing.
    PlayLocalPlaylist();
}

// The main window plays the current media, which is the list's first entry.
void CPlayerDlg::PlayLocalPlaylist()
{
    if (theApp.m_arrLocalPlaylist.IsEmpty())
        return;
    // The index and path are set before posting, so they are in place when the main window handles
    // the two commands, which arrive in the order posted.
    theApp.m_nLocalPlaylistIndex = 0;
    theApp.m_strCurMediaPath = theApp.m_arrLocalPlaylist[0];
    PostCommand("DorvSoftPlayerPlayLocalFile:");
    PostCommand("SelectFirstPlayLocalPlaylistFile:");
}

void CPlayerDlg::OnOpenNetMedia()
{
    // Only records the request in theApp.m_strNetPlayCmd; nothing is posted here.
    theApp.m_strNetPlayCmd = "OnOpenNetmedia:";
}

void CPlayerDlg::OnPlayOrder(UINT nID)
{
    // The first order id stores 1, the next 2, and so on. OnUpdatePlayOrder checks each item with
    // the same mapping.
    theApp.m_nPlayOrder = int(nID - ID_PLAYER_ORDER_SEQUENTIAL) + 1;
}

void CPlayerDlg::OnMiniStyle()
{
    theApp.m_bMiniStyle = !theApp.m_bMiniStyle;
    if (theApp.m_bMiniStyle) {
        // Entering mini style clears the top-most flag before the main window is asked to switch.
        theApp.m_bTopMost = 0;
        PostCommand("DorvSoftPlayerSetMiniStytle:");
    } else {
        PostCommand("DorvSoftPlayerCancelMiniStytle:");
    }
}

void CPlayerDlg::OnOpenDownloader()
{
    PostCommand("OpenDownloaderWndFromPlayer:");
}

// Item states --------------------------------------------------------------------------------

void CPlayerDlg::OnUpdateSubtitleTrack(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(theApp.m_nSubtitleState == int(pCmdUI->m_nID - ID_SUBTITLE_TRACK_FIRST));
}

void CPlayerDlg::OnUpdateSubtitleBoth(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(theApp.m_nSubtitleState == SUBTITLE_STATE_ASS_BOTH);
}

void CPlayerDlg::OnUpdateSubtitleEng(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(theApp.m_nSubtitleState == SUBTITLE_STATE_ASS_ENG);
}

void CPlayerDlg::OnUpdateSubtitleChn(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(theApp.m_nSubtitleState == SUBTITLE_STATE_ASS_CHN);
}

void CPlayerDlg::OnUpdateCloseSubtitle(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(theApp.m_nSubtitleState == SUBTITLE_STATE_CLOSED);
}

void CPlayerDlg::OnUpdateSubtitleOrder(CCmdUI *pCmdUI)
{
    // The Chinese-first item is checked against "chneng", and any other order item against
    // "engchn".
    pCmdUI->SetCheck(theApp.m_strSubtitleOrder
                     == (pCmdUI->m_nID == ID_SUBTITLE_ORDER_CHNENG ? "chneng" : "engchn"));
}

void CPlayerDlg::OnUpdateSubtitleStyle(CCmdUI *pCmdUI)
{
    const UINT nIndex = pCmdUI->m_nID - ID_SUBTITLE_COLOR_FIRST;
    // The same unsigned range check as in OnSubtitleStyle; an id out of range keeps its check as
    // it is.
    if (nIndex >= std::size(kStyleItems))
        return;
    const CString &strMember = pCmdUI->m_nID < ID_SUBTITLE_SIZE_FIRST
                                   ? theApp.m_strSubtitleColor
                                   : theApp.m_strSubtitleFontSize;
    pCmdUI->SetCheck(strMember == kStyleItems[nIndex].value);
}

void CPlayerDlg::OnUpdateAudioTrack(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(theApp.m_nAudioTrack == int(pCmdUI->m_nID - ID_AUDIO_TRACK_FIRST));
}

void CPlayerDlg::OnUpdatePlay(CCmdUI *pCmdUI)
{
    // Play is enabled only while not playing or buffering, with a media path, and, for network
    // media, once enough of it has arrived.
    pCmdUI->Enable(!PlayerStateIs("OnPlay") && !PlayerStateIs("OnBuffering") && HasMediaPath()
                   && MediaReady());
    pCmdUI->SetCheck(PlayerStateIs("OnPlay"));
}

void CPlayerDlg::OnUpdatePause(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(PlayerStateIs("OnPlay") && HasMediaPath() && MediaReady());
    pCmdUI->SetCheck(PlayerStateIs("OnPause"));
}

void CPlayerDlg::OnUpdateStop(CCmdUI *pCmdUI)
{
    // Stop is enabled only while playing or paused; the item is checked while stopped.
    pCmdUI->Enable((PlayerStateIs("OnPlay") || PlayerStateIs("OnPause")) && HasMediaPath()
                   && MediaReady());
    pCmdUI->SetCheck(PlayerStateIs("OnStop"));
}

void CPlayerDlg::OnUpdateResetPrevNext(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(!PlayerStateIs("OnBuffering") && HasMediaPath() && MediaReady());
}

void CPlayerDlg::OnUpdateSeek(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(PlayerStateIs("OnPlay"));
}

void CPlayerDlg::OnUpdateLoadSubtitle(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(theApp.m_strCurMediaPath.GetLength() > 1);
}

void CPlayerDlg::OnUpdateOpenNetMedia(CCmdUI *pCmdUI)
{
    // Opening network media and mini style are both disabled while full screen.
    pCmdUI->Enable(!m_player.IsFullscreen());
}

void CPlayerDlg::OnUpdatePlayOrder(CCmdUI *pCmdUI)
{
    pCmdUI->SetCheck(theApp.m_nPlayOrder == int(pCmdUI->m_nID - ID_PLAYER_ORDER_SEQUENTIAL) + 1);
}

void CPlayerDlg::OnUpdateMiniStyle(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(!m_player.IsFullscreen());
    pCmdUI->SetCheck(theApp.m_bMiniStyle);
}

void CPlayerDlg::OnSetMark(UINT nID)
{
    // An id without a mark leaves every mark untouched.
    if (LONGLONG *mark = markOf(nID))
        *mark = m_player.GetTime();
}

void CPlayerDlg::OnClearMarks(UINT nID)
{
    // Any id other than ID_PLAYER_CLEAR_MARKS1 clears the second pair.
    if (nID == ID_PLAYER_CLEAR_MARKS1)
        theApp.m_nMark1A = theApp.m_nMark1B = 0;
    else
        theApp.m_nMark2A = theApp.m_nMark2B = 0;
}

void CPlayerDlg::OnUpdateSetMark(CCmdUI *pCmdUI)
{
    const LONGLONG *mark = markOf(pCmdUI->m_nID);
    // A mark of 0 counts as unset, so a mark taken at time 0 shows as unchecked.
    pCmdUI->SetCheck(mark && *mark != 0);
}
