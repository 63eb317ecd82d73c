/*
 * Turns libvlc's linked track descriptions into the player window's lists. KeptTracks walks at
 * most nCount nodes and keeps those whose trimmed name has two or more characters. FillTrackList,
 * TrackIdAt and TrackPositionOf each rebuild that same kept list, so a position in the shown list
 * and a libvlc id map to each other both ways.
 */
#include "playback/vlctracks.h"

#include <vector>

namespace {

// Names are UTF-8: characters are counted, not bytes.
int Utf8Length(const CString &text)
{
    int n = 0;
    for (const char *p = text.GetString(); *p; ++p)
        n += (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
    return n;
}

struct TrackEntry
{
    CString name;
    int id;
};

std::vector<TrackEntry> KeptTracks(const libvlc_track_description_t *list, int nVisit)
{
    std::vector<TrackEntry> kept;
    // Stops at the list's end or after nVisit nodes; a null list gives an empty result.
    for (int i = 0; list && i < nVisit; list = list->p_next, ++i) {
        CString name = list->psz_name ? list->psz_name : "";
        name.Trim();
        if (Utf8Length(name) >= 2)
            kept.push_back({name, list->i_id});
    }
    return kept;
}

} // namespace

void FillTrackList(CStringArray &tracks, int nCount, int nMaxCount,
                   const libvlc_track_description_t *list)
{
    tracks.RemoveAll();
    // Zero or too many tracks leave the list empty, e.g. six audio tracks against a limit of five.
    if (nCount < 1 || nCount > nMaxCount)
        return;
    for (const TrackEntry &entry : KeptTracks(list, nCount)) {
        CString text;
        text.Format("%s::%d", entry.name.GetString(), entry.id);
        tracks.Add(text);
    }
}

bool TrackIdAt(const libvlc_track_description_t *list, int nCount, int nPosition, int &nId)
{
    const std::vector<TrackEntry> kept = KeptTracks(list, nCount);
    if (nPosition < 0 || nPosition >= int(kept.size()))
        return false;
    nId = kept[size_t(nPosition)].id;
    return true;
}

int TrackPositionOf(const libvlc_track_description_t *list, int nCount, int nId)
{
    const std::vector<TrackEntry> kept = KeptTracks(list, nCount);
    for (size_t i = 0; i < kept.size(); ++i)
        if (kept[i].id == nId)
            return int(i);
    return -1;
}
