#!/usr/bin/env bash
# Installs what is missing, builds ZARN, its examples and its tests, and runs every test:
# unit tests in-process, end-to-end tests against the real programs, each in a private Xvfb
# that the test starts itself (no display is needed).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
tools/install_dependencies.sh --tests
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARN_BUILD_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)"
# The end-to-end tests mostly wait on the programs' own delays, so a few more of them than
# cores can run at once; not many more, since some examples poll without pause.
jobs=$(( $(nproc) > 4 ? $(nproc) : 4 ))
ctest --test-dir build -j"$jobs" --output-on-failure --timeout 300
