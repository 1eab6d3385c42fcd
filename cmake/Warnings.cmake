# Warnings every target of ours is built with. Third-party headers come in as system includes,
# so only our own code is held to these. GCC's null-dereference warning is left out: at -O2 and
# above GCC 12 reports it inside the standard library's own headers (shared_ptr, any) for code
# that is fine.
add_library(lk_warnings INTERFACE)
target_compile_options(lk_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wimplicit-fallthrough -Wformat=2)
if(LK_WERROR)
  target_compile_options(lk_warnings INTERFACE -Werror)
endif()
