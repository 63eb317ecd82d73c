// The main of every test executable: the offscreen application in test mode, the program's
// resources, and a profile folder of its own so that no test touches the user's settings.

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/testing/hooks.h"
#include "resources/resources.h"

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    char tmpl[] = "/tmp/quill-profile-XXXXXX";
    const char *profileDir = mkdtemp(tmpl);
    if (profileDir)
        setenv("QUILLMERE_CONFIG_DIR", profileDir, 1);
    afxtest::BeginSession(argc, argv);
    RegisterProgramResources();
    int result = RUN_ALL_TESTS();
    if (profileDir) {
        std::error_code ec;
        std::filesystem::remove_all(profileDir, ec);
    }
    // The application and its windows stay up until the process ends.
    std::_Exit(result);
}
