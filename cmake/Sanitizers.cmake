# AddressSanitizer and UndefinedBehaviorSanitizer for the whole build (tests in CI run this way).
if(LK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Fuzz builds put libFuzzer's coverage instrumentation into every library the targets link, not
# only into the harness: without it the fuzzer sees a few dozen counters and mutates blindly.
# UBSan's function-type check is left out there: clang 14 cannot emit its prologue data for the
# split parts of a C++20 coroutine once coverage is on ("Cannot represent a difference across
# sections", wrap_Coroutine.cpp); the Debug test build keeps the check.
if(LK_BUILD_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
  if(LK_SANITIZE)
    add_compile_options(-fno-sanitize=function)
  endif()
endif()
