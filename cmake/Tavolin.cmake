# Helpers shared by the suite's folders.

# Every program's desktop identity: the name of its desktop entry, metainfo and icons,
# in the reverse form of the maker's web address.
function(tavolin_desktop_id target out)
  set(${out} "example.brambleton.${target}" PARENT_SCOPE)
endfunction()

# The fixed sizes of the hicolor icon theme that each program's icon is drawn at,
# besides the scalable picture.
set(TAVOLIN_ICON_SIZES 16 22 24 32 48 64 128 256)

# tavolin_program(<target> <library> <version> ICON <svg> DESKTOP_NAME <name> COMMENT <text>
#                 DESCRIPTION <paragraph> CATEGORIES <category>...)
# Builds bin/<target> from <dir>/main.cpp linked to the program's library and installs it
# with what the desktop's menus and software centres list it by: a desktop entry, an
# AppStream metainfo file and its icon at every hicolor size.
function(tavolin_program target library version)
  cmake_parse_arguments(P "" "ICON;DESKTOP_NAME;COMMENT;DESCRIPTION" "CATEGORIES" ${ARGN})
  add_executable(${target} main.cpp)
  target_link_libraries(${target} PRIVATE ${library})
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  foreach(required ICON DESKTOP_NAME COMMENT DESCRIPTION CATEGORIES)
    if(NOT P_${required})
      message(FATAL_ERROR "tavolin_program(${target}): ${required} is missing")
    endif()
  endforeach()
  tavolin_desktop_id(${target} id)

  install(FILES ${P_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${id}.svg)
  set(renders)
  set(pngs)
  foreach(size ${TAVOLIN_ICON_SIZES})
    set(png ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/${id}.png)
    list(APPEND renders ${size}:${png})
    list(APPEND pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_command(OUTPUT ${pngs}
    COMMAND tavolin_iconrender ${P_ICON} ${renders}
    DEPENDS tavolin_iconrender ${P_ICON}
    COMMENT "Drawing the icon of ${target} at the hicolor sizes" VERBATIM)
  add_custom_target(${target}_icons ALL DEPENDS ${pngs})

  set(NAME "${P_DESKTOP_NAME}")
  set(SUMMARY "${P_COMMENT}")
  set(DESCRIPTION "${P_DESCRIPTION}")
  set(ID "${id}")
  set(BINARY "${target}")
  set(CATEGORIES "")
  foreach(category ${P_CATEGORIES})
    string(APPEND CATEGORIES "\n    <category>${category}</category>")
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/packaging/metainfo.xml.in
                 ${CMAKE_BINARY_DIR}/metainfo/${id}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/metainfo/${id}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  tavolin_install_desktop_entry(FILE applications/${id}.desktop PROGRAM ${target} ICON ${id}
    NAME "${P_DESKTOP_NAME}" COMMENT "${P_COMMENT}" CATEGORIES ${P_CATEGORIES} WM_CLASS ${target})
endfunction()

# tavolin_drive_launcher(<program target> <category folder> <label>)
# Puts a launcher for the program into the suite's drive folder c:/Tavolin/<category>,
# which the launcher's category view shows; it is the launcher's own, not a menu entry.
function(tavolin_drive_launcher target category label)
  tavolin_desktop_id(${target} id)
  tavolin_install_desktop_entry(FILE tavolin/drives/c/Tavolin/${category}/${target}.desktop
    PROGRAM ${target} ICON ${id} NAME "${label}")
endfunction()

# tavolin_install_desktop_entry(<arguments of tavolin_write_desktop_entry>...)
# Writes the desktop entry at install time (cmake/DesktopEntry.cmake says why).
function(tavolin_install_desktop_entry)
  set(arguments "")
  foreach(argument IN LISTS ARGN)
    string(APPEND arguments " \"${argument}\"")
  endforeach()
  install(CODE "
    set(TAVOLIN_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
    set(TAVOLIN_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/DesktopEntry.cmake\")
    tavolin_write_desktop_entry(${arguments})")
endfunction()

# tavolin_version_definitions(<target> <major> <minor> <revision>)
function(tavolin_version_definitions target major minor revision)
  target_compile_definitions(${target} PRIVATE
    PROGRAM_VERSION_MAJOR=${major} PROGRAM_VERSION_MINOR=${minor} PROGRAM_VERSION_REVISION=${revision})
endfunction()

# tavolin_qt_test(<name> SOURCES ... LIBS ... [ENV var=value ...] [LABELS ...] [TIMEOUT s]
#                 [USER_LOCALES] [ALSO_UNDER_DE_DE])
# A Qt Test executable run headless by CTest. With USER_LOCALES the test can switch to the
# C.UTF-8, en_US.UTF-8 and de_DE.UTF-8 locales made in the build folder. ALSO_UNDER_DE_DE
# runs the same executable a second time, as <name>_de_DE, with the whole process under
# de_DE.UTF-8 (decimal comma, German dates), for code whose results must not depend on
# the user's language; the test checks with tavtest::localeProblem() that it got it.
function(tavolin_qt_test name)
  cmake_parse_arguments(T "USER_LOCALES;ALSO_UNDER_DE_DE" "TIMEOUT" "SOURCES;LIBS;ENV;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TAVOLIN_TEST_BIN_DIR})
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set(env QT_QPA_PLATFORM=offscreen ${T_ENV})
  if(T_USER_LOCALES OR T_ALSO_UNDER_DE_DE)
    add_dependencies(${name} tavolin_test_locales)
    list(APPEND env LOCPATH=${TAVOLIN_TEST_LOCPATH})
  endif()
  set(runs ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
  if(T_ALSO_UNDER_DE_DE)
    add_test(NAME ${name}_de_DE COMMAND ${name})
    list(APPEND runs ${name}_de_DE)
    set_tests_properties(${name}_de_DE PROPERTIES
      ENVIRONMENT "${env};LANG=de_DE.UTF-8;LC_ALL=de_DE.UTF-8")
  endif()
  set_tests_properties(${runs} PROPERTIES TIMEOUT ${T_TIMEOUT})
  if(T_LABELS)
    set_tests_properties(${runs} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# tavolin_engine_module(<target> [LIBRARY_LIST] SOURCES ... INCLUDE <dir> LIBS ...)
# A module that programs load at run time rather than link, so what it brings in is loaded
# only when it is needed. It sits in lib/tavolin beside bin/, in the build folder and in the
# installation alike, where the programs look for it. With LIBRARY_LIST, the libraries it
# brings are listed beside it (<module file>.libs, deepest first), for the programs to load
# one at a time before the module (shell::preloadLibraries).
function(tavolin_engine_module target)
  cmake_parse_arguments(M "LIBRARY_LIST" "INCLUDE" "SOURCES;LIBS" ${ARGN})
  add_library(${target} MODULE ${M_SOURCES})
  target_include_directories(${target} PRIVATE ${M_INCLUDE})
  target_link_libraries(${target} PRIVATE ${M_LIBS})
  set_target_properties(${target} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib/tavolin
    CXX_VISIBILITY_PRESET hidden)
  install(TARGETS ${target} LIBRARY DESTINATION lib/tavolin)
  if(M_LIBRARY_LIST)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/list-libraries.sh $<TARGET_FILE:${target}> $<TARGET_FILE:${target}>.libs
      VERBATIM)
    install(FILES $<TARGET_FILE:${target}>.libs DESTINATION lib/tavolin)
  endif()
endfunction()
