/*
 * Checks CFileSha1 in two ways. Digest hashes a message in memory and must give the known hex
 * digest. GetFileKey hashes at most the first 1000 bytes of a media file, leaving that head in the
 * first work file and the padded message in the second. The key depends only on those bytes, not
 * on the file's name or on what follows them. A missing media file, or a work file that cannot be
 * written, yields an empty key, and a missing file leaves earlier work files as they were.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "library/filesha1.h"
#include "tests/support/fixtures.h"

namespace fs = std::filesystem;

namespace {

// Bytes (i * 7 + 3) mod 256: no two neighbouring blocks alike.
std::string Pattern(size_t n)
{
    std::string data(n, '\0');
    // Byte 0 is 3 while byte 64 is (448 + 3) & 0xFF = 195, so each 64-byte block differs from the
    // one before it.
    for (size_t i = 0; i < n; ++i)
        data[i] = char((i * 7 + 3) & 0xFF);
    return data;
}

} // namespace

TEST(FileSha1, DigestOfKnownMessages)
{
    struct Case
    {
        const char *name;
        std::string message;
        const char *digest;
    } cases[] = {
        {"empty", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"two blocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {"a million a", std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    // The cases cover the empty message, one short block, a 56-byte message whose padding spills
    // into a second block, and a million bytes hashed over many blocks.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CFileSha1::Digest(c.message.data(), c.message.size()), c.digest);
    }
}

TEST(FileSha1, KeyOfTheFirstThousandBytes)
{
    TempProgramDir dir;
    CString work1 = dir.programPath() + "AppData\\Temp\\sha1hash.data";
    CString work2 = dir.programPath() + "AppData\\Temp\\sha1hash2.data";
    // The work files' folder is made here, since the last test shows that a work path in a missing
    // folder gives no key.
    fs::create_directories(dir.path() / "AppData/Temp");
    // Lengths around the padding's turning points and the head's end.
    struct Case
    {
        size_t length;
        const char *key;
    } cases[] = {
        {0, "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {55, "ddf57317ef34bfee3b6df83d359098930eb278bc"},
        {56, "a0d492bb0fc889d0eca3bc137066ab6f4f74f369"},
        {63, "c55856749bef509bdfe6bfebfc7bf4e793e82132"},
        {64, "bede92be29c3874e1b54ddc77988d606fc857a8e"},
        {999, "b7c5a1a611cc91baa2a019832799b9c2545ee344"},
        {1000, "4231a8a50a10fa9758db8ec71fdef855b751048a"},
        {1500, "4231a8a50a10fa9758db8ec71fdef855b751048a"},
    };
    // One CFileSha1 is reused for every length, so each key must come out the same as if the
    // object were fresh.
    CFileSha1 sha1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.length);
        CString name;
        name.Format("media\\clip%zu.mp4", c.length);
        dir.writeFile(name, Pattern(c.length));
        // 55 bytes plus the 0x80 byte and the 8-byte length fill exactly one 64-byte block; from
        // 56 bytes a second block is needed, so the padded sizes go 64 then 128. 1500 gives the
        // same key as 1000 because only the head is hashed.
        EXPECT_EQ(sha1.GetFileKey(dir.programPath() + name, work1, work2), c.key);
        // Work file 1 keeps the head, work file 2 the padded message.
        std::string head = Pattern(c.length < 1000 ? c.length : 1000);
        EXPECT_EQ(ReadBytes(dir.path() / "AppData/Temp/sha1hash.data"), head);
        std::string padded = ReadBytes(dir.path() / "AppData/Temp/sha1hash2.data");
        EXPECT_EQ(padded.size() % 64, 0u);
        EXPECT_EQ(padded.substr(0, head.size()), head);
        // The padding byte 0x80 must follow the head directly, with nothing between them.
        EXPECT_EQ(padded[head.size()], char(0x80));
    }
}

TEST(FileSha1, SameHeadSameKeyWhateverTheNameAndRest)
{
    TempProgramDir dir;
    CString work1 = dir.programPath() + "w1.data", work2 = dir.programPath() + "w2.data";
    dir.writeFile("one\\talk.mp4", std::string(1000, 'a') + "first tail");
    dir.writeFile("two\\Other Name.avi", std::string(1000, 'a') + "a different, longer tail");
    dir.writeFile("three.mp4", "abc");
    CFileSha1 sha1;
    CString first = sha1.GetFileKey(dir.programPath() + "one\\talk.mp4", work1, work2);
    // This is the digest of the 1000 'a' bytes alone; the third call checks that a different name
    // and tail give it again after a short file has reused the same work files.
    EXPECT_EQ(first, "291e9a6c66994949b57ba5e650361e98fc36b1ba");
    EXPECT_EQ(sha1.GetFileKey(dir.programPath() + "three.mp4", work1, work2),
              "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(sha1.GetFileKey(dir.programPath() + "two\\Other Name.avi", work1, work2), first);
}

TEST(FileSha1, MissingMediaFileGivesNoKeyAndLeavesWorkFiles)
{
    TempProgramDir dir;
    dir.writeFile("w1.data", "previous head");
    dir.writeFile("w2.data", "previous message");
    CFileSha1 sha1;
    EXPECT_EQ(sha1.GetFileKey(dir.programPath() + "gone.mp4", dir.programPath() + "w1.data",
                              dir.programPath() + "w2.data"),
              "");
    EXPECT_EQ(ReadBytes(dir.path() / "w1.data"), "previous head");
    EXPECT_EQ(ReadBytes(dir.path() / "w2.data"), "previous message");
    // CopyFileHead returns 0 when the media file does not exist.
    EXPECT_EQ(sha1.CopyFileHead(dir.programPath() + "gone.mp4", dir.programPath() + "w1.data"), 0);

    // A work file that cannot be written gives no key either.
    dir.writeFile("clip.mp4", "content");
    // Here the media file is readable but the first work path lies in a folder that does not
    // exist, and the key is still empty.
    EXPECT_EQ(sha1.GetFileKey(dir.programPath() + "clip.mp4",
                              dir.programPath() + "no\\such\\folder\\w1.data",
                              dir.programPath() + "w2.data"),
              "");
}
