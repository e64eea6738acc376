# Run by cpack after it made the package (CPACK_POST_BUILD_SCRIPTS).
#
# CPack's DEB generator gives a package postinst and postrm scripts that run ldconfig
# whenever it holds a shared object below /usr/lib. Ours are the modules the programs load
# at run time from /usr/lib/tavolin, where the dynamic linker never looks, so the scripts
# would do nothing. The package is made again without them: it only ships files, and
# dpkg alone installs, removes and purges it.
set(ldconfig_script "#!/bin/sh\n\nset -e\n\nif \\[ \"\\$1\" = \"(configure|remove)\" \\]; then\n\tldconfig\nfi\n$")
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(tree "${deb}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb -R "${deb}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  set(dropped FALSE)
  foreach(script postinst postrm)
    if(EXISTS "${tree}/DEBIAN/${script}")
      file(READ "${tree}/DEBIAN/${script}" text)
      if(text MATCHES "^${ldconfig_script}")
        file(REMOVE "${tree}/DEBIAN/${script}")
        set(dropped TRUE)
      endif()
    endif()
  endforeach()
  if(dropped)
    execute_process(COMMAND dpkg-deb --root-owner-group -b "${tree}" "${deb}"
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  endif()
  file(REMOVE_RECURSE "${tree}")
endforeach()
