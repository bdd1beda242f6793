#!/usr/bin/env bash
# Runs every example and the examples browser under valgrind's memcheck, each to its normal
# end, and reports the memory errors and the definite leaks found in the project's own code
# (the library's sources, the examples, the browser).
#   tools/memcheck.sh            every program (several at a time, each in its own X server)
#   tools/memcheck.sh NAME...    only those programs (e.g. beginner_5_mouse)
# Each program runs in a private Xvfb with openbox, from the repository root, and is driven as
# a user would with xdotool: the ones that end by themselves are left to end, the others get
# some input and then a close request from the window manager. Logs go to build/memcheck/.
# It is slow (valgrind runs programs some tens of times slower) and is not part of the tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

# How each program ends: "alone" (by itself, within the given seconds), "click" (after a
# click), "key" (after a key), "close" (a close request after some input), "escape" (the
# Escape key after some input), or "headless" (no window, ends by itself); the examples' as
# examples.tsv says, the browser's a close request.
declare -A ending=([zarn_examples_browser]=close)
while IFS=$'\t' read -r _ _ program _ _ _ shows _ ends _; do
    [ "$shows" = window ] || ends=headless
    ending[$program]=$ends
done < <(grep -v -e '^#' -e '^level' -e '^$' examples.tsv)

if [ "${1:-}" != "--one" ]; then
    tools/install_dependencies.sh --tests --memcheck
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARN_BUILD_TESTS=ON >/dev/null
    cmake --build build -j"$(nproc)" >/dev/null
    mkdir -p build/memcheck
    if [ $# -gt 0 ]; then programs=("$@"); else programs=("${!ending[@]}"); fi
    for p in "${programs[@]}"; do
        [ -n "${ending[$p]:-}" ] || { echo "tools/memcheck.sh : programme inconnu « $p »" >&2; exit 2; }
    done
    started=$(date +%s)
    printf '%s\n' "${programs[@]}" | sort |
        xargs -P "$(( $(nproc) > 4 ? 4 : $(nproc) ))" -I{} "$0" --one {} || true
    # the summary, one line a program, then the records that name the project's code
    status=0
    echo
    printf '%-36s %8s %8s %12s %s\n' programme état erreurs "perdu (o)" "dans le projet"
    for p in $(printf '%s\n' "${programs[@]}" | sort); do
        log=build/memcheck/$p.log
        result=$(cat "build/memcheck/$p.result" 2>/dev/null || echo "?")
        # a program that forks (SDL starting the session bus) has one summary per process
        errors=$(awk '/ERROR SUMMARY:/ { n += 1; gsub(",", "", $4); e += $4 } END { if (n) print e; else print "?" }' "$log" 2>/dev/null || echo "?")
        lost=$(awk '/definitely lost:/ { gsub(",", "", $4); l += $4 } END { print l + 0 }' "$log" 2>/dev/null || echo "?")
        ours=$(cat "build/memcheck/$p.ours" 2>/dev/null | grep -c '^==.*\(Invalid\|uninitialised\|definitely lost\|Mismatched\|overlap\)' || true)
        printf '%-36s %8s %8s %12s %s\n' "$p" "$result" "${errors:-?}" "${lost:-?}" "$ours"
        if [ "$result" != "0" ] || [ "${ours:-0}" != "0" ]; then status=1; fi
    done
    for p in $(printf '%s\n' "${programs[@]}" | sort); do
        if [ -s "build/memcheck/$p.ours" ]; then
            echo
            echo "== $p"
            cat "build/memcheck/$p.ours"
        fi
    done
    echo
    echo "$(( $(date +%s) - started )) s ; journaux dans build/memcheck/"
    exit "$status"
fi

# ---------------------------------------------------------------- one program
name=$2
how=${ending[$name]}
log="$root/build/memcheck/$name.log"
result="$root/build/memcheck/$name.result"
ours="$root/build/memcheck/$name.ours"
rm -f "$log" "$result" "$ours"
work=$(mktemp -d)
cleanup() {
    [ -n "${program:-}" ] && kill -9 "$program" 2>/dev/null
    [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# libdbus keeps a buffer of its session-bus connection for the life of the process, which SDL
# opens for its screen-saver and input-method support and never fully releases at exit.
cat >"$work/system.supp" <<'END'
{
   libdbus keeps its session-bus buffer
   Memcheck:Leak
   match-leak-kinds: definite
   fun:realloc
   obj:*/libdbus-1.so*
   ...
}
END
valgrind=(valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite
          --suppressions="$work/system.supp"
          --errors-for-leak-kinds=definite --num-callers=40 --fullpath-after= --log-file="$log")
# No OpenGL: SDL shows the window through X11's shared memory, and valgrind has no Mesa JIT
# to run through.
export SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy

if [ "$how" = headless ]; then
    set +e
    timeout 600 "${valgrind[@]}" "build/bin/$name" >"$work/out" 2>&1 </dev/null
    echo $? >"$result"
else
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    exec 3>&-
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -n 1 "$work/display")"
    HOME="$work" openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    sleep 1
    "${valgrind[@]}" "build/bin/$name" >"$work/out" 2>&1 </dev/null &
    program=$!
    set +e
    window=$(timeout 120 xdotool search --sync --onlyvisible --pid "$program" 2>/dev/null | head -n 1)
    # valgrind's pid is the program's; --pid needs _NET_WM_PID, which SDL sets
    if [ -n "$window" ]; then
        sleep 3
        xdotool windowactivate --sync "$window" >/dev/null 2>&1
        case $how in
            click) xdotool mousemove --window "$window" 200 200 click 1 ;;
            key) xdotool key --window "$window" k ;;
            *)
                # some input first: motions, clicks, keys, a typed word
                for xy in "100 100" "300 200" "500 400" "20 120" "320 240"; do
                    xdotool mousemove --window "$window" $xy click 1
                    sleep 0.5
                done
                xdotool type --delay 200 "zarn" ; xdotool key Return a BackSpace
                sleep 3
                ;;
        esac
        case $how in
            escape) xdotool key Escape ;;
            close) wmctrl -i -c "$window" ;;
        esac
    fi
    for i in $(seq 1200); do
        kill -0 "$program" 2>/dev/null || break
        # the close request again every ten seconds, should the first come too early
        if [ "$how" = close ] && [ $(( i % 100 )) -eq 99 ]; then wmctrl -i -c "$window" 2>/dev/null; fi
        sleep 0.1
    done
    if kill -0 "$program" 2>/dev/null; then
        echo "pas fini" >"$result"
    else
        wait "$program"
        echo $? >"$result"
    fi
    program=
fi
# the records (errors and definite leaks) that pass through the project's own code
awk -v root="$root" '
    /^==[0-9]+== $/ { if (record != "" && index(record, root "/") > 0) printf "%s\n", record; record = ""; next }
    /^==[0-9]+== / { record = record $0 "\n" }
    END { if (record != "" && index(record, root "/") > 0) printf "%s\n", record }
' "$log" | grep -v -E 'HEAP SUMMARY|LEAK SUMMARY|ERROR SUMMARY|Command:|Parent PID|Copyright|Using Valgrind|Memcheck,' >"$ours" || true
echo "-- $name : $(cat "$result")" >&2
