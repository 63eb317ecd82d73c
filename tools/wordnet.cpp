/*
 * Reads WordNet's index and data files for nouns, verbs, adjectives and adverbs into lemmas, each
 * with its senses and summed tag count, and then reads the exception files into form and base
 * pairs. For each part of speech, the data file is read first into a map from synset offset to
 * gloss, and each index line's offsets are looked up in it. The exception files are read after all
 * four parts, so a pair is kept only when its base is a lemma already loaded. The result then
 * feeds a Lexicon and two lists of lemmas ranked by tag count.
 */
#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "tools/opendata.h"

namespace sampledata {

namespace {

struct Gloss
{
    std::string strDefinition;
    std::vector<std::string> examples;
};

// "definition; \"example\"; \"example\"": the definition and the quoted examples.
Gloss ParseGloss(const std::string &text)
{
    Gloss gloss;
    // With no quote the whole text is the definition.
    size_t quote = text.find('"');
    std::string definition = Trim(text.substr(0, quote));
    // Strips the semicolons that separate the definition from the examples.
    while (!definition.empty() && definition.back() == ';')
        definition = Trim(definition.substr(0, definition.size() - 1));
    gloss.strDefinition = definition;
    // For example, "a round fruit; \"an apple a day\"" gives the definition "a round fruit" and
    // one example. A final quote with no partner is ignored.
    while (quote != std::string::npos) {
        size_t close = text.find('"', quote + 1);
        if (close == std::string::npos)
            break;
        std::string example = Trim(text.substr(quote + 1, close - quote - 1));
        if (!example.empty())
            gloss.examples.push_back(example);
        quote = text.find('"', close + 1);
    }
    return gloss;
}

std::ifstream OpenWordNetFile(const std::filesystem::path &file)
{
    // Every file is required: a missing one throws and ends the whole read.
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot read " + file.string()
                                 + " (WordNet: install the Debian package wordnet-base)");
    return in;
}

std::unordered_map<std::string, Gloss> ReadData(const std::filesystem::path &file)
{
    std::unordered_map<std::string, Gloss> glosses;
    std::ifstream in = OpenWordNetFile(file);
    std::string line;
    while (std::getline(in, line)) {
        // Lines starting with a blank, and lines without " | ", are skipped.
        if (line.empty() || line[0] == ' ')
            continue;
        size_t bar = line.find(" | ");
        if (bar == std::string::npos)
            continue;
        // Keyed by the offset text exactly as written, so it matches the index offsets string for
        // string. For a repeated offset, the first line is kept.
        glosses.emplace(line.substr(0, line.find(' ')), ParseGloss(line.substr(bar + 3)));
    }
    return glosses;
}

std::string Lemma(std::string word)
{
    // "Ice_Cream" becomes "ice cream".
    std::replace(word.begin(), word.end(), '_', ' ');
    std::transform(word.begin(), word.end(), word.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; });
    return word;
}

} // namespace

// With a null filter every lemma is read; otherwise only lemmas in the filter.
WordNet ReadWordNet(const std::filesystem::path &dir, const std::set<std::string> *filter)
{
    WordNet wordnet;
    const std::pair<const char *, char> parts[] = {
        {"noun", 'n'}, {"verb", 'v'}, {"adj", 'a'}, {"adv", 'r'}};
    for (const auto &[name, pos] : parts) {
        std::unordered_map<std::string, Gloss> glosses =
            ReadData(dir / (std::string("data.") + name));
        std::ifstream in = OpenWordNetFile(dir / (std::string("index.") + name));
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == ' ')
                continue;
            std::istringstream fields(line);
            std::string word, posField;
            int synsetCount = 0, pointerCount = 0, senseCount = 0, tagCount = 0;
            fields >> word >> posField >> synsetCount >> pointerCount;
            std::string skip;
            // The pointer symbols are skipped by their count so that the sense and tag counts land
            // in the right fields.
            for (int i = 0; i < pointerCount; ++i)
                fields >> skip;
            fields >> senseCount >> tagCount;
            std::string lemma = Lemma(word);
            if (filter && !filter->count(lemma))
                continue;
            // A lemma found in several parts shares one entry: tag counts add up, and senses
            // append in the order noun, verb, adjective, adverb.
            WordNetLemma &entry = wordnet.lemmas[lemma];
            entry.nTagCount += tagCount;
            std::string offset;
            // Stops early when the line has fewer offsets than its count says, and skips offsets
            // that have no gloss.
            for (int i = 0; i < synsetCount && fields >> offset; ++i) {
                auto gloss = glosses.find(offset);
                if (gloss == glosses.end())
                    continue;
                entry.senses.push_back({pos, gloss->second.strDefinition, gloss->second.examples});
            }
        }
    }
    // Verb exceptions are read first, so a verb base comes before bases from the other parts.
    // Pairs whose base equals the form, or whose base is not a loaded lemma, are dropped.
    for (const char *name : {"verb.exc", "noun.exc", "adj.exc", "adv.exc"}) {
        std::ifstream in = OpenWordNetFile(dir / name);
        std::string form, base;
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            if (!(fields >> form))
                continue;
            form = Lemma(form);
            while (fields >> base) {
                base = Lemma(base);
                if (base != form && wordnet.lemmas.count(base))
                    wordnet.exceptions.emplace_back(form, base);
            }
        }
    }
    return wordnet;
}

Lexicon MakeLexicon(const WordNet &wordnet)
{
    Lexicon lexicon;
    for (const auto &[lemma, entry] : wordnet.lemmas)
        lexicon.AddLemma(lemma);
    // Forms of the auxiliaries first: the exception lists leave some out or give them to a noun.
    const std::pair<const char *, const char *> auxiliaries[] = {
        {"am", "be"},   {"is", "be"},    {"are", "be"},   {"was", "be"},   {"were", "be"},
        {"been", "be"}, {"being", "be"}, {"has", "have"}, {"had", "have"}, {"having", "have"},
        {"does", "do"}, {"did", "do"},   {"done", "do"},  {"doing", "do"}};
    // These go in before the file exceptions, so BaseForm picks these bases first for these forms.
    for (const auto &[form, base] : auxiliaries)
        if (wordnet.lemmas.count(base))
            lexicon.AddException(form, base);
    for (const auto &[form, base] : wordnet.exceptions)
        lexicon.AddException(form, base);
    return lexicon;
}

// Keeps lowercase ASCII lemmas that are at least nMinLength long and have a nonzero tag count.
// Sorting on the negated count puts the most tagged first and breaks ties alphabetically:
// (-50,"time"), (-50,"year"), (-10,"able").
std::vector<std::string> FrequentWords(const WordNet &wordnet, size_t nMinLength)
{
    std::vector<std::pair<int, std::string>> ranked;
    for (const auto &[lemma, entry] : wordnet.lemmas) {
        if (lemma.size() < nMinLength || entry.nTagCount == 0)
            continue;
        if (!std::all_of(lemma.begin(), lemma.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
            continue;
        ranked.emplace_back(-entry.nTagCount, lemma);
    }
    std::sort(ranked.begin(), ranked.end());
    std::vector<std::string> words;
    for (const auto &[count, lemma] : ranked)
        words.push_back(lemma);
    return words;
}

// Keeps two- and three-word lemmas made of lowercase letters and blanks, with a nonzero tag count,
// in the same order as FrequentWords.
std::vector<std::string> FrequentPhrases(const WordNet &wordnet)
{
    std::vector<std::pair<int, std::string>> ranked;
    for (const auto &[lemma, entry] : wordnet.lemmas) {
        size_t blanks = std::count(lemma.begin(), lemma.end(), ' ');
        if (blanks < 1 || blanks > 2 || entry.nTagCount == 0)
            continue;
        if (!std::all_of(lemma.begin(), lemma.end(),
                         [](char c) { return (c >= 'a' && c <= 'z') || c == ' '; }))
            continue;
        ranked.emplace_back(-entry.nTagCount, lemma);
    }
    std::sort(ranked.begin(), ranked.end());
    std::vector<std::string> phrases;
    for (const auto &[count, lemma] : ranked)
        phrases.push_back(lemma);
    return phrases;
}

} // namespace sampledata
