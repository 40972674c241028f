# Cross-compiles for 64-bit Windows with Clang on the headers and runtime of MinGW-w64 (POSIX threads).
# Hosts of kxlib must be built with this file too: the library's classes follow this toolchain's ABI.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(KX_TARGET x86_64-w64-mingw32)
set(KX_MINGW_ROOT /usr/${KX_TARGET})
set(KX_GCC_ROOT /usr/lib/gcc/${KX_TARGET}/12-posix)

set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_RC_COMPILER ${KX_TARGET}-windres)
set(CMAKE_C_COMPILER_TARGET ${KX_TARGET})
set(CMAKE_CXX_COMPILER_TARGET ${KX_TARGET})

# The target also stands in the C flags because libpng's header generator reads only those. The C++ runtime is named
# outright because Clang would take the Win32-threads one on a machine that has both.
set(CMAKE_C_FLAGS_INIT "--target=${KX_TARGET} -fms-extensions -pthread")
set(CMAKE_CXX_FLAGS_INIT "-fms-extensions -pthread -stdlib++-isystem ${KX_GCC_ROOT}/include/c++ \
-stdlib++-isystem ${KX_GCC_ROOT}/include/c++/${KX_TARGET} -stdlib++-isystem ${KX_GCC_ROOT}/include/c++/backward")
foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT
        "-fuse-ld=lld -shared-libgcc -L${KX_GCC_ROOT} -Wno-unused-command-line-argument")
endforeach()
set(CMAKE_RC_FLAGS_INIT "--codepage=65001")

list(APPEND CMAKE_FIND_ROOT_PATH ${KX_MINGW_ROOT} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
