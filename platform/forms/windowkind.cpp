/*
 * Turns a WindowKind into Qt window flags plus the Motif functions and EWMH actions that the x11
 * code writes onto the window, so the title-bar buttons and what the window manager offers agree.
 */
#include "forms/windowkind.h"

namespace forms {

WindowHints windowHints(const WindowKind &kind)
{
    WindowHints hints;
    // Buttons need both a border and a control box. Example: FixedDialog with minButton true still
    // gets no minimise button, because fixedKind clears it.
    const bool buttons = kind.border != BorderStyle::None && kind.controlBox;
    // Tool windows and dialogs never have minimise or maximise buttons.
    const bool fixedKind = kind.border == BorderStyle::FixedToolWindow || kind.border == BorderStyle::FixedDialog;
    const bool minimize = buttons && kind.minButton && !fixedKind;
    const bool maximize = buttons && kind.maxButton && !fixedKind;

    switch (kind.border) {
    case BorderStyle::None:
        // A borderless window that stays off the taskbar is a tool window to the desktop.
        hints.flags = (kind.taskbar ? Qt::Window : Qt::Tool) | Qt::FramelessWindowHint;
        return hints;
    case BorderStyle::FixedToolWindow:
        hints.flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        break;
    case BorderStyle::FixedDialog:
        hints.flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        break;
    case BorderStyle::FixedSingle:
    case BorderStyle::Sizable:
        // With taskbar false, a fixed or sizable window becomes Qt::Tool, which keeps it off the
        // taskbar.
        hints.flags = (kind.taskbar ? Qt::Window : Qt::Tool) | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        break;
    }
    if (buttons)
        hints.flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (minimize)
        hints.flags |= Qt::WindowMinimizeButtonHint;
    if (maximize)
        hints.flags |= Qt::WindowMaximizeButtonHint;

    hints.limitsFunctions = true;
    const struct {
        bool on;
        std::uint32_t motif;
        const char *action;
    } functions[] = {
        {kind.movable, motif::Move, "_NET_WM_ACTION_MOVE"},
        {kind.border == BorderStyle::Sizable, motif::Resize, "_NET_WM_ACTION_RESIZE"},
        {minimize, motif::Minimize, "_NET_WM_ACTION_MINIMIZE"},
        {maximize, motif::Maximize, "_NET_WM_ACTION_MAXIMIZE_HORZ"},
        {maximize, motif::Maximize, "_NET_WM_ACTION_MAXIMIZE_VERT"},
        {buttons, motif::Close, "_NET_WM_ACTION_CLOSE"},
    };
    for (const auto &f : functions) {
        if (!f.on)
            continue;
        hints.motifFunctions |= f.motif;
        hints.allowedActions.append(QLatin1String(f.action));
    }
    return hints;
}

} // namespace forms
