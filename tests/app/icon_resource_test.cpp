// The icon as the system itself loads it from the executable's resources: the group "KAVL"
// with its three sizes, found under its name, and nothing under a name the program lacks.

#include "resources/resources.h"

#include <windows.h>
#undef FindResource   // <windows.h>'s name for FindResourceA; the program has its own

#include <gtest/gtest.h>

namespace {

TEST(IconResource, TheSystemLoadsTheGroupIconKavlInEachSize)
{
    HINSTANCE const self = GetModuleHandleA(nullptr);
    HICON const icon = LoadIconA(self, "KAVL");
    ASSERT_NE(icon, nullptr);
    for (int size : {48, 32, 16}) {
        HANDLE const image = LoadImageA(self, "KAVL", IMAGE_ICON, size, size, 0);
        ASSERT_NE(image, nullptr) << size;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(static_cast<HICON>(image), &info)) << size;
        BITMAP colour{};
        GetObjectA(info.hbmColor, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, size);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(static_cast<HICON>(image));
    }
    EXPECT_EQ(LoadIconA(self, "NOSUCHICON"), nullptr);
    // The system's look-up ignores case; the program's own does not.
    EXPECT_FALSE(chromoring::FindResource("Kavl").has_value());
}

}
