# TAVOLIN_SANITIZE builds everything (programs, modules, test suites) with AddressSanitizer
# and UndefinedBehaviorSanitizer, for the test command's second pass: reads of freed memory,
# overflows and undefined arithmetic then stop the test that reaches them instead of
# passing by luck. tests/sanitizers/ holds the run-time settings the pass uses.
option(TAVOLIN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(TAVOLIN_SANITIZE)
  # Unoptimised, with line tables only: the instrumented code then compiles in about the time
  # the plain build takes (optimising it takes three to four times as long), the reports keep
  # file and line, and nothing the sanitizers would see is optimised away.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -O0 -g1)
  add_link_options(-fsanitize=address,undefined)
endif()
