#!/usr/bin/env bash
# Tests the Windows version under Wine: the library's unit tests cross-built for Windows, run
# on a virtual display, then a few examples driven end to end in the rig's X servers (hello
# world's and shapes' pictures against the gallery, medium 4's counters, a click in the zone
# map, the animation book).
#   tools/test_windows.sh           when build-windows/ exists (tools/build_windows.sh), else skipped
#   tools/test_windows.sh --build   builds the Windows version first
# Settings (environment): ZARN_WINDOWS_BUILD (default build-windows), ZARN_BUILD (the Linux
# build that holds the rig, default build).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=${ZARN_WINDOWS_BUILD:-$root/build-windows}
linux=${ZARN_BUILD:-$root/build}
if [ "${1:-}" != "--build" ] && [ ! -d "$out/cmake" ]; then
    echo "Pas de version Windows dans $out (tools/build_windows.sh la construit) : tests Windows sautés."
    exit 0
fi
start=$(date +%s)
# The unit tests are built with the library (an up-to-date build costs a few seconds).
ZARN_WINDOWS_TESTS=ON bash "$root/tools/build_windows.sh"
bash "$root/tools/install_dependencies.sh" --tests --windows
if [ ! -f "$linux/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$linux" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARN_BUILD_TESTS=ON >/dev/null
fi
cmake --build "$linux" -j"${ZARN_WINDOWS_JOBS:-4}" --target windows_test_wine ZARN >/dev/null
failed=0

# The DLL exports exactly the ZARN_ functions that the Linux library exports, no more, no less.
exports() {
    x86_64-w64-mingw32-objdump -p "$1" |
        sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk 'NF >= 2 && $NF != "Table" { print $NF }' | sort
}
linux_exports=$(nm -D --defined-only "$linux/lib/libZARN-0.so" | awk '{ print $3 }' | sort)
if ! difference=$(diff <(echo "$linux_exports") <(exports "$out/cmake/bin/libZARN-0.dll")); then
    echo "ÉCHEC : les fonctions exportées par libZARN-0.dll diffèrent de celles de la bibliothèque Linux :"
    echo "$difference"
    failed=$((failed + 1))
elif [ "$(echo "$linux_exports" | grep -c '^ZARN_')" -ne "$(echo "$linux_exports" | wc -l)" ]; then
    echo "ÉCHEC : la bibliothèque Linux exporte autre chose que des fonctions ZARN_"
    failed=$((failed + 1))
else
    echo "libZARN-0.dll exporte exactement les $(echo "$linux_exports" | wc -l) fonctions ZARN_"
fi

# A prefix of its own, removed at the end, with the processes started here ended by their ids.
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPATH="Z:$out/cmake/bin"  # SDL2.dll for the unit tests
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# The prefix's one wineserver, started here so that it can be ended by its id; it stays while
# the tests run, rather than being started again by every program.
start_wineserver() {
    wineserver -f -p >/dev/null 2>&1 &
    wineserver_pid=$!
    pids+=("$wineserver_pid")
}
stop_wineserver() {
    kill "$wineserver_pid" 2>/dev/null || true
    wait "$wineserver_pid" 2>/dev/null || true
}

# ---------------------------------------------------------------- unit tests, on a virtual display
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=("$!")
read -r -t 15 number <&"$displayfd" || { echo "Xvfb n'a pas démarré" >&2; exit 1; }
export DISPLAY=":$number"
start_wineserver
wineboot -i >/dev/null 2>&1
units=0
# Links that Wine follows (it makes none itself): one leading out of livre/, one staying in.
mkdir -p "$work/links/livre"
echo x >"$work/links/livre/pas.png"
echo y >"$work/links/dehors.png"
ln -s ../dehors.png "$work/links/livre/sortie.png"
ln -s pas.png "$work/links/livre/dedans.png"
export ZARN_LINKS_FIXTURE="Z:$work/links"
cd "$root"
for test in "$out"/cmake/tests/unit_*.exe; do
    units=$((units + 1))
    if ! log=$(timeout 300 wine "$test" 2>&1) || ! grep -q '^\[  PASSED  \]' <<<"$log" || grep -q '^\[  FAILED  \]' <<<"$log"; then
        echo "$log" | tail -n 40
        echo "ÉCHEC : $(basename "$test") sous Wine"
        failed=$((failed + 1))
    fi
done
echo "Tests unitaires sous Wine : $((units - failed)) programmes réussis sur $units"

# A student's program built against the unpacked zip, as LISEZMOI.txt says: with gcc, with
# pkg-config, and with CMake; each prints the same line.
zip=$(ls "$out"/zarn-*-windows-x86_64.zip)
unzip -q "$zip" -d "$work/unpacked"
zarn=$(ls -d "$work"/unpacked/zarn-*)
student=$root/tests/windows/student
mkdir -p "$work/student"
x86_64-w64-mingw32-gcc-posix -Wall -Wextra -Werror "$student/student.c" -o "$work/student/with_gcc.exe" \
    -I"$zarn/include" -L"$zarn/lib" -lZARN-0
x86_64-w64-mingw32-gcc-posix -Wall -Wextra -Werror "$student/student.c" -o "$work/student/with_pkg_config.exe" \
    $(PKG_CONFIG_LIBDIR="$zarn/lib/pkgconfig" pkg-config --cflags --libs zarn-0)
x86_64-w64-mingw32-g++-posix -x c++ -Wall -Wextra -Werror "$student/student.c" -o "$work/student/with_gxx.exe" \
    -I"$zarn/include" -L"$zarn/lib" -lZARN-0 -static-libgcc -static-libstdc++
# In C++ after <cstdio>, MinGW's NULL is 0LL: advanced 12's ZARN_build_path(..., NULL) must
# compile without "missing sentinel".
x86_64-w64-mingw32-g++-posix -Wall -Wextra -Werror -c "$zarn/advanced/12_paths.cpp" -o "$work/student/paths.o" \
    -I"$zarn/include"
cmake -S "$student" -B "$work/student/cmake" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$zarn" -DCMAKE_FIND_ROOT_PATH="$zarn" >/dev/null
cmake --build "$work/student/cmake" >/dev/null
cp "$work/student/cmake/student.exe" "$work/student/with_cmake.exe"
expected='C:\jeux/images/été.png|été.png|C:\jeux/images|1'
for program in with_gcc with_gxx with_pkg_config with_cmake; do
    got=$(WINEPATH="Z:$zarn/bin" wine "$work/student/$program.exe" 2>&1 | tr -d '\r')
    if [ "$got" != "$expected" ]; then
        echo "ÉCHEC : le programme d'un élève compilé $program écrit « $got » au lieu de « $expected »"
        failed=$((failed + 1))
    fi
done
# One built for the UCRT instead is told so, in one line, when the library starts.
printf 'LIBRARY ucrtbase.dll\nEXPORTS\n__stdio_common_vfprintf\n' >"$work/student/ucrt.def"
x86_64-w64-mingw32-dlltool -d "$work/student/ucrt.def" -l "$work/student/libucrt_probe.a"
x86_64-w64-mingw32-gcc-posix "$student/ucrt_probe.c" -o "$work/student/ucrt_probe.exe" -I"$zarn/include" \
    -L"$zarn/lib" -lZARN-0 -L"$work/student" -lucrt_probe
told=$(WINEPATH="Z:$zarn/bin" wine "$work/student/ucrt_probe.exe" 2>&1 >/dev/null | tr -d '\r')
if [ "$(grep -c '^ZARN : ce programme est compilé pour un autre environnement C' <<<"$told")" != 1 ] ||
    [ "$(wc -l <<<"$told")" != 1 ]; then
    echo "ÉCHEC : un programme compilé pour l'UCRT n'est pas signalé en une ligne (« $told »)"
    failed=$((failed + 1))
fi
echo "Programme d'un élève contre le zip : compilé avec gcc, g++, pkg-config et CMake ; l'UCRT signalée"

# In a console (Wine makes one of a terminal: `script` gives it one), the library sets the
# console's output code page to UTF-8 while it is loaded and gives the old one back; without a
# console, there is no code page to change.
x86_64-w64-mingw32-gcc-posix -Wall -Wextra -Werror "$student/console_code_page.c" -o "$work/student/code_page.exe"
in_console=$(script -qc "wine '$work/student/code_page.exe' '$zarn/bin/libZARN-0.dll'" /dev/null |
    sed -e 's/\x1b\[[0-9]*C/ /g' -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' | tr -d '\r' | tr -s ' ' | sed 's/^ *//; s/ *$//')
without=$(wine "$work/student/code_page.exe" "$zarn/bin/libZARN-0.dll" </dev/null 2>&1 | cat | tr -d '\r')
if [ "$in_console" != "850 65001 850 1" ] || [ "$without" != "0 0 0 1" ]; then
    echo "ÉCHEC : page de code de la console : « $in_console » dans une console (850 65001 850 1 attendu), « $without » sans (0 0 0 1 attendu)"
    failed=$((failed + 1))
fi

# Advanced 12 prints under Windows what it prints under Linux, its folders aside, with '/'.
if [ -x "$linux/bin/advanced_12_paths" ]; then
    normal() { grep -v -e '^Répertoire temporaire' -e '^Répertoire personnel' | sed "s|Z:$root|$root|g"; }
    if ! difference=$(diff <("$linux/bin/advanced_12_paths" | normal) \
            <(wine "$out/cmake/bin/advanced_12_paths.exe" 2>&1 | tr -d '\r' | normal)); then
        echo "ÉCHEC : advanced 12 n'écrit pas sous Wine ce qu'il écrit sous Linux :"
        echo "$difference"
        failed=$((failed + 1))
    fi
fi
# The desktop that Wine opened on this display ends with its server.
stop_wineserver
unset DISPLAY

# ---------------------------------------------------------------- examples, end to end
start_wineserver
if ! ZARN_WINDOWS_BIN="$out/cmake/bin" ZARN_WINDOWS_PACKAGE_BIN="$zarn/bin" "$linux/tests/windows_test_wine"; then
    failed=$((failed + 1))
fi
stop_wineserver
echo "Tests Windows : $(($(date +%s) - start)) s"
[ "$failed" -eq 0 ]
