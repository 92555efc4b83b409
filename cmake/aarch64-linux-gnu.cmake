# Cross build for 64-bit ARM Linux, the CPU of the phones the game ships for: Debian's cross
# compiler, against a folder of Debian's arm64 library packages (scripts/cross-arm64 fills it).
# The folder is ARPG_ARM64_SYSROOT in the environment, else build-arm64-sysroot/ beside the sources.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

if(DEFINED ENV{ARPG_ARM64_SYSROOT})
  set(CMAKE_SYSROOT "$ENV{ARPG_ARM64_SYSROOT}")
else()
  get_filename_component(CMAKE_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../build-arm64-sysroot" ABSOLUTE)
endif()
# ccache's base_dir turns the sysroot into a relative path, and CMake then misreads the
# compiler's own include folders; the compiler checks of the configure step run without it.
set(ENV{CCACHE_BASEDIR} "")

set(CMAKE_FIND_ROOT_PATH "${CMAKE_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the arm64 .pc files and prefixes their paths with the sysroot.
set(ENV{PKG_CONFIG_LIBDIR} "${CMAKE_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${CMAKE_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${CMAKE_SYSROOT}")
set(ENV{PKG_CONFIG_PATH} "")

# Test discovery and ctest run the programs under user-mode emulation; the sysroot gives
# them the arm64 loader and shared libraries.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L "${CMAKE_SYSROOT}")
