// Icons registered by id: one shared handle per id, shown on buttons.

#include <clocale>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

// Image data for AfxRegisterIcon, reused by several ids; each id still gets a handle of its own.
const char *const kDotXpm[] = {"2 2 1 1", ". c #FF0000", "..", ".."};

TEST(Icons, OneSharedHandlePerRegisteredIdAndNoneForUnknownIds)
{
    // Both a null name and a name no theme has still give a loadable icon.
    AfxRegisterIcon({60001, nullptr, kDotXpm});
    AfxRegisterIcon({60002, "no-such-theme-icon", kDotXpm});
    HICON first = AfxLoadIcon(60001);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AfxLoadIcon(60001), first);
    HICON second = AfxLoadIcon(60002);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // AfxIconResourceId maps a shared handle back to its id and gives 0 for nullptr.
    EXPECT_EQ(AfxIconResourceId(first), 60001u);
    EXPECT_EQ(AfxIconResourceId(second), 60002u);
    EXPECT_EQ(AfxLoadIcon(60999), nullptr);
    EXPECT_EQ(AfxIconResourceId(nullptr), 0u);
}

TEST(Icons, AnIconRegisteredOnceIsFoundByEveryLoader)
{
    const char *const kBlueXpm[] = {"16 16 1 1",        ". c #0000FF",      "................",
                                    "................", "................", "................",
                                    "................", "................", "................",
                                    "................", "................", "................",
                                    "................", "................", "................",
                                    "................", "................", "................"};
    static const char *const *blue = kBlueXpm;
    AfxRegisterIcon({60010, nullptr, blue});
    // The second id is registered through a drawing callback instead of image data, so both ways
    // of registering are checked.
    AfxRegisterIconResource(
        60011, 16, 16,
        [](CDC &dc, int cx, int cy) { dc.FillSolidRect(0, 0, cx, cy, RGB(0, 128, 0)); },
        RGB(255, 0, 255));
    for (UINT id : {60010u, 60011u}) {
        SCOPED_TRACE(id);
        const HICON shared = AfxLoadIcon(id);
        ASSERT_NE(shared, nullptr);
        EXPECT_EQ(AfxIconResourceId(shared), id);
        // LoadIcon and LoadImage give handles that the caller destroys below, unlike the shared
        // one.
        HICON viaLoadIcon = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
        HANDLE viaLoadImage =
            LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(id), IMAGE_ICON, 16, 16, 0);
        EXPECT_NE(viaLoadIcon, nullptr);
        EXPECT_NE(viaLoadImage, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(static_cast<HICON>(viaLoadImage), &info));
        BITMAP bm{};
        CBitmap::FromHandle(info.hbmColor)->GetBitmap(&bm);
        // The 16 by 16 request yields a colour bitmap 16 pixels wide.
        EXPECT_EQ(bm.bmWidth, 16);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(viaLoadIcon);
        DestroyIcon(static_cast<HICON>(viaLoadImage));
        EXPECT_FALSE(DestroyIcon(shared)) << "the shared handle lives for the whole run";
        // The failed destroy leaves the shared handle in place, so loading the id again returns
        // it.
        EXPECT_EQ(AfxLoadIcon(id), shared);
    }
    EXPECT_EQ(LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(60998)), nullptr);
}

TEST(Icons, ButtonKeepsItsIconAndReturnsThePreviousOne)
{
    AfxRegisterIcon({60003, nullptr, kDotXpm});
    AfxRegisterIcon({60004, nullptr, kDotXpm});
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "probe", WS_POPUP, CRect(0, 0, 50, 30), nullptr, 0));
    CButton button;
    ASSERT_TRUE(
        button.Create("", WS_CHILD | BS_PUSHBUTTON | BS_ICON, CRect(0, 0, 25, 25), &parent, 1));
    // A new button starts with no icon.
    EXPECT_EQ(button.GetIcon(), nullptr);
    EXPECT_EQ(button.SetIcon(AfxLoadIcon(60003)), nullptr);
    // SetIcon returns the icon it replaces, the shared handle for the first id.
    EXPECT_EQ(button.SetIcon(AfxLoadIcon(60004)), AfxLoadIcon(60003));
    EXPECT_EQ(AfxIconResourceId(button.GetIcon()), 60004u);
    parent.DestroyWindow();
}

TEST(Locale, ChineseClassificationLeavesTheProcessLocaleAlone)
{
    // The locale name is copied because later setlocale calls may overwrite the string it points
    // to.
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    // The "chs" request succeeds, yet the process's LC_CTYPE locale stays what it was.
    EXPECT_NE(_tsetlocale(LC_CTYPE, "chs"), nullptr);
    EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), before);
    // An unknown locale name gives nullptr.
    EXPECT_EQ(_tsetlocale(LC_CTYPE, "no-such-locale"), nullptr);
}

} // namespace
