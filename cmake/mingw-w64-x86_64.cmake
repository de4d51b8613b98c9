# Cross-builds the core, its tests and brannoc-cli as 64-bit Windows programs with MinGW-w64
# (Debian: g++-mingw-w64-x86-64-posix). The posix-threads compiler is the one whose libstdc++
# has std::thread and std::mutex. Used by scripts/windows-test:
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(BRANNOC_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BRANNOC_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BRANNOC_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${BRANNOC_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${BRANNOC_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static runtime: the programs run under Wine, or on a bare Windows, with no MinGW DLLs beside
# them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# What is Linux-only stays off: the Qt window, the benchmarks and the tests that need
# Linux-only servers (the demo game's own tests, the window's tests).
set(BRANNOC_BUILD_APP OFF CACHE BOOL "" FORCE)
set(BRANNOC_BUILD_BENCHMARKS OFF CACHE BOOL "" FORCE)
set(BRANNOC_BUILD_DEMO_TESTS OFF CACHE BOOL "" FORCE)
set(BRANNOC_FUZZ OFF CACHE BOOL "" FORCE)
# Tests run through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64 CACHE FILEPATH "")
