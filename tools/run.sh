#!/usr/bin/env bash
# Installs what is missing, builds ZARN and its examples, and, from the repository root,
# opens the examples browser (the list of the 32 examples) or runs the example named.
#   tools/run.sh                  # the examples browser
#   tools/run.sh example_name     # that example directly, e.g. beginner_1_hello_world
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
tools/install_dependencies.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
if [ $# -eq 0 ]; then
    exec build/bin/zarn_examples_browser
fi
example="$1"
case "$example" in
    beginner_*|medium_*|advanced_*) ;;
    *) example="" ;;
esac
if [ -z "$example" ] || [ ! -x "build/bin/$example" ]; then
    echo "Exemple inconnu : $1. Exemples disponibles :" >&2
    (cd build/bin && ls -1 beginner_* medium_* advanced_* 2>/dev/null) >&2
    exit 1
fi
exec "build/bin/$example"
