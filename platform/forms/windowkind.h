#pragma once
// What kind of window a form is (its border, its title-bar buttons, whether it has a
// taskbar button and whether the user may move it), and what that asks of the desktop:
// the toolkit's window flags and the functions the window manager offers for it.
#include <QStringList>
#include <Qt>
#include <cstdint>

namespace forms {

enum class BorderStyle { None = 0, FixedSingle = 1, Sizable = 2, FixedDialog = 3, FixedToolWindow = 4 };

struct WindowKind {
    BorderStyle border = BorderStyle::Sizable;
    bool minButton = true;
    bool maxButton = true;
    bool controlBox = true;
    bool taskbar = true;
    bool movable = true;
};

// The functions bits of the Motif window manager hints, which most X window managers read
// to decide what the user may do with a window.
namespace motif {
constexpr std::uint32_t Resize = 0x02;
constexpr std::uint32_t Move = 0x04;
constexpr std::uint32_t Minimize = 0x08;
constexpr std::uint32_t Maximize = 0x10;
constexpr std::uint32_t Close = 0x20;
} // namespace motif

struct WindowHints {
    Qt::WindowFlags flags;
    // Whether the window manager is told which functions it may offer. A borderless window
    // has no title bar or buttons to offer them on and is left to the defaults.
    bool limitsFunctions = false;
    std::uint32_t motifFunctions = 0;
    // The same functions as the EWMH actions (_NET_WM_ACTION_...), for managers that read them.
    QStringList allowedActions;
};

WindowHints windowHints(const WindowKind &kind);

} // namespace forms
