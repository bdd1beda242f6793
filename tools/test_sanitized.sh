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
CC=clang CXX=clang++ cmake -S . -B "$tree" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARN_BUILD_TESTS=ON \
    -DZARN_SANITIZE=ON -DZARN_PUGIXML_SOURCE_DIR="$pugixml" >/dev/null
cmake --build "$tree" -j"$(nproc)"
[ "${1:-}" = "--build" ] && exit 0

# The sanitizers' settings, for the tests and the programs that they start.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions="$root/tests/lsan.supp":print_suppressions=0
# SDL shows the offscreen driver's windows through OpenGL unless told otherwise: the graphics
# driver (Mesa, and LLVM inside it) is then loaded, and unloaded before LeakSanitizer can name
# what it leaked. None of the library's own code goes through it.
export SDL_FRAMEBUFFER_ACCELERATION=0

# Each step runs even when one before it failed, so that one run shows every finding.
failed=()
jobs=$(( $(nproc) > 4 ? $(nproc) : 4 ))
# Every unit test; the install test links programs without the sanitizers, so it runs only in
# the plain build, and so does the test of how soon back-to-back polls rest, which times calls
# to a fraction of a microsecond that the sanitizers multiply.
ctest --test-dir "$tree" -LE e2e -E '^install_|PollsWithNothingInBetweenRest' -j"$jobs" --output-on-failure --timeout 300 ||
    failed+=("tests unitaires")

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
ctest --test-dir "$tree" -L e2e -R "$pattern" -j"$jobs" --output-on-failure --timeout 300 ||
    failed+=("tests de bout en bout")

seconds=${ZARN_FUZZ_SECONDS:-10}
for target in $(tools/fuzz.sh); do
    tools/fuzz.sh "$target" "$seconds" || failed+=("$target")
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "tools/test_sanitized.sh : échec de : ${failed[*]}" >&2
    exit 1
fi
