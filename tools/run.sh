#!/usr/bin/env bash
# Installs what is missing, builds ZARN and its examples, and opens the examples browser (the
# list of the 32 examples) or runs the example named.
#   tools/run.sh                  # the examples browser
#   tools/run.sh example_name     # that example directly, e.g. beginner_1_hello_world
# It needs only what tools/install_dependencies.sh installs without option: the tests are
# not built here. The build folder, build/, is the one tools/test.sh uses too, which turns the
# tests on in it: this command passes no ZARN_BUILD_TESTS, so it leaves that choice as the
# folder's cache holds it (a new folder gets the default, off) and never makes CMake
# reconfigure back and forth; it builds only the library, the examples and the browser (the
# target `examples`), whatever else the folder is configured for.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
tools/install_dependencies.sh
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)"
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
