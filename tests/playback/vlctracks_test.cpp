// Track lists made from libvlc's track descriptions, and positions mapped back to track ids.

#include <vector>

#include <gtest/gtest.h>

#include "playback/vlctracks.h"
#include "tests/support/fixtures.h"

namespace {

// Tests libvlc track-description chains built from Node name/id pairs against three functions:
// FillTrackList turns a chain into "name::id" entries, TrackIdAt maps a listed position to its id,
// and TrackPositionOf maps an id back. Descriptions keeps the nodes in a vector and links them, so
// each chain lasts as long as its object. Nodes whose name is null or one character after trimming
// are left out, and positions count only the listed entries.
struct Node
{
    const char *name;
    int id;
};

// A description list of plain nodes, linked in order.
class Descriptions
{
public:
    Descriptions(std::initializer_list<Node> nodes)
    {
        for (const Node &n : nodes)
            m_nodes.push_back({n.id, const_cast<char *>(n.name), nullptr});
        // Linking waits until every push_back is done, because a reallocation would leave earlier
        // p_next pointers dangling.
        for (size_t i = 0; i + 1 < m_nodes.size(); ++i)
            m_nodes[i].p_next = &m_nodes[i + 1];
    }
    const libvlc_track_description_t *list() const
    {
        // An empty list gives null, the same as libvlc giving no descriptions.
        return m_nodes.empty() ? nullptr : m_nodes.data();
    }

private:
    std::vector<libvlc_track_description_t> m_nodes;
};

TEST(TrackList, EntriesAreTrimmedNamesAndDecimalIds)
{
    // UTF-8 names as libvlc gives them; "中" is one character, "中文" two.
    const Descriptions tracks{
        {"Disable", -1},     {"  Track 1 - [English] ", 3},   {"x", 4}, {" a\t", 5}, {nullptr, 6},
        {"\xE4\xB8\xAD", 7}, {"\xE4\xB8\xAD\xE6\x96\x87", 12}};
    CStringArray list;
    // The stale entry must disappear, so the list is cleared before filling.
    list.Add("stale entry");
    // Count 7 covers all seven nodes; "x", " a\t", the null name and "中" are dropped, and the rest
    // are trimmed.
    FillTrackList(list, 7, kMaxSubtitleTracks, tracks.list());
    const std::vector<CString> want = {"Disable::-1", "Track 1 - [English]::3",
                                       "\xE4\xB8\xAD\xE6\x96\x87::12"};
    EXPECT_EQ(ArrayItems(list), want);
}

TEST(TrackList, CountDecidesHowManyNodesAndWhetherAnyAreListed)
{
    const Descriptions six{{"Disable", -1}, {"Track 1", 1}, {"Track 2", 2},
                           {"Track 3", 3},  {"Track 4", 4}, {"Track 5", 5}};
    struct Case
    {
        const char *name;
        int count;
        int max;
        size_t entries;
    } cases[] = {
        {"no tracks", 0, kMaxAudioTracks, 0},
        {"negative count", -1, kMaxAudioTracks, 0},
        {"first nodes only", 2, kMaxAudioTracks, 2},
        {"audio at its limit", 5, kMaxAudioTracks, 5},
        {"audio above its limit", 6, kMaxAudioTracks, 0},
        {"subtitles at their limit, list shorter", 9, kMaxSubtitleTracks, 6},
        {"subtitles above their limit", 10, kMaxSubtitleTracks, 0},
    };
    // Each case leaves zero entries for a count of zero or less or above its maximum, and
    // otherwise lists at most as many nodes as the chain holds.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CStringArray list;
        list.Add("stale entry");
        FillTrackList(list, c.count, c.max, six.list());
        EXPECT_EQ(size_t(list.GetSize()), c.entries);
    }
    CStringArray list;
    FillTrackList(list, 3, kMaxSubtitleTracks, nullptr); // libvlc gave no descriptions
    EXPECT_EQ(list.GetSize(), 0);
}

TEST(TrackList, PositionsMapToTheIdsOfTheListedEntries)
{
    // The short name is not listed, so the entries after it move up one position.
    const Descriptions tracks{{"Disable", -1}, {"Track 1", 3}, {"-", 4}, {"Track 3", 8}};
    struct Case
    {
        int position;
        bool found;
        int id;
    } cases[] = {{0, true, -1}, {1, true, 3}, {2, true, 8}, {3, false, 0}, {-1, false, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.position);
        // The 1000 sentinel shows that a failed lookup leaves the out parameter untouched.
        int id = 1000;
        // Position 2 skips the unlisted "-" node and lands on id 8; position 3 is past the three
        // listed entries.
        EXPECT_EQ(TrackIdAt(tracks.list(), 4, c.position, id), c.found);
        if (c.found)
            EXPECT_EQ(id, c.id);
        else
            EXPECT_EQ(id, 1000);
    }
    int id = 0;
    EXPECT_FALSE(TrackIdAt(nullptr, 0, 0, id));
}

TEST(TrackList, IdsMapBackToTheirListedPositions)
{
    const Descriptions tracks{{"Disable", -1}, {"Track 1", 3}, {"-", 4}, {"Track 3", 8}};
    struct Case
    {
        const char *name;
        int id;
        int count;
        int position;
    } cases[] = {
        {"first entry", -1, 4, 0},
        {"moved up past the short name", 8, 4, 2},
        {"id of an unlisted node", 4, 4, -1},
        {"no such id", 5, 4, -1},
        {"beyond the count", 8, 2, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // With count 2 only "Disable" and "Track 1" are searched, so id 8 gives -1.
        EXPECT_EQ(TrackPositionOf(tracks.list(), c.count, c.id), c.position);
    }
    EXPECT_EQ(TrackPositionOf(nullptr, 0, 3), -1);
}

} // namespace
