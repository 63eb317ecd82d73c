#pragma once
// libvlc's video callbacks into plain memory, as the program's video surface takes frames: a back
// buffer filled by libvlc and swapped with the front one on display, with the surface's pitch and
// rows. What the benchmarks' bare players use in place of the program's window.

#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include <vlc/vlc.h>

struct MemoryFrames
{
    unsigned windowWidth = 0, windowHeight = 0; // 0: frames at the video's own size
    libvlc_media_player_t *player = nullptr;
    std::mutex mutex;
    std::vector<std::uint32_t> back, front;
    unsigned long presented = 0;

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
        std::memcpy(chroma, "RV32", 4);
        // The picture's own size, without the rows the decoder's buffer has to spare, as the
        // program asks for it.
        unsigned pictureWidth = 0, pictureHeight = 0;
        if (libvlc_video_get_size(frames->player, 0, &pictureWidth, &pictureHeight) == 0
            && pictureWidth > 0 && pictureHeight > 0 && pictureWidth <= *width
            && pictureHeight <= *height) {
            *width = pictureWidth;
            *height = pictureHeight;
        }
        if (frames->windowWidth > 0 && frames->windowHeight > 0 && *width > 0 && *height > 0) {
            // The largest size of the video's shape that fits the window, as the window paints it.
            const unsigned long long wide = 1ull * frames->windowWidth * *height;
            const unsigned long long tall = 1ull * frames->windowHeight * *width;
            if (wide <= tall) {
                *height = unsigned(1ull * *height * frames->windowWidth / *width);
                *width = frames->windowWidth;
            } else {
                *width = unsigned(1ull * *width * frames->windowHeight / *height);
                *height = frames->windowHeight;
            }
        }
        const unsigned pitchPixels = (*width + 7) / 8 * 8;
        lines[0] = (*height + 15) / 16 * 16;
        pitches[0] = pitchPixels * 4;
        std::lock_guard lock(frames->mutex);
        frames->back.assign(size_t(pitchPixels) * lines[0], 0);
        frames->front.assign(size_t(pitchPixels) * lines[0], 0);
        return 1;
    }

    static void *Lock(void *opaque, void **planes)
    {
        auto *frames = static_cast<MemoryFrames *>(opaque);
        std::lock_guard lock(frames->mutex);
        planes[0] = frames->back.data();
        return nullptr;
    }

    static void Display(void *opaque, void *)
    {
        auto *frames = static_cast<MemoryFrames *>(opaque);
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
