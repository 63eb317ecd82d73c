/*
 * Builds small fixed test fixtures in memory (a three-sentence talk, a dozen-word dictionary with
 * its lexicon, a four-talk catalogue and a word list) and writes a tone WAV and an uncompressed
 * AVI byte by byte. The dictionary and the lexicon both come from the same two tables, so a word
 * added there shows up in both. The AVI writer builds each RIFF chunk into a string from the
 * inside out with Put and PutChunk, then writes the whole file in one call.
 * WriteSmallProgramFolder passes these fixtures to the folder and script writers to lay out a
 * whole program folder.
 */
#include "tools/fixtures.h"

#include <cmath>
#include <cstdio>

#include "tools/demo.h"

namespace sampledata {

std::vector<Sentence> ThreeSentenceTalk()
{
    // The spans leave gaps between sentences: 2600 to 3000 and 4500 to 5000.
    return {
        {1000, 2600, "Don't stop running.", "别停下奔跑。"},
        {3000, 4500, "She studies words.", ""},
        {5000, 7250, "We made bread together.", "我们一起做了面包。"},
    };
}

namespace {

// Its detail text writes newlines as a literal backslash followed by n, not as line breaks.
struct SmallWord
{
    const char *word;
    const char *detail;
};

// Kept in alphabetical order. SmallDictionary and SmallLexicon both read this table, so the
// dictionary's head words and the lexicon's lemmas are the same set.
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

// Each pair is (form, base), and every base is a head word of kSmallWords.
const std::pair<const char *, const char *> kSmallForms[] = {
    {"children", "child"}, {"made", "make"}, {"running", "run"}, {"went", "go"}};

} // namespace

std::vector<DictEntry> SmallDictionary()
{
    std::vector<DictEntry> entries;
    // Head-word entries come first, then one entry for each irregular form.
    for (const SmallWord &w : kSmallWords)
        entries.push_back({w.word, w.detail});
    // A form's detail names its base. For "went" it is <br><b>went</b>, a literal backslash-n,
    // then "went = go" and another backslash-n.
    for (const auto &[form, base] : kSmallForms)
        entries.push_back(
            {form, std::string("<br><b>") + form + "</b>\\n" + form + " = " + base + "\\n"});
    return entries;
}

Lexicon SmallLexicon()
{
    Lexicon lexicon;
    for (const SmallWord &w : kSmallWords)
        lexicon.AddLemma(w.word);
    // The two-word lemma appears in the first sentence of ThreeSentenceTalk.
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

// The first ten words are real; from index 10 on, each name is "word" plus the index padded to
// three digits (i = 12 gives "word012"). These sort after the real words, and stay in order for
// indexes below 1000. If n is zero or less, the result is empty.
std::vector<std::string> BookWords(int n)
{
    static const char *real[] = {"ability", "balance", "courage", "distance", "effort",
                                 "freedom", "garden",  "harvest", "journey",  "kindness"};
    std::vector<std::string> words;
    for (int i = 0; i < n; ++i) {
        if (i < int(std::size(real))) {
            words.push_back(real[i]);
        } else {
            // Sixteen bytes hold "word", up to ten digits of a non-negative int and the
            // terminator.
            char name[16];
            std::snprintf(name, sizeof name, "word%03d", i);
            words.push_back(name);
        }
    }
    return words;
}

void WriteToneWav(const std::filesystem::path &file, int nLengthMs, int nSampleRate)
{
    // Computed in long so the product does not overflow before the division: 8000 ms at 22050 Hz
    // gives 176400 frames.
    long frames = long(nLengthMs) * nSampleRate / 1000;
    // The edge is a tenth of a second of frames (2205 at 22050 Hz). That many zero samples stay at
    // each end, so a clip of 200 ms or less is all silence.
    long edge = nSampleRate / 10;
    std::vector<int16_t> samples(size_t(frames), 0);
    for (long i = edge; i < frames - edge; ++i)
        samples[size_t(i)] = int16_t(8000 * std::sin(2 * M_PI * 440.0 * double(i) / nSampleRate));
    WriteWav(file, samples, nSampleRate, 1);
}

} // namespace sampledata

namespace sampledata {

namespace {

// Appends the low BYTES bytes of value, least significant first, as RIFF's little-endian fields
// need: Put(out, 0x12345678, 2) appends 0x78 then 0x56.
void Put(std::string &out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

// The size field counts only the body. An odd body gets one pad byte after it, so the next chunk
// starts on an even offset.
void PutChunk(std::string &out, const char *id, const std::string &body)
{
    out += id;
    Put(out, uint32_t(body.size()), 4);
    out += body;
    if (body.size() & 1)
        out += '\0';
}

// The four type bytes open the body, so they count in the LIST chunk's size.
std::string List(const char *type, const std::string &body)
{
    std::string list;
    PutChunk(list, "LIST", type + body);
    return list;
}

} // namespace

void WriteRawVideo(const std::filesystem::path &file, int nLengthMs, int nWidth, int nHeight,
                   int nFramesPerSecond, int nSampleRate)
{
    // Always at least one frame, even for lengths shorter than a frame. 8000 ms at 5 fps gives 40
    // frames.
    const int frames = std::max(1, nLengthMs * nFramesPerSecond / 1000);
    // Rows of a 24-bit DIB are padded to a multiple of four bytes: width 64 gives 192, and width
    // 65 gives 195, rounded up to 196.
    const int stride = (nWidth * 3 + 3) / 4 * 4;
    const uint32_t frameBytes = uint32_t(stride * nHeight);
    // Each video frame carries an equal slice of audio: 22050 / 5 = 4410 samples, which is 8820
    // bytes. Any remainder of the division is dropped.
    const int samplesPerFrame = nSampleRate / nFramesPerSecond;
    const uint32_t audioBytes = uint32_t(samplesPerFrame * 2);

    std::string avih;
    Put(avih, uint32_t(1000000 / nFramesPerSecond), 4); // microseconds per frame
    // Bytes per second for one picture plus one audio slice per frame: (9216 + 8820) * 5 = 90180
    // at the defaults.
    Put(avih, (frameBytes + audioBytes) * uint32_t(nFramesPerSecond), 4);
    Put(avih, 0, 4);
    Put(avih, 0x10, 4); // has an index
    Put(avih, uint32_t(frames), 4);
    Put(avih, 0, 4);
    Put(avih, 2, 4); // streams
    Put(avih, frameBytes, 4);
    Put(avih, uint32_t(nWidth), 4);
    Put(avih, uint32_t(nHeight), 4);
    // The main header's four reserved dwords.
    avih.append(16, '\0');

    std::string vstrh = "vids";
    vstrh += "DIB ";
    Put(vstrh, 0, 4);
    Put(vstrh, 0, 4);
    Put(vstrh, 0, 4);
    Put(vstrh, 1, 4);                          // scale
    Put(vstrh, uint32_t(nFramesPerSecond), 4); // rate
    Put(vstrh, 0, 4);
    Put(vstrh, uint32_t(frames), 4);
    Put(vstrh, frameBytes, 4);
    Put(vstrh, 0xFFFFFFFF, 4);
    Put(vstrh, 0, 4);
    // The last eight bytes are the frame rectangle as four 16-bit values: left and top are zero,
    // then width and height.
    Put(vstrh, 0, 4);
    Put(vstrh, uint32_t(nWidth) | (uint32_t(nHeight) << 16), 4);
    std::string vstrf;
    // A 40-byte bitmap header with one plane and 24 bits per pixel. The positive height makes the
    // rows bottom-up.
    Put(vstrf, 40, 4);
    Put(vstrf, uint32_t(nWidth), 4);
    Put(vstrf, uint32_t(nHeight), 4);
    Put(vstrf, 1, 2);
    Put(vstrf, 24, 2);
    Put(vstrf, 0, 4); // uncompressed RGB
    Put(vstrf, frameBytes, 4);
    // Fills the header out to its 40 bytes.
    vstrf.append(16, '\0');

    std::string astrh = "auds";
    Put(astrh, 0, 4);
    Put(astrh, 0, 4);
    Put(astrh, 0, 4);
    Put(astrh, 0, 4);
    Put(astrh, 2, 4);                         // scale: block align
    Put(astrh, uint32_t(nSampleRate * 2), 4); // rate: bytes per second
    Put(astrh, 0, 4);
    Put(astrh, uint32_t(frames * samplesPerFrame), 4);
    Put(astrh, audioBytes, 4);
    Put(astrh, 0xFFFFFFFF, 4);
    Put(astrh, 2, 4); // sample size
    Put(astrh, 0, 4);
    Put(astrh, 0, 4);
    std::string astrf;
    // A PCM format block: tag 1, one channel, the rate, bytes per second, 2-byte blocks, 16 bits
    // and a zero extra size.
    Put(astrf, 1, 2);
    Put(astrf, 1, 2);
    Put(astrf, uint32_t(nSampleRate), 4);
    Put(astrf, uint32_t(nSampleRate * 2), 4);
    Put(astrf, 2, 2);
    Put(astrf, 16, 2);
    Put(astrf, 0, 2);

    std::string vstrl, astrl;
    PutChunk(vstrl, "strh", vstrh);
    PutChunk(vstrl, "strf", vstrf);
    PutChunk(astrl, "strh", astrh);
    PutChunk(astrl, "strf", astrf);
    std::string hdrlBody;
    PutChunk(hdrlBody, "avih", avih);
    // The video strl comes first and the audio strl second, which makes them streams 00 and 01,
    // matching the 00db and 01wb chunk ids below.
    hdrlBody += List("strl", vstrl) + List("strl", astrl);

    std::string movi; // chunks after the "movi" type; index offsets count from that type
    std::string idx1;
    long sample = 0;
    for (int f = 0; f < frames; ++f) {
        std::string picture(frameBytes, '\0');
        // A four-pixel bar that moves four pixels a frame and wraps at the width. At width 64,
        // frame 17 starts at 68 % 64 = 4. The max keeps the modulo off zero.
        int bar = (f * 4) % std::max(1, nWidth);
        for (int y = 0; y < nHeight; ++y)
            for (int x = 0; x < nWidth; ++x) {
                // Bytes go in blue, green, red order at the row's padded offset.
                char *pixel = &picture[size_t(y * stride + x * 3)];
                bool lit = x >= bar && x < bar + 4;
                pixel[0] = char(lit ? 0xF0 : 0x6E); // blue
                pixel[1] = char(lit ? 0xF0 : 0x4F); // green
                pixel[2] = char(lit ? 0xF0 : 0x2B); // red
            }
        std::string sound;
        // The sample counter runs across frames, so the tone's phase continues from one slice to
        // the next.
        for (int i = 0; i < samplesPerFrame; ++i, ++sample)
            Put(sound,
                uint16_t(int16_t(6000 * std::sin(2 * M_PI * 440.0 * double(sample) / nSampleRate))),
                2);
        for (const auto &[id, body] :
             {std::pair<const char *, const std::string &>{"00db", picture},
              std::pair<const char *, const std::string &>{"01wb", sound}}) {
            idx1 += id;
            // Flag 0x10 marks every chunk a key frame, which fits uncompressed pictures.
            Put(idx1, 0x10, 4);
            // The offset is read before PutChunk appends, so it points at this chunk's id. The
            // first picture sits at 4 and its sound at 4 + 8 + 9216 = 9228 at the defaults.
            Put(idx1, uint32_t(4 + movi.size()), 4);
            Put(idx1, uint32_t(body.size()), 4);
            PutChunk(movi, id, body);
        }
    }

    // idx1 follows the movi list, as the index flag in avih announces.
    std::string avi = "AVI " + List("hdrl", hdrlBody) + List("movi", movi);
    PutChunk(avi, "idx1", idx1);
    std::string out;
    PutChunk(out, "RIFF", avi);
    WriteFile(file, out);
}

void WriteSmallProgramFolder(const std::filesystem::path &root)
{
    // The folder tree and small files come first; each call after that writes one file under root.
    WriteProgramFolders(root);
    WriteSmallFiles(root);
    WriteCatalogue(root / "AppData/BasicDict/QORINFO.script", SmallCatalogue(), {2});
    WriteTalkScript(root / "Playlist/talk1.script", ThreeSentenceTalk(), SmallLexicon());
    // At the default 64 x 48 and 5 fps this is 40 frames.
    WriteRawVideo(root / "Playlist/talk1.mp4", 8000);
    WriteDictionary(root / "AppData/BasicDict/theBaseDict.script", SmallDictionary());
    WriteMaster(root / "AppData/BasicDict/MASTER.script", {"bread", "child", "study", "word"},
                {"together"}, {"stop running"});
    // The roots of three derived words, built against a lexicon that holds only their stems and is
    // made by a lambda invoked on the spot.
    WriteWordRoot(root / "AppData/BasicDict/WordRoot.script",
                  BuildWordRoots({"unhappy", "reread", "kindness"}, []() {
                      Lexicon lexicon;
                      for (const char *w : {"happy", "read", "kind"})
                          lexicon.AddLemma(w);
                      return lexicon;
                  }()));
}

} // namespace sampledata
