#include "tools/fixtures.h"

#include <cmath>
#include <cstdio>

namespace sampledata {

std::vector<Sentence> ThreeSentenceTalk()
{
    return {
        {1000, 2600, "Don't stop running.", "别停下奔跑。"},
        {3000, 4500, "She studies words.", ""},
        {5000, 7250, "We made bread together.", "我们一起做了面包。"},
    };
}

namespace {

struct SmallWord
{
    const char *word;
    const char *detail;
};

const SmallWord kSmallWords[] = {
    {"bread", "<br><b>bread</b>\\n<b>n.</b>\\n1. food made from flour and water\\n"},
    {"child", "<br><b>child</b>\\n<b>n.</b>\\n1. a young person\\n"},
    {"don't", "<br><b>don't</b>\\n<b>v.</b>\\n1. do not\\n"},
    {"go", "<br><b>go</b>\\n<b>v.</b>\\n1. move from one place to another\\n"},
    {"make", "<br><b>make</b>\\n<b>v.</b>\\n1. create or bring about\\n"},
    {"run", "<br><b>run</b>\\n<b>v.</b>\\n1. move fast on foot\\n"},
    {"stop", "<br><b>stop</b>\\n<b>v.</b>\\n1. come to a halt\\n"},
    {"study", "<br><b>study</b>\\n<b>v.</b>\\n1. learn by reading\\n"},
    {"together", "<br><b>together</b>\\n<b>adv.</b>\\n1. with each other\\n"},
    {"walk", "<br><b>walk</b>\\n<b>v.</b>\\n1. move on foot at an easy pace\\n"},
    {"we", "<br><b>we</b>\\n<b>pron.</b>\\n1. the speaker and others\\n"},
    {"word", "<br><b>word</b>\\n<b>n.</b>\\n1. a unit of language\\n"},
};

const std::pair<const char *, const char *> kSmallForms[] = {
    {"children", "child"}, {"made", "make"}, {"running", "run"}, {"went", "go"}};

}  // namespace

std::vector<DictEntry> SmallDictionary()
{
    std::vector<DictEntry> entries;
    for (const SmallWord &w : kSmallWords)
        entries.push_back({w.word, w.detail});
    for (const auto &[form, base] : kSmallForms)
        entries.push_back({form, std::string("<br><b>") + form + "</b>\\n" + form + " = " + base +
                                     "\\n"});
    return entries;
}

Lexicon SmallLexicon()
{
    Lexicon lexicon;
    for (const SmallWord &w : kSmallWords)
        lexicon.AddLemma(w.word);
    lexicon.AddLemma("stop running");
    for (const auto &[form, base] : kSmallForms)
        lexicon.AddException(form, base);
    return lexicon;
}

std::vector<TalkRecord> SmallCatalogue()
{
    return {
        {1, 1, 400, "05:10", "Small Machines", "小机器", "Ann Lee", "李安", "talk1.mp4", 12,
         "A talk about small machines.", "Ann Lee builds machines."},
        {2, 4, 800, "09:30", "Quiet Stars", "安静的星星", "Bo Chen", "陈博", "talk2.mp3", 30,
         "A talk about stars.", "Bo Chen watches the sky."},
        {3, 4, 600, "07:45", "The Sea's Memory", "大海的记忆", "Cy Park", "朴赛", "talk3.mp4", 7,
         "A talk about the sea.", "Cy Park sails."},
        {4, 99, 200, "03:05", "Other Things", "其他事情", "Di Wu", "吴迪", "talk4.mp4", 0,
         "A talk about other things.", "Di Wu writes."},
    };
}

std::vector<std::string> BookWords(int n)
{
    static const char *real[] = {"ability", "balance", "courage", "distance", "effort", "freedom",
                                 "garden", "harvest", "journey", "kindness"};
    std::vector<std::string> words;
    for (int i = 0; i < n; ++i) {
        if (i < int(std::size(real))) {
            words.push_back(real[i]);
        } else {
            char name[16];
            std::snprintf(name, sizeof name, "word%03d", i);
            words.push_back(name);
        }
    }
    return words;
}

void WriteToneWav(const std::filesystem::path &file, int nLengthMs, int nSampleRate)
{
    long frames = long(nLengthMs) * nSampleRate / 1000;
    long edge = nSampleRate / 10;
    std::vector<int16_t> samples(size_t(frames), 0);
    for (long i = edge; i < frames - edge; ++i)
        samples[size_t(i)] = int16_t(8000 * std::sin(2 * M_PI * 440.0 * double(i) / nSampleRate));
    WriteWav(file, samples, nSampleRate, 1);
}

}  // namespace sampledata
