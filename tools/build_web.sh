#!/usr/bin/env bash
# Builds the web version of ZARN: the library and the 32 examples compiled to WebAssembly,
# with a page per example and an index, into build-web/.
#   tools/build_web.sh            build (the dependencies are built once and kept in a cache)
#   tools/build_web.sh --serve    build, then serve build-web/ on http://localhost:8000/
# Settings (environment): ZARN_WEB_BUILD (default build-web), ZARN_WEB_CACHE (default
# ~/.cache/zarn-web), ZARN_WEB_JOBS (default 4), ZARN_WEB_PORT (default 8000).
#
# Emscripten's own ports download from the internet, so SDL2, SDL2_ttf, SDL2_image,
# SDL2_mixer and their libraries are built here from Debian's source packages, static.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=${ZARN_WEB_BUILD:-$root/build-web}
cache=${ZARN_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zarn-web}
jobs=${ZARN_WEB_JOBS:-4}
port=${ZARN_WEB_PORT:-8000}
serve=0
[ "${1:-}" = "--serve" ] && serve=1

prefix=$cache/prefix       # the static libraries and their headers
sources=$cache/src         # Debian's source packages, unpacked
work=$cache/build          # their build folders
stamps=$cache/stamps       # one file per library built
log=$cache/log
mkdir -p "$prefix" "$sources" "$work" "$stamps" "$log"

bash "$root/tools/install_dependencies.sh" --web

# ---------------------------------------------------------------- the toolchain
# Debian ships emscripten's system libraries prebuilt in a read-only cache: a writable copy
# lets emscripten add the variants that a link asks for.
export EM_CACHE=$cache/emscripten-cache
if [ ! -d "$EM_CACHE" ]; then
    rm -rf "$EM_CACHE.tmp"
    cp -r /usr/share/emscripten/cache "$EM_CACHE.tmp"
    chmod -R u+w "$EM_CACHE.tmp"
    mv "$EM_CACHE.tmp" "$EM_CACHE"
fi
export EM_FROZEN_CACHE=
export NODE_PATH=/usr/share/nodejs   # emscripten's optimiser needs acorn from there
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=

# ---------------------------------------------------------------- the dependencies
# Source packages and their versions. zlib and libpng are pinned to versions whose source
# Debian's archive keeps (the newest security versions may have no source there).
deps=(
    "zlib zlib=1:1.2.13.dfsg-1"
    "libpng libpng1.6=1.6.39-2+deb12u5"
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

# The common CMake options of a static build installed into the prefix.
cmake_static=(
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
)

cmake_dep() {
    local name=$1
    shift
    rm -rf "${work:?}/$name"
    emcmake cmake -S "$sources/$name" -B "$work/$name" "${cmake_static[@]}" "$@"
    cmake --build "$work/$name" -j"$jobs"
    cmake --install "$work/$name"
}

build_zlib() {
    # zlib's CMake build makes a shared library whatever it is told: its configure does not.
    cd "$sources/zlib"
    make distclean >/dev/null 2>&1 || true
    emconfigure ./configure --static --prefix="$prefix"
    emmake make -j"$jobs" libz.a
    emmake make install
}

build_libpng() {
    cmake_dep libpng -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$prefix"
}

build_ogg() {
    # Its configure cannot find the type sizes under emcc: they are given. The host names
    # a 32-bit target that its old config.sub knows; emconfigure supplies the compiler.
    cd "$sources/ogg"
    make distclean >/dev/null 2>&1 || true
    emconfigure ./configure --host=i686-pc-linux-gnu --prefix="$prefix" \
        --disable-shared --enable-static \
        ac_cv_sizeof_int16_t=2 ac_cv_sizeof_uint16_t=2 ac_cv_sizeof_u_int16_t=2 \
        ac_cv_sizeof_int32_t=4 ac_cv_sizeof_uint32_t=4 ac_cv_sizeof_u_int32_t=4 \
        ac_cv_sizeof_int64_t=8 ac_cv_sizeof_uint64_t=8 ac_cv_sizeof_u_int64_t=8 \
        ac_cv_sizeof_short=2 ac_cv_sizeof_int=4 ac_cv_sizeof_long=4 ac_cv_sizeof_long_long=8
    emmake make -j"$jobs"
    emmake make install
}

build_vorbis() {
    # Its configure would pass x86 flags for the host above: its CMake build is used.
    cmake_dep vorbis -DOGG_INCLUDE_DIR="$prefix/include" -DOGG_LIBRARY="$prefix/lib/libogg.a"
}

build_freetype() {
    # Against the same zlib as libpng, so that inflate is defined once.
    cmake_dep freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix"
}

build_sdl2() {
    cmake_dep sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
}

build_sdl2_ttf() {
    cmake_dep sdl2_ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
        -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
        -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
}

build_sdl2_image() {
    cmake_dep sdl2_image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF \
        -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
        -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DPNG_PNG_INCLUDE_DIR="$prefix/include" \
        -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DZLIB_ROOT="$prefix"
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
    cmake_dep pugixml -DPUGIXML_BUILD_TESTS=OFF -DCMAKE_CXX_FLAGS=-fexceptions
}

build_dependencies "le web"

# ---------------------------------------------------------------- the library and the examples
project_start=$(date +%s)
mkdir -p "$out"
emcmake cmake -S "$root" -B "$out/cmake" -DCMAKE_BUILD_TYPE=Release -DZARN_BUILD_TESTS=OFF \
    -DZARN_WEB_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" >"$log/project.configure" 2>&1 || {
    tail -n 30 "$log/project.configure" >&2
    exit 1
}
cmake --build "$out/cmake" -j"$jobs"

# ---------------------------------------------------------------- the data packages and the pages
# The default font comes cut down to the scripts and signs that the pages are likely to show:
# the Latin alphabets with their accents, Greek, punctuation, currencies, arrows, mathematical
# operators, geometric shapes and a few symbols, and the replacement character, which the
# library draws for invalid UTF-8. The glyphs, their metrics, kerning and hinting stay as
# they are; the OpenType layout tables, which the library does not use, go.
font_source=$(sed -n 's/^ZARN_DEFAULT_FONT:FILEPATH=//p' "$out/cmake/CMakeCache.txt")
font=$out/cmake/default_font_web.ttf
# (Debian's fontTools, installed for its own python3)
/usr/bin/python3 -m fontTools.subset "$font_source" --output-file="$font" \
    --unicodes=U+0020-007E,U+00A0-036F,U+0370-03FF,U+2000-20CF,U+2190-21FF,U+2200-22FF,U+25A0-25FF,U+2660-266F,U+FFFD \
    --layout-features= --drop-tables+=GSUB,GPOS,GDEF,MATH,FFTM --notdef-outline \
    --name-IDs='*' --name-languages='*' --legacy-kern >"$log/font.log" 2>&1 || {
    cat "$log/font.log" >&2
    exit 1
}
# A data package per example, <program>.data with its loader <program>.data.js: the data files
# that examples.tsv lists for it and, for an example that opens a window, the default font,
# with which the library writes its texts. An example without any has none.
rm -f "$out"/*.data "$out"/*.data.js "$out/data.js"
: >"$log/data.log"
while IFS=$'\t' read -r level _number program _source _title _summary shows _input _ends _links data \
        _note; do
    case $level in '' | '#'* | level) continue ;; esac
    files=()
    [ "$shows" = window ] && files+=("$font@/zarn/default_font.ttf")
    if [ "$data" != - ]; then
        IFS=, read -ra listed <<<"$data"
        for file in "${listed[@]}"; do files+=("$root/$file@/$file"); done
    fi
    [ ${#files[@]} -eq 0 ] && continue
    python3 /usr/share/emscripten/tools/file_packager.py "$out/$program.data" --no-node \
        --preload "${files[@]}" --js-output="$out/$program.data.js" >>"$log/data.log" 2>&1 || {
        tail -n 20 "$log/data.log" >&2
        exit 1
    }
done <"$root/examples.tsv"

programs=()
for js in "$out"/cmake/bin/*.js; do
    program=$(basename "$js" .js)
    cp "$js" "$out/cmake/bin/$program.wasm" "$out/"
    programs+=("$program")
done
mkdir -p "$out/gallery"
cp "$root"/docs/gallery/*.png "$out/gallery/"
cp "$root"/web/zarn.css "$root"/web/zarn.js "$out/"
python3 "$root/web/make_pages.py" "$root" "$out" "${programs[@]}"
echo "Version web prête dans $out ($(($(date +%s) - project_start)) s) : ${#programs[@]} exemples"

if [ "$serve" -eq 1 ]; then
    echo "Ouvrez http://localhost:$port/ (Ctrl+C pour arrêter)"
    cd "$out" && exec python3 -m http.server "$port" --bind 127.0.0.1
fi
