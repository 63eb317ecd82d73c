/*
 * Writes a talk's sentences into a SQLite subtitle database with three tables. The first table
 * gets one row per sentence, holding its times, its offsets in the running English and Chinese
 * texts and the stored texts. The other two map each base form and each multi-word head word to
 * every place it occurs. Lexicon::BaseForm turns an inflected word into a lemma, and Tokens splits
 * the English text into runs of letters. Word and phrase occurrences build up in ordered maps
 * during the pass over the sentences and are inserted only after every sentence row.
 * WriteBlankScript makes the same tables with no rows.
 */
#include <algorithm>
#include <stdexcept>

#include "tools/sampledata.h"
#include "tools/sqlitedb.h"

namespace sampledata {

namespace {

// The three tables of a subtitle database. Cells have text affinity, so the program's unquoted
// line numbers ("where linecnt = 3") compare equal to the stored texts.
void CreateScriptTables(SqliteDb &db)
{
    db.Exec("create table tablename( linecnt varchar(20), starttime varchar(20), "
            "endtime varchar(20), fgnstartpos varchar(20), fgntxtlen varchar(20), "
            "chnstartpos varchar(20), chntxtlen varchar(20), fgntxt text, chntxt text );");
    db.Exec("create table wordlist( stroriginalword varchar(100) primary key, "
            "strposition text );");
    db.Exec("create table phaselist( stroriginalphase varchar(200) primary key, "
            "strposition text );");
}

// Only ASCII letters count, so digits, hyphens and apostrophes all split words: "don't" gives
// "don" and "t".
bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

struct Token
{
    std::string strText;
    // Byte offset of the first letter within the sentence's English text.
    int nPos = 0;
    bool bContraction = false; // a part of "don't": next to an apostrophe
};

// Returns the letter runs in order. For example, "It's 5pm" gives "It" at 0 and "s" at 3, both
// marked as contractions, then "pm" at 6, which is not.
std::vector<Token> Tokens(const std::string &text)
{
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < text.size()) {
        if (!IsAsciiLetter(text[i])) {
            ++i;
            continue;
        }
        size_t start = i;
        while (i < text.size() && IsAsciiLetter(text[i]))
            ++i;
        Token token;
        token.strText = text.substr(start, i - start);
        token.nPos = int(start);
        token.bContraction =
            (start > 0 && text[start - 1] == '\'') || (i < text.size() && text[i] == '\'');
        tokens.push_back(token);
    }
    return tokens;
}

// For example, Group("took", 2, 5) is "(took:2:5)". The line is zero-based, unlike linecnt, and
// the groups for one key are joined with no separator.
std::string Group(const std::string &form, size_t line, int pos)
{
    return "(" + form + ":" + std::to_string(line) + ":" + std::to_string(pos) + ")";
}

} // namespace

// ASCII only: bytes of double-byte text pass through unchanged.
std::string Lower(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// Text made only of blanks, or empty text, gives "".
std::string Trim(const std::string &text, const char *pszBlanks)
{
    const size_t b = text.find_first_not_of(pszBlanks);
    if (b == std::string::npos)
        return "";
    return text.substr(b, text.find_last_not_of(pszBlanks) - b + 1);
}

// Every apostrophe in a stored sentence becomes '*'.
std::string StoredText(const std::string &text)
{
    std::string stored = text;
    std::replace(stored.begin(), stored.end(), '\'', '*');
    return stored;
}

// Counts characters, not bytes: a byte of 0x81 or more takes the next byte with it. Two
// double-byte characters followed by "ab" is 6 bytes and gives 4. A lead byte at the very end
// counts as one.
int GbkLength(const std::string &text)
{
    int length = 0;
    for (size_t i = 0; i < text.size(); ++i, ++length)
        if (static_cast<unsigned char>(text[i]) >= 0x81 && i + 1 < text.size())
            ++i;
    return length;
}

void Lexicon::AddLemma(const std::string &lemma)
{
    // A set, so adding the same lemma twice has no effect.
    m_lemmas.insert(lemma);
}

void Lexicon::AddException(const std::string &form, const std::string &base)
{
    // One form may have several bases. BaseForm returns the first one added, so the order of calls
    // decides the result, and a repeated base is ignored.
    auto &bases = m_exceptions[form];
    if (std::find(bases.begin(), bases.end(), base) == bases.end())
        bases.push_back(base);
}

// Tries, in order, the exception lists, the lowercased word as a lemma, and then each rule whose
// stem plus replacement is a lemma. For "running", ("ing","e") gives "runne", which fails;
// ("ing","") gives "runn", which fails, but its doubled "n" leads to "run".
std::string Lexicon::BaseForm(const std::string &word) const
{
    std::string w = Lower(word);
    auto exception = m_exceptions.find(w);
    if (exception != m_exceptions.end())
        return exception->second.front();
    if (HasLemma(w))
        return w;
    // Regular reductions, most specific first: (ending, replacement).
    static const std::pair<const char *, const char *> rules[] = {
        {"ies", "y"}, {"ied", "y"}, {"ier", "y"},   {"iest", "y"},  {"sses", "ss"},
        {"xes", "x"}, {"zes", "z"}, {"ches", "ch"}, {"shes", "sh"}, {"es", "e"},
        {"es", ""},   {"s", ""},    {"ed", "e"},    {"ed", ""},     {"ing", "e"},
        {"ing", ""},  {"er", "e"},  {"er", ""},     {"est", "e"},   {"est", ""},
    };
    for (const auto &[ending, replacement] : rules) {
        // The word must be at least two letters longer than the ending: "bed" is never cut to "b",
        // and "is" is never cut to "i".
        if (w.size() <= std::char_traits<char>::length(ending) + 1 || !w.ends_with(ending))
            continue;
        // Words ending in "ss" skip only the bare "s" rule, so "glass" is kept whole while
        // "classes" still meets "sses".
        if (w.ends_with("ss") && std::string(ending) == "s")
            continue;
        std::string stem = w.substr(0, w.size() - std::char_traits<char>::length(ending));
        if (HasLemma(stem + replacement))
            return stem + replacement;
        // A doubled final consonant: "running" -> "run", "stopped" -> "stop".
        if (*replacement == '\0' && stem.size() >= 3 && stem.back() == stem[stem.size() - 2]
            && HasLemma(stem.substr(0, stem.size() - 1)))
            return stem.substr(0, stem.size() - 1);
    }
    // With nothing matched, the lowercased word is returned even when it is not a lemma.
    return w;
}

void WriteTalkScript(const std::filesystem::path &file, const std::vector<Sentence> &sentences,
                     const Lexicon &lexicon)
{
    SqliteDb db(file);
    CreateScriptTables(db);

    // Each offset advances by the length plus one, as if the sentences were joined by newlines.
    // The Chinese offset counts GBK characters and advances only for sentences that have Chinese
    // text.
    int engPos = 0;
    int chnPos = 0;
    std::map<std::string, std::string> words;   // base form -> occurrence groups
    std::map<std::string, std::string> phrases; // phrase -> occurrence groups
    for (size_t line = 0; line < sentences.size(); ++line) {
        const Sentence &s = sentences[line];
        // The check happens before this sentence's row is inserted; rows for earlier sentences
        // have already been written.
        for (char c : s.strEng)
            if (static_cast<unsigned char>(c) >= 0x80 || c == '\n')
                throw std::runtime_error("English text must be one line of ASCII: " + s.strEng);
        int engLen = int(s.strEng.size());
        int chnLen = GbkLength(s.strChn);
        // linecnt is one-based. Stored texts end in "\n". A sentence with no Chinese stores
        // "tmpchntxt", with no newline, and a length of 0.
        db.Run("insert into tablename values( ?, ?, ?, ?, ?, ?, ?, ?, ? );",
               {std::to_string(line + 1), std::to_string(s.nStartMs), std::to_string(s.nEndMs),
                std::to_string(engPos), std::to_string(engLen), std::to_string(chnPos),
                std::to_string(chnLen), StoredText(s.strEng) + "\n",
                s.strChn.empty() ? std::string("tmpchntxt") : StoredText(s.strChn) + "\n"});
        engPos += engLen + 1;
        if (!s.strChn.empty())
            chnPos += chnLen + 1;

        std::vector<Token> tokens = Tokens(s.strEng);
        for (size_t i = 0; i < tokens.size(); ++i) {
            const Token &t = tokens[i];
            // Forms such as "took" and "take" from different lines collect under one base form.
            // Parts of contractions are not listed.
            if (!t.bContraction)
                words[lexicon.BaseForm(t.strText)] += Group(t.strText, line, t.nPos);
            // The longest multi-word head word that starts here, the words one blank apart; the
            // first word may be inflected ("took part" is "take part").
            for (size_t n = std::min<size_t>(4, tokens.size() - i); n >= 2; --n) {
                const Token &last = tokens[i + n - 1];
                bool spaced = true;
                std::string rest;
                for (size_t k = i + 1; k < i + n && spaced; ++k) {
                    // Each following word must not touch an apostrophe and must start exactly one
                    // byte after the previous word ends, with that byte a blank. So "take-part"
                    // and "take  part" do not match.
                    spaced = !tokens[k].bContraction
                             && tokens[k].nPos
                                    == tokens[k - 1].nPos + int(tokens[k - 1].strText.size()) + 1
                             && s.strEng[tokens[k].nPos - 1] == ' ';
                    rest += " " + Lower(tokens[k].strText);
                }
                if (!spaced || t.bContraction)
                    continue;
                std::string phrase;
                // Tries the first word as written, lowercased, before its base form. The remaining
                // words are always taken as written, lowercased.
                if (lexicon.HasLemma(Lower(t.strText) + rest))
                    phrase = Lower(t.strText) + rest;
                else if (lexicon.HasLemma(lexicon.BaseForm(t.strText) + rest))
                    phrase = lexicon.BaseForm(t.strText) + rest;
                if (phrase.empty())
                    continue;
                // The original span, with its case and blanks kept, becomes the group's form.
                std::string form =
                    s.strEng.substr(t.nPos, last.nPos + last.strText.size() - t.nPos);
                phrases[phrase] += Group(form, line, t.nPos);
                // Only the longest phrase starting at this token is recorded. Phrases starting at
                // later tokens are still tried.
                break;
            }
        }
    }
    // The maps are ordered, so rows go in by key in byte order.
    for (const auto &[word, groups] : words)
        db.Run("insert into wordlist values( ?, ? );", {word, groups});
    for (const auto &[phrase, groups] : phrases)
        db.Run("insert into phaselist values( ?, ? );", {phrase, groups});
    db.Close();
}

void WriteBlankScript(const std::filesystem::path &file)
{
    SqliteDb db(file);
    CreateScriptTables(db);
    db.Close();
}

} // namespace sampledata
