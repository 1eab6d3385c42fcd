# Warnings every target of ours is built with. Third-party headers come in as system includes,
# so only our own code is held to these.
add_library(lk_warnings INTERFACE)
target_compile_options(lk_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough -Wformat=2)
if(LK_WERROR)
  target_compile_options(lk_warnings INTERFACE -Werror)
endif()
