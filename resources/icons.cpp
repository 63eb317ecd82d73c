// The program's icons: a freedesktop theme name each, and our own 16 x 16 picture for desktops
// whose theme lacks it.

#include "resources/icons.h"

#include "platform/platform.h"
#include "resources/resource.h"

namespace {

// clang-format off
// A green arrow pointing right: send the typed address.
const char *const kNetGoXpm[] = {
    "16 16 3 1",
    "  c None",
    ". c #2E8B57",
    "+ c #1C5E3A",
    "                ",
    "        .       ",
    "        ..      ",
    "        ...     ",
    "        ....    ",
    " ..........+.   ",
    " ...........+.  ",
    " ............+. ",
    " ............+. ",
    " ...........+.  ",
    " ..........+.   ",
    "        ....    ",
    "        ...     ",
    "        ..      ",
    "        .       ",
    "                ",
};

// A red cross: hide the bar, close the message window and the mini word window.
const char *const kNetHideXpm[] = {
    "16 16 2 1",
    "  c None",
    "x c #D03030",
    "                ",
    "                ",
    "  xx        xx  ",
    "  xxx      xxx  ",
    "   xxx    xxx   ",
    "    xxx  xxx    ",
    "     xxxxxx     ",
    "      xxxx      ",
    "      xxxx      ",
    "     xxxxxx     ",
    "    xxx  xxx    ",
    "   xxx    xxx   ",
    "  xxx      xxx  ",
    "  xx        xx  ",
    "                ",
    "                ",
};

// clang-format on

} // namespace

void RegisterProgramIcons()
{
    AfxRegisterIcon({IDI_ICON_NETGO, "go-next", kNetGoXpm});
    AfxRegisterIcon({IDI_ICON_NETHIDE, "window-close", kNetHideXpm});
    AfxRegisterIcon({IDI_CLOSEMSG, "window-close", kNetHideXpm});
    AfxRegisterIcon({IDI_MINI_CLOSE, "window-close", kNetHideXpm});
    RegisterFrameIcons();
    RegisterPlayerIcons();
    RegisterCaptionImages();
    RegisterRibbonIcons();
    RegisterMiniWordIcons();
}
