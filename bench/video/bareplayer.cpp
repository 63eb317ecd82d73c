// quill-videobench-bare: libvlc alone playing a file into memory through the same video
// callbacks, chroma, converter and instance options as the program, as the floor of the
// program's cost.
//
// Usage: quill-videobench-bare [--window WIDTHxHEIGHT] MEDIA SECONDS [SUBTITLE_FILE]
// Run from the program folder: the instance reads the program's player configuration. With
// --window each frame is converted to the size the picture has in a window of that size (the
// video's shape kept, as the program shows it); without, at the video's own size. Once the first
// frame arrives it plays for SECONDS and prints "cpu SECONDS frames N": the process's user and
// system time over that span and the frames presented in it.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <vlc/vlc.h>

#include "bench/video/cputime.h"
#include "bench/video/memoryframes.h"

int main(int argc, char **argv)
{
    MemoryFrames frames;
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
    libvlc_instance_t *instance = nullptr;
    libvlc_media_player_t *player = nullptr;
    if (!NewMemoryPlayer(frames, instance, player))
        return 1;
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
    while (frames.Presented() == 0)
        std::this_thread::sleep_for(10ms);
    const double cpuStart = ProcessCpuSeconds();
    const unsigned long framesStart = frames.Presented();
    std::this_thread::sleep_for(std::chrono::duration<double>(std::atof(argv[2])));
    std::printf("cpu %.3f frames %lu\n", ProcessCpuSeconds() - cpuStart,
                frames.Presented() - framesStart);
    std::fflush(stdout);

    libvlc_media_player_stop(player);
    libvlc_media_player_release(player);
    libvlc_media_release(media);
    libvlc_release(instance);
    return 0;
}
