#!/usr/bin/env bash
# Installs ZARN from a build tree into a temporary prefix and uses it as a student would,
# against the installed tree only:
#  - the installed files: the library, the headers, zarn-0.pc, the CMake package, none of
#    them pointing back into the build or source tree, no header including SDL or pugixml;
#  - every public header compiled alone as C99 and as C++17 (-pedantic -Wall -Wextra -Werror);
#  - a small C program built with cc and pkg-config, a small C++ program built through
#    find_package(ZARN), both run without a display (SDL's offscreen driver) to prove that
#    they link to the installed library and start.
#   tests/install/test_install.sh <build directory> [cmake] [C compiler] [C++ compiler]
set -euo pipefail
build=$(cd "$1" && pwd)
cmake=${2:-cmake}
cc=${3:-cc}
cxx=${4:-c++}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/zarn-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() { echo "ÉCHEC : $*" >&2; exit 1; }
step() { echo "-- $*"; }

step "installation dans $prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log" >&2; fail "cmake --install"; }

# ------------------------------------------------------------------ installed files
pc=$(find "$prefix" -name zarn-0.pc -path '*/pkgconfig/*' | head -n 1)
config=$(find "$prefix" -name ZARNConfig.cmake -path '*/cmake/ZARN/*' | head -n 1)
library=$(find "$prefix" -name 'libZARN-0.so.*' -type f | head -n 1)
[ -n "$pc" ] || fail "zarn-0.pc n'est pas installé"
[ -n "$config" ] || fail "ZARNConfig.cmake n'est pas installé"
[ -n "$library" ] || fail "libZARN-0.so.* n'est pas installée"
[ -e "$(dirname "$library")/libZARN-0.so" ] || fail "le lien libZARN-0.so manque"
[ -f "$prefix/include/ZARN/ZARN_all.h" ] || fail "les en-têtes ne sont pas dans include/ZARN/"
libdir=$(dirname "$library")

expected=$(cd "$source_dir/include/ZARN" && ls ./*.h | sort)
installed=$(cd "$prefix/include/ZARN" && ls ./*.h | sort)
[ "$expected" = "$installed" ] || fail "en-têtes installés : $installed ; attendus : $expected"

if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL|pugixml)' "$prefix"/include/ZARN/*.h; then
    fail "un en-tête public inclut un en-tête de SDL ou de pugixml"
fi
if grep -rlF -e "$build" -e "$source_dir" "$prefix" --include='*.cmake' --include='*.pc'; then
    fail "un fichier installé renvoie à l'arbre de compilation ou aux sources"
fi
if readelf -d "$library" | grep -F -e "$build" -e "$source_dir"; then
    fail "la bibliothèque installée garde un chemin de l'arbre de compilation"
fi

export PKG_CONFIG_PATH=$(dirname "$pc")
[ "$(pkg-config --modversion zarn-0)" = "$(sed -n 's/^Version: //p' "$pc")" ] || fail "pkg-config zarn-0"
cflags=$(pkg-config --cflags zarn-0)
libs=$(pkg-config --libs zarn-0)
case "$cflags $libs" in
    *SDL*|*pugixml*) fail "zarn-0.pc fait dépendre les programmes de SDL ou de pugixml : $cflags $libs" ;;
esac

# ------------------------------------------------------------------ each header alone
step "chaque en-tête seul, en C99 et en C++17"
for header in "$prefix"/include/ZARN/*.h; do
    name=$(basename "$header")
    printf '#include <ZARN/%s>\nint zarn_header_check;\n' "$name" >"$work/header.c"
    # shellcheck disable=SC2086
    "$cc" -std=c99 -pedantic -Wall -Wextra -Werror $cflags -fsyntax-only "$work/header.c" ||
        fail "$name ne compile pas seul en C99"
    cp "$work/header.c" "$work/header.cpp"
    # shellcheck disable=SC2086
    "$cxx" -std=c++17 -pedantic -Wall -Wextra -Werror $cflags -fsyntax-only "$work/header.cpp" ||
        fail "$name ne compile pas seul en C++17"
done

# The programs run without a display, and without sound.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# Runs a built program, checks that it uses the installed library and prints `expected`.
run_program() {
    local program=$1 expected=$2 output
    ldd "$program" | grep -F "libZARN-0.so" | grep -qF "$libdir/" ||
        fail "$(basename "$program") ne se lie pas à la bibliothèque installée : $(ldd "$program" | grep ZARN)"
    output=$(cd "$work" && timeout 30 "$program") || fail "$(basename "$program") a échoué"
    [ "$output" = "$expected" ] || fail "$(basename "$program") a écrit « $output » au lieu de « $expected »"
}

# ------------------------------------------------------------------ C through pkg-config
step "programme C compilé avec pkg-config"
# shellcheck disable=SC2086
"$cc" -std=c99 -pedantic -Wall -Wextra -Werror "$here/hello.c" $cflags $libs -o "$work/hello" ||
    fail "le programme C ne compile pas"
(
    export LD_LIBRARY_PATH=$libdir
    run_program "$work/hello" "ZARN $(pkg-config --modversion zarn-0) : fenêtre de 320 x 200"
)

# ------------------------------------------------------------------ C++ through the CMake package
step "programme C++ compilé avec find_package(ZARN)"
"$cmake" -S "$here/cxx" -B "$work/cxx" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >"$work/cxx.log" 2>&1 || { cat "$work/cxx.log" >&2; fail "find_package(ZARN)"; }
grep -q "^ZARN_DIR:PATH=$(dirname "$config")\$" "$work/cxx/CMakeCache.txt" ||
    fail "find_package(ZARN) n'a pas trouvé le paquet installé : $(grep '^ZARN_DIR' "$work/cxx/CMakeCache.txt")"
"$cmake" --build "$work/cxx" >>"$work/cxx.log" 2>&1 || { cat "$work/cxx.log" >&2; fail "le programme C++ ne compile pas"; }
# The imported target gives the library's place: the program runs without LD_LIBRARY_PATH.
(
    unset LD_LIBRARY_PATH
    width=$(cd "$work" && timeout 30 "$work/cxx/measure" | sed -n 's/^texte de \([0-9]*\) x 15 pixels.*/\1/p')
    [ -n "$width" ] && [ "$width" -gt 50 ] || fail "le programme C++ n'a pas mesuré son texte"
    run_program "$work/cxx/measure" "texte de $width x 15 pixels, fenêtre de 400 x 100"
)

echo "ZARN installé s'utilise hors du dépôt : en-têtes, pkg-config, paquet CMake, programmes C et C++."
