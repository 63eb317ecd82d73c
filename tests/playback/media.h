#pragma once
// Small media files the playback tests write for libvlc, and a program folder set up the way
// the player expects: the player's configuration file lies under the working directory.

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/testing/hooks.h"
#include "tests/support/fixtures.h"
#include "tests/support/wait.h"
#include "tools/fixtures.h"

namespace media {

// A raw YUV 4:2:0 video (YUV4MPEG2) of one plain colour.
struct Yuv
{
    std::uint8_t y, u, v;
};
constexpr Yuv kRed{81, 90, 240};

inline void WriteY4m(const std::filesystem::path &file, int nWidth, int nHeight, int nFps,
                     int nFrames, Yuv colour)
{
    std::ofstream out(file, std::ios::binary);
    out << "YUV4MPEG2 W" << nWidth << " H" << nHeight << " F" << nFps << ":1 Ip A1:1 C420jpeg\n";
    const std::string luma(size_t(nWidth) * nHeight, char(colour.y));
    const std::string u(size_t(nWidth / 2) * (nHeight / 2), char(colour.u));
    const std::string v(size_t(nWidth / 2) * (nHeight / 2), char(colour.v));
    for (int i = 0; i < nFrames; ++i)
        out << "FRAME\n" << luma << u << v;
}

inline void WriteText(const std::filesystem::path &file, const std::string &text)
{
    std::ofstream(file, std::ios::binary) << text;
}

} // namespace media

// A program folder that is also the working directory, with a player configuration that
// plays without sound devices; the media files are written into it.
class PlayerFolder
{
public:
    PlayerFolder()
    {
        m_oldCwd = std::filesystem::current_path();
        std::filesystem::current_path(m_dir.path());
        m_dir.writeFile("AppData\\CommonData\\Player.cfg",
                        "[core]\nquiet=1\naout=alsa\nvout=dummy\n[alsa]\nalsa-audio-device=null\n");
    }
    ~PlayerFolder() { std::filesystem::current_path(m_oldCwd); }
    PlayerFolder(const PlayerFolder &) = delete;
    PlayerFolder &operator=(const PlayerFolder &) = delete;

    std::filesystem::path file(const char *name) const { return m_dir.path() / name; }

private:
    TempProgramDir m_dir;
    std::filesystem::path m_oldCwd;
};
