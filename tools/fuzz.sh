#!/usr/bin/env bash
# Runs the library's fuzz targets (tests/fuzz), built in the instrumented tree build-sanitize/.
#   tools/fuzz.sh                     lists the targets, one a line
#   tools/fuzz.sh TARGET [SECONDS]    runs TARGET for SECONDS (default 300) from its seed corpus
#                                     tests/fuzz/corpus/TARGET; exits non-zero on any finding
#   tools/fuzz.sh --built TARGET ...  the same, the tree being built already (so that several
#                                     targets can run at once)
# A run keeps what it learns in build-sanitize/fuzz/corpus/TARGET, and writes each input that
# crashed, leaked, timed out or ran out of memory in build-sanitize/fuzz/findings/TARGET, from
# where `build-sanitize/fuzz/TARGET FILE` replays it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
tree=build-sanitize

built=0
if [ "${1:-}" = "--built" ]; then
    built=1
    shift
fi
if [ $# -eq 0 ]; then
    for source in tests/fuzz/fuzz_*.cpp; do
        basename "$source" .cpp
    done
    exit 0
fi
target=$1
seconds=${2:-300}
if [ ! -f "tests/fuzz/$target.cpp" ]; then
    echo "tools/fuzz.sh : cible inconnue « $target » ; les cibles sont :" >&2
    "$0" >&2
    exit 2
fi
if [ "$built" = 0 ]; then
    if [ ! -x "$tree/fuzz/$target" ]; then
        tools/test_sanitized.sh --build
    fi
    cmake --build "$tree" --target "$target" >/dev/null
fi

learned="$tree/fuzz/corpus/$target"
findings="$tree/fuzz/findings/$target"
mkdir -p "$learned" "$findings"
# A request that no allocator could meet returns null, as it does outside the sanitizers;
# one over the memory limit is a finding.
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions="$root/tests/lsan.supp":print_suppressions=0
export SDL_FRAMEBUFFER_ACCELERATION=0
# An input may take at most 10 s and 2 GB; the library's messages on standard error are
# silenced, the fuzzer's and the sanitizers' reports are kept, in the target's log file
# (build-sanitize/fuzz/TARGET.log): the console gets one line, and the end of the log when the
# target found a fault. Inputs grow to 64 KiB, an image's to 256 KiB: a hostile picture (a
# progressive JPEG of many scans) needs room.
case "$target" in
    fuzz_image) max_len=262144 ;;
    *) max_len=65536 ;;
esac
log="$tree/fuzz/$target.log"
set +e
"$tree/fuzz/$target" "$learned" "tests/fuzz/corpus/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
    -close_fd_mask=2 -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1
status=$?
set -e
runs=$(sed -n 's/^stat::number_of_executed_units:[[:space:]]*//p' "$log" | tail -n 1)
if [ "$status" -eq 0 ]; then
    echo "-- $target : $seconds s, ${runs:-?} entrées essayées, aucune faute (journal : $root/$log)"
else
    echo "-- $target : fin du journal $root/$log :"
    grep -v -E '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse)|^MS: ' "$log" | tail -n 60
    echo "tools/fuzz.sh : $target a trouvé une faute (état $status) ; l'entrée est dans $findings/" >&2
fi
exit "$status"
