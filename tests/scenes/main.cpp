// The main of the scenes: an X server with a window manager of their own in a temporary folder,
// the toolkit on its X11 platform there, the program's resources, and the program's windows'
// timers ticking as outside tests. Everything the run starts or writes ends with it.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/testing/hooks.h"
#include "resources/resources.h"
#include "tests/scenes/scene.h"
#include "tests/scenes/xsession.h"

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    char tmpl[] = "/tmp/quill-scenes-XXXXXX";
    const char *dir = mkdtemp(tmpl);
    if (!dir) {
        std::cerr << "scenes: no temporary folder\n";
        return 1;
    }
    const std::filesystem::path folder(dir);
    int result = 1;
    {
        scenes::XSession session;
        std::string error;
        if (!session.Start(folder, error)) {
            std::cerr << "scenes: " << error << "\n";
            for (const char *log : {"xvfb.log", "openbox.log"})
                if (std::filesystem::exists(folder / log))
                    std::cerr << log << ":\n" << std::ifstream(folder / log).rdbuf() << "\n";
        } else {
            std::filesystem::create_directories(folder / "profile");
            setenv("QUILLMERE_CONFIG_DIR", (folder / "profile").c_str(), 1);
            if (const char *runtime = getenv("XDG_RUNTIME_DIR"); !runtime || !*runtime) {
                std::filesystem::create_directories(folder / "runtime");
                chmod((folder / "runtime").c_str(), 0700);
                setenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str(), 1);
            }
            setenv("DISPLAY", session.Display().c_str(), 1);
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            scenes::XInput input(session.Display());
            if (!input.Connected()) {
                std::cerr << "scenes: no connection to " << session.Display() << "\n";
            } else {
                scenes::SetInput(&input);
                afxtest::BeginSession(argc, argv);
                afxtest::SetTimersTick(true);
                RegisterProgramResources();
                result = RUN_ALL_TESTS();
                scenes::SetInput(nullptr);
            }
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    // The application and its windows stay up until the process ends.
    std::_Exit(result);
}
