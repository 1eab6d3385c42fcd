# Every third-party library comes from a Debian package (scripts/install-deps installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
# Web requests (src/engine/web) go through libcurl.
find_package(CURL REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(pugixml CONFIG REQUIRED)
# The socket worker (src/net) uses standalone Asio, header-only.
find_path(ASIO_INCLUDE_DIR asio.hpp REQUIRED)
if(NOT TARGET lk_asio)
  add_library(lk_asio INTERFACE)
  target_include_directories(lk_asio SYSTEM INTERFACE ${ASIO_INCLUDE_DIR})
  target_compile_definitions(lk_asio INTERFACE ASIO_STANDALONE)
  target_link_libraries(lk_asio INTERFACE Threads::Threads)
endif()
# Pictures are decoded with SDL2_image (from memory; no video subsystem); bundles are zip
# archives read with libzip.
if(NOT TARGET PkgConfig::SDL2)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
endif()
if(NOT TARGET PkgConfig::SDL2_IMAGE)
  pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
endif()
# Text on screen (src/engine/present) is drawn with SDL2_ttf.
if(NOT TARGET PkgConfig::SDL2_TTF)
  pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
endif()
if(NOT TARGET PkgConfig::LIBZIP)
  pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
endif()
# Stored and deflated bundle entries are read with zlib directly (src/engine/bundle).
find_package(ZLIB REQUIRED)

# Lua 5.4 in its C build: its errors and coroutine yields are longjmps (the C++ build throws an
# exception for each, which made every coroutine.yield cost microseconds). The bridge keeps C++
# objects out of their way (src/script/bridge/LuaError.h).
if(NOT TARGET PkgConfig::LUA)
  pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.4)
endif()

if(LK_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(LK_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
