#!/usr/bin/env bash
# Builds the Windows version of ZARN, cross-compiled with MinGW-w64: libZARN-0.dll, the 32
# examples and the examples browser, and the zip that a student unpacks on Windows, into
# build-windows/.
#   tools/build_windows.sh          build (the dependencies are built once and kept in a cache)
#   tools/build_windows.sh --deps   build only the dependencies
# Settings (environment): ZARN_WINDOWS_BUILD (default build-windows), ZARN_WINDOWS_CACHE
# (default ~/.cache/zarn-windows), ZARN_WINDOWS_JOBS (default 4).
#
# SDL2, SDL2_ttf, SDL2_image, SDL2_mixer and their libraries are built from Debian's source
# packages. SDL2 is a DLL, which the browser and the library share; the others are static,
# inside libZARN-0.dll; the C++ runtime, libgcc and winpthread are linked statically, so a
# program needs only SDL2.dll and libZARN-0.dll beside it.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=${ZARN_WINDOWS_BUILD:-$root/build-windows}
cache=${ZARN_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zarn-windows}
jobs=${ZARN_WINDOWS_JOBS:-4}
only_deps=0
[ "${1:-}" = "--deps" ] && only_deps=1

prefix=$cache/prefix       # the libraries and their headers
sources=$cache/src         # Debian's source packages, unpacked
work=$cache/build          # their build folders
stamps=$cache/stamps       # one file per library built
log=$cache/log
mkdir -p "$prefix" "$sources" "$work" "$stamps" "$log"

bash "$root/tools/install_dependencies.sh" --windows

triplet=x86_64-w64-mingw32
toolchain=$root/cmake/mingw-w64-x86_64.cmake
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=

# ---------------------------------------------------------------- the dependencies
# Source packages and their versions: the same as the web version's.
deps=(
    "zlib zlib=1:1.2.13.dfsg-1"
    "libpng libpng1.6=1.6.39-2+deb12u5"
    "libjpeg libjpeg-turbo"
    "ogg libogg"
    "vorbis libvorbis"
    "freetype freetype"
    "sdl2 libsdl2=2.26.5+dfsg-1"
    "sdl2_ttf libsdl2-ttf"
    "sdl2_image libsdl2-image"
    "sdl2_mixer libsdl2-mixer"
    "pugixml pugixml"
)

# ensure_source_entries, fetch and build_dependencies
source "$root/tools/source_packages.sh"

# The common CMake options of a build installed into the prefix: static unless told otherwise.
cmake_common=(
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
    -DBUILD_SHARED_LIBS=OFF
)

cmake_dep() {
    local name=$1
    shift
    rm -rf "${work:?}/$name"
    cmake -S "$sources/$name" -B "$work/$name" "${cmake_common[@]}" "$@"
    cmake --build "$work/$name" -j"$jobs"
    cmake --install "$work/$name"
}

build_zlib() {
    # Debian's zlib has no MinGW makefile, and its CMake build makes a DLL whatever it is told:
    # its few C files are compiled into libz.a here.
    rm -rf "${work:?}/zlib" && mkdir -p "$work/zlib"
    cd "$work/zlib"
    local files=(adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast
        inflate inftrees trees uncompr zutil)
    for f in "${files[@]}"; do
        $triplet-gcc-posix -O2 -D_LARGEFILE64_SOURCE=1 -c "$sources/zlib/$f.c" -o "$f.o"
    done
    $triplet-ar rcs libz.a ./*.o
    mkdir -p "$prefix/lib/pkgconfig" "$prefix/include"
    cp libz.a "$prefix/lib/"
    cp "$sources/zlib/zlib.h" "$sources/zlib/zconf.h" "$prefix/include/"
    printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\nName: zlib\nDescription: zlib\nVersion: 1.2.13\nLibs: -L${libdir} -lz\nCflags: -I${includedir}\n' \
        "$prefix" >"$prefix/lib/pkgconfig/zlib.pc"
}

build_libpng() {
    cmake_dep libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
}

build_libjpeg() {
    # Without its assembler parts, which would need NASM.
    cmake_dep libjpeg -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
        -DCMAKE_INSTALL_LIBDIR="$prefix/lib"
}

build_ogg() {
    cmake_dep ogg -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
}

build_vorbis() {
    cmake_dep vorbis -DOGG_INCLUDE_DIR="$prefix/include" -DOGG_LIBRARY="$prefix/lib/libogg.a"
}

build_freetype() {
    # Against the same zlib as libpng, so that inflate is defined once.
    cmake_dep freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix" \
        -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
}

build_sdl2() {
    # A DLL, with libgcc inside it.
    cmake_dep sdl2 -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DBUILD_SHARED_LIBS=ON \
        -DCMAKE_SHARED_LINKER_FLAGS="-static-libgcc"
}

build_sdl2_ttf() {
    cmake_dep sdl2_ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
        -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
        -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
}

build_sdl2_image() {
    # PNG and JPEG by libpng and libjpeg, with no built-in decoder to fall back on.
    cmake_dep sdl2_image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_BACKEND_WIC=OFF \
        -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SHARED=OFF -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_JPG_SHARED=OFF \
        -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
        -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DPNG_PNG_INCLUDE_DIR="$prefix/include" \
        -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DZLIB_ROOT="$prefix" \
        -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
        -DJPEG_INCLUDE_DIR="$prefix/include" -DJPEG_LIBRARY="$prefix/lib/libjpeg.a"
}

build_sdl2_mixer() {
    cmake_dep sdl2_mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
        -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
        -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_CMD=OFF \
        -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
        -DOgg_INCLUDE_DIR="$prefix/include" -DOgg_LIBRARY="$prefix/lib/libogg.a" \
        -DVorbis_vorbisfile_INCLUDE_PATH="$prefix/include" \
        -DVorbis_vorbisfile_LIBRARY="$prefix/lib/libvorbisfile.a" \
        -DVorbis_vorbis_LIBRARY="$prefix/lib/libvorbis.a"
}

build_pugixml() {
    cmake_dep pugixml -DPUGIXML_BUILD_TESTS=OFF
}

build_dependencies "Windows"
[ "$only_deps" -eq 1 ] && exit 0

# ---------------------------------------------------------------- the library and the examples
project_start=$(date +%s)
mkdir -p "$out"
cmake -S "$root" -B "$out/cmake" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DZARN_BUILD_TESTS="${ZARN_WINDOWS_TESTS:-OFF}" -DZARN_WINDOWS_PREFIX="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" >"$log/project.configure" 2>&1 || {
    tail -n 30 "$log/project.configure" >&2
    exit 1
}
cmake --build "$out/cmake" -j"$jobs" --target examples
cp "$prefix/bin/SDL2.dll" "$out/cmake/bin/"
# The unit tests, when asked (tools/test_windows.sh asks): run under Wine.
if [ "${ZARN_WINDOWS_TESTS:-OFF}" = ON ]; then
    cmake --build "$out/cmake" -j"$jobs" --target windows_unit_tests
fi
echo "Version Windows construite dans $out/cmake ($(($(date +%s) - project_start)) s)"

# ---------------------------------------------------------------- the zip
# bin/ with the DLLs, the examples and their data/ beside them (an example double-clicked runs
# in its own folder), include/, lib/ for MinGW, pkg-config and CMake wherever the folder is
# unpacked, data/, the examples' sources, and the French LISEZMOI.txt.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/cmake/CMakeCache.txt")
name=zarn-$version-windows-x86_64
stage=$out/$name
rm -rf "$stage" "$out/$name.zip"
mkdir -p "$stage/bin" "$stage/lib/pkgconfig" "$stage/lib/cmake/ZARN"
cp "$out"/cmake/bin/*.exe "$out"/cmake/bin/*.dll "$stage/bin/"
cp -r "$root/data" "$stage/bin/data"
cp -r "$root/data" "$root/include" "$root/beginner" "$root/medium" "$root/advanced" "$stage/"
mkdir -p "$stage/docs" && cp -r "$root/docs/gallery" "$stage/docs/"  # the browser's pictures
rm -f "$stage/include/ZARN/"*.in
cp "$root/LICENSE" "$root/gpl.txt" "$stage/"
cp "$out/cmake/libZARN-0.dll.a" "$out/cmake/libZARN-0.def" "$stage/lib/"
cat >"$stage/lib/pkgconfig/zarn-0.pc" <<PC
prefix=\${pcfiledir}/../..
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: ZARN
Description: Small 2-D multimedia library for students: window, drawing, texts, events, images, sound
Version: $version
Cflags: -I\${includedir}
Libs: -L\${libdir} -lZARN-0
PC
cat >"$stage/lib/cmake/ZARN/ZARNConfig.cmake" <<'CONFIG'
# The ZARN package for Windows: find_package(ZARN) gives the imported target ZARN::ZARN,
# libZARN-0.dll with its import library and its include directory.
get_filename_component(_zarn_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(NOT TARGET ZARN::ZARN)
    add_library(ZARN::ZARN SHARED IMPORTED)
    set_target_properties(ZARN::ZARN PROPERTIES
        IMPORTED_LOCATION "${_zarn_prefix}/bin/libZARN-0.dll"
        IMPORTED_IMPLIB "${_zarn_prefix}/lib/libZARN-0.dll.a"
        INTERFACE_INCLUDE_DIRECTORIES "${_zarn_prefix}/include")
endif()
unset(_zarn_prefix)
CONFIG
cat >"$stage/lib/cmake/ZARN/ZARNConfigVersion.cmake" <<VERSION
set(PACKAGE_VERSION "$version")
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION OR NOT PACKAGE_FIND_VERSION_MAJOR STREQUAL "${version%%.*}")
    set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
    set(PACKAGE_VERSION_COMPATIBLE TRUE)
    if(PACKAGE_FIND_VERSION STREQUAL PACKAGE_VERSION)
        set(PACKAGE_VERSION_EXACT TRUE)
    endif()
endif()
VERSION
# The French guide, with Windows' line ends for the Notepad.
sed -e "s/@VERSION@/$version/" -e 's/$/\r/' "$root/tools/windows/LISEZMOI.txt" >"$stage/LISEZMOI.txt"
(cd "$out" && rm -f "$name.zip" && zip -qr -9 "$name.zip" "$name")
echo "Paquet prêt : $out/$name.zip ($(du -k "$out/$name.zip" | cut -f1) Kio)"
