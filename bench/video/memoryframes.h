#pragma once
// libvlc's video callbacks into plain memory, as the program's video surface takes frames: planar
// YUV 4:2:0 ("I420") at the video's own size, converted on display with libswscale's fast
// two-tap filter into 32-bit pixels at the size the picture has in the window, into a back
// buffer swapped with the front one. What the benchmarks' bare players use in place of the
// program's window: everything the program does for a frame but putting it on the screen.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include <vlc/vlc.h>

extern "C" {
#include <libswscale/swscale.h>
}

struct MemoryFrames
{
    unsigned windowWidth = 0, windowHeight = 0; // 0: frames at the video's own size
    libvlc_media_player_t *player = nullptr;
    std::mutex mutex;
    // The decoder's planes one after the other, and their layout.
    std::vector<std::uint8_t> planes;
    int pitches[3] = {};
    size_t offsets[3] = {};
    unsigned videoWidth = 0, videoHeight = 0;
    // The converted frames and their size.
    std::vector<std::uint32_t> back, front;
    unsigned outWidth = 0, outHeight = 0, outPitch = 0;
    SwsContext *scaler = nullptr;
    unsigned long presented = 0;

    ~MemoryFrames() { sws_freeContext(scaler); }

    unsigned long Presented()
    {
        std::lock_guard lock(mutex);
        return presented;
    }

    static unsigned Format(void **opaque, char *chroma, unsigned *width, unsigned *height,
                           unsigned *pitches, unsigned *lines)
    {
        auto *frames = static_cast<MemoryFrames *>(*opaque);
        // Hardware surfaces cannot be read from memory; refusing them makes libvlc decode in
        // software, as the program does.
        if (!std::memcmp(chroma, "VA", 2) || !std::memcmp(chroma, "VD", 2))
            return 0;
        std::memcpy(chroma, "I420", 4);
        // The picture's own size, without the rows the decoder's buffer has to spare, as the
        // program asks for it.
        unsigned pictureWidth = 0, pictureHeight = 0;
        if (libvlc_video_get_size(frames->player, 0, &pictureWidth, &pictureHeight) == 0
            && pictureWidth > 0 && pictureHeight > 0 && pictureWidth <= *width
            && pictureHeight <= *height) {
            *width = pictureWidth;
            *height = pictureHeight;
        }
        std::lock_guard lock(frames->mutex);
        frames->videoWidth = *width;
        frames->videoHeight = *height;
        const unsigned lumaLines = (*height + 15) / 16 * 16;
        size_t offset = 0;
        for (int i = 0; i < 3; ++i) {
            const unsigned planeWidth = i == 0 ? *width : (*width + 1) / 2;
            pitches[i] = (planeWidth + 31) / 32 * 32;
            lines[i] = i == 0 ? lumaLines : lumaLines / 2;
            frames->pitches[i] = int(pitches[i]);
            frames->offsets[i] = offset;
            offset += size_t(pitches[i]) * lines[i];
        }
        frames->planes.assign(offset, 0);
        // The largest size of the video's shape that fits the window, as the window shows it.
        unsigned outWidth = *width, outHeight = *height;
        if (frames->windowWidth > 0 && frames->windowHeight > 0) {
            const unsigned long long wide = 1ull * frames->windowWidth * outHeight;
            const unsigned long long tall = 1ull * frames->windowHeight * outWidth;
            if (wide <= tall) {
                outHeight =
                    std::max(1u, unsigned(1ull * outHeight * frames->windowWidth / outWidth));
                outWidth = frames->windowWidth;
            } else {
                outWidth =
                    std::max(1u, unsigned(1ull * outWidth * frames->windowHeight / outHeight));
                outHeight = frames->windowHeight;
            }
        }
        frames->outWidth = outWidth;
        frames->outHeight = outHeight;
        frames->outPitch = (outWidth + 15) / 16 * 16;
        const size_t outPixels = size_t(frames->outPitch) * ((outHeight + 1) / 2 * 2);
        frames->back.assign(outPixels, 0);
        frames->front.assign(outPixels, 0);
        return 1;
    }

    static void *Lock(void *opaque, void **planes)
    {
        auto *frames = static_cast<MemoryFrames *>(opaque);
        std::lock_guard lock(frames->mutex);
        for (int i = 0; i < 3; ++i)
            planes[i] = frames->planes.data() + frames->offsets[i];
        return nullptr;
    }

    static void Display(void *opaque, void *)
    {
        auto *frames = static_cast<MemoryFrames *>(opaque);
        // Converted on the decoder's thread outside the lock, as the program's surface does.
        frames->scaler =
            sws_getCachedContext(frames->scaler, int(frames->videoWidth), int(frames->videoHeight),
                                 AV_PIX_FMT_YUV420P, int(frames->outWidth), int(frames->outHeight),
                                 AV_PIX_FMT_BGRA, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
        if (frames->scaler) {
            const std::uint8_t *const source[3] = {frames->planes.data() + frames->offsets[0],
                                                   frames->planes.data() + frames->offsets[1],
                                                   frames->planes.data() + frames->offsets[2]};
            std::uint8_t *const target[1] = {reinterpret_cast<std::uint8_t *>(frames->back.data())};
            const int targetPitch[1] = {int(frames->outPitch * 4)};
            sws_scale(frames->scaler, source, frames->pitches, 0, int(frames->videoHeight), target,
                      targetPitch);
        }
        std::lock_guard lock(frames->mutex);
        std::swap(frames->back, frames->front);
        ++frames->presented;
    }
};

// An instance with the program's options (run from the program folder, it reads the program's
// player configuration) and its player drawing into frames; false when libvlc cannot make them.
inline bool NewMemoryPlayer(MemoryFrames &frames, libvlc_instance_t *&instance,
                            libvlc_media_player_t *&player)
{
    const char *const options[] = {"--no-ignore-config",
                                   "--config=./AppData/CommonData/Player.cfg"};
    instance = libvlc_new(2, options);
    player = instance ? libvlc_media_player_new(instance) : nullptr;
    if (!player)
        return false;
    frames.player = player;
    libvlc_video_set_format_callbacks(player, MemoryFrames::Format, nullptr);
    libvlc_video_set_callbacks(player, MemoryFrames::Lock, nullptr, MemoryFrames::Display, &frames);
    return true;
}
