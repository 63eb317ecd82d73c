/*
 * Tests the file writers for the program folder tree and its small fixed files, the byte-for-byte
 * repeatability of the generated databases, speech timing against the synthesized audio, box order
 * in an encoded MP4, the layout that the raw video writer produces, and the small program folder.
 * Each test works in its own TempProgramDir and reads the results back with ReadBytes, ReadWav or
 * Query.
 */
#include <algorithm>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "tests/support/fixtures.h"
#include "tests/tools/sqlquery.h"
#include "tools/demo.h"
#include "tools/fixtures.h"
#include "tools/speech.h"

using namespace sampledata;

namespace {

TEST(SmallFilesTest, TreeBlankFilesPromptAndUserDatabases)
{
    TempProgramDir dir;
    WriteProgramFolders(dir.path());
    WriteSmallFiles(dir.path());
    for (const char *folder :
         {"AppData/BasicDict", "AppData/UserData", "AppData/Temp/Script",
          "AppData/CommandExchange/Player2Downloader", "AppData/CommandExchange/Downloader2Player",
          "AppData/DataExchange/DownloaderData", "Playlist", "SubTitles", "Downloader"}) {
        SCOPED_TRACE(folder);
        EXPECT_TRUE(std::filesystem::is_directory(dir.path() / folder));
    }

    // rfind with start 0 can only match at position 0, so it checks that the subtitle begins with
    // the header. Lines end in CRLF throughout.
    std::string ass = ReadBytes(dir.path() / "AppData/CommonData/Blank.ass");
    EXPECT_EQ(ass.rfind("[Script Info]\r\nTitle:DorvSoft\r\n", 0), 0u);
    EXPECT_NE(ass.find("\r\n[Events]\r\nFormat: Layer, Start, End, Style, Actor, MarginL, MarginR, "
                       "MarginV, Effect, Text\r\n"),
              std::string::npos);
    EXPECT_TRUE(
        ass.ends_with("\r\nDialogue: 0,0:00:00.00,0:00:00.00,*Default,NTP,0000,0000,0000,,\r\n"));

    WavData chime = ReadWav(dir.path() / "AppData/CommonData/complete.wav");
    EXPECT_EQ(chime.nSampleRate, 44100);
    EXPECT_EQ(chime.nChannels, 2);
    // The size check counts a 44-byte header and 2 bytes per sample, with samples holding every
    // 16-bit sample of both channels.
    EXPECT_EQ(std::filesystem::file_size(dir.path() / "AppData/CommonData/complete.wav"),
              44 + chime.samples.size() * 2);
    EXPECT_GE(SoundedRange(chime).first, 0);

    EXPECT_GT(std::filesystem::file_size(dir.path() / "AppData/CommonData/update.data"), 0u);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "AppData/Temp/firstupstartup.data"));
    EXPECT_NE(ReadBytes(dir.path() / "AppData/Help/Help.html").find("charset=UTF-8"),
              std::string::npos);

    auto book = dir.path() / "AppData/UserData/UnKownWord.script";
    EXPECT_FALSE(
        Query(book, "select stroriginalword from tablename order by stroriginalword;").empty());
    auto exercise = dir.path() / "AppData/BasicDict/ClissifiedWord.script";
    // A fresh exercise database has history lines up to 2 and no EXERCISE rows.
    EXPECT_EQ(Query(exercise, "select max(linecnt) from EXERCISEHISTORY;"), (Rows{{"2"}}));
    EXPECT_TRUE(Query(exercise, "select * from EXERCISE;").empty());
}

// Both folders get the same inputs, so any clock, random or path-dependent value written into a
// file would make its bytes differ.
TEST(SmallFilesTest, WritingTwiceGivesIdenticalDatabases)
{
    TempProgramDir first;
    TempProgramDir second;
    for (const TempProgramDir *dir : {&first, &second}) {
        WriteSmallFiles(dir->path());
        WriteTalkScript(dir->path() / "talk.script", ThreeSentenceTalk(), SmallLexicon());
        WriteCatalogue(dir->path() / "QORINFO.script", SmallCatalogue(), {2});
        WriteDictionary(dir->path() / "dict.script", SmallDictionary());
    }
    for (const char *file :
         {"AppData/CommonData/Blank.script", "AppData/UserData/UnKownWord.script",
          "AppData/BasicDict/ClissifiedWord.script", "talk.script", "QORINFO.script",
          "dict.script"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(ReadBytes(first.path() / file), ReadBytes(second.path() / file));
    }
}

// The talk's times are measured from the speech: each sentence's span holds sound at both ends,
// and the pause between two sentences is silent.
TEST(SpeechTest, SentenceTimesLieOnTheSpokenAudio)
{
    TempProgramDir dir;
    // The times start at 0 for SpeakTalk to fill in, and the second sentence has no Chinese.
    std::vector<Sentence> sentences = {{0, 0, "Listen to the rain.", "听雨。"},
                                       {0, 0, "Thank you.", ""}};
    auto wav = dir.path() / "talk.wav";
    std::vector<Sentence> timed = SpeakTalk(sentences, wav, dir.path() / "work");
    ASSERT_EQ(timed.size(), 2u);
    WavData audio = ReadWav(wav);
    ASSERT_EQ(audio.nChannels, 1);
    // The length in ms is samples × 1000 / rate: for example, 32000 samples at 16000 Hz give 2000.
    long lengthMs = long(audio.samples.size()) * 1000 / audio.nSampleRate;

    EXPECT_GE(timed[0].nStartMs, 500);
    EXPECT_LT(timed[0].nStartMs, timed[0].nEndMs);
    EXPECT_LT(timed[0].nEndMs, timed[1].nStartMs);
    EXPECT_LT(timed[1].nEndMs, lengthMs);
    EXPECT_EQ(timed[1].strEng, "Thank you.");

    // frame turns ms into a sample index, so 20 ms at 16000 Hz is 320. loudest takes the largest
    // absolute sample in [from, to), clamped to the buffer. A peak of 300 is the line between
    // sound and silence.
    auto frame = [&](int ms) { return long(ms) * audio.nSampleRate / 1000; };
    auto loudest = [&](long from, long to) {
        int peak = 0;
        for (long f = std::max(0L, from); f < std::min<long>(to, long(audio.samples.size())); ++f)
            peak = std::max(peak, std::abs(int(audio.samples[size_t(f)])));
        return peak;
    };
    const long ms20 = frame(20);
    EXPECT_GT(loudest(frame(timed[0].nStartMs), frame(timed[0].nStartMs) + ms20), 300);
    EXPECT_GT(loudest(frame(timed[0].nEndMs) - ms20, frame(timed[0].nEndMs)), 300);
    // The ±1 frames keep the boundary samples themselves out of the spans that must be silent.
    EXPECT_LE(loudest(0, frame(timed[0].nStartMs) - 1), 300);
    EXPECT_LE(loudest(frame(timed[0].nEndMs) + 1, frame(timed[1].nStartMs) - 1), 300);
}

// The index of an encoded talk ("moov") comes before its media data ("mdat"), so a player can
// start the file while it still downloads.
TEST(SpeechTest, AnEncodedVideoHasItsIndexFirst)
{
    TempProgramDir dir;
    const auto wav = dir.path() / "tone.wav";
    // A ±3000 square wave that flips every 20 samples has a 40-sample period, which is 400 Hz at
    // 16000 Hz, and it lasts one second.
    std::vector<int16_t> samples(16000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t((i / 20 % 2) ? 3000 : -3000);
    WriteWav(wav, samples, 16000, 1);
    const auto mp4 = dir.path() / "talk.mp4";
    EncodeVideo(wav, mp4);

    // The top-level boxes: a 32-bit big-endian size, then the type.
    const std::string bytes = ReadBytes(mp4);
    std::vector<std::string> types;
    for (size_t at = 0; at + 8 <= bytes.size();) {
        const uint32_t size = uint32_t(uint8_t(bytes[at])) << 24
                              | uint32_t(uint8_t(bytes[at + 1])) << 16
                              | uint32_t(uint8_t(bytes[at + 2])) << 8 | uint8_t(bytes[at + 3]);
        types.push_back(bytes.substr(at + 4, 4));
        // A size below 8 cannot cover its own header: in MP4, 0 means the box runs to the end of
        // the file and 1 means a 64-bit size follows. The walk stops there rather than loop or
        // misread.
        if (size < 8)
            break;
        at += size;
    }
    // Comparing the two iterators compares the boxes' order in the file.
    const auto moov = std::find(types.begin(), types.end(), "moov");
    const auto mdat = std::find(types.begin(), types.end(), "mdat");
    ASSERT_TRUE(moov != types.end() && mdat != types.end()) << testing::PrintToString(types);
    EXPECT_LT(moov, mdat) << testing::PrintToString(types);
}

} // namespace

namespace {

// Reads 32 bits little-endian, the byte order of RIFF sizes and AVI header fields.
uint32_t Le32(const std::string &bytes, size_t at)
{
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8
           | uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

TEST(RawVideoTest, AviHoldsEveryFrameWithItsSoundAndAnIndex)
{
    TempProgramDir dir;
    auto file = dir.path() / "clip.mp4";
    // The checks below expect 10 frames of 200000 µs at 32×24, which is 2000 ms at 5 frames a
    // second, with sound at 8000 Hz. The file's bytes are RIFF whatever its extension.
    WriteRawVideo(file, 2000, 32, 24, 5, 8000);
    std::string avi = ReadBytes(file);
    ASSERT_GT(avi.size(), 200u);
    EXPECT_EQ(avi.substr(0, 4), "RIFF");
    // The RIFF size field leaves out its own 8-byte id and size.
    EXPECT_EQ(Le32(avi, 4) + 8, avi.size());
    EXPECT_EQ(avi.substr(8, 4), "AVI ");
    // Adding 8 skips the chunk id and size. The main header then holds microseconds per frame at
    // offset 0, total frames at 16, width at 32 and height at 36.
    size_t avih = avi.find("avih");
    ASSERT_NE(avih, std::string::npos);
    EXPECT_EQ(Le32(avi, avih + 8), 200000u);  // microseconds per frame
    EXPECT_EQ(Le32(avi, avih + 8 + 16), 10u); // frames
    EXPECT_EQ(Le32(avi, avih + 8 + 32), 32u);
    EXPECT_EQ(Le32(avi, avih + 8 + 36), 24u);

    size_t idx1 = avi.rfind("idx1");
    ASSERT_NE(idx1, std::string::npos);
    // Each idx1 entry is 16 bytes: id, flags, offset counted from the 'movi' tag, and size. Twenty
    // entries for 10 frames means two chunks per frame, and the second entry is the 3200-byte
    // sound chunk, which is 1600 samples of 2 bytes.
    uint32_t entries = Le32(avi, idx1 + 4) / 16;
    EXPECT_EQ(entries, 20u);
    size_t movi = avi.find("movi");
    for (uint32_t e = 0; e < entries; ++e) {
        size_t entry = idx1 + 8 + e * 16;
        // Each entry's offset must lead to a chunk whose id and size fields match the entry.
        size_t chunk = movi + Le32(avi, entry + 8);
        EXPECT_EQ(avi.substr(chunk, 4), avi.substr(entry, 4));
        EXPECT_EQ(Le32(avi, chunk + 4), Le32(avi, entry + 12));
    }
    // 16-bit mono sound: 8000 / 5 samples per frame.
    EXPECT_EQ(Le32(avi, movi + Le32(avi, idx1 + 8 + 16 + 8) + 4), 3200u);
}

// WriteSmallProgramFolder combines the pieces tested above: a three-line talk with its video, a
// four-talk catalogue, a dictionary holding 'study', master lists whose only exam phrase is 'stop
// running', and the blank subtitle.
TEST(SmallProgramFolderTest, HoldsATalkWithMediaCatalogueAndDictionary)
{
    TempProgramDir dir;
    WriteSmallProgramFolder(dir.path());
    EXPECT_EQ(
        Query(dir.path() / "Playlist/talk1.script", "select fgntxt,chntxt from tablename;").size(),
        3u);
    EXPECT_GT(std::filesystem::file_size(dir.path() / "Playlist/talk1.mp4"), 8u * 5 * 64 * 48 * 3);
    EXPECT_EQ(
        Query(dir.path() / "AppData/BasicDict/QORINFO.script", "select * from tablename ;").size(),
        4u);
    EXPECT_EQ(Query(dir.path() / "AppData/BasicDict/theBaseDict.script",
                    "select detailtxt from  oxford7 where keyword = 'study';")
                  .size(),
              1u);
    EXPECT_EQ(Query(dir.path() / "AppData/BasicDict/MASTER.script",
                    "select stroriginalphase from realexamphase order by stroriginalphase ;"),
              (Rows{{"stop running"}}));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "AppData/CommonData/Blank.ass"));
}

} // namespace
