/*
 * Builds an HTML note for each distinct word, listing the prefixes, suffixes and roots from fixed
 * tables that fit it, each with its meaning. A prefix or suffix line appears only when what is
 * left of the word, or a spelling variant of it, is a lemma in the lexicon. A root line needs only
 * the root to appear somewhere in the word. Words that get no line are left out, and the result
 * comes out in sorted order.
 */
#include <algorithm>

#include "tools/sampledata.h"

namespace sampledata {

namespace {

struct Affix
{
    const char *text;
    const char *meaning; // program text
};

// Our own table of common English prefixes, suffixes and Latin or Greek roots.
const Affix kPrefixes[] = {
    {"anti", "反对，抗"},     {"auto", "自己，自动"},
    {"co", "共同"},           {"de", "去除，向下"},
    {"dis", "不，相反"},      {"en", "使，使进入"},
    {"ex", "向外，前任"},     {"im", "不，向内"},
    {"in", "不，向内"},       {"inter", "在…之间，相互"},
    {"micro", "微小"},        {"mis", "错误地"},
    {"multi", "多"},          {"non", "非，不"},
    {"over", "过度，在上"},   {"post", "在…之后"},
    {"pre", "预先，在…之前"}, {"re", "再，又，回"},
    {"sub", "在下，次级"},    {"super", "超，在上"},
    {"tele", "远"},           {"trans", "穿过，转变"},
    {"un", "不，非，相反"},   {"under", "在下，不足"},
};

const Affix kSuffixes[] = {
    {"able", "能…的（形容词）"},    {"al", "与…有关的（形容词）"},  {"en", "使变成（动词）"},
    {"er", "做…的人或物（名词）"},  {"ful", "充满…的（形容词）"},   {"hood", "身份，时期（名词）"},
    {"ible", "能…的（形容词）"},    {"ion", "行为，状态（名词）"},  {"ism", "主义，行为（名词）"},
    {"ist", "从事…的人（名词）"},   {"ity", "性质，状态（名词）"},  {"ive", "有…倾向的（形容词）"},
    {"ize", "使…化（动词）"},       {"less", "无…的（形容词）"},    {"ly", "…地（副词）"},
    {"ment", "行为，结果（名词）"}, {"ness", "性质，状态（名词）"}, {"or", "做…的人或物（名词）"},
    {"ous", "有…性质的（形容词）"}, {"ship", "身份，关系（名词）"}, {"tion", "行为，状态（名词）"},
    {"ward", "向…（副词）"},
};

const Affix kRoots[] = {
    {"aud", "听"},         {"bio", "生命"},     {"capt", "拿，抓"},  {"cede", "走，让"},
    {"cess", "走"},        {"chron", "时间"},   {"cred", "相信"},    {"dict", "说"},
    {"duct", "引导"},      {"fact", "做"},      {"fer", "带，拿"},   {"form", "形状"},
    {"geo", "地球，土地"}, {"graph", "写，画"}, {"ject", "投，掷"},  {"judg", "判断"},
    {"log", "言语，学科"}, {"manu", "手"},      {"miss", "送"},      {"mit", "送"},
    {"mot", "移动"},       {"mov", "移动"},     {"ped", "脚"},       {"pend", "悬挂"},
    {"phon", "声音"},      {"port", "拿，运"},  {"press", "压"},     {"rupt", "断裂"},
    {"scrib", "写"},       {"script", "写"},    {"sens", "感觉"},    {"sent", "感觉"},
    {"spect", "看"},       {"struct", "建造"},  {"tract", "拉，拖"}, {"vent", "来"},
    {"vid", "看"},         {"vis", "看"},       {"voc", "声音，喊"},
};

// Proper means strictly shorter: a word equal to the affix does not match.
bool HasProperPrefix(const std::string &text, const std::string &head)
{
    return text.size() > head.size() && text.compare(0, head.size(), head) == 0;
}

bool HasProperSuffix(const std::string &text, const std::string &tail)
{
    return text.size() > tail.size()
           && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

std::vector<std::pair<std::string, std::string>>
BuildWordRoots(const std::vector<std::string> &words, const Lexicon &lexicon)
{
    std::vector<std::string> sorted = words;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());

    std::vector<std::pair<std::string, std::string>> entries;
    for (const std::string &word : sorted) {
        std::string lines;
        for (const Affix &p : kPrefixes) {
            // The stem is taken before the check; min keeps substr in range when the word is
            // shorter than the prefix. For example, "unhappy" gives "happy", and "understand"
            // matches "under" with "stand".
            std::string stem = word.substr(std::min(word.size(), std::string(p.text).size()));
            if (HasProperPrefix(word, p.text) && stem.size() >= 3 && lexicon.HasLemma(stem))
                lines += std::string("<p>前缀 <b>") + p.text + "-</b>：" + p.meaning + " + <b>"
                         + stem + "</b></p>";
        }
        // A suffix leads to a base that is the stem itself, the stem plus "e", or an "i" turned
        // back to "y". "useful" gives "use" and "happiness" gives "happy". "creation" gets a line
        // for "ion" through "create" but none for "tion", since "crea" is not a lemma.
        for (const Affix &s : kSuffixes) {
            if (!HasProperSuffix(word, s.text))
                continue;
            std::string stem = word.substr(0, word.size() - std::string(s.text).size());
            if (stem.size() < 3)
                continue;
            std::string base;
            if (lexicon.HasLemma(stem))
                base = stem;
            else if (lexicon.HasLemma(stem + "e"))
                base = stem + "e";
            else if (stem.back() == 'i' && lexicon.HasLemma(stem.substr(0, stem.size() - 1) + "y"))
                base = stem.substr(0, stem.size() - 1) + "y";
            if (!base.empty())
                lines += std::string("<p>后缀 <b>-") + s.text + "</b>：" + s.meaning + "，<b>"
                         + base + "</b> + -" + s.text + "</p>";
        }
        for (const Affix &r : kRoots) {
            std::string root = r.text;
            // The root may sit anywhere in a word at least two letters longer than it, with no
            // lexicon check: "important" gets the "port" line.
            if (word.size() >= root.size() + 2 && word.find(root) != std::string::npos)
                lines += "<p>词根 <b>" + root + "</b>：" + r.meaning + "</p>";
        }
        if (!lines.empty())
            entries.emplace_back(word, "<p><b>" + word + "</b></p>" + lines);
    }
    return entries;
}

} // namespace sampledata
