// quill-videobench-program: the program playing a video talk, measured as the user sees it.
// Once the main window is up it double-clicks the first talk of the playlist pane; once the
// talk's first frame reached the video window it lets it play for SECONDS and prints
// "cpu SECONDS frames N" (the process's user and system time over that span and the frames
// presented in it), "ui SECONDS" (the part of it the user-interface thread used) and
// "window WIDTH HEIGHT" (the video window's client size), then closes the program.
//
// Usage: quill-videobench-program SECONDS [program arguments]; run from the program folder.

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/video/cputime.h"
#include "platform/video/videosurface.h"
#include "tools/playdemo/driverprogram.h"

namespace {

constexpr UINT_PTR kWaitTimer = 1, kEndTimer = 2;
constexpr UINT kWaitMs = 50;

class CVideoBench : public CWnd
{
public:
    explicit CVideoBench(double seconds) : m_seconds(seconds) {}

    BOOL Start()
    {
        if (!CreateEx(0, nullptr, "quill-videobench", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0))
            return FALSE;
        SetTimer(kWaitTimer, kWaitMs, nullptr);
        return TRUE;
    }

    void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent == kWaitTimer)
            Wait();
        else if (nIDEvent == kEndTimer)
            End();
    }

private:
    CMainFrame *Frame() const { return dynamic_cast<CMainFrame *>(theApp.m_pMainWnd); }

    void Wait()
    {
        CMainFrame *pFrame = Frame();
        if (!pFrame || theApp.m_strStartupDone != "true")
            return;
        if (!m_surface) {
            if (!driver::DoubleClickFirstTalk(*pFrame))
                return;
            m_surface = AfxGetVideoSurface(pFrame->m_wndPlayerPane.m_dlgPlayer.m_wndVideo.m_hWnd);
            return;
        }
        if (m_surface->GetFrameCount() == 0)
            return;
        // The only timer left runs once, at the end of the measured span.
        KillTimer(kWaitTimer);
        m_cpuStart = ProcessCpuSeconds();
        m_uiStart = ThreadCpuSeconds();
        m_framesStart = m_surface->GetFrameCount();
        SetTimer(kEndTimer, UINT(m_seconds * 1000), nullptr);
    }

    void End()
    {
        KillTimer(kEndTimer);
        std::printf("cpu %.3f frames %llu\n", ProcessCpuSeconds() - m_cpuStart,
                    static_cast<unsigned long long>(m_surface->GetFrameCount() - m_framesStart));
        std::printf("ui %.3f\n", ThreadCpuSeconds() - m_uiStart);
        CRect rcVideo;
        Frame()->m_wndPlayerPane.m_dlgPlayer.m_wndVideo.GetClientRect(rcVideo);
        std::printf("window %d %d\n", rcVideo.Width(), rcVideo.Height());
        std::fflush(stdout);
        std::_Exit(0);
    }

    double m_seconds;
    std::shared_ptr<CVideoSurface> m_surface;
    double m_cpuStart = 0;
    double m_uiStart = 0;
    std::uint64_t m_framesStart = 0;

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CVideoBench, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

} // namespace

int main(int argc, char **argv)
{
    return driver::RunProgram(argc, argv, "quill-videobench-program SECONDS [program arguments]",
                              [](const std::string &strSeconds) {
                                  return (new CVideoBench(std::atof(strSeconds.c_str())))->Start();
                              });
}
