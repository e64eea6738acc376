# Writes desktop entries at install time, when the installation's prefix is known
# (cmake --install --prefix, and CPack's /usr, may differ from the configured prefix).
# Included by the install scripts that tavolin_program and tavolin_drive_launcher add.

# tavolin_write_desktop_entry(FILE <path under the data folder> PROGRAM <executable>
#                             ICON <icon name> NAME <name> [COMMENT <text>]
#                             [CATEGORIES <category>...] [WM_CLASS <class>])
# In /usr the program and its icon are named, as the system's menus expect: /usr/bin is
# on everyone's PATH and /usr/share/icons is in every icon theme's search path. Any other
# prefix may be on neither, so there the entry names their full paths.
function(tavolin_write_desktop_entry)
  cmake_parse_arguments(E "" "FILE;PROGRAM;ICON;NAME;COMMENT;WM_CLASS" "CATEGORIES" ${ARGN})
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(exec "${E_PROGRAM}")
    set(icon "${E_ICON}")
  else()
    set(exec "\"${CMAKE_INSTALL_PREFIX}/${TAVOLIN_BINDIR}/${E_PROGRAM}\"")
    set(icon "${CMAKE_INSTALL_PREFIX}/${TAVOLIN_DATADIR}/icons/hicolor/scalable/apps/${E_ICON}.svg")
  endif()
  set(entry "[Desktop Entry]\nType=Application\nName=${E_NAME}\n")
  if(E_COMMENT)
    string(APPEND entry "Comment=${E_COMMENT}\n")
  endif()
  string(APPEND entry "Exec=${exec}\nIcon=${icon}\nTerminal=false\n")
  if(E_CATEGORIES)
    list(JOIN E_CATEGORIES ";" categories)
    string(APPEND entry "Categories=${categories};\n")
  endif()
  if(E_WM_CLASS)
    # Lets a task bar group the program's windows under this entry.
    string(APPEND entry "StartupWMClass=${E_WM_CLASS}\n")
  endif()
  set(path "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${TAVOLIN_DATADIR}/${E_FILE}")
  file(WRITE "${path}" "${entry}")
  message(STATUS "Installing: ${path}")
endfunction()
