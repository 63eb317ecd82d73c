// The mini word window's button icons: previous and next word, save to and delete from the
// vocabulary book (the close button shares the red cross of the address bar).

#include "platform/platform.h"
#include "resources/icons.h"
#include "resources/resource.h"

namespace {

// clang-format off
const char *const kPrevWordXpm[] = {
    "16 16 2 1",
    "  c None",
    ". c #3A7BD5",
    "                ",
    "       .        ",
    "      ..        ",
    "     ...        ",
    "    ....        ",
    "   ..........   ",
    "  ...........   ",
    " ............   ",
    " ............   ",
    "  ...........   ",
    "   ..........   ",
    "    ....        ",
    "     ...        ",
    "      ..        ",
    "       .        ",
    "                ",
};

const char *const kNextWordXpm[] = {
    "16 16 2 1",
    "  c None",
    ". c #3A7BD5",
    "                ",
    "        .       ",
    "        ..      ",
    "        ...     ",
    "        ....    ",
    "   ..........   ",
    "   ...........  ",
    "   ............ ",
    "   ............ ",
    "   ...........  ",
    "   ..........   ",
    "        ....    ",
    "        ...     ",
    "        ..      ",
    "        .       ",
    "                ",
};

// A green plus: into the vocabulary book.
const char *const kSaveWordXpm[] = {
    "16 16 2 1",
    "  c None",
    "+ c #2E9B4F",
    "                ",
    "                ",
    "      ++++      ",
    "      ++++      ",
    "      ++++      ",
    "      ++++      ",
    "  ++++++++++++  ",
    "  ++++++++++++  ",
    "  ++++++++++++  ",
    "  ++++++++++++  ",
    "      ++++      ",
    "      ++++      ",
    "      ++++      ",
    "      ++++      ",
    "                ",
    "                ",
};

// An orange minus: out of the vocabulary book.
const char *const kDelWordXpm[] = {
    "16 16 2 1",
    "  c None",
    "- c #E07020",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "  ------------  ",
    "  ------------  ",
    "  ------------  ",
    "  ------------  ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
};
// clang-format on

} // namespace

void RegisterMiniWordIcons()
{
    AfxRegisterIcon({IDI_MINI_PREWORD, "go-previous", kPrevWordXpm});
    AfxRegisterIcon({IDI_MINI_NEXTWORD, "go-next", kNextWordXpm});
    AfxRegisterIcon({IDI_MINI_SAVEWORD, "list-add", kSaveWordXpm});
    AfxRegisterIcon({IDI_MINI_DELWORD, "list-remove", kDelWordXpm});
    // The exercise window's previous and next question.
    AfxRegisterIcon({IDI_EXER_PREV, "go-previous", kPrevWordXpm});
    AfxRegisterIcon({IDI_EXER_NEXT, "go-next", kNextWordXpm});
}
