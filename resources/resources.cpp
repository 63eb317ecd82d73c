/*
 * Builds every resource the program looks up by id and hands each to the layer's registration
 * calls: the string table, the dialog templates, the menus, the toolbars with their pictures and
 * the main frame's accelerator, then the exercise dialogs, icons, bitmaps and ribbon from their
 * own files. RegisterProgramResources is the only public entry and runs all of it at most once per
 * process through a static flag; the helpers here are called only from it. Control ids need only
 * be unique within one template, so several templates reuse 1014 or 1023.
 */
#include "resources/resources.h"

#include <utility>

#include "platform/platform.h"
#include "resources/bitmaps.h"
#include "resources/exercisedialogs.h"
#include "resources/icons.h"
#include "resources/resource.h"
#include "resources/ribbon.h"

namespace {

// Each pair is a string id and its text. Where a command's text holds a newline, the part before
// it is the longer prompt and the part after is the short name; the IDR_MAINFRAME entry packs the
// document fields one per line, the window title first, with an empty field where two newlines
// meet.
const std::pair<UINT, const char *> kStrings[] = {
    {IDP_OLE_INIT_FAILED, "OLE 初始化失败。请确保 OLE 库是正确的版本。"},
    {IDR_MAINFRAME, "QuillmereReader\n\nQuillmereRe\nQuillmereReader Files (*.QuillmereReader)\n"
                    ".QuillmereReader\nQuillmereReader.Document\nQuillmereReader.Document"},
    {IDS_EDIT_MENU, "编辑"},
    {AFX_IDS_APP_TITLE, "QuillmereReader"},
    {ID_WORD_PREV, "上一个生词\n上一个"},
    {ID_WORD_NEXT, "下一次生词\n下一个"},
    {ID_WORD_WEB, "使用网络词典查词\n网络词典"},
    {ID_WORD_HOME, "使用本地词典查词\n本地词典"},
    {ID_MARK_MYWORD, "在当前文档中标记出词库中的单词"},
    {ID_MARK_CET4, "在当前文档中标记出CET4核心单词"},
    {ID_SAVE_SCRIPTCHANGE, "将时间轴偏移量保存到Script字幕中\n保存"},
    {ID_UNKOWNWORD, "查看生词库中的单词\n生词库"},
    {ID_EXPORT_WORD, "导出生词库中的词汇"},
    {ID_DELETE_ALLWORD, "删除生词库中的所有生词"},
    {ID_RANDOMDIVIDE, "从生词库中随机抽出50个单词\n随机分组"},
    {ID_REALEXAMIDIOMS, "查看常用词组\n常用词组"},
    {ID_CURRENTUNITWORD, "查看当前视频中的生词\n单元单词"},
    {ID_CURRENTUNITPHASE, "查看当前视频中的词组\n单元词组"},
    {ID_PLAYEXAMPLESENTENCE, "自动播放有声例句\n自动播放"},
    {ID_OPENPLAYERWND, "打开视频窗口\n视频窗口"},
    {ID_GENERATEEXERCISE, "生成当前单元的练习题\n生成习题"},
    {ID_CHECKHISTORY, "查查看练习以及学习记录\n查看记录"},
    {ID_JUDGEKOWN, "认识的单词将会从生词库删除\n删除生词"},
    {ID_JUDGEUNKOWN, "不认识的单词将会保存到生词库\n保存生词"},
    {ID_CHANGEWORD, "启用自动换词功能\nChange Word"},
    {ID_OUTLINEWORD, "查看四六级大纲词汇\n大纲词汇"},
    {ID_REALEXAMWORD, "查看四六级历年真题词汇\n真题词汇"},
    {IDS_UNKNOWN_FONT, "字体列表中没有“%s”，请从列表中选择字体。"},
    {ID_STRIKE_THROUGH, "设置删除线字体\nStrike Through"},
    {ID_LISTEN_TEST, "听力测试\nListening Test"},
    {ID_FOLLOW_READ, "使用跟读功能\nFollow Reading"},
    {ID_REPEAT_READ, "使用复读功能\nRepeat Reading"},
    {ID_DOUBLE_LANG, "启动双语对照\nDouble Languages"},
    {ID_CHN_UP, "在英文上边显示中文\nShow Above"},
    {ID_CHN_DOWN, "在英文下边显示中文\nShow Blow"},
    {ID_REPEAT_NEXT, "放弃当前句复读跳到下一句\nNext"},
    {ID_SHOW_HELP, "查看帮助文件\nHelp"},
    // Commands that no element shows.
    {ID_BILINGUAL_VIEW, "启用双语对照视图\nBilingual"},
    {ID_PLAYLIST_SORTSPEAKER, "按照演讲者姓名来排序\nSpeaker"},
    {ID_PLAYLIST_SORTTITLE, "按照演讲标题来排序\nTitle"},
    {ID_PLAYLIST_SORTVEDIONAME, "按照演视频名称来排序\nVedio Name"},
    {ID_PLAYLIST_SORTWORDFRQ, "按单词指数从高到低排序\nOrder By WordFRQ"},
    {ID_PLAYLIST_VEDIO, "只有媒体文件的演讲\nVedio Only"},
    {ID_SUBTITLE_OFFSET_RESET, "取消字幕调节\n-0.0S"},
    {ID_REBUILD_WORDFRQ, "重新生成单词指数\nReCreate"},
    {ID_FAMOUS_FILTER, "筛选出人气度较高的演讲\nFamous Speech"},
    {ID_HIDE_ALL_PANES, "下载网络资源，边下载边看\n边下边看"},
    // The cloud pane's browser toolbar.
    {ID_PAN_BACK, "跳转到前一页"},
    {ID_PAN_FORWARD, "跳转到下一页"},
    {ID_PAN_STOP, "停止载入页面"},
    {ID_PAN_REFRESH, "刷新页面"},
    {ID_PAN_HOMEPAGE, "返回主页"},
    {ID_PAN_SEARCH, "查找"},
};

// Each template gives the dialog's id, style, extended style, position and size in dialog units,
// caption, font face and point size, then its controls as id, class name, text, rectangle, style
// and extended style.
void registerDialogs()
{
    // Controls meant to show from the start carry both flags; later templates leave WS_VISIBLE out
    // where a control stays hidden until its window shows it.
    const DWORD child = WS_CHILD | WS_VISIBLE;
    // The two text lines use 0xFFFF, the usual id for controls no code looks up, so they may share
    // it.
    AfxRegisterDialogTemplate(
        {IDD_ABOUTBOX,
         nullptr,
         DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
         0,
         0,
         0,
         170,
         62,
         "关于 QuillmereReader",
         "MS Shell Dlg",
         8,
         {{IDI_MAINFRAME, "Static", "", 14, 14, 21, 20, child | SS_ICON, 0},
          {0xFFFF, "Static", "QuillmereReader，1.0 版", 42, 14, 114, 8, child, 0},
          {0xFFFF, "Static", "版权所有 (C) 2026", 42, 26, 114, 8, child, 0},
          {IDOK, "Button", "确定", 113, 41, 50, 14, child | WS_GROUP | BS_DEFPUSHBUTTON, 0}}});
    // The search box is a captionless popup exactly the size of its only edit, 185 by 17, so the
    // edit covers the whole window.
    AfxRegisterDialogTemplate(
        {IDD_SEARCH,
         nullptr,
         WS_POPUP,
         0,
         0,
         0,
         185,
         17,
         nullptr,
         "MS Shell Dlg",
         8,
         {{IDC_SEARCH_EDIT, "Edit", "", 0, 0, 185, 17, child | ES_AUTOHSCROLL | WS_TABSTOP, 0}}});
    // Masking WS_VISIBLE out of push, as the two unused buttons do, leaves them created but hidden
    // and still reachable by id.
    const DWORD push = child | BS_PUSHBUTTON | WS_TABSTOP;
    // The small buttons form a 16-unit row along the top, the close button starts at 294 so it
    // ends at the 310 width, and the browser fills the 160 units below the 17-unit strip, ending
    // at the 177 height.
    AfxRegisterDialogTemplate(
        {IDD_MINIHTML,
         nullptr,
         WS_POPUP,
         0,
         0,
         0,
         310,
         177,
         nullptr,
         "MS Shell Dlg",
         8,
         {{IDC_EXPLORER1, "WebBrowser", "", 0, 17, 310, 160, child, 0},
          {IDC_BUTTON_PREWORD, "Button", "", 0, 0, 16, 15, push, 0},
          {IDC_BUTTON_NEXTWORD, "Button", "", 17, 0, 16, 15, push, 0},
          {IDC_BUTTON_UNUSED1, "Button", "", 34, 0, 16, 15, push & ~DWORD(WS_VISIBLE), 0},
          {IDC_BUTTON_UNUSED2, "Button", "", 51, 0, 16, 15, push & ~DWORD(WS_VISIBLE), 0},
          {IDC_BUTTON_SAVEWORD, "Button", "", 40, 0, 16, 15, push, 0},
          {IDC_BUTTON_DELWORD, "Button", "", 57, 0, 16, 15, push, 0},
          {IDC_BUTTON_CLOSE, "Button", "", 294, 0, 16, 15, push, 0}}});
    // The video host: a topmost resizable popup whose only control is the video surface.
    AfxRegisterDialogTemplate({IDD_PUREWMPDIALOG,
                               nullptr,
                               WS_POPUP | WS_THICKFRAME | WS_SYSMENU,
                               WS_EX_TOPMOST,
                               0,
                               0,
                               531,
                               225,
                               nullptr,
                               "MS Shell Dlg",
                               8,
                               {{IDC_PUREWMP_VIDEO, "Static", "", 2, 0, 529, 190, child, 0}}});
    // The rich edit starts 20 units in, leaving the left edge to the 20 by 20 icon button; the 1
    // by 1 edit at the origin lies under that button.
    AfxRegisterDialogTemplate(
        {IDD_SHOWMSG,
         nullptr,
         WS_POPUP,
         0,
         0,
         0,
         480,
         61,
         nullptr,
         "MS Shell Dlg",
         8,
         {{IDC_RICHEDIT_MSG, "RichEdit20A", "", 20, 0, 460, 61,
           child | ES_MULTILINE | ES_AUTOVSCROLL | WS_TABSTOP, 0},
          {IDC_EDIT_MSGFOCUS, "Edit", "", 0, 0, 1, 1, child | ES_AUTOHSCROLL, 0},
          {IDC_BUTTON_CLOSEMSG, "Button", "", 0, 0, 20, 20, push | BS_ICON, 0}}});
    // The reading view's Chinese caption strip: its text fills it whatever its size.
    AfxRegisterDialogTemplate({IDD_SHOWCHN,
                               nullptr,
                               WS_POPUP,
                               WS_EX_TRANSPARENT,
                               0,
                               0,
                               185,
                               118,
                               nullptr,
                               "MS Shell Dlg",
                               8,
                               {{IDC_RICHEDIT_CHNTIP, "RichEdit20A", "", 0, 0, 185, 118,
                                 child | ES_MULTILINE | ES_AUTOVSCROLL, 0}}});
    // The help page's form, also the template of the hidden update window.
    const DWORD progress = child | WS_BORDER;
    // The two rich edits split the 320 width into 158-unit halves with a gap from 158 to 162, and
    // the five 6-unit progress bars step by 7 from 166, so the last at 194 ends at the form's
    // 200-unit bottom.
    const DWORD rich = child | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL;
    // clang-format off
    AfxRegisterDialogTemplate(
        {IDD_UPDATE_FORM, nullptr, WS_CHILD, 0, 0, 0, 320, 200, nullptr, "MS Shell Dlg", 8,
         {{IDC_EXPLORER1, "WebBrowser", "", 0, 0, 320, 120, child, 0},
          {IDC_RICHEDIT_UPDATE1, "RichEdit20A", "", 0, 122, 158, 40, rich, 0},
          {IDC_RICHEDIT_UPDATE2, "RichEdit20A", "", 162, 122, 158, 40, rich, 0},
          {IDC_PROGRESS_UPDATE1, "msctls_progress32", "", 0, 166, 320, 6, progress, 0},
          {IDC_PROGRESS_UPDATE2, "msctls_progress32", "", 0, 173, 320, 6, progress, 0},
          {IDC_PROGRESS_UPDATE3, "msctls_progress32", "", 0, 180, 320, 6, progress, 0},
          {IDC_PROGRESS_UPDATE4, "msctls_progress32", "", 0, 187, 320, 6, progress, 0},
          {IDC_PROGRESS_UPDATE5, "msctls_progress32", "", 0, 194, 320, 6, progress, 0}}});
    // The progress dialog (its users move and size it) and the message dialog.
    AfxRegisterDialogTemplate(
        {IDD_PROGRESS, nullptr, WS_POPUP | WS_SYSMENU | DS_SETFONT | DS_FIXEDSYS, 0, 0, 0, 316, 183,
         nullptr, "MS Shell Dlg", 8,
         {{IDC_PROGRESS, PROGRESS_CLASS, "", 0, 0, 168, 14, child, 0}}});
    // The message box's one rich edit sits 8 units from the left and 5 from the top of its 150 by
    // 34 area.
    AfxRegisterDialogTemplate(
        {IDD_MESSAGE, nullptr, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 150,
         34, nullptr, "MS Shell Dlg", 8,
         {{IDC_RICHEDIT_MESSAGE, "RichEdit20A", "", 8, 5, 131, 18,
           child | WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 0}}});
    // The network-address bar: the main frame replaces these positions.
    const DWORD iconButton = child | BS_PUSHBUTTON | BS_ICON | WS_TABSTOP;
    // The edit and the go and hide buttons sit in one row: 316 plus two 14-unit buttons makes the
    // 344 width.
    AfxDialogTemplate addressBar{
        IDD_INPUT_NETADRESS, nullptr, WS_POPUP | WS_SYSMENU, WS_EX_TOPMOST, 0, 0, 344, 14,
        nullptr, "MS Shell Dlg", 8,
        {{IDC_EDIT_NETADRESS, "Edit", "", 0, 0, 316, 14, child | ES_AUTOHSCROLL | WS_TABSTOP, 0},
         {IDC_BUTTON_NETGO, "Button", "", 316, 0, 14, 14, iconButton, 0},
         {IDC_BUTTON_NETHIDE, "Button", "", 330, 0, 14, 14, iconButton, 0}}};
    AfxRegisterDialogTemplate(addressBar);
    // The player window's second bar has the same shape.
    addressBar.nID = IDD_DIALOG_NETADRESS;
    // Registered again with only nID changed after the first registration, so both bars share
    // every other field.
    AfxRegisterDialogTemplate(addressBar);
    // The player window: the video fills it; the seek bar, the strip's ground and the buttons
    // stay hidden until the window goes full screen, which moves them into place.
    const DWORD hiddenButton = WS_CHILD | BS_PUSHBUTTON | WS_TABSTOP;
    // The video takes the top 230 units, the seek bar the next 9 and the button ground the last
    // 23, adding up to the 262 height; the strip buttons step by 18 from 180 to 306, and the two
    // volume buttons stack 9 units each in one 18-unit slot at 324.
    AfxRegisterDialogTemplate(
        {IDD_PLAYER_DIALOG, nullptr, WS_CHILD, 0, 0, 0, 500, 262, nullptr, "MS Shell Dlg", 8,
         {{IDC_PLAYER_VIDEO, "Static", "", 0, 0, 500, 230, child, 0},
          {IDC_PLAYER_SEEK, TRACKBAR_CLASS, "", 0, 230, 500, 9, WS_CHILD, 0},
          {IDC_PLAYER_BARBACK, "Static", "", 0, 239, 500, 23, child, 0},
          {IDC_PLAYER_STATE, "Button", "", 4, 242, 60, 18, hiddenButton, 0},
          {IDC_PLAYER_OPEN, "Button", "", 180, 242, 18, 18, hiddenButton, 0},
          {IDC_PLAYER_STOP, "Button", "", 198, 242, 18, 18, hiddenButton, 0},
          {IDC_PLAYER_PREV, "Button", "", 216, 242, 18, 18, hiddenButton, 0},
          {IDC_PLAYER_PLAY, "Button", "", 234, 242, 18, 18, hiddenButton, 0},
          {IDC_PLAYER_NEXT, "Button", "", 252, 242, 18, 18, hiddenButton, 0},
          {IDC_PLAYER_NONE, "Button", "", 270, 242, 18, 18, hiddenButton, 0},
          {IDC_PLAYER_RESET, "Button", "", 288, 242, 18, 18, hiddenButton, 0},
          {IDC_PLAYER_SOUND, "Button", "", 306, 242, 18, 18, hiddenButton, 0},
          {IDC_PLAYER_VOLUP, "Button", "", 324, 242, 9, 9, hiddenButton, 0},
          {IDC_PLAYER_VOLDOWN, "Button", "", 324, 251, 9, 9, hiddenButton, 0},
          {IDC_PLAYER_DOWNLOAD, "Button", "", 340, 242, 90, 18, hiddenButton, 0},
          {IDC_PLAYER_TIME, "Button", "", 432, 242, 64, 18, hiddenButton, 0}}});
    // The central form views; each lays its controls out itself when it is sized.
    const DWORD listEdit = child | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE
                           | ES_AUTOVSCROLL | ES_AUTOHSCROLL;
    // lineEdit has no border or scroll bars; the word-management form adds a border to its copy
    // while the speech form uses it bare.
    const DWORD lineEdit = child | ES_AUTOHSCROLL;
    // The word list fills the left 100 units above a 20-unit line edit; the right 300 units split
    // into rows of 60, 40 and 160, and the second browser is a 1 by 1 control at the first one's
    // corner, taking no visible room.
    AfxRegisterDialogTemplate(
        {IDD_WORDMANAGEMENT_FORM, nullptr, WS_CHILD, 0, 0, 0, 400, 260, nullptr, "MS Shell Dlg", 8,
         {{IDC_FORM_RICHEDIT1, "RichEdit20A", "", 0, 0, 100, 240, listEdit, 0},
          {IDC_FORM_RICHEDIT2, "RichEdit20A", "", 0, 240, 100, 20, lineEdit | WS_BORDER, 0},
          {IDC_FORM_RICHEDIT3, "RichEdit20A", "", 100, 0, 300, 60, listEdit & ~DWORD(WS_BORDER), 0},
          {IDC_FORM_RICHEDIT4, "RichEdit20A", "", 100, 60, 300, 40, rich, 0},
          {IDC_FORM_EXPLORER1, "WebBrowser", "", 100, 100, 300, 160, child, 0},
          {IDC_FORM_EXPLORER2, "WebBrowser", "", 100, 100, 1, 1, child, 0}}});
    // Only this form uses its own face at 12 points, and since dialog units scale with the dialog
    // font, every rectangle here comes out larger on screen than the same numbers in the 8-point
    // forms; its rows of 220, 20, 10 and 10 fill the 260 height.
    AfxRegisterDialogTemplate(
        {IDD_SPEECH_FORM, nullptr, WS_CHILD, 0, 0, 0, 400, 260, nullptr, "微软雅黑", 12,
         {{IDC_FORM_RICHEDIT1, "RichEdit20A", "", 0, 0, 400, 220, listEdit | ES_READONLY, 0},
          {IDC_FORM_RICHEDIT2, "RichEdit20A", "", 0, 220, 400, 20, lineEdit, 0},
          {IDC_FORM_RICHEDIT3, "RichEdit20A", "", 0, 240, 400, 10, rich, 0},
          {IDC_FORM_PROGRESS, PROGRESS_CLASS, "", 0, 250, 400, 10, child, 0}}});
    AfxRegisterDialogTemplate(
        {IDD_DOUBLELANG_FORM, nullptr, WS_CHILD, 0, 0, 0, 320, 200, nullptr, "MS Shell Dlg", 8,
         {{IDC_FORM_LIST, "SysListView32", "", 0, 0, 46, 34, child, 0},
          {IDC_FORM_RICHEDIT1, "RichEdit20A", "", 50, 0, 40, 14, rich, 0}}});
    // A CBS_DROPDOWN combo's 100-unit height includes its dropped list, so only its edit shows in
    // the 20-unit band above the two side-by-side browsers.
    AfxRegisterDialogTemplate(
        {IDD_DICTIONARY_FORM, nullptr, WS_CHILD, 0, 0, 0, 320, 200, nullptr, "MS Shell Dlg", 8,
         {{IDC_FORM_EXPLORER1, "WebBrowser", "", 0, 20, 160, 180, child, 0},
          {IDC_FORM_EXPLORER2, "WebBrowser", "", 160, 20, 160, 180, child, 0},
          {IDC_FORM_WORDCOMBO, "ComboBox", "", 0, 0, 160, 100,
           child | CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 0}}});
    // The two-list dictionary view (its size handler lays the lists out) and the no-data pop-up.
    AfxRegisterDialogTemplate(
        {IDD_DICT_VIEW, nullptr, WS_CHILD, 0, 0, 0, 320, 200, nullptr, "MS Shell Dlg", 8,
         {{IDC_DICT_LIST1, "ListBox", "", 0, 0, 64, 200, child | WS_BORDER | WS_VSCROLL, 0},
          {IDC_DICT_LIST2, "ListBox", "", 64, 0, 256, 200, child | WS_BORDER | WS_VSCROLL, 0}}});
    // The icon static's text "#128" names icon resource 128 by number, the value IDI_MAINFRAME
    // also has.
    AfxRegisterDialogTemplate(
        {IDD_POPDICT, nullptr, WS_CHILD, WS_EX_TRANSPARENT, 0, 0, 72, 22, nullptr, "MS Shell Dlg",
         8,
         {{IDC_POPDICT_ICON, "Static", "#128", 2, 2, 20, 18, child | SS_ICON, 0},
          {IDC_POPDICT_TEXT, "Static", "Sorry!\nNO Data!", 26, 2, 44, 18, child, 0}}});
    // A form holding only one unnamed text label, id 0xFFFF.
    AfxRegisterDialogTemplate(
        {IDD_TRANSLATION_FORM, nullptr, WS_CHILD, 0, 0, 0, 316, 183, nullptr, "MS Shell Dlg", 8,
         {{0xFFFF, "Static", "translation", 2, 3, 61, 20, child, 0}}});
    // clang-format on
}

// Each menu entry is an id, a text and its children: an entry with children opens a submenu, and
// one with id 0 and no text is a separator.
void registerMenus()
{
    // The cut, copy and paste texts carry their shortcut after a tab, which a menu shows
    // right-aligned; the repeat items run from 2 to 12 times in steps of 2.
    AfxRegisterMenuTemplate(
        {IDR_POPUP_EDIT,
         {{0,
           "编辑",
           {{ID_EDIT_CUT, "剪切(&T)\tCtrl+X", {}},
            {ID_EDIT_COPY, "复制(&C)\tCtrl+C", {}},
            {ID_EDIT_PASTE, "粘贴(&P)\tCtrl+V", {}},
            {0, nullptr, {}},
            {0, "标记词汇", {{ID_MARK_WORDS, "标记单词", {}}, {ID_MARK_PHRASES, "标记词组", {}}}},
            {0,
             "复读选中句",
             {{ID_REPEAT_2, "复读2次", {}},
              {ID_REPEAT_4, "复读4次", {}},
              {ID_REPEAT_6, "复读6次", {}},
              {ID_REPEAT_8, "复读8次", {}},
              {ID_REPEAT_10, "复读10次", {}},
              {ID_REPEAT_12, "复读12次", {}}}},
            {0,
             "在线翻译",
             {{ID_TRANSLATE_SITE_B, "百度翻译", {}}, {ID_TRANSLATE_SITE_A, "谷歌翻译", {}}}}}}}});
    // The playlist pane shows the first popup; each download group lists low, normal, high.
    AfxRegisterMenuTemplate({IDR_PLAYLIST_POPUP,
                             {{0,
                               "播放列表",
                               {{0,
                                 "导出文本资料",
                                 {{ID_PLAYLIST_EXPORT_TEXT, "导出对白文本", {}},
                                  {ID_PLAYLIST_EXPORT_LRC, "导出LRC文件", {}}}},
                                {0,
                                 "批量下载视频",
                                 {{ID_PLAYLIST_BATCH_DOWNLOAD_LOW, "低清晰度", {}},
                                  {ID_PLAYLIST_BATCH_DOWNLOAD, "普通清晰度", {}},
                                  {ID_PLAYLIST_BATCH_DOWNLOAD_HIGH, "高清480P", {}}}},
                                {0,
                                 "边下边看",
                                 {{ID_PLAYLIST_WATCH_DOWNLOAD_LOW, "低清晰度", {}},
                                  {ID_PLAYLIST_WATCH_DOWNLOAD, "普通清晰度", {}},
                                  {ID_PLAYLIST_WATCH_DOWNLOAD_HIGH, "高清晰度", {}}}},
                                {0,
                                 "导出视频下载地址",
                                 {{ID_PLAYLIST_COPY_URL_LOW, "低清晰度", {}},
                                  {ID_PLAYLIST_COPY_URL, "普通清晰度", {}},
                                  {ID_PLAYLIST_COPY_URL_HIGH, "高清晰度", {}}}}}}}});
    // The player window's context menu; the blank items stand where the window adds the
    // track and generated-subtitle items.
    AfxRegisterMenuTemplate(
        {IDR_PLAYER_POPUP,
         {{0,
           "Player Pop Menu",
           {{0,
             "打开媒体",
             {{ID_PLAYER_OPEN_NET, "打开网络URL", {}}, {ID_PLAYER_OPEN_LOCAL, "打开本地媒体", {}}}},
            {0,
             "播放控制",
             {{ID_PLAYER_PLAY, "播放", {}},
              {ID_PLAYER_PAUSE, "暂停", {}},
              {ID_PLAYER_STOP, "停止", {}},
              {ID_PLAYER_RESET, "重置", {}},
              {ID_PLAYER_FORWARD, "快进10秒", {}},
              {ID_PLAYER_BACKWARD, "倒退10秒", {}},
              {ID_PLAYER_PREV, "上一媒体", {}},
              {ID_PLAYER_NEXT, "下一媒体", {}}}},
            {0,
             "字幕",
             {{ID_PLAYER_LOAD_SUBTITLE, "载入字幕", {}},
              {ID_CLOSE_SUBTITLE, "关闭字幕", {}},
              {0, nullptr, {}},
              {0, "自带字幕", {{ID_PLAYER_SUBTITLE_TRACKS_BLANK, "", {}}}},
              {0, "软件字幕", {{ID_PLAYER_ASS_BLANK, "", {}}}}}},
            {0, "声道", {{ID_PLAYER_AUDIO_TRACKS_BLANK, "", {}}}},
            {0,
             "播放顺序",
             {{ID_PLAYER_ORDER_SEQUENTIAL, "顺序播放", {}},
              {ID_PLAYER_ORDER_RANDOM, "随机播放", {}},
              {ID_PLAYER_ORDER_REPEAT, "单个循环", {}}}},
            {0, nullptr, {}},
            {ID_PLAYER_DOWNLOADER, "打开下载器", {}},
            {ID_PLAYER_MINI_STYLE, "精简模式", {}}}}}});
    // The word-management view's example list.
    AfxRegisterMenuTemplate(
        {IDR_WORDMANAGEMENT_POPUP, {{0, "例句", {{ID_PLAYTALK, "播放演讲", {}}}}}});
    // The video host's menu; no window loads it.
    AfxRegisterMenuTemplate({IDR_PUREWMP_POPUP,
                             {{0,
                               "字幕",
                               {{ID_PUREWMP_SUBTITLE_BOTH, "显示双语字幕", {}},
                                {ID_PUREWMP_SUBTITLE_ENG, "只显示英文字幕", {}},
                                {ID_PUREWMP_SUBTITLE_CHN, "只显示中文字幕", {}},
                                {ID_PUREWMP_SUBTITLE_NONE, "不显示字幕", {}}}},
                              {0, "声道选择", {}}}});
}

// Each toolbar gives its button size, 23 by 23, then its commands in order with 0 as a separator;
// each template is followed by the call that registers its button pictures.
void registerToolBars()
{
    AfxRegisterToolBarTemplate(
        {IDR_WORD_TOOLBAR,
         23,
         23,
         {ID_WORD_PREV, ID_WORD_NEXT, 0, ID_WORD_WEB, ID_WORD_HOME, 0, ID_WORD_SAVE, ID_WORD_DEL}});
    RegisterWordToolBarBitmap();
    AfxRegisterToolBarTemplate({IDR_PAN_TOOLBAR,
                                23,
                                23,
                                {ID_PAN_BACK, ID_PAN_FORWARD, ID_PAN_STOP, ID_PAN_REFRESH,
                                 ID_PAN_HOMEPAGE, ID_PAN_SEARCH}});
    RegisterPanToolBarBitmap();
}

} // namespace

// The flag is set before any registration starts, so a nested or repeated call returns at once.
void RegisterProgramResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // std::size gives the entry count of kStrings, so adding a pair needs no other change here.
    AfxRegisterStringTable(kStrings, std::size(kStrings));
    registerDialogs();
    registerMenus();
    registerToolBars();
    // The main frame's accelerator: Ctrl+P prints.
    AfxRegisterAcceleratorTable(IDR_MAINFRAME, {{FVIRTKEY | FCONTROL, 'P', ID_FILE_PRINT}});
    // The remaining groups come from their own files and are registered after this file's strings,
    // templates, menus and accelerator.
    RegisterExerciseResources();
    RegisterProgramIcons();
    RegisterProgramBitmaps();
    RegisterProgramRibbon();
}
