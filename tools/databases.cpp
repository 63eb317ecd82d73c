/*
 * Writes each of the program's SQLite data files from records held in memory. Every function
 * follows the same order: open the file through SqliteDb, create its fixed tables with Exec,
 * insert one row per input element through Run, and Close. Run binds positional ? parameters as
 * strings. Integer fields are converted with std::to_string, and most text fields pass through
 * StoredText. Each value list follows the column order of its create statement.
 */
#include "tools/sampledata.h"
#include "tools/sqlitedb.h"

namespace sampledata {

void WriteCatalogue(const std::filesystem::path &file, const std::vector<TalkRecord> &talks,
                    const std::vector<int> &famousIds)
{
    // None of the create statements uses "if not exists", so SQLite rejects them if the file
    // already holds a table with that name.
    SqliteDb db(file);
    // The numbers the program sorts by or compares with unquoted integers have integer affinity,
    // so "order by id desc" and "order by wordfrq desc" sort by value.
    db.Exec("create table tablename( id integer primary key, categoryid integer, "
            "wordcount integer, duration varchar(20), title varchar(300), chntitle varchar(300), "
            "speaker varchar(200), chnspeaker varchar(200), vedioname varchar(300), "
            "wordfrq integer, talkinfo text, speakerinfo text );");
    // Ids are stored as text in a varchar column, one row per entry of famousIds, in input order.
    db.Exec("create table famousid( strfamousid varchar(20) );");
    // Twelve values in column order. strDuration is bound as given, while the other text fields
    // pass through StoredText. A repeated nId would break the integer primary key.
    for (const TalkRecord &t : talks)
        db.Run("insert into tablename values( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? );",
               {std::to_string(t.nId), std::to_string(t.nCategoryId), std::to_string(t.nWordCount),
                t.strDuration, StoredText(t.strTitle), StoredText(t.strChnTitle),
                StoredText(t.strSpeaker), StoredText(t.strChnSpeaker), StoredText(t.strVedioName),
                std::to_string(t.nWordFrq), StoredText(t.strTalkInfo),
                StoredText(t.strSpeakerInfo)});
    for (int id : famousIds)
        db.Run("insert into famousid values( ? );", {std::to_string(id)});
    db.Close();
}

void WriteDictionary(const std::filesystem::path &file, const std::vector<DictEntry> &entries)
{
    SqliteDb db(file);
    db.Exec("create table oxford7( keyword varchar(100), detailtxt text );");
    for (const DictEntry &e : entries)
        db.Run("insert into oxford7 values( ?, ? );",
               {StoredText(e.strKeyword), StoredText(e.strDetail)});
    // Every look-up is an equality search on the head word.
    db.Exec("create index oxford7_keyword on oxford7( keyword );");
    db.Close();
}

void WriteVocabularyBook(const std::filesystem::path &file, const std::vector<std::string> &words)
{
    SqliteDb db(file);
    // stroriginalword is the primary key, so a word listed twice in words violates it.
    db.Exec("create table tablename(  stroriginalword varchar(100) primary key );");
    for (const std::string &w : words)
        db.Run("insert into tablename values( ? );", {StoredText(w)});
    db.Close();
}

void WriteExerciseDb(const std::filesystem::path &file,
                     const std::vector<ExerciseHistoryRow> &history)
{
    SqliteDb db(file);
    db.Exec("create table EXERCISE( strkeyword varchar(100) primary key, ikeyline1 int, "
            "ikeyline2 int, ikeyline3 int, ikeyline4 int, ikeyline5 int, ikeyline6 int );");
    db.Exec("create table EXERCISEHISTORY( linecnt int primary key, strtime varchar(100), "
            "strvedioname varchar(300), strvediopath varchar(1000), strlervel varchar(100), "
            "strengtxt text, strchntxt text, stranswer varchar(100), strmyanswer varchar(100), "
            "strscore varchar(20), exernum int, tmpstr1 varchar(100), tmpstr2 varchar(100) );");
    // Thirteen values per row. strTime and strScore are bound as given, and both tmpstr columns
    // get empty strings. linecnt is the primary key, so nLineCnt must differ between rows.
    for (const ExerciseHistoryRow &r : history)
        db.Run("insert into EXERCISEHISTORY values( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? );",
               {std::to_string(r.nLineCnt), r.strTime, StoredText(r.strVedioName),
                StoredText(r.strVedioPath), StoredText(r.strLevel), StoredText(r.strEngTxt),
                StoredText(r.strChnTxt), StoredText(r.strAnswer), StoredText(r.strMyAnswer),
                r.strScore, std::to_string(r.nExerNum), "", ""});
    db.Close();
}

void WriteMaster(const std::filesystem::path &file, const std::vector<std::string> &outlineWords,
                 const std::vector<std::string> &examWords,
                 const std::vector<std::string> &examPhrases)
{
    SqliteDb db(file);
    // Each of the three lists gets its own one-column table whose value is the primary key, so no
    // list may repeat an entry.
    db.Exec("create table outlineword( stroriginalword varchar(100) primary key );");
    db.Exec("create table realexamword( stroriginalword varchar(100) primary key );");
    db.Exec("create table realexamphase( stroriginalphase varchar(200) primary key );");
    for (const std::string &w : outlineWords)
        db.Run("insert into outlineword values( ? );", {StoredText(w)});
    for (const std::string &w : examWords)
        db.Run("insert into realexamword values( ? );", {StoredText(w)});
    for (const std::string &p : examPhrases)
        db.Run("insert into realexamphase values( ? );", {StoredText(p)});
    db.Close();
}

void WriteWordRoot(const std::filesystem::path &file,
                   const std::vector<std::pair<std::string, std::string>> &entries)
{
    SqliteDb db(file);
    db.Exec("create table tablename( strkeyword varchar(100) primary key, strdetailtxt text );");
    // One row per pair, key then detail. Keys must be distinct because strkeyword is the primary
    // key.
    for (const auto &[key, detail] : entries)
        db.Run("insert into tablename values( ?, ? );", {StoredText(key), StoredText(detail)});
    db.Close();
}

} // namespace sampledata
