#!/usr/bin/env bash
# Installs ZARN from a build tree into a temporary prefix, and unpacks its Debian package into
# another, and uses each as a student would, against that tree only:
#  - the installed files: the library (stripped, exporting only the public ZARN_ functions),
#    the headers, zarn-0.pc, the CMake package, the licence and the docs, none of them pointing
#    back into the build or source tree, no header including SDL or pugixml;
#  - every public header compiled alone as C99 and as C++17 (-pedantic -Wall -Wextra -Werror);
#  - a small C program built with cc and pkg-config, a small C++ program built through
#    find_package(ZARN), both run without a display (SDL's offscreen driver) to prove that
#    they link to the installed library and start;
#  - the uninstall target, which leaves nothing of ZARN in the prefix;
#  - the package: its control data (dependencies from dpkg-shlibdeps, ldconfig after
#    installation), its files under /usr with the library in the multiarch folder when it was
#    made for /usr, then the same programs built against its unpacked tree (dpkg-deb -x).
#   tests/install/test_install.sh <build directory> [cmake] [C compiler] [C++ compiler]
# The package is ZARN_PACKAGE when that names a .deb (tools/test.sh gives the one that
# tools/package.sh made for /usr); otherwise it is made here, with cpack, from the build tree.
set -euo pipefail
# (A `grep -q` that stops reading would let pipefail fail the command that writes to it: the
# texts searched are taken whole first.)
build=$(cd "$1" && pwd)
cmake=${2:-cmake}
cc=${3:-cc}
cxx=${4:-c++}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
cpack=$(dirname "$cmake")/cpack
[ -x "$cpack" ] || cpack=cpack

work=$(mktemp -d "${TMPDIR:-/tmp}/zarn-install-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() { echo "ÉCHEC : $*" >&2; exit 1; }
step() { echo "-- $*"; }

# The programs run without a display, and without sound.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
unset PKG_CONFIG_PATH LD_LIBRARY_PATH CMAKE_PREFIX_PATH

# Checks the tree installed under `prefix` (the files, the library's symbols, each header),
# then builds and runs a C and a C++ program against it. `label` names the tree in messages,
# `maker` is the build folder it comes from.
use_tree() {
    local prefix=$1 label=$2 maker=$3
    local pc config library libdir doc
    pc=$(find "$prefix" -name zarn-0.pc -path '*/pkgconfig/*' | head -n 1)
    config=$(find "$prefix" -name ZARNConfig.cmake -path '*/cmake/ZARN/*' | head -n 1)
    library=$(find "$prefix" -name 'libZARN-0.so.*' -type f | head -n 1)
    [ -n "$pc" ] || fail "$label : zarn-0.pc n'est pas installé"
    [ -n "$config" ] || fail "$label : ZARNConfig.cmake n'est pas installé"
    [ -n "$library" ] || fail "$label : libZARN-0.so.* n'est pas installée"
    libdir=$(dirname "$library")
    [ -e "$libdir/libZARN-0.so" ] || fail "$label : le lien libZARN-0.so manque"
    [ -f "$prefix/include/ZARN/ZARN_all.h" ] || fail "$label : les en-têtes ne sont pas dans include/ZARN/"

    local expected installed
    expected=$(cd "$source_dir/include/ZARN" && ls ./*.h | sort)
    installed=$(cd "$prefix/include/ZARN" && ls ./*.h | sort)
    [ "$expected" = "$installed" ] || fail "$label : en-têtes installés : $installed ; attendus : $expected"

    if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL|pugixml)' "$prefix"/include/ZARN/*.h; then
        fail "$label : un en-tête public inclut un en-tête de SDL ou de pugixml"
    fi
    if grep -rlF -e "$build" -e "$source_dir" "$prefix" --include='*.cmake' --include='*.pc'; then
        fail "$label : un fichier installé renvoie à l'arbre de compilation ou aux sources"
    fi
    if readelf -d "$library" | grep -F -e "$build" -e "$source_dir"; then
        fail "$label : la bibliothèque installée garde un chemin de l'arbre de compilation"
    fi

    # The licence and the docs; the HTML reference when the build made it.
    doc=$prefix/share/doc/zarn
    for file in copyright gpl.txt aide-memoire.md; do
        [ -s "$doc/$file" ] || fail "$label : $doc/$file n'est pas installé"
    done
    cmp -s "$doc/copyright" "$source_dir/LICENSE" || fail "$label : copyright n'est pas la licence"
    if [ -f "$maker/docs/html/index.html" ]; then
        [ -f "$doc/html/index.html" ] || fail "$label : la référence HTML n'est pas installée"
        grep -q "ZARN_get_event" "$doc/html/ZARN__event_8h.html" ||
            fail "$label : la référence HTML ne documente pas ZARN_get_event"
    fi

    # Stripped, and exporting the public functions alone: each one the headers declare.
    if grep -q '\.debug_' <<<"$(readelf -S "$library")"; then
        fail "$label : la bibliothèque installée garde ses informations de débogage"
    fi
    local exported others missing
    exported=$(nm -D --defined-only "$library" | awk '{print $3}' | sort)
    others=$(printf '%s\n' "$exported" | grep -v '^ZARN_' || true)
    [ -z "$others" ] || fail "$label : la bibliothèque exporte d'autres symboles que ZARN_… : $(echo $others | head -c 400)"
    missing=$(grep -ohE '\bZARN_[a-z][A-Za-z0-9_]*[[:space:]]*\(' "$source_dir"/include/ZARN/*.h |
        sed 's/[[:space:]]*($//' | sort -u | comm -23 - <(printf '%s\n' "$exported"))
    [ -z "$missing" ] || fail "$label : fonctions déclarées mais non exportées : $missing"

    local cflags libs
    cflags=$(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags zarn-0)
    libs=$(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --libs zarn-0)
    [ "$(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --modversion zarn-0)" = "$(sed -n 's/^Version: //p' "$pc")" ] ||
        fail "$label : pkg-config zarn-0"
    case "$cflags $libs" in
        *SDL*|*pugixml*) fail "$label : zarn-0.pc fait dépendre les programmes de SDL ou de pugixml : $cflags $libs" ;;
    esac

    step "$label : chaque en-tête seul, en C99 et en C++17"
    local header name
    for header in "$prefix"/include/ZARN/*.h; do
        name=$(basename "$header")
        printf '#include <ZARN/%s>\nint zarn_header_check;\n' "$name" >"$work/header.c"
        # shellcheck disable=SC2086
        "$cc" -std=c99 -pedantic -Wall -Wextra -Werror $cflags -fsyntax-only "$work/header.c" ||
            fail "$label : $name ne compile pas seul en C99"
        cp "$work/header.c" "$work/header.cpp"
        # shellcheck disable=SC2086
        "$cxx" -std=c++17 -pedantic -Wall -Wextra -Werror $cflags -fsyntax-only "$work/header.cpp" ||
            fail "$label : $name ne compile pas seul en C++17"
    done

    # Runs a built program, checks that it uses this tree's library and prints `expected`.
    run_program() {
        local program=$1 expected=$2 output
        grep -qF "$libdir/" <<<"$(ldd "$program" | grep -F "libZARN-0.so")" ||
            fail "$label : $(basename "$program") ne se lie pas à la bibliothèque installée : $(ldd "$program" | grep ZARN)"
        output=$(cd "$work" && timeout 30 "$program") || fail "$label : $(basename "$program") a échoué"
        [ "$output" = "$expected" ] || fail "$label : $(basename "$program") a écrit « $output » au lieu de « $expected »"
    }

    step "$label : programme C compilé avec pkg-config"
    # shellcheck disable=SC2086
    "$cc" -std=c99 -pedantic -Wall -Wextra -Werror "$here/hello.c" $cflags $libs -o "$work/hello" ||
        fail "$label : le programme C ne compile pas"
    (
        export LD_LIBRARY_PATH=$libdir
        run_program "$work/hello" "ZARN $(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --modversion zarn-0) : fenêtre de 320 x 200"
    )

    step "$label : programme C++ compilé avec find_package(ZARN)"
    rm -rf "$work/cxx"
    "$cmake" -S "$here/cxx" -B "$work/cxx" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="$cxx" \
        -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >"$work/cxx.log" 2>&1 || { cat "$work/cxx.log" >&2; fail "$label : find_package(ZARN)"; }
    grep -q "^ZARN_DIR:PATH=$(dirname "$config")\$" "$work/cxx/CMakeCache.txt" ||
        fail "$label : find_package(ZARN) n'a pas trouvé le paquet installé : $(grep '^ZARN_DIR' "$work/cxx/CMakeCache.txt")"
    "$cmake" --build "$work/cxx" >>"$work/cxx.log" 2>&1 || { cat "$work/cxx.log" >&2; fail "$label : le programme C++ ne compile pas"; }
    # The imported target gives the library's place: the program runs without LD_LIBRARY_PATH.
    (
        local width
        width=$(cd "$work" && timeout 30 "$work/cxx/measure" | sed -n 's/^texte de \([0-9]*\) x 15 pixels.*/\1/p')
        [ -n "$width" ] && [ "$width" -gt 50 ] || fail "$label : le programme C++ n'a pas mesuré son texte"
        run_program "$work/cxx/measure" "texte de $width x 15 pixels, fenêtre de 400 x 100"
    )
}

# ------------------------------------------------------------------ cmake --install
# Installing writes the build folder's manifest (install_manifest.txt), which the uninstall
# target reads: the user's own, that of their latest install, is put back at the end.
manifest=$build/install_manifest.txt
[ -f "$manifest" ] && cp "$manifest" "$work/manifest.kept"
restore_manifest() {
    if [ -f "$work/manifest.kept" ]; then cp "$work/manifest.kept" "$manifest"; else rm -f "$manifest"; fi
}
trap 'restore_manifest; rm -rf "$work"' EXIT
prefix=$work/prefix
step "installation dans $prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log" >&2; fail "cmake --install"; }
use_tree "$prefix" "installation" "$build"
built=$(find "$build" -maxdepth 2 -name 'libZARN-0.so.*' -type f | head -n 1)
grep -q '\.debug_info' <<<"$(readelf -S "$built")" ||
    fail "la bibliothèque du dossier de compilation a perdu ses informations de débogage"

step "désinstallation"
"$cmake" --build "$build" --target uninstall >"$work/uninstall.log" 2>&1 ||
    { cat "$work/uninstall.log" >&2; fail "la cible uninstall"; }
left=$(find "$prefix" \( -type f -o -type l \) | head -n 5)
[ -z "$left" ] || fail "après la désinstallation, il reste : $left"
if find "$prefix" -type d | grep -E '/(ZARN|zarn)$'; then
    fail "après la désinstallation, des dossiers de ZARN restent"
fi

# ------------------------------------------------------------------ the Debian package
deb=${ZARN_PACKAGE:-}
if [ -z "$deb" ]; then
    step "paquet Debian fait avec cpack depuis $build"
    (cd "$build" && "$cpack" -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1) ||
        { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
    deb=$(find "$work/cpack" -maxdepth 1 -name '*.deb' | head -n 1)
    package_build=$build
else
    # The build folder that made it: build-package/package/x.deb comes from build-package/.
    package_build=$(cd "$(dirname "$deb")/.." && pwd)
fi
[ -f "$deb" ] || fail "pas de paquet Debian : ${deb:-aucun}"
step "paquet $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zarn ] || fail "le paquet s'appelle $(field Package)"
case "$(field Depends)" in
    *libsdl2-2.0-0*libsdl2-image*libsdl2-mixer*libsdl2-ttf*) ;;
    *) fail "les dépendances du paquet ne viennent pas de dpkg-shlibdeps : $(field Depends)" ;;
esac
case "$(field Depends)" in
    *-dev*) fail "le paquet dépend de paquets de développement : $(field Depends)" ;;
esac
dpkg-deb -e "$deb" "$work/control"
grep -q ldconfig "$work/control/postinst" 2>/dev/null || fail "le paquet ne lance pas ldconfig après l'installation"

listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
if printf '%s\n' "$listing" | grep -v '^\./usr/'; then fail "le paquet installe hors de /usr"; fi
package_prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$package_build/CMakeCache.txt")
if [ "$package_prefix" = /usr ]; then
    multiarch=$("$cc" -print-multiarch 2>/dev/null || dpkg-architecture -qDEB_HOST_MULTIARCH)
    grep -qx "\./usr/lib/$multiarch/libZARN-0\.so\.0\.[0-9.]*" <<<"$listing" ||
        fail "la bibliothèque n'est pas dans /usr/lib/$multiarch : $(printf '%s\n' "$listing" | grep libZARN)"
fi

dpkg-deb -x "$deb" "$work/deb"
pc_version=$(sed -n 's/^Version: //p' "$(find "$work/deb" -name zarn-0.pc | head -n 1)")
[ "$(field Version)" = "$pc_version" ] || fail "version du paquet $(field Version), de zarn-0.pc $pc_version"
use_tree "$work/deb/usr" "paquet" "$package_build"

echo "ZARN installé ou déballé de son paquet s'utilise hors du dépôt : en-têtes, pkg-config, paquet CMake, programmes C et C++."
