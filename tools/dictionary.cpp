#include <algorithm>

#include "tools/opendata.h"

namespace sampledata {

namespace {

std::string U8(const char8_t *text)
{
    return reinterpret_cast<const char *>(text);
}

std::string Lower(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

bool EndsWith(const std::string &text, const char *tail)
{
    std::string t(tail);
    return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}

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

const char *PosLabel(char pos)
{
    switch (pos) {
    case 'v': return "v.";
    case 'a': return "adj.";
    case 'r': return "adv.";
    default: return "n.";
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
    char lastPos = 0;
    int number = 0;
    for (const WordSense &sense : entry.senses) {
        if (sense.cPos != lastPos) {
            text += std::string("<b>") + PosLabel(sense.cPos) + "</b>" + br;
            lastPos = sense.cPos;
            number = 0;
        }
        if (++number > 8)
            continue;
        text += std::to_string(number) + ". " + Html(sense.strDefinition) + br;
        for (const std::string &example : sense.examples)
            text += "&nbsp;&nbsp;<i>" + Html(example) + "</i>" + br;
    }
    return text;
}

std::string FormNote(const std::string &form, const std::vector<std::string> &bases)
{
    std::string note = "<font color=\"#2E6B30\">" + Html(form) + U8(u8" 是 ");
    for (size_t i = 0; i < bases.size(); ++i)
        note += (i ? U8(u8"、") : std::string()) + "<b>" + Html(bases[i]) + "</b>";
    return note + U8(u8" 的变化形式</font>") + "\\n";
}

}  // namespace

std::string FallbackKey(const std::string &word, const std::set<std::string> &keys)
{
    return FallbackKey(word, [&keys](const std::string &key) { return keys.count(key) != 0; });
}

std::string FallbackKey(const std::string &word, const std::function<bool(const std::string &)> &isKey)
{
    auto trimmed = [](const std::string &t) {
        size_t b = t.find_first_not_of(" \t\r\n");
        return b == std::string::npos ? std::string() : t.substr(b, t.find_last_not_of(" \t\r\n") - b + 1);
    };
    std::string key = trimmed(word);
    if (isKey(key))
        return key;
    std::vector<std::string> candidates;
    const std::string &w = word;
    size_t n = w.size();
    if (n == 0)
        return "";
    if (w[0] >= 'A' && w[0] <= 'Z')
        candidates.push_back(w);
    if (EndsWith(w, "s") || EndsWith(w, "d"))
        candidates.push_back(w.substr(0, n - 1));
    if (EndsWith(w, "es") || EndsWith(w, "ed"))
        candidates.push_back(w.substr(0, n - 2));
    if (EndsWith(w, "ies"))
        candidates.push_back(w.substr(0, n - 3) + "y");
    if (EndsWith(w, "ing")) {
        candidates.push_back(w.substr(0, n - 3));
        candidates.push_back(w.substr(0, n - 3) + "e");
    }
    for (const std::string &c : candidates) {
        std::string candidate = trimmed(Lower(c));
        if (isKey(candidate))
            return candidate;
    }
    return "";
}

std::vector<DictEntry> BuildDictionary(const WordNet &wordnet,
                                       const std::map<std::string, std::vector<std::string>> &glosses,
                                       const std::vector<std::string> &extraWords)
{
    std::map<std::string, std::string> texts;
    for (const auto &[lemma, entry] : wordnet.lemmas) {
        auto g = glosses.find(lemma);
        texts[lemma] = EntryText(lemma, entry, g == glosses.end() ? nullptr : &g->second);
    }
    std::set<std::string> keys;
    for (const auto &[lemma, text] : texts)
        keys.insert(lemma);

    std::map<std::string, std::vector<std::string>> forms;  // irregular or hard form -> bases
    for (const auto &[form, base] : wordnet.exceptions) {
        auto &bases = forms[form];
        if (std::find(bases.begin(), bases.end(), base) == bases.end())
            bases.push_back(base);
    }
    Lexicon lexicon = MakeLexicon(wordnet);
    for (const std::string &word : extraWords) {
        std::string w = Lower(word);
        std::string base = lexicon.BaseForm(w);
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
        const std::string &baseText = texts.at(bases.front());
        std::string text = "<br><b>" + Html(form) + "</b>\\n" + FormNote(form, bases);
        text += baseText.substr(baseText.rfind("<br>", 0) == 0 ? 4 : 0);
        texts[form] = text;
    }

    std::vector<DictEntry> entries;
    entries.reserve(texts.size());
    for (auto &[key, text] : texts)
        entries.push_back({key, std::move(text)});
    return entries;
}

}  // namespace sampledata
