# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 compilers, the -posix ones: the
# win32 thread model has no std::thread. tools/build_windows.sh passes this file, with
# CMAKE_FIND_ROOT_PATH naming the folder where the Windows libraries were built.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZARN_MINGW_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${ZARN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZARN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_ASM_COMPILER ${ZARN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_RC_COMPILER ${ZARN_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${ZARN_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${ZARN_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_NM ${ZARN_MINGW_TRIPLET}-gcc-nm-posix CACHE FILEPATH "")
set(PKG_CONFIG_EXECUTABLE ${ZARN_MINGW_TRIPLET}-pkg-config CACHE FILEPATH "")

# Headers and libraries come from the Windows prefix and MinGW's own tree, programs from the
# build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${ZARN_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
