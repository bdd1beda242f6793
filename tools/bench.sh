#!/usr/bin/env bash
# Installs the peers that the benchmark measures against (SDL2_gfx, gnuplot, Xvfb), builds the
# library and its benchmark in build-bench/, and runs it: every operation side by side with
# its peer in one run. The results go to standard output and to build-bench/bench.txt.
#   tools/bench.sh                      measures this source tree
#   tools/bench.sh --against DIR        measures instead the library built in the folder DIR
#   tools/bench.sh --report [BEFORE]    also writes docs/performance.md from the results
#                                       (with BEFORE, a results file of an earlier run, beside)
#   tools/bench.sh --rounds N           N interleaved rounds (21 by default)
#   tools/bench.sh --only TEXT          only the operations whose name holds TEXT
# Without a display (DISPLAY unset) it starts a private Xvfb for the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

against="" report=0 before="" rounds=21 build="build-bench" only=""
while [ $# -gt 0 ]; do
    case "$1" in
        --against) against="$(cd "$2" && pwd)"; build="build-bench-against"; shift 2 ;;
        --report) report=1; if [ $# -gt 1 ] && [ "${2#--}" = "$2" ]; then before="$2"; shift; fi; shift ;;
        --rounds) rounds="$2"; shift 2 ;;
        --only) only="$2"; shift 2 ;;
        *) echo "option inconnue : $1" >&2; exit 2 ;;
    esac
done

tools/install_dependencies.sh --bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARN_BUILD_TESTS=OFF \
    -DZARN_BUILD_BENCH=ON -DZARN_BENCH_AGAINST="$against" >/dev/null
cmake --build "$build" -j"$(( $(nproc) < 4 ? $(nproc) : 4 ))" >/dev/null

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
    for n in $(seq 90 140); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
        xvfb_pid=$!
        for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
        export DISPLAY=":$n"
        break
    done
fi
export SDL_VIDEODRIVER=x11

"$build/bench/run_bench.sh" --rounds "$rounds" --only "$only" | tee "$build/bench.txt"
# What each path of the resampler gains over the plain one (this tree's objects only).
if [ -z "$against" ] && [[ "resample" == *"$only"* || "$only" == *resample* ]]; then
    "$build/bin/zarn_bench_resample" --rounds "$rounds" | tee -a "$build/bench.txt"
fi
# The frame hash of recordings and replays (this tree's objects only).
if [ -z "$against" ] && [[ "hash" == *"$only"* || "$only" == *hash* ]]; then
    "$build/bin/zarn_bench_frame_hash" | tee -a "$build/bench.txt"
fi
if [ "$report" = 1 ]; then
    python3 tools/bench_report.py "$build/bench.txt" ${before:+--before "$before"} \
        --output docs/performance.md
fi
