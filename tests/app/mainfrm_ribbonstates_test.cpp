// Every element of every ribbon category a learner enters, with a talk playing: after the idle
// update each one is enabled exactly as its update rule says, or, without a rule, exactly when a
// handler on the active view's route takes its command. The table names every element of each
// category, menu items included, so an element added later that nobody enables fails here.

#include <functional>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "platform/audio/wavetestdevice.h"
#include "platform/testing/ribbon_hooks.h"
#include "resources/resource.h"
#include "tests/app/playingtalk.h"
#include "vocabulary/speechformview.h"
#include "vocabulary/wordmanagementview.h"

namespace {

// True for any string that is not empty, so a flag held as text counts as set whatever it says.
bool Set(const CString &str)
{
    return !str.IsEmpty();
}
// True from two characters on: "" and "x" give false, "ab" gives true, so a value of a single
// character does not count.
bool Long(const CString &str)
{
    return str.GetLength() >= 2;
}
bool Always()
{
    return true;
}
bool Never()
{
    return false;
}

class RibbonStates : public PlayingTalk
{
protected:
    void SetUp() override
    {
        // The test device is installed before the program starts.
        AfxUseWaveTestDevices(&microphone); // the speaking view finds one
        ASSERT_NO_FATAL_FAILURE(StartWithTalk({"甲。", "乙。", "丙。"}));
        ASSERT_NO_FATAL_FAILURE(PlayAndFollow());
        // The application state that the rules below read: a media path, a loaded text whose value
        // "true" passes both Set and Long, and an empty word list key, so the book's transfer
        // commands start disabled.
        theApp.m_strCurMediaPath = FromOsPath(folder.file("tone.wav").string());
        theApp.m_strScriptLoaded = "true";
        theApp.m_strActiveViewClass = "CQuillmereReaderView";
        theApp.m_strWordListKey.Empty();
        frame->MoveWindow(0, 0, 1280, 800, TRUE);
    }
    void TearDown() override
    {
        // The test device is removed only after the base tear-down, so it stays installed while
        // the program shuts down.
        PlayingTalk::TearDown();
        AfxUseWaveTestDevices(nullptr);
    }
    WaveTestDeviceConfig microphone;

    CMFCRibbonBar &Ribbon() { return frame->m_wndRibbonBar; }
    // Makes the category active as the learner does, then lets the idle update run.
    CMFCRibbonCategory *Enter(const char *pszName)
    {
        // Categories are matched by their shown name; if none matches, the caller gets null and
        // fails its own assertion.
        for (int i = 0; i < Ribbon().GetCategoryCount(); ++i) {
            CMFCRibbonCategory *category = Ribbon().GetCategory(i);
            if (category->GetName() == pszName) {
                Ribbon().SetActiveCategory(category);
                // Pending messages are handled before the idle pass, so the states read afterwards
                // come from an update made with the category already active.
                afxtest::ProcessEvents();
                afxtest::RunIdle();
                return category;
            }
        }
        return nullptr;
    }
    // Every element of the category and every item of their menus, by id (separators have none).
    static std::map<UINT, CMFCRibbonBaseElement *> Elements(CMFCRibbonCategory *category)
    {
        std::map<UINT, CMFCRibbonBaseElement *> elements;
        std::vector<CMFCRibbonBaseElement *> top;
        // Only the category's own elements and one level of their buttons' menus are collected; an
        // element met twice under one id keeps its first entry, since emplace does not overwrite.
        category->GetElements(top);
        for (CMFCRibbonBaseElement *element : top) {
            if (element->GetID() != 0)
                elements.emplace(element->GetID(), element);
            if (auto *button = DYNAMIC_DOWNCAST(CMFCRibbonButton, element))
                for (int i = 0; i < button->GetSubItemCount(); ++i)
                    elements.emplace(button->GetSubItem(i)->GetID(), button->GetSubItem(i));
        }
        return elements;
    }
    // The parent button of a menu item; null for an element of a panel.
    static CMFCRibbonButton *MenuOf(CMFCRibbonCategory *category, CMFCRibbonBaseElement *item)
    {
        std::vector<CMFCRibbonBaseElement *> top;
        category->GetElements(top);
        // Matching is by pointer, so only the exact object taken from the menu is found, not
        // another element with the same id.
        for (CMFCRibbonBaseElement *element : top)
            if (auto *button = DYNAMIC_DOWNCAST(CMFCRibbonButton, element))
                for (int i = 0; i < button->GetSubItemCount(); ++i)
                    if (button->GetSubItem(i) == item)
                        return button;
        return nullptr;
    }

    // One row of the table: the element's id, a short text shown only in failure messages, and a
    // predicate called at check time, not when the table is built, so one table also holds after
    // the application state changes.
    struct Rule
    {
        UINT nID;
        const char *rule;
        std::function<bool()> enabled;
    };
    // Each element's state as the learner meets it: a panel's element after the idle update, a
    // menu item when its menu drops down.
    void ExpectCategory(const char *pszName, const std::vector<Rule> &rules)
    {
        SCOPED_TRACE(pszName);
        CMFCRibbonCategory *category = Enter(pszName);
        ASSERT_NE(category, nullptr);
        std::map<UINT, CMFCRibbonBaseElement *> elements = Elements(category);
        std::set<UINT> listed;
        for (const Rule &rule : rules) {
            SCOPED_TRACE(testing::Message() << rule.nID << ": " << rule.rule);
            listed.insert(rule.nID);
            auto it = elements.find(rule.nID);
            ASSERT_NE(it, elements.end()) << "not an element of the category";
            // A menu item is only checked with its menu open, because that is when its state is
            // updated; the menu is closed again after each check so the next element starts from a
            // closed ribbon.
            CMFCRibbonButton *menu = MenuOf(category, it->second);
            if (menu) {
                ASSERT_TRUE(afxtest::DropDownElementMenu(menu, true));
            }
            // The element's enabled state must equal the rule's result, so an element enabled
            // where its rule says no fails as well as one left disabled.
            EXPECT_EQ(!it->second->IsDisabled(), rule.enabled());
            if (menu)
                afxtest::DropDownElementMenu(menu, false);
        }
        // Every collected id must have appeared in the table; an element with no row fails here by
        // id and text.
        for (const auto &[nID, element] : elements)
            EXPECT_TRUE(listed.count(nID)) << nID << " \"" << element->GetText() << "\" has no row";
    }
};

TEST_F(RibbonStates, EveryElementOfEveryCategoryFollowsItsRuleWhileATalkPlays)
{
    // Each of these reads the application state each time it is called, so every check sees the
    // values current at that moment.
    const auto playing = [] { return theApp.m_strPlayerState == "OnPlay"; };
    const auto scriptLoaded = [] { return Set(theApp.m_strScriptLoaded); };
    const auto layoutRule = [] { return Set(theApp.m_strScriptLoaded) && theApp.m_bHasScript; };
    const auto clickSubMode = [] { return Long(theApp.m_strClickMode); };
    const std::vector<Rule> home = {
        {ID_PLAYLIST, "frame, no rule", Always},
        {ID_STATUSBAR_PROGRESS_PANE, "frame, no rule", Always},
        {ID_JUMP, "no network file, a real database",
         [] { return theApp.m_strNetMedia.IsEmpty() && theApp.m_bHasScript != 0; }},
        {ID_OPENDICT, "frame, no rule", Always},
        {ID_MAIN_LOCAL_WORD, "frame, check only", Always},
        {ID_MAIN_ONLINE_WORD, "frame, check only", Always},
        {ID_CLICKMODE, "started, no repeat, no network file, a real database",
         [] {
             // Click-to-read needs playback to have started, no repeat, no network media and a
             // real database; any one of them failing disables it.
             return Set(theApp.m_strPlaybackStarted) && !Set(theApp.m_strRepeatOn)
                    && theApp.m_strNetMedia.IsEmpty() && theApp.m_bHasScript != 0;
         }},
        {ID_CLICKMODE_PAUSE, "click-to-read on", clickSubMode},
        {ID_CLICKMODE_CONTINUE, "click-to-read on", clickSubMode},
        {ID_CLICK_GETWORD, "a text from a real database", layoutRule},
        {ID_FAST5, "playing", playing},
        {ID_SLOW5, "playing", playing},
        {ID_SCRIPT_DIFF_NEW, "neither handler", Never},
        {ID_SAVE_SCRIPTCHANGE, "a real database and an offset",
         [] { return theApp.m_bHasScript != 0 && theApp.m_nSubtitleOffset != 0; }},
        {ID_SCRIPT_SCRIPT, "a text from a real database", layoutRule},
        {ID_SCRIPT_PARA, "a text from a real database", layoutRule},
        {ID_SCRIPT_DOUBLE, "a text from a real database", layoutRule},
        {ID_SHOWCHN, "a text from a real database", layoutRule},
        {ID_FONT_FONT, "a text", scriptLoaded},
        {ID_FONT_FONTSIZE, "a text", scriptLoaded},
        {ID_FONT_BOLD, "the view's effect, check only", Always},
        {ID_FONT_ITALIC, "the view's effect, check only", Always},
        {ID_FONT_UNDERLINE, "the view's effect, check only", Always},
        {ID_FONT_COLOR, "a text", scriptLoaded},
        {ID_BUTTON_BACKCOLOR, "a text", scriptLoaded},
        {ID_INCREASE, "a text", scriptLoaded},
        {ID_DECREASE, "a text", scriptLoaded},
    };
    ExpectCategory("主页", home);
    // Entering the category and opening its menus must leave playback running.
    EXPECT_EQ(theApp.m_strPlayerState, "OnPlay");

    // The playlist's commands only mark their choice.
    std::vector<Rule> playlist;
    // Every playlist command only marks its choice, so each gets the same row that is always
    // enabled.
    for (UINT nID :
         {ID_PLAYLISTENG, ID_PLAYLISTCHN, ID_SHOWQORINFO, ID_PLAYLISTTH, ID_PLAYLIST_SCRIPT,
          ID_PLAYLIST_ALL, ID_PLAYLIST_TECHNOLOGY, ID_PLAYLIST_ENTER, ID_PLAYLIST_DESIGN,
          ID_PALYLIST_SCIENCE, ID_PLAYLIST_BUSINESS, ID_PALYLIST_ISSUES, ID_PALYLIST_OTHER,
          ID_PLAYLIST_SORTID, ID_PLAYLIST_SORTDURATION, ID_PLAYLIST_SEARCH})
        playlist.push_back({nID, "frame, marks only", Always});
    ExpectCategory("播放列表", playlist);

    // Captured by reference and still null here; judge gives false until the view is assigned
    // below.
    CWordManagementView *words = nullptr;
    const auto bookShown = [] { return theApp.m_strWordListKey == "UNKOWNWORD"; };
    const auto judge = [&words] { return words && words->m_strSelWord.GetLength() >= 2; };
    const std::vector<Rule> vocabulary = {
        {ID_UNKOWNWORD, "view, check only", Always},
        {ID_EXPORT_WORD, "the book shown", bookShown},
        {ID_IMPORT_WORD, "the book shown", bookShown},
        {ID_DELETE_ALLWORD, "the book shown", bookShown},
        {ID_RANDOMDIVIDE, "the book or a random group shown",
         [] {
             return theApp.m_strWordListKey == "UNKOWNWORD"
                    || theApp.m_strWordListKey == "RANDOMDIVIDE";
         }},
        {ID_REALEXAMIDIOMS, "view, check only", Always},
        {ID_CURRENTUNITWORD, "a text", [] { return Long(theApp.m_strScriptLoaded); }},
        {ID_CURRENTUNITPHASE, "a text", [] { return Long(theApp.m_strScriptLoaded); }},
        {ID_CURRENTUNITUNKOWNW, "view, check only", Always},
        {ID_PLAYEXAMPLESENTENCE, "view, check only", Always},
        {ID_OPENPLAYERWND, "view, check only", Always},
        {ID_GENERATEEXERCISE, "view, no rule", Always},
        {ID_CHECKHISTORY, "view, no rule", Always},
        {ID_JUDGEKOWN, "a selected word", judge},
        {ID_JUDGEUNKOWN, "a selected word", judge},
    };
    // The comma makes the category active first, so the active view taken afterwards is the one
    // that category shows.
    words = DYNAMIC_DOWNCAST(CWordManagementView, (Enter("词汇管理"), frame->GetActiveView()));
    ASSERT_NE(words, nullptr);
    // With the word list key still empty, the book's transfer commands are expected disabled on
    // this first pass.
    ExpectCategory("词汇管理", vocabulary);
    // The book itself: its transfer commands come alive.
    frame->SendMessage(WM_COMMAND, ID_UNKOWNWORD);
    ExpectCategory("词汇管理", vocabulary);
    // Checked once more outside the table, so the change made by showing the book is asserted
    // directly.
    EXPECT_FALSE(Ribbon().FindByID(ID_EXPORT_WORD, FALSE)->IsDisabled());

    const auto mic = [] { return theApp.m_strSpeechEnabled == "true"; };
    CSpeechFormView *speech = nullptr;
    // False while speech is still null, so the rules built on it read as not recording until the
    // view is found.
    const auto recording = [&speech] { return speech && speech->m_bRecording; };
    const auto mode = [](const char *pszMode) { return theApp.m_strSpeechMode == pszMode; };
    // True only if a file exists at the recording path; replay and export need one.
    const auto recordFile = [] { return PathFileExists(theApp.m_strRecordWavPath) != FALSE; };
    const std::vector<Rule> speaking = {
        {ID_RECORD_FOLLOW, "microphone, not recording", [&] { return mic() && !recording(); }},
        {ID_SENTENCE_AUTO, "an imitation mode",
         [&] { return mode("sentenceauto") || mode("sentencemanu"); }},
        {ID_SENTENCE_MANUAL, "always", Always},
        {ID_RECORD_SENTENCE, "microphone, not recording", [&] { return mic() && !recording(); }},
        {ID_SELECT_START, "always", Always},
        {ID_ALLTEXT, "microphone and not recording, or dubbing",
         [&] { return (mic() && !recording()) || mode("sentenceall"); }},
        {ID_ALLTEXT_FINISH, "dubbing", [&] { return mode("sentenceall"); }},
        {ID_SPEECH_RESET, "unless a microphone in DIY", [&] { return !(mic() && mode("DIY")); }},
        {ID_RECORD_START, "microphone, mode empty or DIY",
         [&] { return mic() && (mode("") || mode("DIY")); }},
        {ID_RECORD_PAUSE, "microphone, a state",
         [&] { return mic() && Set(theApp.m_strRecordState); }},
        {ID_RECORD_STOP, "microphone, DIY, a state",
         [&] { return mic() && mode("DIY") && Set(theApp.m_strRecordState); }},
        {ID_RECORD_REPLAY, "microphone, a recording, not recording",
         [&] { return mic() && recordFile() && !recording(); }},
        {ID_SPEECH_EXPORT, "microphone, a recording, not recording",
         [&] { return mic() && recordFile() && !recording(); }},
    };
    // As for the word view, the category is entered before the active view is taken.
    speech = DYNAMIC_DOWNCAST(CSpeechFormView, (Enter("口语练习"), frame->GetActiveView()));
    ASSERT_NE(speech, nullptr);
    ExpectCategory("口语练习", speaking);

    // The settings category has just these two elements, both always enabled.
    ExpectCategory(
        "配置", {{ID_UPDATE_SOFT, "always", Always}, {ID_SHOW_HELP, "frame, check only", Always}});
}

} // namespace
