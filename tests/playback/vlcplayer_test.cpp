// The libvlc player on media the tests write: a WAV tone, a raw video and ASS subtitles. The
// player's configuration file in the working directory sends sound to a device that discards
// it; video goes to a window's surface. Every wait is bounded.

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "app/quillmerereader.h"
#include "platform/platform.h"
#include "platform/testing/hooks.h"
#include "platform/testing/input.h"
#include "platform/video/videosurface.h"
#include "playback/vlcplayer.h"
#include "tests/playback/media.h"
#include "tests/support/playerstates.h"
#include "tools/speech.h"

namespace {

using namespace std::chrono_literals;

// The window is inclusive. For example, Near(2900, 2500, 400) is true and Near(2901, 2500, 400) is
// false.
bool Near(libvlc_time_t value, libvlc_time_t target, libvlc_time_t tolerance)
{
    return value >= target - tolerance && value <= target + tolerance;
}

TEST(VlcPlayer, PlaysAWavPausesSeeksAndStops)
{
    PlayerFolder folder;
    // The tone lasts 5000 ms, which GetLength must report exactly.
    sampledata::WriteToneWav(folder.file("tone.wav"), 5000, 8000);
    CVlcPlayer player;
    // Called on libvlc's threads.
    std::atomic<int> timeChanges{0};
    // The lambda captures nothing, so it can pass as a plain callback. The counter travels as the
    // data pointer and is cast back inside, and it is atomic because libvlc's threads increment it
    // while the test thread reads it.
    player.SetEventHandler(
        [](const libvlc_event_t *event, void *data) {
            if (event->type == libvlc_MediaPlayerTimeChanged)
                ++*static_cast<std::atomic<int> *>(data);
        },
        &timeChanges);

    player.OpenMedia(folder.file("tone.wav").c_str());
    EXPECT_NE(player.GetState(), kPlaying) << "opening alone does not play";
    player.Play();
    ASSERT_TRUE(WaitFor([&] { return player.GetState() == kPlaying; })) << "state 3";
    ASSERT_TRUE(WaitFor([&] { return player.GetTime() > 200; })) << "time advancing";
    EXPECT_TRUE(WaitFor([&] { return timeChanges > 0; }));
    EXPECT_EQ(player.GetLength(), 5000);
    EXPECT_EQ(player.WillPlay(), 1);
    EXPECT_GT(player.GetReadBytes(), 0);
    EXPECT_GT(player.GetPosition(), 0.0f);
    player.ListAudioTracks();
    // Each entry is "name::id", and the Disable entry carries id -1.
    const std::vector<CString> audio = {"Disable::-1", "Track 1::0"};
    EXPECT_EQ(ArrayItems(theApp.m_arrAudioTracks), audio);

    player.Pause();
    ASSERT_TRUE(WaitFor([&] { return player.GetState() == kPaused; })) << "state 4";
    player.SetTime(2000);
    // The seek is made while paused, so the time must read back exactly 2000, not merely near it.
    EXPECT_TRUE(WaitFor([&] { return player.GetTime() == 2000; })) << player.GetTime();
    // libvlc left a seek before the start as a huge time; it goes to the start instead.
    player.Seek(-500);
    EXPECT_TRUE(WaitFor([&] { return player.GetTime() == 0; })) << player.GetTime();
    EXPECT_EQ(player.GetState(), kPaused);

    player.Pause(); // toggles back
    ASSERT_TRUE(WaitFor([&] { return player.GetState() == kPlaying; }));
    EXPECT_TRUE(WaitFor([&] { return player.GetTime() > 100; }));
    // Positions are checked while paused, so a slow machine cannot play past them.
    player.Pause();
    ASSERT_TRUE(WaitFor([&] { return player.GetState() == kPaused; }));
    // Half of the 5000 ms tone is 2500 ms, checked within 400 ms either way.
    player.SetPosition(0.5f);
    EXPECT_TRUE(WaitFor([&] { return Near(player.GetTime(), 2500, 400); })) << player.GetTime();
    player.SetPosition(-1.0f); // kept at the start
    EXPECT_TRUE(WaitFor([&] { return player.GetTime() < 1000; })) << player.GetTime();

    // libvlc hands the volume and the mute to the audio output on its own thread: they read back
    // once applied.
    for (int volume : {0, 100, 200, 37}) {
        player.SetVolume(volume);
        EXPECT_TRUE(WaitFor([&] { return player.GetVolume() == volume; }))
            << volume << " read back as " << player.GetVolume();
    }
    for (bool mute : {true, false}) {
        player.Mute(mute);
        // IsMuted returns an int, so the bool is converted before the comparison.
        EXPECT_TRUE(WaitFor([&] { return player.IsMuted() == int(mute); }))
            << "muted " << mute << " read back as " << player.IsMuted();
    }
    // Unlike volume and mute, the fullscreen flag reads back at once, without a wait.
    player.SetFullscreen(true);
    EXPECT_TRUE(player.IsFullscreen());
    player.SetFullscreen(false);
    EXPECT_FALSE(player.IsFullscreen());

    // Stop takes effect at once: the state and the -1 time and length are checked without waiting.
    player.Stop();
    EXPECT_EQ(player.GetState(), kStopped);
    EXPECT_EQ(player.GetTime(), -1);
    EXPECT_EQ(player.GetLength(), -1);

    player.Play(); // the media stays loaded
    EXPECT_TRUE(WaitFor([&] { return player.GetState() == kPlaying; }));
}

// Pausing, seeking and changing the volume of one player must leave the other player's state, time
// and volume as they were.
TEST(VlcPlayer, TwoPlayersPlayIndependently)
{
    PlayerFolder folder;
    sampledata::WriteToneWav(folder.file("short.wav"), 3000, 8000);
    sampledata::WriteToneWav(folder.file("long.wav"), 5000, 8000);
    CVlcPlayer first, second;
    first.OpenMedia(folder.file("short.wav").c_str());
    second.OpenMedia(folder.file("long.wav").c_str());
    first.Play();
    second.Play();
    ASSERT_TRUE(
        WaitFor([&] { return first.GetState() == kPlaying && second.GetState() == kPlaying; }));
    EXPECT_EQ(first.GetLength(), 3000);
    EXPECT_EQ(second.GetLength(), 5000);

    first.Pause();
    ASSERT_TRUE(WaitFor([&] { return first.GetState() == kPaused; }));
    first.SetTime(1000);
    first.SetVolume(20);
    second.SetVolume(180);
    // The second player's time must move on by 300 ms after the first has paused, which shows it
    // kept playing.
    const libvlc_time_t secondBefore = second.GetTime();
    EXPECT_TRUE(WaitFor([&] { return second.GetTime() > secondBefore + 300; }));
    EXPECT_EQ(second.GetState(), kPlaying);
    EXPECT_TRUE(WaitFor([&] { return first.GetTime() == 1000; }));
    EXPECT_EQ(first.GetState(), kPaused);
    EXPECT_TRUE(WaitFor([&] { return first.GetVolume() == 20; })) << first.GetVolume();
    EXPECT_TRUE(WaitFor([&] { return second.GetVolume() == 180; })) << second.GetVolume();

    second.Stop();
    EXPECT_EQ(first.GetState(), kPaused);
}

// A visible 160 x 160 popup window that the player draws into. Pixel reads the window back and may
// return nothing.
struct VideoWindow
{
    CWnd wnd;
    VideoWindow()
    {
        EXPECT_TRUE(wnd.CreateEx(0, nullptr, "video", WS_POPUP | WS_VISIBLE, CRect(0, 0, 160, 160),
                                 nullptr, 0));
    }
    std::optional<COLORREF> Pixel(int x, int y)
    {
        return afxtest::WindowPixel(wnd.GetSafeHwnd(), POINT{x, y});
    }
    // The centre shows mostly this colour channel (0 red, 1 green, 2 blue).
    bool CentreIs(int channel)
    {
        const std::optional<COLORREF> shown = Pixel(80, 80);
        if (!shown)
            return false;
        const COLORREF c = *shown;
        // A channel counts as lit above 200. The wanted channel must be lit and the other two must
        // not be: RGB(230, 20, 10) is red (0), while RGB(230, 230, 10) matches no channel.
        const int rgb[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
        for (int i = 0; i < 3; ++i)
            if ((i == channel) != (rgb[i] > 200))
                return false;
        return true;
    }
};

TEST(VlcPlayer, VideoFramesReachTheWindowOffscreen)
{
    PlayerFolder folder;
    media::WriteY4m(folder.file("red.y4m"), 64, 48, 10, 50, media::kRed);
    VideoWindow video;
    CVlcPlayer player;
    player.SetOutputWindow(video.wnd.GetSafeHwnd());
    player.OpenMedia(folder.file("red.y4m").c_str());
    player.Play();
    auto surface = AfxGetVideoSurface(video.wnd.GetSafeHwnd());
    ASSERT_TRUE(WaitFor([&] { return surface->GetFrameCount() > 0; })) << "a frame";
    // Events are processed after the first frame arrives, so the window has painted before its
    // pixels are read.
    afxtest::ProcessEvents();
    // 64 x 48 in a 160 x 160 window: frames scaled to 160 x 120 before they reach the window,
    // painted in the middle, black above and below.
    unsigned cx = 0, cy = 0;
    EXPECT_TRUE(surface->GetFrameSize(cx, cy));
    EXPECT_EQ(cx, 160u);
    EXPECT_EQ(cy, 120u);
    EXPECT_TRUE(video.CentreIs(0)) << std::hex << video.Pixel(80, 80).value_or(CLR_INVALID);
    // A 160 x 120 picture centred in 160 rows leaves (160 - 120) / 2 = 20 black rows above and
    // below, so rows 5 and 155 fall inside the bars.
    EXPECT_EQ(video.Pixel(80, 5), RGB(0, 0, 0));
    EXPECT_EQ(video.Pixel(80, 155), RGB(0, 0, 0));

    player.Stop(); // the video output closes: the window goes black
    EXPECT_TRUE(WaitFor([&] { return video.Pixel(80, 80) == RGB(0, 0, 0); }));
}

// An ASS file whose events, every 200 ms, fill the 64 x 48 video with one colour (a drawing,
// so no font is needed).
std::string ColourSubtitles(const char *assColour)
{
    std::string text = "[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 64\r\nPlayResY: 48\r\n\r\n"
                       "[V4+ Styles]\r\nFormat: Name, Fontname, Fontsize, PrimaryColour, "
                       "SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, "
                       "StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, "
                       "Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\r\n";
    // The primary and secondary colours are both set to the given colour, so the drawing shows in
    // that colour alone.
    text += std::string("Style: Default,Sans,20,") + assColour + "," + assColour
            + ",&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,0,0,7,0,0,0,1\r\n\r\n";
    text += "[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, "
            "Effect, Text\r\n";
    // Event i runs from i * 200 ms to (i + 1) * 200 ms. Minutes are i / 300, seconds i / 5 % 60
    // and hundredths i % 5 * 20; i = 7 gives 0:00:01.40 to 0:00:01.60, and the last event ends at
    // 0:01:00.00.
    for (int i = 0; i < 300; ++i) {
        char line[160];
        // The drawing covers 0,0 to 64,48, the whole PlayRes area, so the centre pixel takes the
        // event colour.
        std::snprintf(line, sizeof line,
                      "Dialogue: 0,0:%02d:%02d.%02d,0:%02d:%02d.%02d,Default,,0,0,0,,"
                      "{\\pos(0,0)\\p1}m 0 0 l 64 0 64 48 0 48{\\p0}\r\n",
                      i / 300, i / 5 % 60, i % 5 * 20, (i + 1) / 300, (i + 1) / 5 % 60,
                      (i + 1) % 5 * 20);
        text += line;
    }
    return text;
}

TEST(VlcPlayer, SubtitleFilesAreListedAndChosenByPosition)
{
    PlayerFolder folder;
    media::WriteY4m(folder.file("red.y4m"), 64, 48, 5, 300, media::kRed); // 60 s
    media::WriteText(folder.file("blue.ass"), ColourSubtitles("&H00FF0000"));
    media::WriteText(folder.file("green.ass"), ColourSubtitles("&H0000FF00"));
    VideoWindow video;
    CVlcPlayer player;
    player.SetOutputWindow(video.wnd.GetSafeHwnd());
    player.OpenMedia(folder.file("red.y4m").c_str());
    player.Play();
    ASSERT_TRUE(WaitFor([&] { return player.GetState() == kPlaying; }));
    ASSERT_TRUE(WaitFor([&] { return video.CentreIs(0); })) << "the red video";

    player.SetSubtitleFile(folder.file("blue.ass").c_str());
    player.SetSubtitleFile(folder.file("green.ass").c_str());
    // Two files give three entries, because the Disable entry is counted too.
    ASSERT_TRUE(WaitFor([&] { return player.GetSubtitleCount() == 3; }));
    player.ListSubtitleTracks();
    const std::vector<CString> tracks = {"Disable::-1", "Track 1::1", "Track 2::2"};
    EXPECT_EQ(ArrayItems(theApp.m_arrSubtitleTracks), tracks);
    EXPECT_TRUE(WaitFor([&] { return video.CentreIs(1); })) << "the file added last shows";

    struct Step
    {
        const char *name;
        int position;
        int channel;
    } steps[] = {
        {"first added file", 1, 2},  {"off", -1, 0},
        {"second added file", 2, 1}, {"no such position", 7, 1},
        {"the Disable entry", 0, 0},
    };
    // SetSubtitle takes a position in the list: 1 is the blue file (channel 2), and -1 and 0 both
    // turn subtitles off, which leaves the red video (channel 0). Position 7 does not exist, so
    // the green file chosen before stays on screen.
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        player.SetSubtitle(s.position);
        EXPECT_TRUE(WaitFor([&] { return video.CentreIs(s.channel); }))
            << std::hex << video.Pixel(80, 80).value_or(CLR_INVALID);
    }

    // Ten entries with Disable: more than the list holds.
    for (int i = 0; i < 7; ++i)
        player.SetSubtitleFile(folder.file("blue.ass").c_str());
    // The nine added files plus the Disable entry make ten.
    ASSERT_TRUE(WaitFor([&] { return player.GetSubtitleCount() == 10; }));
    player.ListSubtitleTracks();
    // The list is left empty, not partly filled, when the entries do not fit.
    EXPECT_EQ(theApp.m_arrSubtitleTracks.GetSize(), 0);
}

// The subtitle file is added while the sound plays, and the test waits past 300 ms to give it time
// to load. Still no track appears, not even a Disable entry.
TEST(VlcPlayer, AudioWithoutAPictureTakesNoSubtitleFile)
{
    PlayerFolder folder;
    sampledata::WriteToneWav(folder.file("tone.wav"), 30000);
    media::WriteText(folder.file("blue.ass"), ColourSubtitles("&H00FF0000"));
    CVlcPlayer player;
    player.OpenMedia(folder.file("tone.wav").c_str());
    player.Play();
    ASSERT_TRUE(WaitFor([&] { return player.GetState() == kPlaying; }));
    ASSERT_TRUE(WaitFor([&] { return player.GetTime() > 0; }));
    player.SetSubtitleFile(folder.file("blue.ass").c_str());
    ASSERT_TRUE(WaitFor([&] { return player.GetTime() > 300; }));
    EXPECT_EQ(player.GetSubtitleCount(), 0);
    player.Stop();
    EXPECT_EQ(player.GetState(), kStopped);
}

// Stands in for an instance factory whose libvlc could not start, so the player runs with no
// instance at all.
libvlc_instance_t *NoInstance(int, const char *const *)
{
    return nullptr;
}

TEST(VlcPlayer, WithoutAnInstanceEveryCallIsHarmless)
{
    PlayerFolder folder;
    sampledata::WriteToneWav(folder.file("tone.wav"), 1000, 8000);
    // The factory is global. The player lives in an inner block so it is destroyed before the
    // previous factory is put back at the end.
    const VlcInstanceFactory previous = VlcSetInstanceFactory(NoInstance);
    {
        VideoWindow video;
        CVlcPlayer player;
        // The stale entries show that listing tracks empties both arrays even without an instance.
        theApp.m_arrAudioTracks.Add("stale");
        theApp.m_arrSubtitleTracks.Add("stale");
        player.SetOutputWindow(video.wnd.GetSafeHwnd());
        player.SetEventHandler([](const libvlc_event_t *, void *) {}, nullptr);
        player.OpenMedia(folder.file("tone.wav").c_str());
        player.OpenLocation("http://127.0.0.1:9/none.mp4", ":network-caching=20000");
        player.SetSubtitleFile(folder.file("tone.wav").c_str());
        player.SetVolume(50);
        player.Mute(true);
        player.SetAudioTrack(1);
        player.SetAudioTrack(1, 0);
        player.SetSubtitle(1);
        player.SetSubtitle(-1);
        player.SetFullscreen(true);
        player.Play();
        player.SetTime(1000);
        player.Seek(-5);
        player.SetPosition(0.5f);
        player.Pause();
        player.Stop();
        player.ListAudioTracks();
        player.ListSubtitleTracks();

        // With no instance, each getter returns its neutral value: state 0, -1 for times, length,
        // position and volume, and zero or false for the rest.
        EXPECT_EQ(player.GetState(), 0);
        EXPECT_EQ(player.GetTime(), -1);
        EXPECT_EQ(player.GetLength(), -1);
        EXPECT_EQ(player.GetPosition(), -1.0f);
        EXPECT_EQ(player.GetVolume(), -1);
        EXPECT_EQ(player.IsMuted(), 0);
        EXPECT_FALSE(player.IsFullscreen());
        EXPECT_EQ(player.GetSubtitleCount(), 0);
        EXPECT_EQ(player.GetSubtitle(), -1);
        EXPECT_EQ(player.GetReadBytes(), 0);
        EXPECT_EQ(player.WillPlay(), 0);
        EXPECT_EQ(theApp.m_arrAudioTracks.GetSize(), 0);
        EXPECT_EQ(theApp.m_arrSubtitleTracks.GetSize(), 0);
    }
    VlcSetInstanceFactory(previous);
}

// Records every instance request and refuses the configuration option; the others go to
// libvlc, with sound that goes nowhere (the refused file chose the output).
std::vector<std::vector<std::string>> instanceRequests;

// Each request is recorded in order. Any option starting with "--config=" makes the factory refuse
// the request; otherwise it adds "--aout=dummy" and asks libvlc for the instance.
libvlc_instance_t *RefuseConfigOption(int argc, const char *const *argv)
{
    std::vector<std::string> options(argv, argv + argc);
    instanceRequests.push_back(options);
    for (const std::string &option : options)
        if (option.starts_with("--config="))
            return nullptr;
    std::vector<const char *> args(argv, argv + argc);
    args.push_back("--aout=dummy");
    return libvlc_new(int(args.size()), args.data());
}

TEST(VlcPlayer, RefusedInstanceOptionsAreLeftOut)
{
    PlayerFolder folder;
    sampledata::WriteToneWav(folder.file("tone.wav"), 2000, 8000);
    instanceRequests.clear();
    const VlcInstanceFactory previous = VlcSetInstanceFactory(RefuseConfigOption);
    {
        CVlcPlayer player;
        const std::string noIgnore = "--no-ignore-config";
        const std::string config = "--config=./AppData/CommonData/Player.cfg";
        // The player asks three times, in this order. Only the request without "--config=" reaches
        // libvlc.
        const std::vector<std::vector<std::string>> want = {
            {noIgnore, config}, {noIgnore}, {noIgnore, config}};
        EXPECT_EQ(instanceRequests, want);
        // The instance made without the refused option plays.
        player.OpenMedia(folder.file("tone.wav").c_str());
        player.Play();
        EXPECT_TRUE(WaitFor([&] { return player.GetLength() == 2000; }));
        player.Stop();
    }
    VlcSetInstanceFactory(previous);
}

// What the process writes to its standard error while the test body runs.
template <typename Body> std::string CaptureStderr(Body body)
{
    // Flushing first keeps output that was already buffered out of the capture.
    std::fflush(stderr);
    FILE *capture = std::tmpfile();
    // File descriptor 2 is saved, pointed at the temporary file while the body runs, then restored
    // and the copy closed.
    const int saved = dup(2);
    dup2(fileno(capture), 2);
    body();
    // A second flush pushes the body's buffered writes into the file before descriptor 2 is
    // restored.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text;
    // The temporary file is read back from its start one character at a time until EOF.
    std::rewind(capture);
    for (int c; (c = std::fgetc(capture)) != EOF;)
        text += char(c);
    std::fclose(capture);
    return text;
}

// The plug-in folder of the working directory reaches libvlc through its environment, only
// when it exists, and the start prints nothing about the option libvlc no longer has.
TEST(VlcPlayer, LocalPluginFolderGoesThroughTheEnvironment)
{
    // The variable is saved before the cases run and restored after them, so other tests see it as
    // it was.
    const char *before = std::getenv("VLC_PLUGIN_PATH");
    const std::string saved = before ? before : "";
    struct Case
    {
        bool folder;
        const char *userPath;
        const char *expected;
    };
    // With no folder, the variable stays unset. The folder alone gives "./plugins", and a user
    // path is appended after a colon. A user path that is already "./plugins" is not repeated.
    const Case cases[] = {{false, nullptr, nullptr},
                          {true, nullptr, "./plugins"},
                          {true, "/opt/more", "./plugins:/opt/more"},
                          {true, "./plugins", "./plugins"}};
    for (const Case &c : cases) {
        // Each case gets a fresh PlayerFolder; "plugins" is created relative to the working
        // directory.
        PlayerFolder folder;
        if (c.folder)
            std::filesystem::create_directory("plugins");
        if (c.userPath)
            setenv("VLC_PLUGIN_PATH", c.userPath, 1);
        else
            unsetenv("VLC_PLUGIN_PATH");
        // Constructing a player and destroying it at once is enough to set the variable and print
        // any startup messages.
        const std::string printed = CaptureStderr([] { CVlcPlayer player; });
        EXPECT_EQ(printed.find("--plugin-path"), std::string::npos) << printed;
        const char *now = std::getenv("VLC_PLUGIN_PATH");
        // "<unset>" stands for an absent variable on both sides, so an unset variable and an
        // expected empty one stay distinct.
        EXPECT_EQ(now ? std::string(now) : "<unset>",
                  c.expected ? std::string(c.expected) : "<unset>")
            << "folder " << c.folder << ", user path " << (c.userPath ? c.userPath : "none");
    }
    if (before)
        setenv("VLC_PLUGIN_PATH", saved.c_str(), 1);
    else
        unsetenv("VLC_PLUGIN_PATH");
}

// What libvlc said, kept by an instance the test makes (with sound that goes nowhere).
std::mutex vlcLogMutex;
std::vector<std::string> vlcLog;

libvlc_instance_t *LoggingInstance(int argc, const char *const *argv)
{
    std::vector<const char *> args(argv, argv + argc);
    args.push_back("--aout=dummy");
    libvlc_instance_t *instance = libvlc_new(int(args.size()), args.data());
    if (instance)
        libvlc_log_set(
            instance,
            [](void *, int, const libvlc_log_t *, const char *format, va_list args) {
                // Messages longer than 511 characters are truncated by vsnprintf, which is enough
                // for the search below.
                char line[512];
                std::vsnprintf(line, sizeof line, format, args);
                std::lock_guard lock(vlcLogMutex);
                vlcLog.emplace_back(line);
            },
            nullptr);
    return instance;
}

// libvlc offers the decoder's hardware surfaces first: they are refused, so it decodes H.264 in
// software straight away, without a converter chain that cannot be made. The decoder's buffer
// for a 72-row picture has 98 rows; the picture keeps its own shape all the same.
TEST(VlcPlayer, DecodesH264WithoutAFailingConverterChain)
{
    PlayerFolder folder;
    const std::filesystem::path talk = folder.file("talk.mp4");
    // ffmpeg writes 2 s of a 160 x 72 H.264 test picture at 25 frames per second.
    sampledata::RunProgram({"ffmpeg", "-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
                            "testsrc2=s=160x72:r=25", "-t", "2", "-c:v", "libx264", "-pix_fmt",
                            "yuv420p", "-y", talk.string()});
    {
        // Messages from earlier players are cleared, so only this player's messages are searched.
        std::lock_guard lock(vlcLogMutex);
        vlcLog.clear();
    }
    const VlcInstanceFactory previous = VlcSetInstanceFactory(LoggingInstance);
    {
        VideoWindow video;
        CVlcPlayer player;
        player.SetOutputWindow(video.wnd.GetSafeHwnd());
        player.OpenMedia(talk.c_str());
        player.Play();
        auto surface = AfxGetVideoSurface(video.wnd.GetSafeHwnd());
        // Five frames show that decoding continues past the start, not just that one picture came
        // through.
        ASSERT_TRUE(WaitFor([&] { return surface->GetFrameCount() >= 5; })) << "frames";
        unsigned cx = 0, cy = 0;
        EXPECT_TRUE(surface->GetFrameSize(cx, cy));
        EXPECT_EQ(cx, 160u);
        EXPECT_EQ(cy, 72u) << "the picture fitted to the 160 x 160 window in its own shape";
        player.Stop();
    }
    VlcSetInstanceFactory(previous);
    // The lock is taken after the player has been destroyed and the factory restored, so the log
    // is read once all the player's messages are in.
    std::lock_guard lock(vlcLogMutex);
    ASSERT_FALSE(vlcLog.empty()) << "libvlc's messages were kept";
    for (const std::string &line : vlcLog)
        EXPECT_EQ(line.find("Failed to create video converter"), std::string::npos) << line;
}

} // namespace
