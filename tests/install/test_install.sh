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
#  - the examples: their programs, data and sources, `zarn-exemples` (the browser, which finds
#    them from its own place) and an example run where the browser would start it; and
#    `zarn-check`, with and without a display;
#  - a private install (a run path in zarn-0.pc and in the installed programs) used from a new
#    terminal whose ~/.bashrc has only the line that the install printed;
#  - the uninstall target, which leaves nothing of ZARN in the prefix;
#  - the packages libzarn0, libzarn-dev and zarn-exemples: their control data (the library's
#    dependencies from dpkg-shlibdeps, pkg-config and a compiler brought by the others,
#    ldconfig after installation), `apt-get install --simulate` of the three, their files under
#    /usr with the library in the multiarch folder and no run path when they were made for
#    /usr, then the same programs built against their unpacked tree (dpkg-deb -x).
#   tests/install/test_install.sh <build directory> [cmake] [C compiler] [C++ compiler]
# The packages are those of the folder ZARN_PACKAGE (tools/test.sh gives the one where
# tools/package.sh made them for /usr); otherwise they are made here, with cpack, from the
# build tree.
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

# The examples' programs, as the build names them.
examples=$(cd "$build/bin" && ls beginner_* medium_* advanced_* | sort)
[ "$(wc -l <<<"$examples")" -eq 32 ] || fail "le dossier $build/bin n'a pas les 32 exemples : $examples"

# Checks the tree installed under `prefix` (the files, the library's symbols, each header),
# then builds and runs a C and a C++ program against it. `label` names the tree in messages,
# `maker` is the build folder it comes from; `private` is yes when the tree must work with
# no LD_LIBRARY_PATH through run paths, no when it must have none (the packages for /usr).
use_tree() {
    local prefix=$1 label=$2 maker=$3 private=$4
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
    local hello_says
    hello_says="ZARN $(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --modversion zarn-0) : fenêtre de 320 x 200"
    # A private tree's zarn-0.pc gives the program a run path to the library: it runs as it
    # is. The packages' has none (their library lies where the loader looks).
    if [ "$private" = yes ]; then
        local run_path
        run_path=$(grep -oE -- '-Wl,-rpath,[^ ]+' <<<"$libs" | sed 's/^-Wl,-rpath,//' || true)
        [ -n "$run_path" ] && [ "$(readlink -f "$run_path")" = "$(readlink -f "$libdir")" ] ||
            fail "$label : zarn-0.pc ne donne pas de chemin d'exécution vers $libdir : $libs"
        run_program "$work/hello" "$hello_says"
    else
        case "$libs" in
            *rpath*) fail "$label : zarn-0.pc donne un chemin d'exécution : $libs" ;;
        esac
        (
            export LD_LIBRARY_PATH=$libdir
            run_program "$work/hello" "$hello_says"
        )
    fi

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

    use_examples "$prefix" "$label" "$private" "$libdir"
}

# Checks the examples installed under `prefix`: the programs, the data and the sources as in
# the repository, the command zarn-exemples finding them, an example run where the browser
# starts it, the run paths, and zarn-check.
use_examples() {
    local prefix=$1 label=$2 private=$3 libdir=$4
    local programs=$prefix/libexec/zarn/exemples shared=$prefix/share/zarn/exemples
    local installed program
    installed=$(cd "$programs" && ls beginner_* medium_* advanced_* | sort)
    [ "$installed" = "$examples" ] || fail "$label : exemples installés : $installed"
    [ -x "$programs/zarn_examples_browser" ] || fail "$label : le navigateur des exemples n'est pas installé"
    for folder in data beginner medium advanced docs/gallery; do
        diff -r "$source_dir/$folder" "$shared/$folder" >/dev/null ||
            fail "$label : $shared/$folder n'est pas la copie de $folder/ du dépôt"
    done
    cmp -s "$source_dir/gpl.txt" "$shared/gpl.txt" || fail "$label : $shared/gpl.txt manque"

    # Run paths: relative to the program's place in a private tree, none at all in the packages.
    for program in "$programs"/* "$prefix/bin/zarn-check"; do
        local dynamic
        dynamic=$(readelf -d "$program")
        if [ "$private" = yes ]; then
            grep -qF "[\$ORIGIN/" <<<"$dynamic" ||
                fail "$label : $(basename "$program") n'a pas de chemin d'exécution relatif à sa place"
        elif grep -qE 'RUNPATH|RPATH' <<<"$dynamic"; then
            fail "$label : $(basename "$program") garde un chemin d'exécution"
        fi
    done

    # zarn-grade is installed beside zarn-check and starts (it links no ZARN: no run path).
    local grade_help
    grade_help=$("$prefix/bin/zarn-grade" --help) || fail "$label : zarn-grade --help a échoué"
    grep -q "^Utilisation" <<<"$grade_help" || fail "$label : zarn-grade n'est pas installé ou ne se lance pas"

    # The command runs the browser, which finds the examples next to itself and their files
    # from its own place (the tree may have been moved: the package's is unpacked elsewhere).
    local environment=()
    [ "$private" = yes ] || environment=(LD_LIBRARY_PATH="$libdir")
    [ "$(readlink -f "$prefix/bin/zarn-exemples")" = "$(readlink -f "$programs/zarn_examples_browser")" ] ||
        fail "$label : zarn-exemples ne mène pas au navigateur"
    local help root
    help=$(env "${environment[@]}" "$prefix/bin/zarn-exemples" --aide) || fail "$label : zarn-exemples --aide a échoué"
    root=$(sed -n 's/^Fichiers des exemples : \(.*\) (chaque exemple.*/\1/p' <<<"$help")
    [ "$root" = "$(cd "$shared" && pwd -P)" ] ||
        fail "$label : zarn-exemples trouve les fichiers des exemples dans « $root » au lieu de $shared : $help"
    grep -qx "Programmes des exemples : $(cd "$programs" && pwd -P)" <<<"$help" ||
        fail "$label : zarn-exemples ne cherche pas les exemples près de lui : $help"
    # An example started there, as the browser does, reads its data: the same lines as the
    # one of the build run from the repository.
    local expected_output output
    expected_output=$(cd "$source_dir" && timeout 30 "$build/bin/advanced_10_read_xml_file")
    output=$(cd "$root" && env "${environment[@]}" timeout 30 "$programs/advanced_10_read_xml_file") ||
        fail "$label : l'exemple installé advanced_10_read_xml_file a échoué dans $root"
    [ "$output" = "$expected_output" ] ||
        fail "$label : l'exemple installé a écrit « $output » au lieu de « $expected_output »"

    # zarn-check without a display and, here, without pkg-config's path to ZARN: both checks
    # fail with their reason, the sound's passes, and each has its verdict line.
    step "$label : zarn-check sans écran"
    local report status=0
    report=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u PKG_CONFIG_PATH \
        "${environment[@]}" timeout 60 "$prefix/bin/zarn-check" 2>&1) || status=$?
    [ "$status" -eq 1 ] || fail "$label : zarn-check sans écran a fini avec l'état $status : $report"
    grep -q "^\[ÉCHEC\]  Fenêtre : aucun écran n'est accessible .*: ZARN : impossible d'ouvrir la fenêtre" <<<"$report" ||
        fail "$label : zarn-check ne dit pas pourquoi la fenêtre ne s'ouvre pas : $report"
    grep -q "^\[ OK \]   Son : " <<<"$report" || fail "$label : zarn-check n'a pas essayé le son : $report"
    grep -q "^\[ÉCHEC\]  Compilation : pkg-config ne trouve pas zarn-0" <<<"$report" ||
        fail "$label : zarn-check n'a pas vu que pkg-config ne trouve pas ZARN : $report"
    grep -qx "Bilan : 1 vérification réussie sur 3 ; à revoir : Fenêtre, Compilation." <<<"$report" ||
        fail "$label : bilan de zarn-check : $report"
    if [ "$private" = yes ]; then
        # It tells the line that makes new terminals find the tree, the one the install gives.
        local advice expected_line
        advice=$(grep -o "echo 'export PATH=.*bashrc" <<<"$report" || true)
        expected_line=$(bashrc_line "$(cd "$prefix" && pwd -P)")
        [ "$advice" = "$expected_line" ] ||
            fail "$label : zarn-check conseille « $advice » au lieu de « $expected_line »"
    fi
}

# The line that a private install under `prefix` asks the student to run once.
bashrc_line() {
    printf '%s' "echo 'export PATH=\"$1/bin:\$PATH\" PKG_CONFIG_PATH=\"$1/lib/pkgconfig\${PKG_CONFIG_PATH:+:\$PKG_CONFIG_PATH}\"' >> ~/.bashrc"
}

# zarn-check's report when everything works, for the given environment (a command prefix).
check_all_passes() {
    local label=$1 report
    shift
    report=$("$@" 2>/dev/null </dev/null) || fail "$label : zarn-check a échoué : $report"
    local verdicts
    verdicts=$(grep -c '^\[ OK \]   \(Fenêtre\|Son\|Compilation\) : ' <<<"$report" || true)
    [ "$verdicts" -eq 3 ] || fail "$label : zarn-check n'a pas trois vérifications réussies : $report"
    grep -q "^Bilan : les 3 vérifications ont réussi" <<<"$report" || fail "$label : bilan de zarn-check : $report"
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
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>"$work/install.err" ||
    { cat "$work/install.log" "$work/install.err" >&2; fail "cmake --install"; }
# The line it asks the student to run once, for every new terminal.
install_line=$(bashrc_line "$prefix")
grep -qxF "$install_line" "$work/install.err" ||
    fail "l'installation ne dit pas d'ajouter à ~/.bashrc la ligne « $install_line » : $(cat "$work/install.err")"
use_tree "$prefix" "installation" "$build" yes

# A new terminal: an interactive bash with nothing of the test's environment, in a home whose
# ~/.bashrc is only what the install's line wrote. The student's command builds and runs
# hello.c there, and zarn-check passes.
step "nouveau terminal après la ligne de l'installation"
home=$work/home
mkdir -p "$home/programme"
(cd "$home" && HOME=$home bash -c "$install_line") || fail "la ligne de l'installation ne s'exécute pas"
cp "$here/hello.c" "$home/programme/"
terminal=(env -i HOME="$home" PATH=/usr/bin:/bin TERM=dumb SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
    bash -i -c)
said=$(cd "$home/programme" && "${terminal[@]}" 'cc hello.c $(pkg-config --cflags --libs zarn-0) -o hello && ./hello' \
    2>"$work/terminal.err" </dev/null) ||
    fail "dans un nouveau terminal, hello.c ne se compile ou ne se lance pas : $(cat "$work/terminal.err")"
[ "$said" = "ZARN $(sed -n 's/^Version: //p' "$prefix/lib/pkgconfig/zarn-0.pc") : fenêtre de 320 x 200" ] ||
    fail "dans un nouveau terminal, hello a écrit « $said »"
check_all_passes "nouveau terminal" "${terminal[@]}" 'cd ~/programme && zarn-check'
# CMake finds the package from PATH there (prefix/bin gives prefix), with no CMAKE_PREFIX_PATH.
"${terminal[@]}" "'$cmake' -S '$here/cxx' -B '$work/cxx-terminal' -DCMAKE_CXX_COMPILER='$cxx'" \
    >"$work/cxx-terminal.log" 2>&1 </dev/null || { cat "$work/cxx-terminal.log" >&2; fail "nouveau terminal : find_package(ZARN)"; }
grep -q "^ZARN_DIR:PATH=$prefix/lib/cmake/ZARN\$" "$work/cxx-terminal/CMakeCache.txt" ||
    fail "nouveau terminal : find_package(ZARN) n'a pas trouvé $prefix : $(grep '^ZARN_DIR' "$work/cxx-terminal/CMakeCache.txt")"

# The browser of the build tree still finds the repository it was built from.
grep -qx "Fichiers des exemples : $source_dir (chaque exemple y est lancé et lit $source_dir/data/)" \
    <<<"$("$build/bin/zarn_examples_browser" --aide)" ||
    fail "le navigateur du dossier de compilation ne trouve plus le dépôt"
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

# ------------------------------------------------------------------ the Debian packages
packages=${ZARN_PACKAGE:-}
if [ -z "$packages" ]; then
    step "paquets Debian faits avec cpack depuis $build"
    (cd "$build" && "$cpack" -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1) ||
        { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
    packages=$work/cpack
    package_build=$build
else
    # The build folder that made them: build-package/package/ comes from build-package/.
    package_build=$(cd "$packages/.." && pwd)
fi
package_prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$package_build/CMakeCache.txt")
declare -A deb
for name in libzarn0 libzarn-dev zarn-exemples; do
    deb[$name]=$(find "$packages" -maxdepth 1 -name "${name}_*.deb" | head -n 1)
    [ -f "${deb[$name]}" ] || fail "pas de paquet $name dans $packages"
    step "paquet $(basename "${deb[$name]}")"
done

field() { dpkg-deb -f "${deb[$1]}" "$2"; }
version=$(field libzarn0 Version)
# The library's dependencies are what it is linked to, runtime packages only; pkg-config
# and the compilers come with the development and examples packages.
case "$(field libzarn0 Depends)" in
    *libsdl2-2.0-0*libsdl2-image*libsdl2-mixer*libsdl2-ttf*) ;;
    *) fail "les dépendances de libzarn0 ne viennent pas de dpkg-shlibdeps : $(field libzarn0 Depends)" ;;
esac
library_depends=$(tr ',|' '\n\n' <<<"$(field libzarn0 Depends)" | awk '{print $1}')
if grep -qE -e '-dev$' -e '^(pkg-config|gcc|g\+\+|c-compiler|c\+\+-compiler)$' <<<"$library_depends"; then
    fail "libzarn0 dépend d'outils de développement : $(field libzarn0 Depends)"
fi
for expected in "libzarn-dev:libzarn0 (= $version)" "libzarn-dev:pkg-config" "libzarn-dev:gcc | c-compiler" \
    "zarn-exemples:libzarn0 (= $version)" "zarn-exemples:libzarn-dev (= $version)" "zarn-exemples:g++ | c++-compiler"; do
    name=${expected%%:*}
    depends=", $(field "$name" Depends),"
    [[ $depends == *", ${expected#*:},"* ]] || fail "$name ne dépend pas de « ${expected#*:} » : $(field "$name" Depends)"
done
for name in libzarn-dev zarn-exemples; do
    [ "$(field "$name" Version)" = "$version" ] || fail "$name est en version $(field "$name" Version), libzarn0 en $version"
done
dpkg-deb -e "${deb[libzarn0]}" "$work/control"
grep -q ldconfig "$work/control/postinst" 2>/dev/null || fail "libzarn0 ne lance pas ldconfig après l'installation"
grep -qx "libZARN-0 0 libzarn0 (>= $version)" "$work/control/shlibs" ||
    fail "le fichier shlibs de libzarn0 : $(cat "$work/control/shlibs" 2>/dev/null)"

# apt would install the three together on this machine: their dependencies can be met.
if command -v apt-get >/dev/null; then
    simulated=$(apt-get install --simulate "${deb[libzarn0]}" "${deb[libzarn-dev]}" "${deb[zarn-exemples]}" 2>&1) ||
        fail "apt-get install --simulate des trois paquets : $(tail -n 5 <<<"$simulated")"
    for name in libzarn0 libzarn-dev zarn-exemples; do
        grep -q "^Inst $name " <<<"$simulated" || fail "apt-get n'installerait pas $name : $(tail -n 5 <<<"$simulated")"
    done
fi

for name in libzarn0 libzarn-dev zarn-exemples; do
    listing=$(dpkg-deb -c "${deb[$name]}" | awk '{print $6}')
    if printf '%s\n' "$listing" | grep -v '^\./usr/'; then fail "$name installe hors de /usr"; fi
    dpkg-deb -x "${deb[$name]}" "$work/deb"
done
grep -q 'libZARN-0\.so\.0' <<<"$(dpkg-deb -c "${deb[libzarn0]}")" || fail "libzarn0 n'a pas la bibliothèque"
grep -q 'include/ZARN/ZARN_all\.h' <<<"$(dpkg-deb -c "${deb[libzarn-dev]}")" || fail "libzarn-dev n'a pas les en-têtes"
grep -q '/usr/bin/zarn-check$' <<<"$(dpkg-deb -c "${deb[zarn-exemples]}")" || fail "zarn-exemples n'a pas zarn-check"
if [ "$package_prefix" = /usr ]; then
    multiarch=$("$cc" -print-multiarch 2>/dev/null || dpkg-architecture -qDEB_HOST_MULTIARCH)
    grep -qx "\./usr/lib/$multiarch/libZARN-0\.so\.0\.[0-9.]*" <<<"$(dpkg-deb -c "${deb[libzarn0]}" | awk '{print $6}')" ||
        fail "la bibliothèque n'est pas dans /usr/lib/$multiarch"
    private=no
else
    private=yes
fi

pc_version=$(sed -n 's/^Version: //p' "$(find "$work/deb" -name zarn-0.pc | head -n 1)")
[ "$version" = "$pc_version" ] || fail "version des paquets $version, de zarn-0.pc $pc_version"
use_tree "$work/deb/usr" "paquets" "$package_build" "$private"

# zarn-check from the unpacked packages, as on a class machine: the packages' commands and
# pkg-config file on the paths, the library found through LD_LIBRARY_PATH (in /usr, the loader
# finds it by itself).
pc_dir=$(dirname "$(find "$work/deb" -name zarn-0.pc | head -n 1)")
check_all_passes "paquets" env PATH="$work/deb/usr/bin:$PATH" PKG_CONFIG_PATH="$pc_dir" \
    LD_LIBRARY_PATH="$(dirname "$(find "$work/deb" -name 'libZARN-0.so.0' | head -n 1)")" \
    bash -c "cd '$work' && timeout 60 zarn-check"

echo "ZARN installé ou déballé de ses paquets s'utilise hors du dépôt : en-têtes, pkg-config, paquet CMake, programmes C et C++, exemples, zarn-exemples et zarn-check, nouveau terminal."
