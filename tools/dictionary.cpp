/*
 * Builds the dictionary's entries, one HTML text per key, with lines separated by the two
 * characters backslash and n. BuildDictionary starts from every WordNet lemma, with Chinese
 * glosses where present. Hand-written function-word entries are then added, or merged into a
 * lemma's text when the word is already a lemma. Last come entries for inflected forms: WordNet's
 * exception forms, plus talk words whose lexicon base is a key but which FallbackKey's suffix
 * stripping would not already reach. Entries come out sorted by key.
 */
#include <algorithm>

#include "tools/opendata.h"

namespace sampledata {

namespace {

// Escapes only <, > and &, and leaves quotes unchanged. Every caller here puts the result in
// element content.
std::string Html(const std::string &text)
{
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

// Any letter other than v, a and r is labelled "n.".
const char *PosLabel(char pos)
{
    switch (pos) {
    case 'v':
        return "v.";
    case 'a':
        return "adj.";
    case 'r':
        return "adv.";
    default:
        return "n.";
    }
}

// The entry text of a head word; line breaks are the two characters backslash and n, as the
// dictionary stores them.
std::string EntryText(const std::string &lemma, const WordNetLemma &entry,
                      const std::vector<std::string> *glosses)
{
    const std::string br = "\\n";
    std::string text = "<br><b>" + Html(lemma) + "</b>" + br;
    if (glosses && !glosses->empty()) {
        text += "<font color=\"#B5451B\">";
        for (size_t i = 0; i < glosses->size(); ++i)
            text += (i ? U8(u8"；") : std::string()) + (*glosses)[i];
        text += "</font>" + br;
    }
    // A label is printed whenever cPos differs from the previous sense's, so senses must arrive
    // grouped by part of speech, or a label repeats.
    char lastPos = 0;
    int number = 0;
    for (const WordSense &sense : entry.senses) {
        if (sense.cPos != lastPos) {
            text += std::string("<b>") + PosLabel(sense.cPos) + "</b>" + br;
            lastPos = sense.cPos;
            number = 0;
        }
        // Numbering restarts with each label. Only the first eight senses of a run are printed;
        // later ones are counted and skipped.
        if (++number > 8)
            continue;
        text += std::to_string(number) + ". " + Html(sense.strDefinition) + br;
        for (const std::string &example : sense.examples)
            text += "&nbsp;&nbsp;<i>" + Html(example) + "</i>" + br;
    }
    return text;
}

// A colored line listing the bases, joined by ideographic commas, that form is a changed form of,
// ending in the stored line break.
std::string FormNote(const std::string &form, const std::vector<std::string> &bases)
{
    std::string note = "<font color=\"#2E6B30\">" + Html(form) + U8(u8" 是 ");
    for (size_t i = 0; i < bases.size(); ++i)
        note += (i ? U8(u8"、") : std::string()) + "<b>" + Html(bases[i]) + "</b>";
    return note + U8(u8" 的变化形式</font>") + "\\n";
}

struct FunctionWord
{
    const char *word;
    const char *pos;
    const char8_t *gloss;
    const char *definition;
};

// Our own entries for the function words WordNet leaves out (it holds only nouns, verbs,
// adjectives and adverbs); without them "and" would end on "an" through the inflection fallback.
const FunctionWord kFunctionWords[] = {
    {"a", "art.", u8"一（个）", "one; used before a singular noun that is not yet known"},
    {"about", "prep.", u8"关于；大约", "on the subject of; a little more or less than"},
    {"after", "prep.", u8"在……之后", "later than; behind"},
    {"an", "art.", u8"一（个）", "the form of a used before a vowel sound"},
    {"and", "conj.", u8"和；而且", "joins words, phrases or sentences of the same kind"},
    {"as", "conj.", u8"当……时；因为；像", "while; because; in the way that"},
    {"at", "prep.", u8"在（某处或某时）", "in or near a place; at a point in time"},
    {"because", "conj.", u8"因为", "for the reason that"},
    {"before", "prep.", u8"在……之前", "earlier than; in front of"},
    {"but", "conj.", u8"但是", "joins two ideas that differ"},
    {"by", "prep.", u8"被；通过；在……旁边", "near; through the action of; not later than"},
    {"each", "det.", u8"每个", "every one of two or more, taken one at a time"},
    {"every", "det.", u8"每个；每一", "all of a group, taken one at a time"},
    {"everything", "pron.", u8"一切；所有事物", "all things"},
    {"for", "prep.", u8"为了；给；对于", "meant to be given to or used by; during"},
    {"from", "prep.", u8"从；来自", "starting at; coming out of"},
    {"he", "pron.", u8"他", "the man or boy spoken of"},
    {"her", "pron.", u8"她（的）", "the woman or girl spoken of; belonging to her"},
    {"his", "pron.", u8"他的", "belonging to him"},
    {"how", "adv.", u8"怎样；多么", "in what way; to what degree"},
    {"i", "pron.", u8"我", "the person speaking"},
    {"if", "conj.", u8"如果；是否", "on the condition that; whether"},
    {"in", "prep.", u8"在……里；在……期间", "inside; during"},
    {"into", "prep.", u8"进入；变成", "to the inside of; changing to"},
    {"it", "pron.", u8"它", "the thing spoken of"},
    {"its", "pron.", u8"它的", "belonging to it"},
    {"me", "pron.", u8"我", "the person speaking, as an object"},
    {"my", "pron.", u8"我的", "belonging to me"},
    {"nobody", "pron.", u8"没有人", "no person"},
    {"of", "prep.", u8"……的；属于", "belonging to; made from; containing"},
    {"on", "prep.", u8"在……上；关于", "touching the top of; about"},
    {"or", "conj.", u8"或者", "joins two or more choices"},
    {"our", "pron.", u8"我们的", "belonging to us"},
    {"she", "pron.", u8"她", "the woman or girl spoken of"},
    {"so", "conj.", u8"所以；如此", "therefore; to such a degree"},
    {"something", "pron.", u8"某事；某物", "a thing that is not named"},
    {"than", "conj.", u8"比", "used to compare two things"},
    {"that", "pron.", u8"那；那个", "the one spoken of; used to begin a clause"},
    {"the", "art.", u8"这；那（定冠词）", "used before a noun that is already known"},
    {"their", "pron.", u8"他们的", "belonging to them"},
    {"them", "pron.", u8"他们；它们", "the people or things spoken of, as an object"},
    {"then", "adv.", u8"然后；那时", "after that; at that time"},
    {"they", "pron.", u8"他们；它们", "the people or things spoken of"},
    {"this", "pron.", u8"这；这个", "the one here or now"},
    {"through", "prep.", u8"穿过；通过", "from one side to the other; by means of"},
    {"to", "prep.", u8"到；向；为了", "toward; as far as; used before a verb"},
    {"us", "pron.", u8"我们", "the speaker and others, as an object"},
    {"we", "pron.", u8"我们", "the speaker and others"},
    {"what", "pron.", u8"什么", "which thing; the thing that"},
    {"when", "conj.", u8"当……时；什么时候", "at the time that; at what time"},
    {"where", "adv.", u8"在哪里", "in or to what place"},
    {"which", "pron.", u8"哪个；哪些", "what one of a group"},
    {"who", "pron.", u8"谁", "what person"},
    {"why", "adv.", u8"为什么", "for what reason"},
    {"with", "prep.", u8"和……一起；用", "together with; using"},
    {"without", "prep.", u8"没有", "not having; not using"},
    {"you", "pron.", u8"你；你们", "the person or people spoken to"},
    {"your", "pron.", u8"你的；你们的", "belonging to you"},
};

} // namespace

std::string FallbackKey(const std::string &word, const std::set<std::string> &keys)
{
    return FallbackKey(word, [&keys](const std::string &key) { return keys.count(key) != 0; });
}

// The trimmed word is tried first, so an exact key wins before any suffix is stripped.
std::string FallbackKey(const std::string &word,
                        const std::function<bool(const std::string &)> &isKey)
{
    std::string key = Trim(word);
    if (isKey(key))
        return key;
    // Candidates come from the untrimmed word, are lowercased and trimmed, and are tried in push
    // order. For example, "studies" yields "studie", "studi" and "study", and the first that is a
    // key is returned.
    std::vector<std::string> candidates;
    const std::string &w = word;
    size_t n = w.size();
    if (n == 0)
        return "";
    // A capitalized word is first retried in lowercase, so "Walking" tries "walking" before "walk"
    // and "walke".
    if (w[0] >= 'A' && w[0] <= 'Z')
        candidates.push_back(w);
    if (w.ends_with("s") || w.ends_with("d"))
        candidates.push_back(w.substr(0, n - 1));
    if (w.ends_with("es") || w.ends_with("ed"))
        candidates.push_back(w.substr(0, n - 2));
    if (w.ends_with("ies"))
        candidates.push_back(w.substr(0, n - 3) + "y");
    if (w.ends_with("ing")) {
        candidates.push_back(w.substr(0, n - 3));
        candidates.push_back(w.substr(0, n - 3) + "e");
    }
    for (const std::string &c : candidates) {
        std::string candidate = Trim(Lower(c));
        if (isKey(candidate))
            return candidate;
    }
    // Empty when no candidate is a key.
    return "";
}

std::vector<DictEntry>
BuildDictionary(const WordNet &wordnet,
                const std::map<std::string, std::vector<std::string>> &glosses,
                const std::vector<std::string> &extraWords)
{
    std::map<std::string, std::string> texts;
    for (const auto &[lemma, entry] : wordnet.lemmas) {
        auto g = glosses.find(lemma);
        texts[lemma] = EntryText(lemma, entry, g == glosses.end() ? nullptr : &g->second);
    }
    for (const FunctionWord &f : kFunctionWords) {
        std::string block = "<font color=\"#B5451B\">" + U8(f.gloss) + "</font>\\n<b>" + f.pos
                            + "</b>\\n1. " + f.definition + "\\n";
        auto own = texts.find(f.word);
        if (own != texts.end()) // "a", "in", "it" are also nouns: the common sense comes first
            own->second.insert(own->second.find("</b>\\n") + 6, block);
        else
            texts[f.word] = "<br><b>" + std::string(f.word) + "</b>\\n" + block;
    }
    // The key set is fixed before form entries exist, so the checks below see only lemmas and
    // function words.
    std::set<std::string> keys;
    for (const auto &[lemma, text] : texts)
        keys.insert(lemma);

    std::map<std::string, std::vector<std::string>> forms; // irregular or hard form -> bases
    for (const auto &[form, base] : wordnet.exceptions) {
        auto &bases = forms[form];
        if (std::find(bases.begin(), bases.end(), base) == bases.end())
            bases.push_back(base);
    }
    Lexicon lexicon = MakeLexicon(wordnet);
    for (const std::string &word : extraWords) {
        std::string w = Lower(word);
        std::string base = lexicon.BaseForm(w);
        // A talk word is skipped when it is already a key, is its own base, has a base with no
        // entry, or is already reached by FallbackKey. For example, "walked" is skipped if the
        // lexicon gives "walk", because stripping "ed" also gives "walk".
        if (keys.count(w) || base == w || !keys.count(base) || FallbackKey(w, keys) == base)
            continue;
        auto &bases = forms[w];
        if (std::find(bases.begin(), bases.end(), base) == bases.end())
            bases.push_back(base);
    }
    for (const auto &[form, bases] : forms) {
        auto own = texts.find(form);
        if (own != texts.end()) {
            // A head word that is also a form of another word ("found"): say so below its head.
            size_t head = own->second.find("</b>\\n") + 6;
            own->second.insert(head, FormNote(form, bases));
            continue;
        }
        // A form that is not a head word copies its first base's whole entry below its own head
        // line and note. The copy drops its leading <br> so only the form's header keeps one.
        const std::string &baseText = texts.at(bases.front());
        std::string text = "<br><b>" + Html(form) + "</b>\\n" + FormNote(form, bases);
        text += baseText.substr(baseText.rfind("<br>", 0) == 0 ? 4 : 0);
        texts[form] = text;
    }

    std::vector<DictEntry> entries;
    entries.reserve(texts.size());
    // Moving out of the map leaves its strings empty; the map is not used afterwards.
    for (auto &[key, text] : texts)
        entries.push_back({key, std::move(text)});
    return entries;
}

} // namespace sampledata
