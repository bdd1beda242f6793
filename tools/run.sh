#!/usr/bin/env bash
# Installs what is missing, builds ZARN and its examples, and runs one example from the
# repository root (beginner_1_hello_world when no name is given).
#   tools/run.sh [example_name]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
tools/install_dependencies.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
example="${1:-beginner_1_hello_world}"
if [ ! -x "build/bin/$example" ]; then
    echo "Exemple inconnu : $example. Exemples disponibles :" >&2
    ls build/bin >&2
    exit 1
fi
exec "build/bin/$example"
