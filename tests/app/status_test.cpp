// The pending status message slot.

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "app/quillmerereader.h"

namespace {

class StatusMessage : public testing::Test
{
protected:
    // Clearing before and after each test keeps the single global theApp from carrying a status
    // message from one test into another.
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear()
    {
        theApp.m_strStatusText.Empty();
        theApp.m_nStatusKind = 0;
        theApp.m_nStatusSeconds = 0;
    }
};

TEST_F(StatusMessage, KindWordsAndMillisecondsGiveKindAndWholeSeconds)
{
    // Each row gives the kind word and milliseconds that are posted, and the kind and seconds
    // expected back.
    struct Case
    {
        const char *kindWord;
        int nMilliseconds;
        int nKind;
        int nSeconds;
    };
    // Only the exact lowercase "error" and "warning" are expected to give kinds 1 and 2, so
    // "Error", "" and "warning " all give 3. Seconds are whole seconds rounded down: 1500 ms gives
    // 1 and 999 ms gives 0.
    const Case cases[] = {
        {"error", 5000, 1, 5}, {"warning", 1500, 2, 1}, {"other", 3000, 3, 3},
        {"Error", 999, 3, 0},  {"", 0, 3, 0},           {"warning ", 10000, 3, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kindWord);
        // Each row posts and then takes, so the slot is empty again before the next row.
        theApp.PostStatusMessage("打开数据文件失败!", c.kindWord, c.nMilliseconds);
        CString text;
        int nKind = 0, nSeconds = -1;
        ASSERT_TRUE(theApp.TakeStatusMessage(text, nKind, nSeconds));
        EXPECT_EQ(text, "打开数据文件失败!");
        EXPECT_EQ(nKind, c.nKind);
        EXPECT_EQ(nSeconds, c.nSeconds);
    }
}

TEST_F(StatusMessage, LastPostWinsAndTakingEmptiesOnlyTheText)
{
    theApp.PostStatusMessage("first", "error", 5000);
    // The second post is expected to replace all three parts of the first, not just its text.
    theApp.PostStatusMessageKind(2, "second", 4);
    CString text;
    int nKind = 0, nSeconds = 0;
    ASSERT_TRUE(theApp.TakeStatusMessage(text, nKind, nSeconds));
    EXPECT_EQ(text, "second");
    EXPECT_EQ(nKind, 2);
    EXPECT_EQ(nSeconds, 4);
    // Taking empties only the text, while kind and seconds keep their values. The empty text is
    // what makes the next take return false.
    EXPECT_TRUE(theApp.m_strStatusText.IsEmpty());
    EXPECT_EQ(theApp.m_nStatusKind, 2);
    EXPECT_EQ(theApp.m_nStatusSeconds, 4);
    EXPECT_FALSE(theApp.TakeStatusMessage(text, nKind, nSeconds));
}

TEST_F(StatusMessage, OneByteTextStaysPendingUntilALongerOneReplacesIt)
{
    theApp.PostStatusMessageKind(1, "x", 5);
    CString text = "unchanged";
    int nKind = 0, nSeconds = 0;
    // A one-byte text is not taken: the take returns false and leaves its out-arguments as they
    // were, which "unchanged" checks.
    EXPECT_FALSE(theApp.TakeStatusMessage(text, nKind, nSeconds));
    EXPECT_FALSE(theApp.TakeStatusMessage(text, nKind, nSeconds));
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(theApp.m_strStatusText, "x");

    theApp.PostStatusMessage("ok", "warning", 2000);
    ASSERT_TRUE(theApp.TakeStatusMessage(text, nKind, nSeconds));
    EXPECT_EQ(text, "ok");
}

// A worker posts while the user-interface side takes: every message taken is whole, never the
// text of one post with the kind or seconds of another.
TEST(StatusMessageThreads, WorkerPostsWhileTheInterfaceTakes)
{
    constexpr int kPosts = 20000;
    std::atomic<bool> done = false;
    std::thread worker([&] {
        for (int i = 0; i < kPosts; ++i) {
            CString text;
            // Both ways of posting give kind i % 3 + 1 and seconds i. For example, i = 4 posts
            // 4999 ms, which gives 4 seconds, and the words for i % 3 of 0, 1 and 2 give kinds 1,
            // 2 and 3. No text is one byte long, so every post can be taken.
            text.Format("kind %d seconds %d", i % 3 + 1, i);
            if (i % 2)
                theApp.PostStatusMessageKind(i % 3 + 1, text, i);
            else
                theApp.PostStatusMessage(text,
                                         i % 3 == 0   ? "error"
                                         : i % 3 == 1 ? "warning"
                                                      : "x",
                                         i * 1000 + 999);
        }
        done = true;
    });

    int nTaken = 0;
    int nMismatched = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        // Reading done before taking means the last loop pass takes after the final post. That
        // leaves the slot empty at the end.
        const bool finished = done;
        CString text;
        int nKind = 0, nSeconds = 0;
        if (theApp.TakeStatusMessage(text, nKind, nSeconds)) {
            ++nTaken;
            CString expected;
            expected.Format("kind %d seconds %d", nKind, nSeconds);
            // This catches a text from one post paired with the kind or seconds of another.
            if (text != expected || nKind != nSeconds % 3 + 1)
                ++nMismatched;
        }
        if (finished)
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the worker did not finish posting";
            break;
        }
    }
    worker.join();
    EXPECT_EQ(nMismatched, 0);
    EXPECT_GT(nTaken, 0);
    EXPECT_TRUE(theApp.m_strStatusText.IsEmpty());
}

} // namespace
