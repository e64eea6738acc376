#pragma once
#include "forms/program.h"

namespace editor {

// "Text Editor", version 1.0.0: the numbers are stamped in by the build.
forms::ProgramInfo programInfo();

// The window placement, stored under the program's title.
inline constexpr QLatin1String SettingsApplication("Text Editor");
inline constexpr QLatin1String SettingsSection("Settings");

} // namespace editor
