# Compiler warnings and Qt's stricter definitions for every target of the suite. All code
# under this tree is ours, so they apply to the whole tree; -Werror keeps the count at zero
# in the test command's build (TAVOLIN_WARNINGS_AS_ERRORS), while a build by hand only warns.
option(TAVOLIN_WARNINGS_AS_ERRORS "Fail the build on any compiler warning" OFF)

add_compile_options(-Wall -Wextra)
if(TAVOLIN_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()

# Text goes through QString only where its encoding is spelled out, URLs are made from
# strings on purpose, concatenations build one string, and every connection to a lambda
# names the object whose life bounds it (Qt 6.7 and later enforce the last; 6.4 ignores it).
add_compile_definitions(
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_URL_CAST_FROM_STRING
  QT_USE_QSTRINGBUILDER
  QT_NO_CONTEXTLESS_CONNECT)
