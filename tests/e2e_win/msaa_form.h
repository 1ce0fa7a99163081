#pragma once
// A small form on the Win32 display for the MSAA bridge's test, made and changed through the
// window system alone. It lives in a file of its own, as the window system's names and the
// macros of <windows.h> do not go together in one.

#include <memory>
#include <string_view>

namespace msaa_test {

inline constexpr char kTitle[] = "MSAA bridge test";

class Form {
public:
    Form();    // shown: a box at (60, 10) and its label "Colour" on its left
    ~Form();
    Form(Form const&) = delete;
    Form& operator=(Form const&) = delete;

    bool opened() const;   // false: no display, or the window not made

    void relabel(std::string_view text);
    void set_box_text(std::string_view text);
    void focus_box();
    void settle();         // the window system's rounds until nothing is pending

private:
    struct Parts;
    std::unique_ptr<Parts> m;
};

}
