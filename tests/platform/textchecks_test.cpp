#include <string>

#include <gtest/gtest.h>

#include "platform/core/textchecks.h"

// Every byte counts, an embedded NUL included; GBK text (trail bytes 0x40 and above) never does.
TEST(TextChecks, ControlCharactersAreFoundAnywhereAndGbkTextHasNone)
{
    const struct
    {
        std::string text;
        bool bControl;
    } cases[] = {{"", false},
                 {"plain name.mp4", false},
                 {"播放列表", false},
                 {"tab\tinside", true},
                 {std::string("a\0b", 3), true},
                 {"del\x7f", true},
                 {"end\r", true},
                 {"\x1f", true}};
    for (const auto &c : cases) {
        EXPECT_EQ(HasControlCharacter(c.text), c.bControl) << c.text;
        EXPECT_EQ(HasControlCharacter(CString(c.text.data(), int(c.text.size()))), c.bControl)
            << c.text;
    }
}
