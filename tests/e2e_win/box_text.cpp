// Prints, as UTF-8, the texts of the child windows of the top-level window with the given
// title: what a message box shows. For the end-to-end tests, run in the program's Wine prefix.
//
//     box_text TITLE

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

BOOL CALLBACK PrintText(HWND child, LPARAM)
{
    wchar_t text[512] = {};
    int const n = GetWindowTextW(child, text, 512);
    if (n <= 0)
        return TRUE;
    char utf8[2048] = {};
    int const bytes = WideCharToMultiByte(CP_UTF8, 0, text, n, utf8, sizeof utf8 - 1, nullptr, nullptr);
    std::fwrite(utf8, 1, size_t(bytes), stdout);
    std::fputc('\n', stdout);
    return TRUE;
}

}

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    HWND const box = FindWindowA(nullptr, argv[1]);
    if (!box)
        return 1;
    EnumChildWindows(box, &PrintText, 0);
    return 0;
}
