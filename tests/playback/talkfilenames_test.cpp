// Deriving a talk's file names from one another.

#include <gtest/gtest.h>

#include "playback/talkfilenames.h"

// Only the last dot of the file name starts an extension; dots in folder names are ignored. For
// example, "Talk.v2.script" keeps ".v2", and a name without a dot gets the new extension added.
TEST(TalkFileNames, OnlyTheFileNameChanges)
{
    EXPECT_EQ(ReplaceFileExtension("D:\\my.script.files\\Talk.script", ".mp4"),
              "D:\\my.script.files\\Talk.mp4");
    EXPECT_EQ(ReplaceFileExtension("D:\\a.b\\Talk", ".script"), "D:\\a.b\\Talk.script");
    EXPECT_EQ(ReplaceFileExtension("Talk.v2.script", "-480p.mp4"), "Talk.v2-480p.mp4");
    // "-light" is replaced only in the file name; the folder "record-light" is left alone.
    EXPECT_EQ(ReplaceInFileName("D:\\record-light\\Talk-light.mp4", "-light", ""),
              "D:\\record-light\\Talk.mp4");
    EXPECT_EQ(FileNameOf("\\home\\u\\第一课.mp4"), "第一课.mp4");
    EXPECT_EQ(FileNameOf("Talk.mp4"), "Talk.mp4");
    // 乗 ends in the byte 0x5C, which is no folder separator inside the character.
    EXPECT_EQ(FileNameOf("D:\\talks\\乗.mp4"), "乗.mp4");
    EXPECT_EQ(ReplaceFileExtension("D:\\x\\乗.v.script", ".mp4"), "D:\\x\\乗.v.mp4");
}

// The extension comes back lower-cased with its dot. A name that is only ".srt", or a path whose
// extension is on a folder, gives an empty string.
TEST(TalkFileNames, FileKindComesFromTheFileNameOnly)
{
    struct Case
    {
        const char *path;
        const char *extension;
    } const cases[] = {
        {"D:\\x.script.d\\a.srt", ".srt"},
        {"D:\\y.srt\\b.script", ".script"},
        {"D:\\talks\\Talk.SRT", ".srt"},
        {"D:\\talks\\Talk.Script", ".script"},
        {"D:\\talks\\.srt", ""},
        {"D:\\x.srt\\Talk", ""},
        {"Talk.v2.lrc", ".lrc"},
        {"D:\\talks\\乗.ASS", ".ass"},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileExtensionOf(c.path), c.extension);
    }
}
