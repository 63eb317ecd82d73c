// quill-soakbench-bare: libvlc alone starting talk after talk, the floor of the program's talk
// starts in bench/memory_soak.sh. One instance and player with the program's options and video
// callbacks into memory; each start opens the next media in turn, plays it until frames arrive
// and for two seconds more, and prints "sample START SECONDS RSS_KB FDS THREADS".
//
// Usage: quill-soakbench-bare STARTS MEDIA...; run from the program folder.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <vlc/vlc.h>

#include "bench/soak/processsample.h"
#include "bench/video/memoryframes.h"

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: quill-soakbench-bare STARTS MEDIA...\n");
        return 2;
    }
    const int nStarts = std::atoi(argv[1]);
    MemoryFrames frames;
    libvlc_instance_t *instance = nullptr;
    libvlc_media_player_t *player = nullptr;
    if (!NewMemoryPlayer(frames, instance, player))
        return 1;
    using namespace std::chrono_literals;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 1; i <= nStarts; ++i) {
        libvlc_media_player_stop(player);
        libvlc_media_t *media = libvlc_media_new_path(instance, argv[2 + (i - 1) % (argc - 2)]);
        libvlc_media_player_set_media(player, media);
        libvlc_media_release(media);
        const unsigned long before = frames.Presented();
        libvlc_media_player_play(player);
        for (int wait = 0; frames.Presented() < before + 10; ++wait) {
            if (wait == 2000) {
                std::fprintf(stderr, "no frames from %s\n", argv[2 + (i - 1) % (argc - 2)]);
                return 1;
            }
            std::this_thread::sleep_for(10ms);
        }
        std::this_thread::sleep_for(2s);
        PrintProcessSample(
            i, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    libvlc_media_player_stop(player);
    libvlc_media_player_release(player);
    libvlc_release(instance);
    return 0;
}
