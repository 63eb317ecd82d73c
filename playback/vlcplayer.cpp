#include "playback/vlcplayer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/quillmerereader.h"
#include "platform/core/allocator.h"
#include "platform/core/trace.h"
#include "platform/video/videosurface.h"
#include "playback/vlctracks.h"

namespace {

VlcInstanceFactory instanceFactory = nullptr;

libvlc_instance_t *NewInstance(const std::vector<const char *> &options)
{
    const int argc = int(options.size());
    const char *const *argv = options.empty() ? nullptr : options.data();
    return instanceFactory ? instanceFactory(argc, argv) : libvlc_new(argc, argv);
}

// The instance with the given options; when libvlc refuses them, the options are tried one by
// one and the instance is made with those it accepts, so a stale option in the program's set
// cannot leave it without playback.
libvlc_instance_t *CreateInstance(const std::vector<const char *> &options)
{
    if (libvlc_instance_t *instance = NewInstance(options))
        return instance;
    std::vector<const char *> accepted;
    libvlc_instance_t *best = nullptr;
    for (const char *option : options) {
        accepted.push_back(option);
        if (libvlc_instance_t *instance = NewInstance(accepted)) {
            if (best)
                libvlc_release(best);
            best = instance;
        } else {
            AfxTrace(TraceLevel::Warning, "libvlc: option %s refused, left out", option);
            accepted.pop_back();
        }
    }
    if (!best && !options.empty())
        best = NewInstance({});
    if (!best)
        AfxTrace(TraceLevel::Error, "libvlc: no instance could be made");
    return best;
}

// libvlc takes extra plug-in folders from the environment only (its command-line option is gone):
// the folder "./plugins" of the working directory is added ahead of any the user named.
void UseLocalPlugins()
{
    constexpr const char *kFolder = "./plugins";
    std::error_code error;
    if (!std::filesystem::is_directory(kFolder, error))
        return;
    std::string paths = kFolder;
    if (const char *current = std::getenv("VLC_PLUGIN_PATH"); current && *current) {
        const std::string existing = current;
        if (existing == paths || existing.starts_with(paths + ":"))
            return;
        paths += ":" + existing;
    }
    setenv("VLC_PLUGIN_PATH", paths.c_str(), 1);
}

// What libvlc's video callbacks draw through: the player (asked for the picture's size) and
// the surface of the window the frames go to.
struct VideoOutput
{
    libvlc_media_player_t *player = nullptr;
    std::shared_ptr<CVideoSurface> surface;
};

// Video callbacks: libvlc's video output thread writes each frame into the window's surface.
unsigned VideoFormat(void **opaque, char *chroma, unsigned *width, unsigned *height,
                     unsigned *pitches, unsigned *lines)
{
    const auto *output = static_cast<VideoOutput *>(*opaque);
    // libvlc first offers the decoder's hardware surfaces (VA-API, VDPAU), which no converter
    // turns into pixels in memory: refused, it decodes in software and offers that instead.
    if (!std::memcmp(chroma, "VA", 2) || !std::memcmp(chroma, "VD", 2))
        return 0;
    // The size offered is the decoder's buffer, which has rows (and columns) to spare beyond
    // the picture: 482 rows for a 480-row H.264 picture, 386 for a 360-row one. Asked for
    // that size, libvlc stretches the picture over it, out of shape, with a costly filter;
    // asked for the picture's own size, its pass over each picture is a plain copy.
    unsigned nPictureWidth = 0, nPictureHeight = 0;
    if (libvlc_video_get_size(output->player, 0, &nPictureWidth, &nPictureHeight) == 0
        && nPictureWidth > 0 && nPictureHeight > 0 && nPictureWidth <= *width
        && nPictureHeight <= *height) {
        *width = nPictureWidth;
        *height = nPictureHeight;
    }
    // Planar frames at the video's size, so the pass libvlc makes over each picture keeps its
    // detail for full screen; the surface converts them to pixels at the size the window
    // shows them at, in one pass.
    std::memcpy(chroma, "I420", 4);
    return output->surface->ConfigureYuv(*width, *height, pitches, lines) ? 1 : 0;
}

void VideoCleanup(void *opaque)
{
    static_cast<VideoOutput *>(opaque)->surface->Reset();
}

void *VideoLock(void *opaque, void **planes)
{
    static_cast<VideoOutput *>(opaque)->surface->LockPlanes(planes);
    return nullptr;
}

void VideoDisplay(void *opaque, void *)
{
    static_cast<VideoOutput *>(opaque)->surface->PresentFrame();
}

} // namespace

VlcInstanceFactory VlcSetInstanceFactory(VlcInstanceFactory factory)
{
    return std::exchange(instanceFactory, factory);
}

class CVlcPlayerImpl
{
public:
    CVlcPlayerImpl();
    ~CVlcPlayerImpl();
    CVlcPlayerImpl(const CVlcPlayerImpl &) = delete;
    CVlcPlayerImpl &operator=(const CVlcPlayerImpl &) = delete;

    void SetOutputWindow(HWND hWnd);
    void SetEventHandler(libvlc_callback_t callback, void *pUserData);
    void Play();
    void Pause();
    void Stop();
    libvlc_time_t GetLength();
    libvlc_time_t GetTime();
    void Mute(bool bMute);
    int IsMuted();
    int GetVolume();
    void SetVolume(int nVolume);
    void OpenMedia(const char *pszUtf8Path);
    void OpenLocation(const char *pszUtf8Url, const char *pszOption);
    void SetFullscreen(bool bFullscreen);
    void SetSubtitleFile(const char *pszUtf8Path);
    bool IsFullscreen();
    int GetSubtitleCount();
    void SetSubtitle(int nTrack);
    int GetSubtitle();
    int GetState();
    void SetTime(libvlc_time_t nTimeMs);
    int GetReadBytes();
    int WillPlay();
    float GetPosition();
    void SetPosition(float fPosition);
    void ListAudioTracks();
    void SetAudioTrack(int nTrack);
    void ListSubtitleTracks();

private:
    void UseMedia(libvlc_media_t *media, const char *pszOption);

    libvlc_instance_t *m_instance = nullptr;
    libvlc_media_player_t *m_player = nullptr;
    libvlc_media_t *m_media = nullptr;
    libvlc_event_manager_t *m_eventManager = nullptr;
    libvlc_callback_t m_eventCallback = nullptr;
    // Every output handed to libvlc, with its surface, stays alive until the player is
    // released, since its video thread may still be drawing into an earlier one.
    std::vector<std::unique_ptr<VideoOutput>> m_outputs;
};

CVlcPlayerImpl::CVlcPlayerImpl()
{
    UseLocalPlugins();
    m_instance = CreateInstance({"--no-ignore-config", "--config=./AppData/CommonData/Player.cfg"});
    if (m_instance)
        m_player = libvlc_media_player_new(m_instance);
    if (m_player)
        m_eventManager = libvlc_media_player_event_manager(m_player);
}

CVlcPlayerImpl::~CVlcPlayerImpl()
{
    // Releasing the player stops it and ends its threads before the surfaces go.
    if (m_player)
        libvlc_media_player_release(m_player);
    if (m_media)
        libvlc_media_release(m_media);
    if (m_instance)
        libvlc_release(m_instance);
}

void CVlcPlayerImpl::SetOutputWindow(HWND hWnd)
{
    if (!m_player)
        return;
    std::shared_ptr<CVideoSurface> surface = AfxGetVideoSurface(hWnd);
    if (!surface)
        return;
    auto output = std::find_if(m_outputs.begin(), m_outputs.end(),
                               [&](const auto &known) { return known->surface == surface; });
    if (output == m_outputs.end())
        output = m_outputs.insert(m_outputs.end(),
                                  std::make_unique<VideoOutput>(VideoOutput{m_player, surface}));
    libvlc_video_set_format_callbacks(m_player, VideoFormat, VideoCleanup);
    libvlc_video_set_callbacks(m_player, VideoLock, nullptr, VideoDisplay, output->get());
}

void CVlcPlayerImpl::SetEventHandler(libvlc_callback_t callback, void *pUserData)
{
    m_eventCallback = callback;
    if (m_eventManager && callback)
        libvlc_event_attach(m_eventManager, libvlc_MediaPlayerTimeChanged, callback, pUserData);
}

void CVlcPlayerImpl::Play()
{
    if (m_player && m_media)
        libvlc_media_player_play(m_player);
}

void CVlcPlayerImpl::Pause()
{
    if (m_player)
        libvlc_media_player_pause(m_player);
}

void CVlcPlayerImpl::Stop()
{
    if (!m_player)
        return;
    libvlc_media_player_stop(m_player);
    // The stop has ended the decoder threads; what they freed goes back to the system rather
    // than waiting in their pools.
    AfxReleaseFreeMemory();
}

libvlc_time_t CVlcPlayerImpl::GetLength()
{
    return m_player ? libvlc_media_player_get_length(m_player) : -1;
}

libvlc_time_t CVlcPlayerImpl::GetTime()
{
    return m_player ? libvlc_media_player_get_time(m_player) : -1;
}

void CVlcPlayerImpl::Mute(bool bMute)
{
    if (m_player)
        libvlc_audio_set_mute(m_player, bMute);
}

int CVlcPlayerImpl::IsMuted()
{
    // libvlc answers -1 when there is no audio output: that is not "muted".
    return m_player && libvlc_audio_get_mute(m_player) > 0 ? 1 : 0;
}

int CVlcPlayerImpl::GetVolume()
{
    return m_player ? libvlc_audio_get_volume(m_player) : -1;
}

void CVlcPlayerImpl::SetVolume(int nVolume)
{
    if (m_player)
        libvlc_audio_set_volume(m_player, nVolume);
}

void CVlcPlayerImpl::UseMedia(libvlc_media_t *media, const char *pszOption)
{
    libvlc_media_player_set_media(m_player, media);
    if (pszOption && *pszOption)
        libvlc_media_add_option(media, pszOption);
    // The player holds its own reference to the media it plays.
    if (m_media)
        libvlc_media_release(m_media);
    m_media = media;
    // Clicks and keys over the video go to the program's window.
    libvlc_video_set_key_input(m_player, 0);
    libvlc_video_set_mouse_input(m_player, 0);
}

void CVlcPlayerImpl::OpenMedia(const char *pszUtf8Path)
{
    if (!m_instance || !m_player || !pszUtf8Path)
        return;
    if (libvlc_media_t *media = libvlc_media_new_path(m_instance, pszUtf8Path))
        UseMedia(media, nullptr);
    else
        AfxTrace(TraceLevel::Error, "libvlc: cannot make a media of %s", pszUtf8Path);
}

void CVlcPlayerImpl::OpenLocation(const char *pszUtf8Url, const char *pszOption)
{
    if (!m_instance || !m_player || !pszUtf8Url)
        return;
    if (libvlc_media_t *media = libvlc_media_new_location(m_instance, pszUtf8Url))
        UseMedia(media, pszOption);
    else
        AfxTrace(TraceLevel::Error, "libvlc: cannot make a media of %s", pszUtf8Url);
}

void CVlcPlayerImpl::SetFullscreen(bool bFullscreen)
{
    if (m_player)
        libvlc_set_fullscreen(m_player, bFullscreen);
}

// True once the playing media's tracks are known and none of them is a picture.
static bool IsKnownWithoutVideo(libvlc_media_t *media)
{
    if (!media)
        return false;
    libvlc_media_track_t **tracks = nullptr;
    const unsigned count = libvlc_media_tracks_get(media, &tracks);
    bool video = false;
    for (unsigned i = 0; i < count; ++i)
        video = video || tracks[i]->i_type == libvlc_track_video;
    if (tracks)
        libvlc_media_tracks_release(tracks, count);
    return count > 0 && !video;
}

void CVlcPlayerImpl::SetSubtitleFile(const char *pszUtf8Path)
{
    if (!m_player || !pszUtf8Path)
        return;
    // Without a picture a subtitle file shows nothing, and its decoder waits for a video output
    // for up to 6 s, which a stop must then wait out.
    if (IsKnownWithoutVideo(m_media))
        return;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    libvlc_video_set_subtitle_file(m_player, pszUtf8Path);
#pragma GCC diagnostic pop
}

bool CVlcPlayerImpl::IsFullscreen()
{
    return m_player && libvlc_get_fullscreen(m_player) != 0;
}

int CVlcPlayerImpl::GetSubtitleCount()
{
    return m_player ? libvlc_video_get_spu_count(m_player) : 0;
}

void CVlcPlayerImpl::SetSubtitle(int nTrack)
{
    if (!m_player)
        return;
    int id = -1;
    if (nTrack != -1) {
        libvlc_track_description_t *list = libvlc_video_get_spu_description(m_player);
        const bool found = TrackIdAt(list, libvlc_video_get_spu_count(m_player), nTrack, id);
        if (list)
            libvlc_track_description_list_release(list);
        if (!found)
            return;
    }
    libvlc_video_set_spu(m_player, id);
}

int CVlcPlayerImpl::GetSubtitle()
{
    if (!m_player)
        return -1;
    const int id = libvlc_video_get_spu(m_player);
    if (id == -1)
        return -1;
    libvlc_track_description_t *list = libvlc_video_get_spu_description(m_player);
    const int position = TrackPositionOf(list, libvlc_video_get_spu_count(m_player), id);
    if (list)
        libvlc_track_description_list_release(list);
    return position;
}

int CVlcPlayerImpl::GetState()
{
    return m_player ? int(libvlc_media_player_get_state(m_player)) : int(libvlc_NothingSpecial);
}

void CVlcPlayerImpl::SetTime(libvlc_time_t nTimeMs)
{
    if (m_player)
        libvlc_media_player_set_time(m_player, std::max<libvlc_time_t>(nTimeMs, 0));
}

int CVlcPlayerImpl::GetReadBytes()
{
    libvlc_media_stats_t stats{};
    if (!m_media || !libvlc_media_get_stats(m_media, &stats))
        return 0;
    return stats.i_read_bytes;
}

int CVlcPlayerImpl::WillPlay()
{
    return m_player ? libvlc_media_player_will_play(m_player) : 0;
}

float CVlcPlayerImpl::GetPosition()
{
    return m_player ? libvlc_media_player_get_position(m_player) : -1.0f;
}

void CVlcPlayerImpl::SetPosition(float fPosition)
{
    if (m_player)
        libvlc_media_player_set_position(m_player, fPosition > 0.0f ? std::min(fPosition, 1.0f)
                                                                    : 0.0f); // NaN too
}

void CVlcPlayerImpl::ListAudioTracks()
{
    if (!m_player) {
        theApp.m_arrAudioTracks.RemoveAll();
        return;
    }
    const int count = libvlc_audio_get_track_count(m_player);
    libvlc_track_description_t *list = count >= 1 && count <= kMaxAudioTracks
                                           ? libvlc_audio_get_track_description(m_player)
                                           : nullptr;
    FillTrackList(theApp.m_arrAudioTracks, count, kMaxAudioTracks, list);
    if (list)
        libvlc_track_description_list_release(list);
}

void CVlcPlayerImpl::SetAudioTrack(int nTrack)
{
    if (!m_player)
        return;
    libvlc_track_description_t *list = libvlc_audio_get_track_description(m_player);
    int id = -1;
    const bool found = TrackIdAt(list, libvlc_audio_get_track_count(m_player), nTrack, id);
    if (list)
        libvlc_track_description_list_release(list);
    if (found)
        libvlc_audio_set_track(m_player, id);
}

void CVlcPlayerImpl::ListSubtitleTracks()
{
    if (!m_player) {
        theApp.m_arrSubtitleTracks.RemoveAll();
        return;
    }
    const int count = libvlc_video_get_spu_count(m_player);
    libvlc_track_description_t *list = count >= 1 && count <= kMaxSubtitleTracks
                                           ? libvlc_video_get_spu_description(m_player)
                                           : nullptr;
    FillTrackList(theApp.m_arrSubtitleTracks, count, kMaxSubtitleTracks, list);
    if (list)
        libvlc_track_description_list_release(list);
}

CVlcPlayer::CVlcPlayer() : m_pImpl(std::make_unique<CVlcPlayerImpl>())
{}
CVlcPlayer::~CVlcPlayer() = default;
void CVlcPlayer::SetOutputWindow(HWND hWnd)
{
    m_pImpl->SetOutputWindow(hWnd);
}
void CVlcPlayer::SetEventHandler(libvlc_callback_t callback, void *pUserData)
{
    m_pImpl->SetEventHandler(callback, pUserData);
}
void CVlcPlayer::Play()
{
    m_pImpl->Play();
}
void CVlcPlayer::Pause()
{
    m_pImpl->Pause();
}
void CVlcPlayer::Stop()
{
    m_pImpl->Stop();
}
libvlc_time_t CVlcPlayer::GetLength()
{
    return m_pImpl->GetLength();
}
libvlc_time_t CVlcPlayer::GetTime()
{
    return m_pImpl->GetTime();
}
void CVlcPlayer::Seek(libvlc_time_t nTimeMs)
{
    m_pImpl->SetTime(nTimeMs);
}
void CVlcPlayer::Mute(bool bMute)
{
    m_pImpl->Mute(bMute);
}
int CVlcPlayer::IsMuted()
{
    return m_pImpl->IsMuted();
}
int CVlcPlayer::GetVolume()
{
    return m_pImpl->GetVolume();
}
void CVlcPlayer::SetVolume(int nVolume)
{
    m_pImpl->SetVolume(nVolume);
}
void CVlcPlayer::OpenMedia(const char *pszUtf8Path)
{
    m_pImpl->OpenMedia(pszUtf8Path);
}
void CVlcPlayer::OpenLocation(const char *pszUtf8Url, const char *pszOption)
{
    m_pImpl->OpenLocation(pszUtf8Url, pszOption);
}
void CVlcPlayer::SetFullscreen(bool bFullscreen)
{
    m_pImpl->SetFullscreen(bFullscreen);
}
void CVlcPlayer::SetSubtitleFile(const char *pszUtf8Path)
{
    m_pImpl->SetSubtitleFile(pszUtf8Path);
}
bool CVlcPlayer::IsFullscreen()
{
    return m_pImpl->IsFullscreen();
}
int CVlcPlayer::GetSubtitleCount()
{
    return m_pImpl->GetSubtitleCount();
}
void CVlcPlayer::SetSubtitle(int nTrack)
{
    m_pImpl->SetSubtitle(nTrack);
}
int CVlcPlayer::GetSubtitle()
{
    return m_pImpl->GetSubtitle();
}
int CVlcPlayer::GetState()
{
    return m_pImpl->GetState();
}
void CVlcPlayer::SetTime(libvlc_time_t nTimeMs)
{
    m_pImpl->SetTime(nTimeMs);
}
int CVlcPlayer::GetReadBytes()
{
    return m_pImpl->GetReadBytes();
}
int CVlcPlayer::WillPlay()
{
    return m_pImpl->WillPlay();
}
float CVlcPlayer::GetPosition()
{
    return m_pImpl->GetPosition();
}
void CVlcPlayer::SetPosition(float fPosition)
{
    m_pImpl->SetPosition(fPosition);
}
void CVlcPlayer::ListAudioTracks()
{
    m_pImpl->ListAudioTracks();
}
void CVlcPlayer::SetAudioTrack(int nTrack)
{
    m_pImpl->SetAudioTrack(nTrack);
}
void CVlcPlayer::SetAudioTrack(int nTrack, int)
{
    m_pImpl->SetAudioTrack(nTrack);
}
void CVlcPlayer::ListSubtitleTracks()
{
    m_pImpl->ListSubtitleTracks();
}
