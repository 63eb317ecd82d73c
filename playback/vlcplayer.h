#pragma once
// The program's only door to audio and video playback: each object owns one libvlc instance and
// one media player. Called on the user-interface thread only; users learn about progress by
// polling the time, length, state and full-screen flag from their timers.
//
// Never a null libvlc handle: when the instance or player could not be made, or nothing was
// opened, calls that act do nothing and queries answer as a player with nothing loaded
// (time, length and volume -1, position -1.0, state 0, counts and flags 0).

#include <memory>

#include <vlc/vlc.h>

#include "platform/core/types.h"

class CVlcPlayerImpl;

class CVlcPlayer
{
public:
    CVlcPlayer();
    ~CVlcPlayer();
    CVlcPlayer(const CVlcPlayer &) = delete;
    CVlcPlayer &operator=(const CVlcPlayer &) = delete;

    // Video is drawn into the given window from the next Play on; a handle that is not a
    // window is ignored.
    void SetOutputWindow(HWND hWnd);
    // libvlc calls the callback at every time change, from its own threads.
    void SetEventHandler(libvlc_callback_t callback, void *pUserData);
    void Play();
    void Pause(); // toggles
    void Stop();  // keeps the media loaded
    libvlc_time_t GetLength();
    libvlc_time_t GetTime();
    void Seek(libvlc_time_t nTimeMs); // as SetTime
    void Mute(bool bMute);
    int IsMuted();
    int GetVolume();
    void SetVolume(int nVolume); // 0 silent, 100 normal, up to 200
    // Paths and URLs are UTF-8. Opening replaces the media and does not start playback.
    void OpenMedia(const char *pszUtf8Path);
    void OpenLocation(const char *pszUtf8Url, const char *pszOption);
    void SetFullscreen(bool bFullscreen);
    // Adds a subtitle file to the media that is playing, and shows it.
    void SetSubtitleFile(const char *pszUtf8Path);
    bool IsFullscreen();
    int GetSubtitleCount();
    // Tracks are chosen by their position in the current track list, as listed by
    // ListSubtitleTracks and ListAudioTracks; -1 switches subtitles off, a position that is
    // not in the list does nothing.
    void SetSubtitle(int nTrack);
    // The position of the shown subtitle entry in the current track list; -1 while subtitles
    // are off or the entry is not in the list.
    int GetSubtitle();
    // GetState()'s values: libvlc's player states.
    static constexpr int kPlaying = 3, kPaused = 4, kStopped = 5, kEnded = 6, kError = 7;
    int GetState(); // libvlc's player state: 3 playing, 4 paused, 5 stopped, 7 error ...
    void SetTime(libvlc_time_t nTimeMs); // a time before 0 seeks to 0
    int GetReadBytes();
    int WillPlay();
    float GetPosition();
    void SetPosition(float fPosition); // kept within 0.0 to 1.0
    // Refills theApp.m_arrAudioTracks: "name::id" for each track; empty above 5 tracks.
    void ListAudioTracks();
    void SetAudioTrack(int nTrack);
    void SetAudioTrack(int nTrack, int nIgnored);
    // Refills theApp.m_arrSubtitleTracks the same way; empty above 9 tracks.
    void ListSubtitleTracks();

private:
    std::unique_ptr<CVlcPlayerImpl> m_pImpl;
};

// Every libvlc instance is made through this function (libvlc_new unless replaced), so that
// tests can run a player whose instance cannot be made. Returns the previous one; nullptr
// restores libvlc_new.
using VlcInstanceFactory = libvlc_instance_t *(*)(int argc, const char *const *argv);
VlcInstanceFactory VlcSetInstanceFactory(VlcInstanceFactory factory);
