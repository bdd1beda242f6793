#!/usr/bin/env bash
# Builds ZARN, its examples, its tests and its fuzz targets with AddressSanitizer (LeakSanitizer
# on) and UndefinedBehaviorSanitizer (errors fatal) in build-sanitize/, one tree with clang,
# then runs in it: every unit test, one end-to-end test per facility (each drives its example
# to its end), and each fuzz target on its seed corpus for a short time. Fails on any finding.
#   tools/test_sanitized.sh            all of the above
#   tools/test_sanitized.sh --build    only configures and builds the tree (tools/fuzz.sh uses it)
# ZARN_FUZZ_SECONDS sets the time given to each fuzz target (default 10).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
tree=build-sanitize

tools/install_dependencies.sh --tests

# pugixml is compiled into the tree from Debian's source package, so that the sanitizers and
# the fuzzer see inside the parser; the system library serves when the source cannot be had.
pugixml_source() {
    local found
    found=$(ls -d "$tree"/pugixml/pugixml-*/ 2>/dev/null | head -n 1)
    if [ -z "$found" ]; then
        tools/install_dependencies.sh --sources >/dev/null || true
        mkdir -p "$tree/pugixml"
        (cd "$tree/pugixml" && apt-get source pugixml >/dev/null 2>&1) || true
        found=$(ls -d "$tree"/pugixml/pugixml-*/ 2>/dev/null | head -n 1)
    fi
    if [ -n "$found" ] && [ -f "$found/src/pugixml.cpp" ]; then
        (cd "$found" && pwd)
    else
        echo "tools/test_sanitized.sh: source de pugixml introuvable, la bibliothèque du système sert" >&2
    fi
}

pugixml=$(pugixml_source)
cmake --preset sanitize -DZARN_PUGIXML_SOURCE_DIR="$pugixml" >/dev/null
# The tree's build, some 700 lines, goes to a file; its end is shown when it fails.
mkdir -p "$tree/test-logs"
echo "-- compilation de $tree/ (journal : $root/$tree/test-logs/build.log)"
if ! cmake --build "$tree" -j"$(nproc)" >"$tree/test-logs/build.log" 2>&1; then
    echo "-- fin de $root/$tree/test-logs/build.log :"
    tail -n 40 "$tree/test-logs/build.log"
    echo "tools/test_sanitized.sh : la compilation de $tree/ a échoué" >&2
    exit 1
fi
[ "${1:-}" = "--build" ] && exit 0

# The sanitizers' settings, for the tests and the programs that they start.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions="$root/tests/lsan.supp":print_suppressions=0
# SDL shows the offscreen driver's windows through OpenGL unless told otherwise: the graphics
# driver (Mesa, and LLVM inside it) is then loaded, and unloaded before LeakSanitizer can name
# what it leaked. None of the library's own code goes through it.
export SDL_FRAMEBUFFER_ACCELERATION=0

# Each step runs even when one before it failed, so that one run shows every finding. The
# sanitizers' reports are long: each ctest run writes its whole output to a file of
# build-sanitize/test-logs/, and the console gets ctest's summary, the file's name, and its
# last lines when a test failed. The run ends with the line "N passed, N failed" (each ctest
# test and each fuzz target), which tools/test.sh adds to its own count.
failed=()
passed_count=0
failed_count=0
logs=$tree/test-logs
mkdir -p "$logs"
jobs=$(( $(nproc) > 4 ? $(nproc) : 4 ))

# Runs ctest with the given arguments, its output into logs/<name>.log; counts its tests.
run_ctest() {
    local name=$1 label=$2
    shift 2
    local log=$logs/$name.log status summary total bad
    echo "-- $label (journal : $root/$log)"
    status=0
    ctest --test-dir "$tree" --output-on-failure --timeout 300 -j"$jobs" "$@" >"$log" 2>&1 || status=$?
    # ctest's own summary: the percentage line and the list of failed tests under it.
    sed -n '/^[0-9]*% tests passed/,$p' "$log"
    summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)
    if [ -n "$summary" ]; then
        bad=$(sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/' <<<"$summary")
        total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$summary")
        passed_count=$((passed_count + total - bad))
        failed_count=$((failed_count + bad))
    else
        failed_count=$((failed_count + 1))
    fi
    if [ "$status" -ne 0 ] || [ -z "$summary" ]; then
        echo "-- fin de $root/$log :"
        tail -n 60 "$log"
        failed+=("$label")
    fi
}

# Every unit test; the install test links programs without the sanitizers, so it runs only in
# the plain build, and so does the test of how soon back-to-back polls rest, which times calls
# to a fraction of a microsecond that the sanitizers multiply.
run_ctest unit "tests unitaires" -LE e2e -E '^install_|PollsWithNothingInBetweenRest'

# One end-to-end test per facility, each driving its example to its normal end.
e2e=(
    'Shapes\.ShowsEveryShape'                          # window, shapes
    'AdvancedFont\.'                                   # fonts, texts
    'BeginnerLibraryInformations\.'                    # information, text in a window
    'AdvancedImage\.' 'AdvancedZoneClick\.'            # images, pixels, mouse
    'ReadXmlFile\.' 'Paths\.' 'BeginnerRandom\.'       # XML, paths, random numbers
    'SoundExample\.EachKey'                            # sounds
    'AnimationBookExample\.'                           # animation books, sounds in frames
    'MediumKeyboardEvents\.' 'MediumMouseEvents\.'     # events
    'PromptEvents\.OnlyQuit'                           # prompts
    'MediumTime\.ThreeGreen'                          # time, clocks, close request
    'Keys/BeginnerKeyboard\..*/k$' 'Clicks/Mouse\..*/middle$' 'BeginnerWaits\.TheOtherCauses'
    'MediumColors\.' 'MediumFullScreen\.'              # colours, full screen
    # (the browser's and the exit example's tests time the programs to a fraction of a second,
    # which the sanitizers' slowness on a loaded machine does not leave them; they run plain)
)
pattern=$(IFS='|'; echo "${e2e[*]}")
run_ctest e2e "tests de bout en bout" -L e2e -R "$pattern"

# Each fuzz target for a few seconds, as many at once as there are cores (the tree is built).
seconds=${ZARN_FUZZ_SECONDS:-10}
outcomes=$logs/fuzz-outcomes
rm -rf "$outcomes"
mkdir -p "$outcomes"
tools/fuzz.sh | xargs -P "$(nproc)" -I{} sh -c \
    'if tools/fuzz.sh --built "$1" "$2"; then : >"$3/$1.ok"; else : >"$3/$1.failed"; fi' \
    sh {} "$seconds" "$outcomes"
for target in $(tools/fuzz.sh); do
    if [ -e "$outcomes/$target.ok" ]; then
        passed_count=$((passed_count + 1))
    else
        failed_count=$((failed_count + 1))
        failed+=("$target")
    fi
done

echo "$passed_count passed, $failed_count failed"
if [ ${#failed[@]} -gt 0 ]; then
    echo "tools/test_sanitized.sh : échec de : ${failed[*]}" >&2
    exit 1
fi
