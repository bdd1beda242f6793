#!/usr/bin/env bash
# Times zarn-grade on a class of 30 submissions graded with --jobs 8, twice: prebuilt programs
# (the grading test's exercise variants, three of which never end and three of which crash),
# then 30 folders holding the exercise's source, each compiled in the sandbox with the
# README's command against the library of the build folder, then graded. A figure, not a test.
#   bench/grade_class.sh [BUILD]    BUILD: a build folder configured with -DZARN_BUILD_TESTS=ON
#                                   (build/ by default); what it needs is built first
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
jobs=8 timeout=2
cmake --build "$build" -j4 --target zarn_grade ZARN grade_test_command >/dev/null
work="$(mktemp -d /tmp/zarn-grade-bench-XXXXXX)"
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
programs="$build/tests/grade"
grade="$build/bin/zarn-grade"
scenario="$root/tests/grade/exercise.zscn"

# 1. Prebuilt programs: 24 that end (correct, close, moved), 3 crashes, 3 endless loops.
mkdir -p "$work/prebuilt"
variants=(correct colour_off moved spaces)
for i in $(seq -w 1 30); do
    n=$((10#$i))
    if [ "$n" -le 3 ]; then variant=endless
    elif [ "$n" -le 6 ]; then variant=crash
    else variant=${variants[$((n % 4))]}
    fi
    cp "$programs/grade_exercise_$variant" "$work/prebuilt/eleve_$i"
done
start=$(date +%s.%N)
"$grade" --scenario "$scenario" --reference "$programs/grade_exercise_correct" --jobs $jobs \
    --timeout $timeout --out "$work/report-prebuilt" "$work"/prebuilt/eleve_* >"$work/prebuilt.txt" || true
end=$(date +%s.%N)
echo "30 programmes déjà compilés, --jobs $jobs, --timeout $timeout (3 sans fin) : $(echo "$end - $start" | bc) s"
tail -n 1 "$work/prebuilt.txt"

# 2. Folders of sources, compiled in the sandbox against the library of BUILD, which a
#    pkg-config file of its own describes.
mkdir -p "$work/pkgconfig"
cat >"$work/pkgconfig/zarn-0.pc" <<PC
Name: ZARN
Description: ZARN du dossier $build
Version: 0
Cflags: -I$root/include
Libs: -L$build/lib -Wl,-rpath,$build/lib -lZARN-0
PC
export PKG_CONFIG_PATH="$work/pkgconfig"
for i in $(seq -w 0 30); do
    mkdir -p "$work/sources/eleve_$i"
    cp "$root/tests/grade/exercise.c" "$work/sources/eleve_$i/exercice.c"  # its correct variant
done
mv "$work/sources/eleve_00" "$work/reference"
start=$(date +%s.%N)
"$grade" --scenario "$scenario" --reference "$work/reference" --jobs $jobs --timeout $timeout \
    --out "$work/report-sources" "$work"/sources/eleve_* >"$work/sources.txt" || true
end=$(date +%s.%N)
echo "30 dossiers de sources compilés puis lancés, --jobs $jobs : $(echo "$end - $start" | bc) s"
tail -n 1 "$work/sources.txt"
