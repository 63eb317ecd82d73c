#pragma once
// Writers for the files the program reads but never creates: the talk catalogue, the talks'
// subtitle databases, the blank files, the dictionary, the word lists, the word roots, the
// exercise database and the vocabulary book. Texts are program text (GBK) unless a writer says
// otherwise; every cell is bound as TEXT, with "'" stored as "*" where the program expects it.

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace sampledata {

// The bytes of a UTF-8 literal.
inline std::string U8(const char8_t *text)
{
    return reinterpret_cast<const char *>(text);
}

// ASCII letters lower-cased.
std::string Lower(std::string text);
// The text without the given blanks at its ends.
std::string Trim(const std::string &text, const char *pszBlanks = " \t\r\n");

// "'" stored as "*", the form every reader of the program turns back.
std::string StoredText(const std::string &text);
// Number of characters of a GBK text (a lead byte of 0x81 or more starts a two-byte character).
int GbkLength(const std::string &text);

// Head words and the irregular inflections of a dictionary, for base forms of talk words.
class Lexicon
{
public:
    void AddLemma(const std::string &lemma);
    void AddException(const std::string &form, const std::string &base);
    bool HasLemma(const std::string &word) const { return m_lemmas.count(word) != 0; }
    // The base form of a word as written: lower-cased, then an irregular form's base, the word
    // itself when it is a head word, else the first regular reduction (plural, past, -ing, with
    // doubled consonants) that is a head word; a word nothing matches stays lower-cased.
    std::string BaseForm(const std::string &word) const;
    const std::set<std::string> &Lemmas() const { return m_lemmas; }
    const std::map<std::string, std::vector<std::string>> &Exceptions() const
    {
        return m_exceptions;
    }

private:
    std::set<std::string> m_lemmas;
    std::map<std::string, std::vector<std::string>> m_exceptions;
};

// One sentence of a talk: times in milliseconds, English without its line end, Chinese ("" when
// the sentence has none).
struct Sentence
{
    int nStartMs = 0;
    int nEndMs = 0;
    std::string strEng;
    std::string strChn;
};

// The subtitle database of a talk: table `tablename` (linecnt 1, 2, 3 ..., positions in the
// joined English texts, every text ending in one "\n", "tmpchntxt" for a missing Chinese text),
// `wordlist` (base form, occurrence groups "(form:line:pos)") and `phaselist` (the lexicon's
// multi-word head words that occur in the talk). English texts must be ASCII.
void WriteTalkScript(const std::filesystem::path &file, const std::vector<Sentence> &sentences,
                     const Lexicon &lexicon);
// The same three tables without rows.
void WriteBlankScript(const std::filesystem::path &file);

// One row of the talk catalogue; see WriteCatalogue for the column positions.
struct TalkRecord
{
    int nId = 0;
    int nCategoryId = 0;
    int nWordCount = 0;
    std::string strDuration = {};   // "mm:ss", the display field
    std::string strTitle = {};      // English title
    std::string strChnTitle = {};   // Chinese title
    std::string strSpeaker = {};    // English third field: the speaker
    std::string strChnSpeaker = {}; // Chinese third field
    std::string strVedioName = {};  // media file name without folder
    int nWordFrq = 0;
    std::string strTalkInfo = {};    // talk summary
    std::string strSpeakerInfo = {}; // speaker summary
};

// QORINFO.script: `tablename` with the columns id, categoryid, wordcount, duration, title,
// chntitle, speaker, chnspeaker, vedioname, wordfrq, talkinfo, speakerinfo in this order, and
// `famousid`(strfamousid).
void WriteCatalogue(const std::filesystem::path &file, const std::vector<TalkRecord> &talks,
                    const std::vector<int> &famousIds);

// theBaseDict.script, table `oxford7`: keyword (lower case, "'" as "*") and detailtxt (UTF-8
// HTML fragments, line breaks written as backslash-n, "'" as "*").
struct DictEntry
{
    std::string strKeyword;
    std::string strDetail;
};
void WriteDictionary(const std::filesystem::path &file, const std::vector<DictEntry> &entries);

// UnKownWord.script: the vocabulary book, one word per row.
void WriteVocabularyBook(const std::filesystem::path &file, const std::vector<std::string> &words);

// One handed-in exercise of `EXERCISEHISTORY`, in the table's column order.
struct ExerciseHistoryRow
{
    int nLineCnt = 0;
    std::string strTime, strVedioName, strVedioPath, strLevel, strEngTxt, strChnTxt, strAnswer,
        strMyAnswer, strScore;
    int nExerNum = 0;
};
// ClissifiedWord.script: `EXERCISE` (empty, as the program creates it) and `EXERCISEHISTORY`.
void WriteExerciseDb(const std::filesystem::path &file,
                     const std::vector<ExerciseHistoryRow> &history);

// MASTER.script: `outlineword`, `realexamword` and `realexamphase`.
void WriteMaster(const std::filesystem::path &file, const std::vector<std::string> &outlineWords,
                 const std::vector<std::string> &examWords,
                 const std::vector<std::string> &examPhrases);

// WordRoot.script: `tablename`(strkeyword, strdetailtxt), detail as GBK HTML.
void WriteWordRoot(const std::filesystem::path &file,
                   const std::vector<std::pair<std::string, std::string>> &entries);
// Word-root texts for those of the words that the affix table explains: a prefix or suffix whose
// remaining stem is itself a head word, or a Latin or Greek root inside the word.
std::vector<std::pair<std::string, std::string>>
BuildWordRoots(const std::vector<std::string> &words, const Lexicon &lexicon);

// Blank.ass: the generated subtitle header (UTF-8, CR LF) and one empty dialogue line.
void WriteBlankAss(const std::filesystem::path &file);

// Canonical 44-byte-header PCM WAV, 16-bit samples interleaved by channel.
void WriteWav(const std::filesystem::path &file, const std::vector<int16_t> &samples,
              int nSampleRate, int nChannels);
struct WavData
{
    int nSampleRate = 0;
    int nChannels = 0;
    std::vector<int16_t> samples;
};
// Reads a 16-bit PCM WAV (any chunk order); throws when the file is not one.
WavData ReadWav(const std::filesystem::path &file);
// The first and last sample frame whose amplitude exceeds the threshold, as [first, last];
// {-1, -1} for silence.
std::pair<long, long> SoundedRange(const WavData &wav, int nThreshold = 300);

// Plain subtitle files as other programs write them (lines end in CR LF), from sentences whose
// texts are program text (GBK), stored in the encoding asked for. ".srt": numbered entries, the
// Chinese line above the English one. ".ass": a short header and one dialogue line per sentence,
// style Default, margins 0000, Chinese "\N" English (English alone without Chinese). ".lrc": the
// English line tagged [mm:ss.xx], its Chinese on the untagged line below. The UTF-8 with a mark
// and the UTF-16 encodings start with their byte-order mark.
enum class TextEncoding { Gbk, Utf8, Utf8Bom, Utf16Le, Utf16Be };
void WriteSrt(const std::filesystem::path &file, const std::vector<Sentence> &sentences,
              TextEncoding encoding);
void WriteAss(const std::filesystem::path &file, const std::vector<Sentence> &sentences,
              TextEncoding encoding);
void WriteLrc(const std::filesystem::path &file, const std::vector<Sentence> &sentences,
              TextEncoding encoding);

// A small UTF-8 text file, written byte for byte.
void WriteFile(const std::filesystem::path &file, const std::string &content);

} // namespace sampledata
