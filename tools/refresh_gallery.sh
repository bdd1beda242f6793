#!/usr/bin/env bash
# Refreshes docs/gallery/: builds ZARN, its examples and its tests, then runs the end-to-end
# tests with ZARN_GALLERY_DIR set, so that each of them saves one screenshot of its example's
# window, at a characteristic moment, as docs/gallery/<example>.png.
#   tools/refresh_gallery.sh [build directory, "build" by default]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
build="${1:-build}"
tools/install_dependencies.sh --tests
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARN_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
gallery="$root/docs/gallery"
mkdir -p "$gallery"
# The end-to-end tests mostly wait on the programs' own delays: run more of them than cores.
jobs=$(( $(nproc) > 8 ? $(nproc) : 8 ))
status=0
ZARN_GALLERY_DIR="$gallery" ctest --test-dir "$build" -L e2e -j"$jobs" --output-on-failure \
    --timeout 300 || status=$?
echo "Captures dans docs/gallery :"
ls -1 "$gallery"
exit "$status"
