// quill-videobench-bare: libvlc alone playing a file into memory through the same video
// callbacks, chroma and instance options as the program, as the floor of the program's cost.
//
// Usage: quill-videobench-bare [--window WIDTHxHEIGHT] MEDIA SECONDS [SUBTITLE_FILE]
// Run from the program folder: the instance reads the program's player configuration. With
// --window the frames are asked for at the size the picture has in a window of that size (the
// video's shape kept, as the program shows it), so libvlc scales them; without, at the video's
// own size. Once the first frame arrives it plays for SECONDS and prints "cpu SECONDS frames N":
// the process's user and system time over that span and the frames presented in it.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <vlc/vlc.h>

#include "bench/video/cputime.h"

namespace {

// The surface's own buffers, pitch and rows: a back buffer filled by libvlc and swapped with the
// front one on display.
struct Frames
{
    unsigned windowWidth = 0, windowHeight = 0; // 0: frames at the video's own size
    std::mutex mutex;
    std::vector<std::uint32_t> back, front;
    unsigned long presented = 0;
};

unsigned Format(void **opaque, char *chroma, unsigned *width, unsigned *height, unsigned *pitches,
                unsigned *lines)
{
    auto *frames = static_cast<Frames *>(*opaque);
    // Hardware surfaces cannot be read from memory; refusing them makes libvlc decode in
    // software, as the program does.
    if (!std::memcmp(chroma, "VA", 2) || !std::memcmp(chroma, "VD", 2))
        return 0;
    std::memcpy(chroma, "RV32", 4);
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

void *Lock(void *opaque, void **planes)
{
    auto *frames = static_cast<Frames *>(opaque);
    std::lock_guard lock(frames->mutex);
    planes[0] = frames->back.data();
    return nullptr;
}

void Display(void *opaque, void *)
{
    auto *frames = static_cast<Frames *>(opaque);
    std::lock_guard lock(frames->mutex);
    std::swap(frames->back, frames->front);
    ++frames->presented;
}

unsigned long Presented(Frames &frames)
{
    std::lock_guard lock(frames.mutex);
    return frames.presented;
}

} // namespace

int main(int argc, char **argv)
{
    Frames frames;
    if (argc > 2 && std::strcmp(argv[1], "--window") == 0) {
        const bool bSize =
            std::sscanf(argv[2], "%ux%u", &frames.windowWidth, &frames.windowHeight) == 2;
        argc = bSize ? argc - 2 : 0;
        argv += 2;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: quill-videobench-bare [--window WIDTHxHEIGHT] MEDIA SECONDS "
                             "[SUBTITLE_FILE]\n");
        return 2;
    }
    const char *const options[] = {"--no-ignore-config",
                                   "--config=./AppData/CommonData/Player.cfg"};
    libvlc_instance_t *instance = libvlc_new(2, options);
    if (!instance)
        return 1;
    libvlc_media_player_t *player = libvlc_media_player_new(instance);
    libvlc_video_set_format_callbacks(player, Format, nullptr);
    libvlc_video_set_callbacks(player, Lock, nullptr, Display, &frames);
    libvlc_media_t *media = libvlc_media_new_path(instance, argv[1]);
    libvlc_media_player_set_media(player, media);
    libvlc_media_player_play(player);
    if (argc > 3) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        libvlc_video_set_subtitle_file(player, argv[3]);
#pragma GCC diagnostic pop
    }

    using namespace std::chrono_literals;
    while (Presented(frames) == 0)
        std::this_thread::sleep_for(10ms);
    const double cpuStart = ProcessCpuSeconds();
    const unsigned long framesStart = Presented(frames);
    std::this_thread::sleep_for(std::chrono::duration<double>(std::atof(argv[2])));
    std::printf("cpu %.3f frames %lu\n", ProcessCpuSeconds() - cpuStart,
                Presented(frames) - framesStart);
    std::fflush(stdout);

    libvlc_media_player_stop(player);
    libvlc_media_player_release(player);
    libvlc_media_release(media);
    libvlc_release(instance);
    return 0;
}
