#pragma once
// The talk catalogue (AppData\BasicDict\QORINFO.script): its statements, the checks on the values
// they take, the text of a talk's tree item and what is read back from it, and the files of a talk.
//
// Cells are GBK text used byte for byte; a "'" is stored as "*". `tablename` columns by position:
// 0 id, 1 categoryid, 2 word count, 3 display field (length), 4/5 English/Chinese title, 6/7
// English/Chinese third field (speaker), 8 media file name, 9 word-frequency score, 10 talk
// summary, 11 speaker summary.

#include <functional>

#include "library/playlistpane.h"
#include "platform/platform.h"

// Statement texts. The words tmpcategoryid, tmpsortkeyword, tmpid and tmpwordfrq are placeholders:
// only checked values replace the first two (IsTalkCategory, IsTalkSortKey); the update's talk id
// and score are not spliced in but bound as integer parameters in their place.
inline constexpr const char *kSqlTalksByKey =
    "select * from tablename order by  tmpsortkeyword desc;";
inline constexpr const char *kSqlTalksOfCategoryByKey =
    "select * from tablename where  categoryid = tmpcategoryid  order by  tmpsortkeyword desc;";
inline constexpr const char *kSqlAllTalks = "select * from tablename ;";
inline constexpr const char *kSqlFamousIds = "select strfamousid from famousid ;";
inline constexpr const char *kSqlUpdateWordFrequency =
    "update tablename set wordfrq = tmpwordfrq where id = tmpid;";

// What a routine that cannot open the catalogue posts (error, 5 s): the famous-id reader posts
// the second text, every other routine the first.
inline constexpr const char *kTalkDbOpenFailed = "打开播放列表数据库失败！";
inline constexpr const char *kTalkDbFileOpenFailed = "打开播放列表数据库文件失败！";

// A category id: one or more decimal digits ("" means all categories and is handled apart).
bool IsTalkCategory(const CString &strCategory);
// A column the listing may sort by: "id", "speaker", "title", "vedioname", "duration", "wordfrq".
bool IsTalkSortKey(const CString &strSortKey);
// The listing statement of a category ("" for all) sorted descending by a sort key; FALSE, and
// strSql untouched, when either value fails its check.
BOOL BuildTalkListSql(const CString &strCategory, const CString &strSortKey, CString &strSql);

// A media name the program may use: a plain file name of the playlist folder, with no "\\", "/",
// "..", control character or four blanks (the downloader command's separator). A name from the
// catalogue or a tree item that is not plain names no media.
bool IsPlainMediaName(const CString &strName);

// One row of the catalogue as the talk tree shows it.
// A row whose column 8 is not a plain media name has no media name, media path or subtitle path.
struct TalkRow
{
    CString strId;
    CString strMediaName;     // column 8, or the variant found in the playlist folder
    CString strMediaPath;     // playlist folder + media name
    CString strScriptPath;    // the media's subtitle database (SubtitleScriptPathOf)
    CString strItemText;      // "[id][title][third field][media name][display field]\n", "*" as "'"
    bool bMediaFound = false; // the media name was found downloaded by the look-up
};
// Whether a downloaded media file of the name is in the playlist folder; empty: asks the file
// system.
using TalkFileTest = std::function<bool(const CString &strName)>;

// Cell nColumn of row nRow of a result; a NULL cell reads as empty text.
CString CellText(const SqlTable &table, int nRow, int nColumn);

// Row nRow of a "select *" result; strLang "eng" takes columns 4 and 6, anything else 5 and 7.
// strPlaylistDir ends in a backslash. A NULL cell reads as empty text.
TalkRow ReadTalkRow(const SqlTable &table, int nRow, const CString &strPlaylistDir,
                    const CString &strLang, const TalkFileTest &fileExists = {});

// The media name of a talk in the playlist folder: column 8 when that file is downloaded, else
// the first downloaded of its ".mp3", "-480p.mp4" and "-light.mp4" variants (for a name ending in
// ".mp4"), else column 8 unchanged. *pbFound (when given) tells whether a file was found.
CString FindTalkMediaName(const CString &strPlaylistDir, const CString &strVedioName,
                          const TalkFileTest &fileExists = {}, bool *pbFound = nullptr);

// The mark the downloader keeps beside a file it is still writing: ".<file name>.validator" in
// the same folder. A media file with its mark counts as not downloaded.
CString DownloadMarkPathOf(const CString &strMediaPath);
// A media file that exists and is not being written.
bool IsDownloadedMedia(const CString &strMediaPath);

// The subtitle database of a media file: the file name's extension replaced by ".script", then
// every "-light" and every "-480p" removed from the file name (folders stay as they are), so
// Foo.mp4, Foo-light.mp4 and Foo-480p.mp4 share Foo.script. A name without extension gets
// ".script" appended.
CString SubtitleScriptPathOf(const CString &strMediaPath);

// Read back from a tree item's text: the talk id (between the first character and the first "]",
// trimmed; empty without a "]"), and the media name (the bracketed text ending in the first
// ".mp4", or when there is none the first ".mp3"; without either, the first three characters,
// which name no file; empty when the bracketed text is not a plain media name).
CString TalkIdOfItem(const CString &strItemText);
CString MediaNameOfItem(const CString &strItemText);

// One routine's use of the catalogue: opens theApp.m_strTalkDbPath on the pane's connection,
// read-write and never created; when that fails posts pszFailureText (error, 5000 ms) and
// converts to false. The destructor closes the connection, so none stays open between calls.
class TalkDbConnection
{
public:
    TalkDbConnection(CPlayListPane &pane, const char *pszFailureText);
    ~TalkDbConnection();
    TalkDbConnection(const TalkDbConnection &) = delete;
    TalkDbConnection &operator=(const TalkDbConnection &) = delete;

    explicit operator bool() const { return m_pane.m_pTalkDb != nullptr; }

private:
    CPlayListPane &m_pane;
};
